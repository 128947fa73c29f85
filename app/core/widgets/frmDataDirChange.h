#pragma once

// The confirmation of a data-folder change, which takes effect at the next
// start. The dialog itself changes nothing.

#include "core/widgets/clsModalDialog.h"

class QLabel;
class QPushButton;

class frmDataDirChange : public clsModalDialog
{
    Q_OBJECT
public:
    explicit frmDataDirChange(QWidget *parent = nullptr);

private:
    QLabel *lblDataDir;
    QPushButton *cmdOK;
    QPushButton *cmdCancel;
};
