#pragma once

// The sent-mail viewer: the saved copies of the sent mails in the sent
// folder, listed by date with subject and date, the chosen one's
// recipients and body below, and the deletion of the chosen copies (only
// plain names of its own listing, inside the sent folder).

#include "core/widgets/clsModalDialog.h"
#include "mail/clsMail.h"

class QMenuBar;
class QPlainTextEdit;
class QTreeWidget;
class QTreeWidgetItem;

class frmMailSended : public clsModalDialog
{
    Q_OBJECT
public:
    explicit frmMailSended(QWidget *parent = nullptr);

public Q_SLOTS:
    void mnuEditDel_Click();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void myRefreshList();
    void myShowMail(QTreeWidgetItem *row);

    clsMail m_mail;
    QMenuBar *m_menuBar;
    QTreeWidget *cLView;
    QPlainTextEdit *txtBody;
};
