#pragma once

// The editor of one link's last import point: a date-time "yyyy/mm/dd
// hh:nn", or nothing for "none" (the next import then takes every row of
// the logger's file).

#include "core/widgets/clsModalDialog.h"

#include <QDateTime>

class QLineEdit;
class QPushButton;

class frmAutoDetail_Edit : public clsModalDialog
{
    Q_OBJECT
public:
    explicit frmAutoDetail_Edit(QWidget *parent = nullptr);

    // The text as a date-time; the zero date when it is empty or no date.
    QDateTime LastImportDateTime() const;
    void setLastImportDateTime(const QDateTime &value);

public Q_SLOTS:
    void cmdOK_Click() override;

private:
    QLineEdit *txtDateTime;
    QPushButton *cmdOK;
    QPushButton *cmdCancel;
};
