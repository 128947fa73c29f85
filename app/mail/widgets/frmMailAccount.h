#pragma once

// The mail account dialog: sender, sending server and its authentication,
// divided sending and the way to the Internet. It loads "mail_account.ini"
// into its own clsMail when it is made and saves it on 設定(&O); the user
// and password are stored only with authentication on, the batch values
// only with divided sending on (otherwise the loaded values are written
// back unchanged). A failed load shows its message and leaves the dialog
// unusable (LoadFailed): the launcher then shows nothing.

#include "core/widgets/clsModalDialog.h"
#include "mail/clsMail.h"

#include <QString>
#include <QStringList>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;

class frmMailAccount : public clsModalDialog
{
    Q_OBJECT
public:
    explicit frmMailAccount(QWidget *parent = nullptr);

    bool LoadFailed() const { return m_loadFailed; }

    bool IsSmtpAuth() const;
    void setIsSmtpAuth(bool v);
    QString SmtpAuthWay() const;
    void setSmtpAuthWay(const QString &v);
    bool IsDivSend() const;
    void setIsDivSend(bool v);
    qint32 DivCount() const;
    void setDivCount(qint32 v);
    qint32 DivInterval() const;
    void setDivInterval(qint32 v);
    qint16 InetConnectWay() const;
    void setInetConnectWay(qint16 v);

    // The network settings program cmdInetOption starts: the first of the
    // candidates found on the search path (program and arguments). Tests
    // set their own list; an empty list puts the default back.
    static void setInetOptionCandidates(const QList<QStringList> &candidates);
    static QStringList InetOptionProgram();

public Q_SLOTS:
    void cmdOK_Click() override;
    void cmdInetOption_Click();
    void cmdHelp_Click();

private:
    bool myCheckAccountInput();
    void myRefreshAuth();
    void myRefreshDiv();
    void myRefreshInet();

    clsMail m_mail;
    bool m_loadFailed = false;
    QLineEdit *txtMyName;
    QLineEdit *txtMyMailAddress;
    QLineEdit *txtSmtpServer;
    QLineEdit *txtSmtpPort;
    QCheckBox *chkIsSmtpAuth;
    QLabel *lblUser;
    QLabel *lblPass;
    QLabel *lblWay;
    QLineEdit *txtSmtpAuthUser;
    QLineEdit *txtSmtpAuthPass;
    QRadioButton *optSmtpAuthWay[3];
    QCheckBox *chkIsDivSend;
    QLabel *lblDiv[4];
    QLineEdit *txtDivCount;
    QLineEdit *txtDivInterval;
    QRadioButton *optInetConnectWay[2];
    QPushButton *cmdInetOption;
};
