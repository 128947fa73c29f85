/*
 * Lets the user pick a recipient group, edit a subject and body, and send them as a test mail to
 * that group. The constructor loads the account and the groups, and the caller may then preset the
 * fields through InitDialog. A confirmed send runs in mySendTest, which splits the recipients into
 * batches and stops at the first failure. Since events are processed while it sends, m_busy guards
 * OK, Cancel, Esc and the close box until mySetBusy(false).
 */
#include "mail/widgets/frmEventMailTest.h"

#include "core/modMain.h"
#include "core/modMyApp.h"
#include "core/modScreenUnits.h"
#include "core/modVocabulary.h"
#include "core/widgets/modMainForm.h"
#include "core/widgets/modPlainMsgBox.h"
#include "core/widgets/modTextCheckToolWidgets.h"
#include "events/modEventWait.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
const QString kInstruction =
    QStringLiteral("テストメールを送信する通報先グループを選択して、「送信」をクリックしてください。");

// Mouse pointer hourglass while alive.
struct WaitCursor
{
    // Qt stacks override cursors, so this call needs exactly one restore; the destructor makes it
    // on each return path of mySendTest.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};
} // namespace

frmEventMailTest::frmEventMailTest(QWidget *parent) : clsModalDialog(parent, true)
{
    setObjectName(QStringLiteral("frmEventMailTest"));
    lblMsg1 = gNewLabel(this, QStringLiteral("lblMsg1"), kInstruction);
    fraMail = new QGroupBox(QStringLiteral("テストメール"), this);
    fraMail->setObjectName(QStringLiteral("fraMail"));
    cmbMailGroup = new QComboBox(fraMail);
    cmbMailGroup->setObjectName(QStringLiteral("cmbMailGroup"));
    cLView = new QTreeWidget(fraMail);
    cLView->setObjectName(QStringLiteral("cLView"));
    cLView->setRootIsDecorated(false);
    cLView->setColumnCount(3);
    cLView->setHeaderLabels({QStringLiteral("名前"), QStringLiteral("メールアドレス"), QStringLiteral("宛先タイプ")});
    cLView->setColumnWidth(0, gTwipsToPixels(1500));
    cLView->setColumnWidth(1, gTwipsToPixels(1500));
    cLView->setColumnWidth(2, gTwipsToPixels(1000));
    txtSubject = new QLineEdit(QStringLiteral("テスト件名"), fraMail);
    txtSubject->setObjectName(QStringLiteral("txtSubject"));
    gSelectAllTextOnFocus(txtSubject);
    txtBody = new QPlainTextEdit(QStringLiteral("テスト本文"), fraMail);
    txtBody->setObjectName(QStringLiteral("txtBody"));
    // The filter watches the body's focus to switch the default button; see eventFilter.
    txtBody->installEventFilter(this);
    auto *grid = new QGridLayout(fraMail);
    grid->addWidget(gNewLabel(fraMail, QStringLiteral("Label1"), QStringLiteral("通報先グループを選択してください")), 0, 0, 1, 2);
    grid->addWidget(cmbMailGroup, 1, 0, 1, 2);
    grid->addWidget(gNewLabel(fraMail, QStringLiteral("Label4"), QStringLiteral("宛先メールアドレス一覧")), 2, 0, 1, 2);
    grid->addWidget(cLView, 3, 0, 1, 2);
    grid->addWidget(gNewLabel(fraMail, QStringLiteral("Label2"), QStringLiteral("件名：")), 4, 0);
    grid->addWidget(txtSubject, 4, 1);
    grid->addWidget(gNewLabel(fraMail, QStringLiteral("Label3"), QStringLiteral("本文：")), 5, 0, Qt::AlignTop);
    grid->addWidget(txtBody, 5, 1);
    cmdOK = myNewOKButton(QStringLiteral("送信(&S)"));
    cmdCancel = myNewCancelButton(QStringLiteral("閉じる(&C)"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblMsg1);
    layout->addWidget(fraMail, 1);
    layout->addLayout(gNewButtonRow({cmdOK, cmdCancel}));
    gSetupDialogFrame(this, QStringLiteral("通報メールの送信テスト"));

    m_mail.LoadMailAccount();
    m_mail.setMailDirSend(gGetMailSendDir());
    m_groups.LoadMailGroups();
    // Names are added in list order, because GetMailGroup and SelectMailGroup translate between
    // combo index and group position by adding or subtracting 1.
    for (const auto &g : m_groups)
        cmbMailGroup->addItem(g->GroupName());
    // Connected after the filling, so that adding the first name does not trigger a refresh.
    connect(cmbMailGroup, &QComboBox::currentIndexChanged, this, [this] { myShowAddresses(); });
    if (cmbMailGroup->count() > 0)
        cmbMailGroup->setCurrentIndex(0);
    // Needed because the first added name is already current: setting index 0 again emits no
    // signal, and the address list would stay empty.
    myShowAddresses();
}

// Presets the dialog after construction. If the group changes, the combo's signal refills the
// address list; otherwise the list from the constructor still fits.
void frmEventMailTest::InitDialog(const QString &strGroupID, const QString &strSubject, const QString &strBody)
{
    SelectMailGroup(strGroupID);
    txtSubject->setText(strSubject);
    txtBody->setPlainText(strBody);
}

// The combo counts from 0 and the groups from 1, so index 2 gives Item(3). An empty combo has
// index -1 and gives nullptr. The group remains owned by m_groups.
clsMailGroup *frmEventMailTest::GetMailGroup() const
{
    const int i = cmbMailGroup->currentIndex();
    return i >= 0 ? m_groups.Item(i + 1) : nullptr;
}

void frmEventMailTest::SelectMailGroup(const QString &strGroupID)
{
    if (m_groups.Count() == 0)
        return;
    if (strGroupID.isEmpty()) {
        cmbMailGroup->setCurrentIndex(0);
        return;
    }
    // The first match wins if an ID occurs twice. Group 3 becomes combo index 2.
    for (qint32 i = 1; i <= m_groups.Count(); ++i)
        if (m_groups.Item(i)->GroupID() == strGroupID) {
            cmbMailGroup->setCurrentIndex(i - 1);
            return;
        }
}

void frmEventMailTest::myShowAddresses()
{
    const clsMailGroup *g = GetMailGroup();
    if (!g)
        return;
    // Cleared first, or the rows of the previous group would remain. The new items belong to the
    // tree, which deletes them.
    cLView->clear();
    for (const auto &a : g->MailItems())
        new QTreeWidgetItem(cLView, QStringList{a->Name(), a->MailAddress(), a->HeaderType()});
}

void frmEventMailTest::mySetBusy(bool busy)
{
    m_busy = busy;
    for (QWidget *w : std::initializer_list<QWidget *>{fraMail, cmbMailGroup, cLView, txtSubject, txtBody, cmdOK, cmdCancel})
        w->setEnabled(!busy);
    lblMsg1->setText(busy ? QStringLiteral("メールを送信しています・・・") : kInstruction);
}

// Ends a failed attempt with the dialog open for another try. The controls are enabled first,
// since a disabled combo cannot take the focus.
void frmEventMailTest::myEndFailed()
{
    mySetBusy(false);
    cmbMailGroup->setFocus();
}

bool frmEventMailTest::mySendTest()
{
    clsMailGroup *g = GetMailGroup();
    if (!g) {
        gPlainMsgBox(this, QStringLiteral("通報先グループが選択されていません！"), QMessageBox::Information);
        cmbMailGroup->setFocus();
        return false;
    }
    const WaitCursor cursor;
    mySetBusy(true);
    lblMsg1->setStyleSheet(QStringLiteral("font-weight: bold; color: red;"));
    // Paints the sending text and the disabled controls before the mail is sent.
    QApplication::processEvents();
    // Way 1 is dial-up. Once the dialing has succeeded, each way out of this method must hang up
    // again.
    const bool dial = m_mail.InetConnectWay() == 1;
    if (dial) {
        if (!InternetDial()) {
            gPlainMsgBox(this, QStringLiteral("ダイヤルアップに失敗しました。"), QMessageBox::Information);
            myEndFailed();
            return false;
        }
        gEventWait(3000);
    }
    const qint32 total = g->MailItems().Count();
    // A batch size below 1 (from the file) sends everything in one batch.
    const qint32 size =
        m_mail.IsDivSend() && m_mail.DivCount() >= 1 && total > m_mail.DivCount() ? m_mail.DivCount() : total;
    const QString subject = txtSubject->text();
    const QString body = txtBody->toPlainText().replace(QLatin1Char('\n'), kCrLf);
    // With 25 recipients and a batch size of 10, the starts are 1, 11 and 21; then 21 + 10 exceeds
    // 25 and the loop ends without a further wait. Exactly 10 recipients go in one batch. The
    // start == 1 condition lets an empty group through once, and the size test below then stops
    // it, as a step of 0 would never advance.
    for (qint32 start = 1; start <= total || start == 1; start += size) {
        clsMailMessage mail;
        g->MailItems().AddRecipients(start, size, mail);
        mail.Subject = subject;
        mail.Body = body;
        // A recipient left out is a failure of the test too: it is named.
        const clsMailResult result = m_mail.SendMessage(mail);
        if (!result.IsComplete()) {
            gPlainMsgBox(this, QStringLiteral("テストメールの送信に失敗しました。") + kCrLf + result.AllMessages(),
                         QMessageBox::Information);
            if (dial)
                InternetHangup();
            myEndFailed();
            return false;
        }
        if (size <= 0 || start + size > total)
            break;
        // The interval is kept in seconds and the wait takes milliseconds. It falls only between
        // batches, not after the last.
        gEventWait(m_mail.DivInterval() * 1000);
    }
    if (dial)
        InternetHangup();
    gPlainMsgBox(this, QStringLiteral("テストメールを送信しました。"), QMessageBox::Information);
    lblMsg1->setStyleSheet(QString());
    mySetBusy(false);
    cmbMailGroup->setFocus();
    return true;
}

// Asks before sending, and any answer but Yes leaves the dialog as it was. The base class's OK
// handling follows only a complete send, so a failure keeps the dialog open.
void frmEventMailTest::cmdOK_Click()
{
    if (m_busy)
        return;
    if (gPlainMsgBox(this, QStringLiteral("この内容でテストメールを送信します。\r\nよろしいですか？"), QMessageBox::Question,
                     QMessageBox::Yes | QMessageBox::No)
        != QMessageBox::Yes)
        return;
    if (mySendTest())
        clsModalDialog::cmdOK_Click();
}

void frmEventMailTest::cmdCancel_Click()
{
    if (!m_busy)
        clsModalDialog::cmdCancel_Click();
}

// Esc arrives here; routing it to cmdCancel_Click gives it the same handling as the button.
void frmEventMailTest::reject()
{
    if (!m_busy)
        cmdCancel_Click();
}

void frmEventMailTest::closeEvent(QCloseEvent *event)
{
    // The event itself is refused, so closing happens only through the cancel path, and not at all
    // during a send.
    event->ignore();
    if (!m_busy)
        cmdCancel_Click();
}

bool frmEventMailTest::eventFilter(QObject *watched, QEvent *event)
{
    // Enter in the body breaks the line instead of sending.
    if (watched == txtBody) {
        if (event->type() == QEvent::FocusIn)
            cmdOK->setDefault(false);
        else if (event->type() == QEvent::FocusOut)
            cmdOK->setDefault(true);
    }
    // The focus events are only observed; the base filter decides whether the box receives them.
    return clsModalDialog::eventFilter(watched, event);
}
