#pragma once

// The recipient address dialog: a name, a mail address and the recipient
// type. The caller fills and reads txtName and txtMailAddress itself and the
// type through HeaderType; the dialog stores nothing.

#include "core/widgets/clsModalDialog.h"

class QComboBox;
class QLineEdit;

class frmMailGroupEdit : public clsModalDialog
{
    Q_OBJECT
public:
    explicit frmMailGroupEdit(QWidget *parent = nullptr);

    // "MAILADDRESS_ADD" or "MAILADDRESS_EDIT" (the caption).
    void InitDialog(const QString &strDialogMode);
    // "TO", "CC" or "BCC"; any other text selects "TO".
    QString HeaderType() const;
    void setHeaderType(const QString &v);

    QLineEdit *txtName;
    QLineEdit *txtMailAddress;

public Q_SLOTS:
    void cmdOK_Click() override;

private:
    bool myCheckAddressInput();
    QComboBox *cmbHeaderType;
};
