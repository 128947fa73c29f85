#pragma once

// The child graph picker ("グラフ選択"): one row per pair of a registered
// sensor and one of its graph types, sensor by sensor in register order,
// several rows selectable, row 1 selected at the start. It changes nothing:
// the caller reads IsCancel and walks the selected rows of cLView with
// GetSensorID and GetGraphType.

#include "core/widgets/clsModalDialog.h"

#include <QString>

class QLabel;
class QPushButton;
class QTreeWidget;

class frmGraphSelect : public clsModalDialog
{
    Q_OBJECT
public:
    explicit frmGraphSelect(QWidget *parent = nullptr);

    // Rows count from 1; "" and 0 outside the list.
    QString GetSensorID(qint32 lngIndex) const;
    qint32 GetGraphType(qint32 lngIndex) const;
    qint32 RowCount() const;
    bool IsSelected(qint32 lngIndex) const;

private:
    QLabel *lblHint;
    QTreeWidget *cLView;
    QPushButton *cmdOK;
    QPushButton *cmdCancel;
};
