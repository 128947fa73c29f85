#pragma once

// Every sensor of the register with the number of its monthly backup files;
// the detail window of the selected sensor saves copies of them or deletes
// them. The counts are taken anew every time the list is filled: at load
// and after each return from the detail window, which keeps the selected
// sensor selected. The window has no OK or Cancel; IsCancel is always
// false.

#include "core/SensorListWidths.h"

#include <QDialog>
#include <QString>

class QPushButton;
class QTreeWidget;
class clsSensor;

class frmBackupFile : public QDialog
{
    Q_OBJECT
public:
    // The first three columns take the widths of the main window's sensor
    // list.
    explicit frmBackupFile(QWidget *parent = nullptr, const SensorListWidths &widths = {});

    bool IsCancel() const { return false; }

public Q_SLOTS:
    void cmdDetail_Click();

private:
    void mySetColumnWidths(const SensorListWidths &widths);
    void myFillList();
    // The number of backup files of the sensor; 0, with two debug lines,
    // when its folder cannot be read.
    qint32 myGetBackupFileNums(const clsSensor &objSensor) const;

    QTreeWidget *cLView;
    QPushButton *cmdDetail;
    QPushButton *cmdClose;
};
