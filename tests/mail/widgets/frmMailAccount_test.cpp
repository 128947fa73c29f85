/*
 * Drives the account dialog through its widgets and checks what reaches the account file. The
 * dialog loads its values while it is being constructed, so tests that need existing settings
 * write them with storeAccount first, and stored then reads the file back after OK. Boxes and
 * dialogs block their caller, so the answer or handler is queued before the call that raises them.
 * Clicking OK runs the checks, then the save, and hides the dialog only when both succeed.
 */
#include "mail/widgets/frmMailAccount.h"

#include "MailWindowTest.h"
#include "core/modIniFileIO.h"
#include "core/widgets/modFrmShow.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>

namespace {

class frmMailAccountTest : public MailWindowTest
{
protected:
    // The candidate list is set without a dialog object and outlives each test, so a list
    // installed by one test would still be in force in the next if it were not reset here.
    void TearDown() override
    {
        frmMailAccount::setInetOptionCandidates({});
        MailWindowTest::TearDown();
    }
    static clsMail stored()
    {
        // Without this the load could be answered from cached contents, and the test would not
        // prove what was written to disk.
        clsIniFile::ClearCache();
        clsMail m;
        // EXPECT and not ASSERT: the ASSERT macros return without a value, which does not compile
        // in a function returning clsMail.
        EXPECT_TRUE(m.LoadMailAccount());
        return m;
    }
    // Has to return void because of the ASSERT inside. A failed save ends only this helper, not
    // the calling test.
    static void storeAccount(bool auth, const QString &way)
    {
        clsMail m;
        m.setMyName("管理");
        m.setMyMailAddress("office@example.com");
        m.setSmtpServer("127.0.0.1");
        m.setIsSmtpAuth(auth);
        m.setSmtpAuthUser("olduser");
        m.setSmtpAuthPass("oldsecret");
        m.setSmtpAuthWay(way);
        m.setDivCount(20);
        m.setDivInterval(10);
        ASSERT_TRUE(m.SaveMailAccount());
    }
    static QLineEdit *box(QWidget *w, const char *name) { return child<QLineEdit>(w, name); }
};

TEST_F(frmMailAccountTest, WithoutAFileTheDefaultsShowWithTheDependentControlsOff)
{
    frmMailAccount f;
    EXPECT_FALSE(f.LoadFailed());
    EXPECT_EQ(f.windowTitle(), "メールアカウント設定");
    EXPECT_EQ(box(&f, "txtSmtpPort")->text(), "25");
    EXPECT_EQ(box(&f, "txtMyName")->text(), "");
    EXPECT_FALSE(f.IsSmtpAuth());
    EXPECT_EQ(f.SmtpAuthWay(), "LOGIN");
    EXPECT_FALSE(f.IsDivSend());
    EXPECT_EQ(f.DivCount(), 20);
    EXPECT_EQ(f.DivInterval(), 10);
    EXPECT_EQ(f.InetConnectWay(), 0);
    EXPECT_FALSE(box(&f, "txtSmtpAuthUser")->isEnabled());
    EXPECT_FALSE(child<QRadioButton>(&f, "optSmtpAuthWay_1")->isEnabled());
    EXPECT_FALSE(box(&f, "txtDivCount")->isEnabled());
    EXPECT_FALSE(child<QPushButton>(&f, "cmdInetOption")->isEnabled());
    EXPECT_EQ(box(&f, "txtSmtpAuthPass")->echoMode(), QLineEdit::Password);

    // Setting the two switches from code has to enable the dependent boxes just as a click would.
    f.setIsSmtpAuth(true);
    f.setIsDivSend(true);
    EXPECT_TRUE(box(&f, "txtSmtpAuthUser")->isEnabled());
    EXPECT_TRUE(box(&f, "txtDivInterval")->isEnabled());
}

TEST_F(frmMailAccountTest, NumberBoxesTakeDigitsOnly)
{
    frmMailAccount f;
    // The two division boxes are disabled while division is off, and a disabled box takes neither
    // focus nor keys.
    f.setIsDivSend(true);
    f.show();
    gWaitActive(&f);
    for (const char *name : {"txtSmtpPort", "txtDivCount", "txtDivInterval"}) {
        QLineEdit *b = box(&f, name);
        b->setFocus();
        b->clear();
        // Unwanted characters are dropped one at a time while the digits around them stay, so
        // "5a-x.7" leaves "57".
        gKeyClicks(b, "5a-x.7");
        EXPECT_EQ(b->text(), "57") << name;
    }
}

// The stored method is CRAM-MD5, yet with authentication off the dialog shows LOGIN and empty
// boxes. OK must therefore not write what is shown, or the stored credentials would be lost.
TEST_F(frmMailAccountTest, AuthenticationOffShowsNoCredentialsAndKeepsTheStoredOnes)
{
    storeAccount(false, "CRAM-MD5");
    frmMailAccount f;
    EXPECT_EQ(box(&f, "txtSmtpAuthUser")->text(), "");
    EXPECT_EQ(box(&f, "txtSmtpAuthPass")->text(), "");
    EXPECT_EQ(f.SmtpAuthWay(), "LOGIN");
    // setText works on disabled boxes too, so this puts text where a user could not and proves
    // that OK ignores it.
    box(&f, "txtSmtpAuthUser")->setText("typed");
    box(&f, "txtSmtpAuthPass")->setText("typedpass");
    f.cmdOK_Click();
    EXPECT_FALSE(f.IsCancel());
    const clsMail m = stored();
    EXPECT_EQ(m.SmtpAuthUser(), "olduser");
    EXPECT_EQ(m.SmtpAuthPass(), "oldsecret");
    EXPECT_EQ(m.SmtpAuthWay(), "CRAM-MD5");
}

// An empty method falls back to PLAIN when authentication is on, whereas the dialog shows LOGIN
// when it is off.
TEST_F(frmMailAccountTest, AnUnknownMethodShowsPlainAndOkStoresTheCredentialsSealed)
{
    storeAccount(true, "");
    frmMailAccount f;
    EXPECT_EQ(box(&f, "txtSmtpAuthUser")->text(), "olduser");
    EXPECT_EQ(f.SmtpAuthWay(), "PLAIN");
    box(&f, "txtSmtpAuthPass")->setText("n3wPassw0rd");
    f.cmdOK_Click();
    const clsMail m = stored();
    EXPECT_EQ(m.SmtpAuthWay(), "PLAIN");
    EXPECT_EQ(m.SmtpAuthPass(), "n3wPassw0rd");
    // Looks at the raw file: the password must not appear there as typed, although loading the
    // account gives it back in full.
    EXPECT_FALSE(dir.read("mail_account.ini").contains("n3wPassw0rd"));
}

TEST_F(frmMailAccountTest, AFailedSaveNamesTheFileAndKeepsTheDialogOpenWithTheEdits)
{
    storeAccount(false, "LOGIN");
    frmMailAccount f;
    f.show();
    gWaitActive(&f);
    box(&f, "txtMyName")->setText("新しい名前");
    // The file's place taken by a folder: no write can replace it.
    const QString file = clsMail::AccountFileName();
    // Succeeds only because storeAccount has already created the file; mkdir would fail while it
    // is still there.
    ASSERT_TRUE(QFile::remove(file));
    ASSERT_TRUE(QDir().mkdir(file));
    QStringList texts;
    answerBoxes(1, &texts);
    f.cmdOK_Click();
    EXPECT_EQ(texts, QStringList{"一部の設定を保存できませんでした。\n" + file + "\n詳細ログを確認してください。"});
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(box(&f, "txtMyName")->text(), "新しい名前");

    // Once the file can be written, OK stores the edits and closes.
    ASSERT_TRUE(QDir().rmdir(file));
    f.cmdOK_Click();
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(stored().MyName(), "新しい名前");
}

TEST_F(frmMailAccountTest, TheChecksRunInOrderAndPutTheFocusIntoTheBox)
{
    const QString range50 = QStringLiteral("入力された数値が入力範囲を超えています。\n1～50の範囲で入力してください。");
    // Each case spoils one box of an otherwise valid form. The limits are tested just outside the
    // range: 0 and 51 for a count of 1 to 50, 601 for an interval of 0 to 600.
    const struct
    {
        const char *box;
        QString text;
        bool divide;
        QString message;
        const char *focus;
    } cases[] = {
        {"txtMyName", "", false, "「差出人名」が入力されていません。", "txtMyName"},
        {"txtMyMailAddress", "", false, "「メールアドレス」が入力されていません。", "txtMyMailAddress"},
        {"txtSmtpServer", "", false, "「送信（SMTP）サーバー」が入力されていません。", "txtSmtpServer"},
        {"txtSmtpPort", "", false, "「送信ポート番号」が入力されていません。", "txtSmtpPort"},
        {"txtDivCount", "51", true, range50, "txtDivCount"},
        {"txtDivCount", "0", true, range50, "txtDivCount"},
        {"txtDivInterval", "601", true,
         QStringLiteral("入力された数値が入力範囲を超えています。\n0～600の範囲で入力してください。"), "txtDivInterval"},
    };
    for (const auto &c : cases) {
        frmMailAccount f;
        f.show();
        gWaitActive(&f);
        box(&f, "txtMyName")->setText("管理");
        box(&f, "txtMyMailAddress")->setText("a@example.com");
        box(&f, "txtSmtpServer")->setText("127.0.0.1");
        // The count and interval are checked only with division on, so those cases have to switch
        // it on.
        f.setIsDivSend(c.divide);
        // Must follow the valid values above, since it overwrites one of them. The port needs no
        // value there because it starts as 25.
        box(&f, c.box)->setText(c.text);
        QString text;
        gAnswerNextPlainBox(QMessageBox::Ok, &text);
        f.cmdOK_Click();
        EXPECT_EQ(text, c.message) << c.box;
        EXPECT_TRUE(f.isVisible()) << c.box;
        EXPECT_EQ(f.focusWidget(), box(&f, c.focus)) << c.box;
        // Nothing in this test writes the file beforehand, so its absence shows that a refused OK
        // saves nothing at all.
        EXPECT_FALSE(QFile::exists(dir.file("mail_account.ini"))) << c.box;
    }
}

TEST_F(frmMailAccountTest, WithDivisionOffTheBatchValuesAreNeitherCheckedNorStored)
{
    storeAccount(false, "LOGIN");
    frmMailAccount f;
    // A count of 0 and an empty interval would be refused with division on. Here OK passes and the
    // file keeps 20 and 10.
    box(&f, "txtDivCount")->setText("0");
    box(&f, "txtDivInterval")->setText("");
    f.cmdOK_Click();
    EXPECT_FALSE(f.IsCancel());
    EXPECT_EQ(stored().DivCount(), 20);
    EXPECT_EQ(stored().DivInterval(), 10);

    frmMailAccount g;
    g.setIsDivSend(true);
    box(&g, "txtDivCount")->setText("45");
    // Zero is the lowest interval allowed, so it must be accepted and stored.
    box(&g, "txtDivInterval")->setText("0");
    g.setInetConnectWay(1);
    g.cmdOK_Click();
    const clsMail m = stored();
    EXPECT_TRUE(m.IsDivSend());
    EXPECT_EQ(m.DivCount(), 45);
    EXPECT_EQ(m.DivInterval(), 0);
    EXPECT_EQ(m.InetConnectWay(), 1);
}

// Each candidate is a program followed by its arguments. InetOptionProgram returns the one that
// was found in the same form, so mid(1) leaves just the arguments.
TEST_F(frmMailAccountTest, TheNetworkButtonNeedsDialUpAndAnInstalledProgram)
{
    frmMailAccount::setInetOptionCandidates({{"kelvara-no-such-settings-program"}});
    {
        frmMailAccount f;
        f.setInetConnectWay(1);
        EXPECT_FALSE(child<QPushButton>(&f, "cmdInetOption")->isEnabled());
    }
    // "true" is a standard Unix command, which makes it a program that can be found without
    // installing anything.
    frmMailAccount::setInetOptionCandidates({{"true", "network"}});
    ASSERT_FALSE(frmMailAccount::InetOptionProgram().isEmpty());
    EXPECT_EQ(frmMailAccount::InetOptionProgram().mid(1), QStringList{"network"});
    frmMailAccount f;
    f.setInetConnectWay(1);
    EXPECT_TRUE(child<QPushButton>(&f, "cmdInetOption")->isEnabled());
    f.setInetConnectWay(0);
    EXPECT_FALSE(child<QPushButton>(&f, "cmdInetOption")->isEnabled());
}

TEST_F(frmMailAccountTest, TheLauncherOpensTheDialogAndTheCloseBoxSavesNothing)
{
    bool opened = false;
    // The launcher does not return until the dialog has closed, so the handler is set up first and
    // does the closing itself.
    gOnNextModal("frmMailAccount", [&](QWidget *w) {
        opened = true;
        box(w, "txtMyName")->setText("変更");
        w->close();
    });
    // The launcher returns true when the dialog ends without OK, and false once OK has saved.
    EXPECT_TRUE(gShowMailAccount());
    EXPECT_TRUE(opened);
    EXPECT_FALSE(QFile::exists(dir.file("mail_account.ini")));

    gOnNextModal("frmMailAccount", [&](QWidget *w) {
        // All three boxes are required. If one stayed empty, OK would raise a message and leave
        // the dialog open.
        box(w, "txtMyName")->setText("管理");
        box(w, "txtMyMailAddress")->setText("a@example.com");
        box(w, "txtSmtpServer")->setText("127.0.0.1");
        child<QPushButton>(w, "cmdOK")->click();
    });
    EXPECT_FALSE(gShowMailAccount());
    EXPECT_EQ(stored().MyName(), "管理");
}

TEST_F(frmMailAccountTest, AnUnreadableAccountShowsItsMessageAndNoDialog)
{
    // DivCount is not a number, which makes the whole load fail instead of falling back to the
    // default.
    dir.writeCp932("mail_account.ini", "[MailAccount]\r\nDivCount=abc\r\n");
    const QByteArray before = dir.read("mail_account.ini");
    bool opened = false;
    gOnNextModal("frmMailAccount", [&](QWidget *w) {
        opened = true;
        // Hiding a dialog that should not have appeared lets the launcher return, so the test
        // fails instead of hanging.
        w->hide();
    }, 1500);
    QString text;
    gAnswerNextPlainBox(QMessageBox::Ok, &text);
    EXPECT_TRUE(gShowMailAccount());
    EXPECT_EQ(text, "メールアカウント設定の読み込みに失敗しました。");
    // Longer than the 1500 given to gOnNextModal, so a dialog coming up late would still be
    // noticed.
    gProcessEvents(1600);
    EXPECT_FALSE(opened);
    EXPECT_EQ(dir.read("mail_account.ini"), before);
}

} // namespace
