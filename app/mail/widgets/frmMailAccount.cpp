/*
 * Edits the mail account settings: sender, SMTP server and login, batch sending and the way to the
 * internet. The constructor builds the controls, loads the account into m_mail and copies it to
 * the boxes; OK checks the boxes, copies them back and saves. The myRefresh methods keep dependent
 * controls enabled or disabled to match their check box or option. A separate lookup finds an
 * installed network settings program for the button that opens it.
 */
#include "mail/widgets/frmMailAccount.h"

#include "mail/widgets/modMailSaveFailed.h"

#include "core/modMain.h"
#include "core/modTextCheckTool.h"
#include "core/widgets/modMainForm.h"
#include "core/widgets/modPlainMsgBox.h"
#include "core/widgets/modTextCheckToolWidgets.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Replacement for the built-in program list, shared by all instances of the dialog; while it is
// empty, the built-in list applies. An entry is a program name followed by its arguments.
QList<QStringList> s_candidates;

QList<QStringList> myCandidates()
{
    if (!s_candidates.isEmpty())
        return s_candidates;
    // The order is the preference: InetOptionProgram takes the first one that is installed.
    return {{QStringLiteral("nm-connection-editor")},
            {QStringLiteral("gnome-control-center"), QStringLiteral("network")},
            {QStringLiteral("systemsettings"), QStringLiteral("kcm_networkmanagement")}};
}

QLineEdit *myNewBox(QWidget *parent, const QString &name)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(name);
    gSelectAllTextOnFocus(box);
    return box;
}

// The index goes into the object name, as in optSmtpAuthWay_1. Radio buttons under the same parent
// exclude one another, so the parent decides which options form a group.
QRadioButton *myNewOption(QWidget *parent, const QString &name, int index, const QString &caption)
{
    auto *opt = new QRadioButton(caption, parent);
    opt->setObjectName(QStringLiteral("%1_%2").arg(name).arg(index));
    return opt;
}

} // namespace

// Takes effect at the next lookup; a button already refreshed keeps its state until myRefreshInet
// runs again. An empty list brings the built-in programs back.
void frmMailAccount::setInetOptionCandidates(const QList<QStringList> &candidates)
{
    s_candidates = candidates;
}

// Returns the full path of the first candidate found, followed by its arguments, or an empty list
// when none is installed. If only systemsettings exists, in /usr/bin, the result is
// /usr/bin/systemsettings and kcm_networkmanagement.
QStringList frmMailAccount::InetOptionProgram()
{
    for (const QStringList &c : myCandidates()) {
        // An entry without a program name must be passed over, as first() requires a non-empty
        // list.
        if (c.isEmpty())
            continue;
        const QString path = QStandardPaths::findExecutable(c.first());
        if (!path.isEmpty())
            return QStringList{path} + c.mid(1);
    }
    return {};
}

