#pragma once

// The version dialog: the program's icon, name and version.

#include <QDialog>

class frmAbout : public QDialog
{
    Q_OBJECT

public:
    explicit frmAbout(QWidget *parent = nullptr);
};
