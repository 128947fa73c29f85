#pragma once

// The program path for the selected rows of the program-start event's
// sensor list. An empty path is accepted (it removes the rows' programs);
// a longer one than 1000 half-width units is refused with the length
// message.

#include "core/widgets/clsModalDialog.h"

class QLineEdit;
class QPushButton;

class frmEventAppEdit : public clsModalDialog
{
    Q_OBJECT
public:
    explicit frmEventAppEdit(QWidget *parent = nullptr);

    QString Path() const;
    void setPath(const QString &v);

public Q_SLOTS:
    void cmdOK_Click() override;
    void cmdBrowse_Click();

private:
    QLineEdit *txtPath;
};
