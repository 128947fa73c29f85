#pragma once

// The first step of creating a sensor: the user picks one of the twelve
// sensor types. The picker creates nothing; its launcher reads SensorType
// and IsCancel. Next accepts, Cancel, Esc and the close box cancel (the
// dialog stays loaded, hidden, for the launcher to read).

#include "core/widgets/clsModalDialog.h"

class QLabel;
class QPushButton;
class QTreeWidget;

class frmSensor_Select : public clsModalDialog
{
    Q_OBJECT
public:
    explicit frmSensor_Select(QWidget *parent = nullptr);

    // The type code of the selected row; 0 when no row is selected.
    qint32 SensorType() const;

public Q_SLOTS:
    void cmdHelp_Click();

private:
    QLabel *Label1;
    QTreeWidget *cLView;
    QPushButton *cmdNext;
    QPushButton *cmdCancel;
    QPushButton *cmdHelp;
};