frmMailAccount::frmMailAccount(QWidget *parent) : clsModalDialog(parent)
{
    setObjectName(QStringLiteral("frmMailAccount"));

    auto *fraBasic = new QGroupBox(QStringLiteral("基本情報"), this);
    auto *gBasic = new QGridLayout(fraBasic);
    txtMyName = myNewBox(fraBasic, QStringLiteral("txtMyName"));
    txtMyMailAddress = myNewBox(fraBasic, QStringLiteral("txtMyMailAddress"));
    gBasic->addWidget(new QLabel(QStringLiteral("差出人名："), fraBasic), 0, 0);
    gBasic->addWidget(txtMyName, 0, 1);
    gBasic->addWidget(new QLabel(QStringLiteral("メールアドレス："), fraBasic), 1, 0);
    gBasic->addWidget(txtMyMailAddress, 1, 1);

    auto *fraServer = new QGroupBox(QStringLiteral("サーバー情報"), this);
    auto *gServer = new QGridLayout(fraServer);
    txtSmtpServer = myNewBox(fraServer, QStringLiteral("txtSmtpServer"));
    txtSmtpPort = myNewBox(fraServer, QStringLiteral("txtSmtpPort"));
    chkIsSmtpAuth = new QCheckBox(QStringLiteral("SMTP認証を使う"), fraServer);
    chkIsSmtpAuth->setObjectName(QStringLiteral("chkIsSmtpAuth"));
    lblUser = new QLabel(QStringLiteral("ユーザーID："), fraServer);
    lblPass = new QLabel(QStringLiteral("パスワード："), fraServer);
    lblWay = new QLabel(QStringLiteral("認証方式："), fraServer);
    txtSmtpAuthUser = myNewBox(fraServer, QStringLiteral("txtSmtpAuthUser"));
    txtSmtpAuthPass = myNewBox(fraServer, QStringLiteral("txtSmtpAuthPass"));
    txtSmtpAuthPass->setEchoMode(QLineEdit::Password);
    // The positions are fixed: SmtpAuthWay and setSmtpAuthWay rely on 0 being LOGIN, 1 CRAM-MD5
    // and 2 PLAIN.
    const QStringList ways{QStringLiteral("LOGIN"), QStringLiteral("CRAM-MD5"), QStringLiteral("PLAIN")};
    auto *wayRow = new QHBoxLayout;
    for (int i = 0; i < 3; ++i) {
        optSmtpAuthWay[i] = myNewOption(fraServer, QStringLiteral("optSmtpAuthWay"), i, ways[i]);
        wayRow->addWidget(optSmtpAuthWay[i]);
    }
    gServer->addWidget(new QLabel(QStringLiteral("送信(SMTP)サーバー："), fraServer), 0, 0);
    gServer->addWidget(txtSmtpServer, 0, 1);
    gServer->addWidget(new QLabel(QStringLiteral("送信ポート番号："), fraServer), 1, 0);
    gServer->addWidget(txtSmtpPort, 1, 1);
    gServer->addWidget(chkIsSmtpAuth, 2, 0, 1, 2);
    gServer->addWidget(lblUser, 3, 0);
    gServer->addWidget(txtSmtpAuthUser, 3, 1);
    gServer->addWidget(lblPass, 4, 0);
    gServer->addWidget(txtSmtpAuthPass, 4, 1);
    gServer->addWidget(lblWay, 5, 0);
    gServer->addLayout(wayRow, 5, 1);

    auto *fraDiv = new QGroupBox(QStringLiteral("分割送信設定"), this);
    auto *gDiv = new QGridLayout(fraDiv);
    chkIsDivSend = new QCheckBox(QStringLiteral("分割送信を行う"), fraDiv);
    chkIsDivSend->setObjectName(QStringLiteral("chkIsDivSend"));
    txtDivCount = myNewBox(fraDiv, QStringLiteral("txtDivCount"));
    txtDivInterval = myNewBox(fraDiv, QStringLiteral("txtDivInterval"));
    lblDiv[0] = new QLabel(QStringLiteral("送信先が"), fraDiv);
    lblDiv[1] = new QLabel(QStringLiteral("件を超えた場合は分割して送信する"), fraDiv);
    lblDiv[2] = new QLabel(QStringLiteral("送信間隔："), fraDiv);
    lblDiv[3] = new QLabel(QStringLiteral("秒"), fraDiv);
    gDiv->addWidget(chkIsDivSend, 0, 0, 1, 3);
    gDiv->addWidget(lblDiv[0], 1, 0);
    gDiv->addWidget(txtDivCount, 1, 1);
    gDiv->addWidget(lblDiv[1], 1, 2);
    gDiv->addWidget(lblDiv[2], 2, 0);
    gDiv->addWidget(txtDivInterval, 2, 1);
    gDiv->addWidget(lblDiv[3], 2, 2);
    // This concerns only which characters can be typed; the ranges of the two batch boxes are
    // checked on OK.
    for (QLineEdit *digits : {txtSmtpPort, txtDivCount, txtDivInterval})
        gSetTypedCharFilter(digits, QStringLiteral("0123456789"));

    auto *fraInet = new QGroupBox(QStringLiteral("インターネットへの接続方法"), this);
    auto *vInet = new QVBoxLayout(fraInet);
    optInetConnectWay[0] = myNewOption(fraInet, QStringLiteral("optInetConnectWay"), 0, QStringLiteral("LAN経由で接続"));
    optInetConnectWay[1] = myNewOption(fraInet, QStringLiteral("optInetConnectWay"), 1,
                                       QStringLiteral("インターネットオプションのダイヤルアップ接続設定を使用"));
    cmdInetOption = gNewButton(fraInet, QStringLiteral("cmdInetOption"), QStringLiteral("インターネットオプションを開く..."));
    vInet->addWidget(optInetConnectWay[0]);
    vInet->addWidget(optInetConnectWay[1]);
    vInet->addWidget(cmdInetOption, 0, Qt::AlignRight);

    QPushButton *ok = myNewOKButton();
    QPushButton *cancel = myNewCancelButton();
    QPushButton *help = gNewButton(this, QStringLiteral("cmdHelp"), QStringLiteral("ヘルプ(&H)"));
    connect(help, &QPushButton::clicked, this, &frmMailAccount::cmdHelp_Click);
    connect(cmdInetOption, &QPushButton::clicked, this, &frmMailAccount::cmdInetOption_Click);
    connect(chkIsSmtpAuth, &QCheckBox::toggled, this, [this] { myRefreshAuth(); });
    connect(chkIsDivSend, &QCheckBox::toggled, this, [this] { myRefreshDiv(); });
    // Watching one of the two options is enough: they exclude each other, so a switch in either
    // direction toggles this one.
    connect(optInetConnectWay[0], &QRadioButton::toggled, this, [this] { myRefreshInet(); });

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(fraBasic);
    layout->addWidget(fraServer);
    layout->addWidget(fraDiv);
    layout->addWidget(fraInet);
    layout->addLayout(gNewButtonRow({ok, cancel, help}));
    gSetupDialogFrame(this, QStringLiteral("メールアカウント設定"));

    // On a failed load the boxes stay empty and the dialog counts as cancelled. The message hangs
    // on the parent because this dialog is not shown yet. m_loadFailed later keeps OK from saving
    // the empty boxes over the account.
    if (!m_mail.LoadMailAccount()) {
        m_loadFailed = true;
        setIsCancel(true);
        gPlainMsgBox(parent, QStringLiteral("メールアカウント設定の読み込みに失敗しました。"), QMessageBox::Information);
        return;
    }
    txtMyName->setText(m_mail.MyName());
    txtMyMailAddress->setText(m_mail.MyMailAddress());
    txtSmtpServer->setText(m_mail.SmtpServer());
    txtSmtpPort->setText(m_mail.SmtpPort());
    setIsSmtpAuth(m_mail.IsSmtpAuth());
    if (m_mail.IsSmtpAuth()) {
        txtSmtpAuthUser->setText(m_mail.SmtpAuthUser());
        txtSmtpAuthPass->setText(m_mail.SmtpAuthPass());
        setSmtpAuthWay(m_mail.SmtpAuthWay());
    } else {
        // Without authentication the user and password boxes stay empty, but one way is still
        // preselected. Otherwise, switching authentication on would leave no option marked, and
        // SmtpAuthWay would report PLAIN.
        setSmtpAuthWay(QStringLiteral("LOGIN"));
    }
    setIsDivSend(m_mail.IsDivSend());
    setDivCount(m_mail.DivCount());
    setDivInterval(m_mail.DivInterval());
    setInetConnectWay(m_mail.InetConnectWay());
    myRefreshAuth();
    myRefreshDiv();
    myRefreshInet();
}

