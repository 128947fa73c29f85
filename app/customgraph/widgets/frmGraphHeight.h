#pragma once

// The heights dialog ("グラフ高さ調整"): the height shares, in percent of
// their column, of at most six graphs of one custom graph. Row i (1-based)
// is lblName_<i-1> "グラフ i：", txtPercent_<i-1> and the unit; only the
// first InitDialog count rows show. 均等に設定 shares each column evenly;
// OK checks every shown row for 10..100 and stops at the first that fails.

#include "core/widgets/clsModalDialog.h"

#include <QString>

#include <array>

class QLabel;
class QLineEdit;
class QPushButton;

class frmGraphHeight : public clsModalDialog
{
    Q_OBJECT
public:
    static constexpr qint32 MaxRows = 6;

    explicit frmGraphHeight(QWidget *parent = nullptr);

    // Shows rows 1..lngItemCount (at most six) and keeps the layout: with
    // two columns, rows lngIndexFor2Col..count form the right column.
    void InitDialog(qint32 lngItemCount, bool bIs2Col, qint32 lngIndexFor2Col);
    // The text of row lngIndex (1-based) as a number (0 when it is none);
    // the setter writes the shortest text of the value.
    double HeightPercent(qint32 lngIndex) const;
    void setHeightPercent(qint32 lngIndex, double value);

public Q_SLOTS:
    void cmdOK_Click() override;
    void cmdSetEven_Click();

private:
    std::array<QLabel *, MaxRows> lblName{};
    std::array<QLineEdit *, MaxRows> txtPercent{};
    std::array<QLabel *, MaxRows> lblUnit{};
    QPushButton *cmdSetEven;
    QPushButton *cmdOK;
    QPushButton *cmdCancel;

    qint32 m_itemCount = 0;
    bool m_is2Col = false;
    qint32 m_indexFor2Col = 2;
};
