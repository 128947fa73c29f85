#pragma once

// The editor of one output file of a TALVEN export: the file kind, its
// sensor (or X and Y sensors of a two-way kind), the N/R order, the
// interval filter, the date format and the name. It works on the item
// itself: a new one that it makes, or the one it was given, which it
// changes only when OK has passed every check. When editing, the kind and
// the sensors stay fixed.
//
// Controls: optTab_0/1 with fraPage_0/1, txtFileName, cmbTalvenSensorType,
// optDstN, optDstR, lblSensorListX, cLViewX, lblSensorListY, cLViewY,
// lblMemo, the interval box fraInterval, optDateTimeFormat_0..2, cmdOK,
// cmdCancel.

#include "core/widgets/clsModalDialog.h"
#include "export/clsTalvenSensor.h"

#include <QDateTime>

#include <array>
#include <memory>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTreeWidget;
class clsIntervalBox;
class clsExportItem;
class clsSensor;

class frmExportManyTalv_EditItem : public clsModalDialog
{
    Q_OBJECT
public:
    explicit frmExportManyTalv_EditItem(QWidget *parent = nullptr);
    ~frmExportManyTalv_EditItem() override;

    // A new file when item is null, else the editing of the item itself.
    void InitDialog(clsExportItem *item, bool isUseSensorOption);
    clsExportItem *GetItem() const { return m_item; }
    // The new item, handed over (null when editing).
    std::unique_ptr<clsExportItem> TakeItem();
    const clsTalvenSensor &GetTalven();
    qint32 TalvenSensorType() const;
    void setTalvenSensorType(qint32 kind);
    QString TalvenNR() const;
    void setTalvenNR(const QString &nr);
    bool IsUseInterval() const;
    qint16 Interval() const;
    void setInterval(qint16 minutes);
    qint16 IntervalUnit() const;
    void setIntervalUnit(qint16 unit);
    QDateTime BaseTime() const;
    void setBaseTime(const QDateTime &value);
    QDateTime BaseDateTime() const;
    void setBaseDateTime(const QDateTime &value);
    bool BaseDateTimeIsDateOnly() const;
    void setBaseDateTimeIsDateOnly(bool value);
    qint32 TalvenDateTimeFormat() const;
    void setTalvenDateTimeFormat(qint32 format);
    bool IsUseSensorOption() const { return m_isUseSensorOption; }

public Q_SLOTS:
    void cmdOK_Click() override;

private:
    void myShowPage(int page);
    void myKindChanged();
    bool myCheckInput();
    clsSensor *mySelectedSensor(QTreeWidget *list) const;
    static void mySelectKey(QTreeWidget *list, const QString &key);

    clsExportItem *m_item = nullptr;
    std::unique_ptr<clsExportItem> m_newItem;
    clsTalvenSensor m_talven;
    bool m_isUseSensorOption = true;
    qint16 m_curPage = 0;

    std::array<QRadioButton *, 2> optTab{};
    std::array<QGroupBox *, 2> fraPage{};
    QLineEdit *txtFileName;
    QLabel *lblTalvenSensorType;
    QComboBox *cmbTalvenSensorType;
    QRadioButton *optDstN;
    QRadioButton *optDstR;
    QLabel *lblSensorListX;
    QTreeWidget *cLViewX;
    QLabel *lblSensorListY;
    QTreeWidget *cLViewY;
    QLabel *lblMemo;
    clsIntervalBox *fraInterval;
    std::array<QRadioButton *, 3> optDateTimeFormat{};
    QPushButton *cmdOK;
};