bool frmMailAccount::IsSmtpAuth() const
{
    return chkIsSmtpAuth->isChecked();
}

void frmMailAccount::setIsSmtpAuth(bool v)
{
    chkIsSmtpAuth->setChecked(v);
    // The toggled signal comes only on a change. Setting false on a box that is already unchecked
    // emits nothing, so without this call the login fields would stay enabled.
    myRefreshAuth();
}

// PLAIN is the remaining case, and so also the answer when no option is marked.
QString frmMailAccount::SmtpAuthWay() const
{
    if (optSmtpAuthWay[0]->isChecked())
        return QStringLiteral("LOGIN");
    if (optSmtpAuthWay[1]->isChecked())
        return QStringLiteral("CRAM-MD5");
    return QStringLiteral("PLAIN");
}

void frmMailAccount::setSmtpAuthWay(const QString &v)
{
    // The comparison is case-sensitive and anything unknown falls to PLAIN: "CRAM-MD5" gives
    // option 1, while "login" gives option 2.
    const int i = v == QLatin1String("LOGIN") ? 0 : v == QLatin1String("CRAM-MD5") ? 1 : 2;
    optSmtpAuthWay[i]->setChecked(true);
}

bool frmMailAccount::IsDivSend() const
{
    return chkIsDivSend->isChecked();
}

void frmMailAccount::setIsDivSend(bool v)
{
    chkIsDivSend->setChecked(v);
    // Called directly for the same reason as in setIsSmtpAuth: an unchanged box sends no signal.
    myRefreshDiv();
}

// Text that is empty or not a number gives 0. cmdOK_Click reads the value only with batch sending
// on, after the range check.
qint32 frmMailAccount::DivCount() const
{
    return txtDivCount->text().toInt();
}

void frmMailAccount::setDivCount(qint32 v)
{
    txtDivCount->setText(QString::number(v));
}

// In seconds, as the label beside the box says; 0 means no pause between batches.
qint32 frmMailAccount::DivInterval() const
{
    return txtDivInterval->text().toInt();
}

void frmMailAccount::setDivInterval(qint32 v)
{
    txtDivInterval->setText(QString::number(v));
}

// 0 is the LAN and 1 is dial-up.
qint16 frmMailAccount::InetConnectWay() const
{
    return optInetConnectWay[0]->isChecked() ? 0 : 1;
}

void frmMailAccount::setInetConnectWay(qint16 v)
{
    // Any value other than 0 selects dial-up, so a loaded 2 would be saved as 1.
    optInetConnectWay[v == 0 ? 0 : 1]->setChecked(true);
    myRefreshInet();
}

