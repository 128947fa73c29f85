#pragma once

// The gap search dialog: asks for a time span in minutes. OK closes it only
// with a whole number of at least 1; the close box counts as Cancel.

#include "core/widgets/clsModalDialog.h"

class QLineEdit;

class frmFind : public clsModalDialog
{
    Q_OBJECT

public:
    explicit frmFind(QWidget *parent = nullptr);

    qint32 SpanLimit() const;
    void setSpanLimit(qint32 value);

    void cmdOK_Click() override;

private:
    QLineEdit *txtSpanLimit = nullptr;
};
