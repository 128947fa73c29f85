#pragma once

// The test mail dialog: sends one mail with the account's settings to the
// addresses of a recipient group chosen in the dialog, in the batches the
// account asks for, each tried once, and reports every outcome in a message
// box (nothing goes to the alarm history). While it sends, its controls are
// disabled and neither the close box nor Esc closes it.

#include "core/widgets/clsModalDialog.h"
#include "mail/clsMail.h"
#include "mail/clsMailGroups.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;

class frmEventMailTest : public clsModalDialog
{
    Q_OBJECT
public:
    explicit frmEventMailTest(QWidget *parent = nullptr);

    void InitDialog(const QString &strGroupID, const QString &strSubject, const QString &strBody);
    // The chosen group, nullptr when none.
    clsMailGroup *GetMailGroup() const;
    // An empty ID chooses the first group; an unknown one keeps the choice.
    void SelectMailGroup(const QString &strGroupID);
    bool IsBusy() const { return m_busy; }

public Q_SLOTS:
    void cmdOK_Click() override;
    void cmdCancel_Click() override;
    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool mySendTest();
    void mySetBusy(bool busy);
    void myShowAddresses();
    void myEndFailed();

    clsMail m_mail;
    clsMailGroups m_groups;
    bool m_busy = false;
    QLabel *lblMsg1;
    QGroupBox *fraMail;
    QComboBox *cmbMailGroup;
    QTreeWidget *cLView;
    QLineEdit *txtSubject;
    QPlainTextEdit *txtBody;
    QPushButton *cmdOK;
    QPushButton *cmdCancel;
};