// Disabling leaves the texts in place, so switching authentication off and on again loses no
// input.
void frmMailAccount::myRefreshAuth()
{
    const bool on = chkIsSmtpAuth->isChecked();
    for (QWidget *w : std::initializer_list<QWidget *>{lblUser, lblPass, lblWay, txtSmtpAuthUser, txtSmtpAuthPass,
                                                        optSmtpAuthWay[0], optSmtpAuthWay[1], optSmtpAuthWay[2]})
        w->setEnabled(on);
}

void frmMailAccount::myRefreshDiv()
{
    const bool on = chkIsDivSend->isChecked();
    for (QWidget *w : std::initializer_list<QWidget *>{txtDivCount, txtDivInterval, lblDiv[0], lblDiv[1], lblDiv[2],
                                                        lblDiv[3]})
        w->setEnabled(on);
}

// The program search runs only with dial-up chosen, since the condition stops at the first false
// part.
void frmMailAccount::myRefreshInet()
{
    // Without a network settings program the button has nothing to open.
    cmdInetOption->setEnabled(optInetConnectWay[1]->isChecked() && !InetOptionProgram().isEmpty());
}

// Checks the boxes from top to bottom and stops at the first objection, with the focus on the box
// concerned. It changes nothing in m_mail.
bool frmMailAccount::myCheckAccountInput()
{
    // Returns false so that a check can report and leave in one statement.
    auto fail = [this](const QString &msg, QLineEdit *box) {
        gPlainMsgBox(this, msg, QMessageBox::Information);
        box->setFocus();
        return false;
    };
    if (txtMyName->text().isEmpty())
        return fail(QStringLiteral("「差出人名」が入力されていません。"), txtMyName);
    if (txtMyMailAddress->text().isEmpty())
        return fail(QStringLiteral("「メールアドレス」が入力されていません。"), txtMyMailAddress);
    if (txtSmtpServer->text().isEmpty())
        return fail(QStringLiteral("「送信（SMTP）サーバー」が入力されていません。"), txtSmtpServer);
    if (txtSmtpPort->text().isEmpty())
        return fail(QStringLiteral("「送信ポート番号」が入力されていません。"), txtSmtpPort);
    // The batch boxes count only when batch sending is on; while it is off, their content cannot
    // block OK. The limits are 1 to 50 recipients and 0 to 600 seconds, and an empty message means
    // the value is accepted.
    if (IsDivSend()) {
        QString msg = gCheckLongRange(txtDivCount->text(), 1, 50);
        if (!msg.isEmpty())
            return fail(msg, txtDivCount);
        msg = gCheckLongRange(txtDivInterval->text(), 0, 600);
        if (!msg.isEmpty())
            return fail(msg, txtDivInterval);
    }
    return true;
}

void frmMailAccount::cmdOK_Click()
{
    // Nothing was loaded, so OK acts as Cancel and the account file is left alone.
    if (m_loadFailed) {
        cmdCancel_Click();
        return;
    }
    // The check comes before the first setter, so refused input leaves m_mail as it was.
    if (!myCheckAccountInput())
        return;
    m_mail.setMyName(txtMyName->text());
    m_mail.setMyMailAddress(txtMyMailAddress->text());
    m_mail.setSmtpServer(txtSmtpServer->text());
    m_mail.setSmtpPort(txtSmtpPort->text());
    m_mail.setIsSmtpAuth(IsSmtpAuth());
    // With authentication off, the loaded user, password and way stay in m_mail and are saved
    // again, rather than being replaced by the empty boxes.
    if (IsSmtpAuth()) {
        m_mail.setSmtpAuthUser(txtSmtpAuthUser->text());
        m_mail.setSmtpAuthPass(txtSmtpAuthPass->text());
        m_mail.setSmtpAuthWay(SmtpAuthWay());
    }
    m_mail.setIsDivSend(IsDivSend());
    // Likewise, the count and interval are taken over only when they have been checked; otherwise
    // the loaded values remain.
    if (IsDivSend()) {
        m_mail.setDivCount(DivCount());
        m_mail.setDivInterval(DivInterval());
    }
    m_mail.setInetConnectWay(InetConnectWay());
    // A failed save keeps the dialog open with the input intact, so OK can be tried again. The
    // base class's OK handling must come after a successful save.
    if (!m_mail.SaveMailAccount()) {
        gShowMailSaveFailed(this, clsMail::AccountFileName());
        return;
    }
    clsModalDialog::cmdOK_Click();
}

void frmMailAccount::cmdInetOption_Click()
{
    // Looked up afresh at the click, so a program that has gone since the last refresh is not
    // started. The first element is the path, the rest are its arguments. The program is started
    // detached: the dialog does not wait for it, and it can outlive the dialog.
    const QStringList program = InetOptionProgram();
    if (!program.isEmpty())
        QProcess::startDetached(program.first(), program.mid(1));
}

void frmMailAccount::cmdHelp_Click()
{
    gShowHelpTopic(1120701);
}
