/*
 * Drives the test mail dialog through real sends to a local server, and the viewer of sent mails
 * through the copies those sends leave in the data folder. A click on the send button runs nested
 * modal boxes, a confirmation and then an outcome, and returns after both are closed, so each test
 * arms its answers before clicking. What was sent is then checked on three sides: the box texts,
 * the mails the server stored and the recorded waits between batches.
 */
#include "mail/widgets/frmEventMailTest.h"
#include "mail/widgets/frmMailSended.h"

#include "MailWindowTest.h"
#include "SmtpTestServer.h"
#include "core/modMyApp.h"
#include "core/widgets/modFrmShow.h"
#include "mail/clsMailFile.h"
#include "mail/clsSmtpTransport.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>

#include <memory>

namespace {

// The test mail dialog sending to the test server, and the viewer on the
// copies those sends leave.
class frmEventMailTestTest : public MailWindowTest
{
protected:
    // Divided sending with a login; the interval of 7 seconds shows up later as recorded waits of
    // 7000 milliseconds.
    static void writeAuthAccount(int port, qint32 divCount)
    {
        clsMail m;
        m.setMyName("管理事務所");
        m.setMyMailAddress("office@example.com");
        m.setSmtpServer("127.0.0.1");
        m.setSmtpPort(QString::number(port));
        m.setIsSmtpAuth(true);
        m.setSmtpAuthUser("u");
        m.setSmtpAuthPass("secret-pass");
        m.setSmtpAuthWay("LOGIN");
        m.setIsDivSend(true);
        m.setDivCount(divCount);
        m.setDivInterval(7);
        ASSERT_TRUE(m.SaveMailAccount());
    }
    std::unique_ptr<frmEventMailTest> open()
    {
        auto d = std::make_unique<frmEventMailTest>();
        d->show();
        gWaitActive(d.get());
        return d;
    }
    // The envelope recipients as the server got them, which show who was in a batch independently
    // of the mail's headers.
    static QStringList rcpts(const SmtpTestServer::Mail &m)
    {
        QStringList out;
        for (const auto v : m.meta.value("rcpt_tos").toArray())
            out << v.toString();
        return out;
    }
    static QStringList sentCopies() { return QDir(gGetMailSendDir()).entryList({"*.eml"}, QDir::Files, QDir::Name); }
};

TEST_F(frmEventMailTestTest, WithoutGroupsSendingSaysNoGroupIsChosen)
{
    auto d = open();
    EXPECT_EQ(d->windowTitle(), "通報メールの送信テスト");
    EXPECT_EQ(child<QComboBox>(d.get(), "cmbMailGroup")->count(), 0);
    EXPECT_EQ(d->GetMailGroup(), nullptr);
    QStringList texts;
    // Yes goes to the confirmation and Ok to the message after it. The group is checked after the
    // confirmation, and the dialog stays open so that a group can still be chosen.
    answerBoxes({QMessageBox::Yes, QMessageBox::Ok}, &texts);
    child<QPushButton>(d.get(), "cmdOK")->click();
    EXPECT_EQ(texts, (QStringList{"この内容でテストメールを送信します。\nよろしいですか？", "通報先グループが選択されていません！"}));
    EXPECT_TRUE(d->isVisible());
    EXPECT_TRUE(d->IsCancel());
}

TEST_F(frmEventMailTestTest, InitDialogChoosesTheGroupByIdAndKeepsTheChoiceForAnUnknownOne)
{
    writeGroups({"本社", "現場"}, 2);
    auto d = open();
    d->InitDialog("mg0002", "件名", "本文");
    EXPECT_EQ(child<QComboBox>(d.get(), "cmbMailGroup")->currentText(), "現場");
    EXPECT_EQ(child<QTreeWidget>(d.get(), "cLView")->topLevelItem(1)->text(1), "b2@example.com");
    EXPECT_EQ(child<QLineEdit>(d.get(), "txtSubject")->text(), "件名");
    // An unknown id leaves the earlier choice mg0002 alone, while the empty id goes back to the
    // first group.
    d->InitDialog("mg0404", "s", "b");
    EXPECT_EQ(d->GetMailGroup()->GroupID(), "mg0002");
    d->InitDialog("", "s", "b");
    EXPECT_EQ(d->GetMailGroup()->GroupID(), "mg0001");
    child<QPushButton>(d.get(), "cmdCancel")->click();
    EXPECT_TRUE(d->IsCancel());
    EXPECT_FALSE(d->isVisible());
}

TEST_F(frmEventMailTestTest, FortyFiveAddressesGoInThreeBatchesWithAuthenticationAndTheViewerShowsThem)
{
    SmtpTestServer server({"--auth", "u:secret-pass"});
    ASSERT_TRUE(server.IsRunning()) << server.Error().toStdString();
    // With 45 addresses and 20 a batch the server gets 20, 20 and 5 recipients.
    writeAuthAccount(server.Port(), 20);
    writeGroups({"全員"}, 45);
    auto d = open();
    d->InitDialog("mg0001", "試験", "一行目");
    // Enter in the body breaks the line.
    auto *body = child<QPlainTextEdit>(d.get(), "txtBody");
    // The dialog still being visible after Enter shows that the key went into the text and did not
    // press a button.
    body->setFocus();
    body->moveCursor(QTextCursor::End);
    gKeyClick(body, Qt::Key_Return);
    gKeyClicks(body, "2");
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(body->toPlainText(), "一行目\n2");

    QStringList texts;
    bool busyWhileReporting = false;
    // Runs inside the click on the send button further down, so the locals it captures by
    // reference are still alive. It tries to close the dialog while the send counts as busy;
    // IsCancel being false at the end shows that this attempt was not taken as a cancel.
    auto outcome = [&](QWidget *w) {
        // While the outcome shows the dialog is still busy: closing is refused.
        busyWhileReporting = d->IsBusy() && !child<QPushButton>(d.get(), "cmdOK")->isEnabled()
            && child<QLabel>(d.get(), "lblMsg1")->text() == "メールを送信しています・・・";
        d->close();
        texts << static_cast<QMessageBox *>(w)->text();
        static_cast<QMessageBox *>(w)->button(QMessageBox::Ok)->click();
    };
    // The driver for the outcome box is armed before Yes is clicked, so it is already waiting when
    // the send finishes.
    gOnNextModal("kvPlainMsgBox", [&](QWidget *w) {
        texts << static_cast<QMessageBox *>(w)->text();
        gOnNextModal("kvPlainMsgBox", outcome);
        static_cast<QMessageBox *>(w)->button(QMessageBox::Yes)->click();
    });
    child<QPushButton>(d.get(), "cmdOK")->click();
    EXPECT_TRUE(busyWhileReporting);
    EXPECT_EQ(texts.value(1), "テストメールを送信しました。");
    EXPECT_FALSE(d->isVisible());
    EXPECT_FALSE(d->IsCancel());
    // Two waits for three batches: the pause lies between batches, and none follows the last.
    EXPECT_EQ(waits, (QStringList{"wait 7000", "wait 7000"}));

    const QList<SmtpTestServer::Mail> mails = server.Mails();
    ASSERT_EQ(mails.size(), 3);
    EXPECT_EQ(rcpts(mails[0]).size(), 20);
    // The third batch starts after 2 x 20 addresses, so it begins with a41.
    EXPECT_EQ(rcpts(mails[2]), (QStringList{"a41@example.com", "a42@example.com", "a43@example.com", "a44@example.com",
                                            "a45@example.com"}));
    EXPECT_EQ(mails[0].meta.value("auth").toString().isEmpty(), false);
    clsMailFile f;
    f.Parse(mails[1].bytes, false);
    EXPECT_EQ(f.Header("Subject"), "試験");
    // The line break typed in the editor is a single LF there and travels as CRLF in the mail.
    EXPECT_EQ(f.Body(), "一行目\r\n2");

    // The viewer lists the three copies, the last chosen and shown.
    ASSERT_EQ(sentCopies().size(), 3);
    frmMailSended v;
    auto *list = child<QTreeWidget>(&v, "cLView");
    ASSERT_EQ(list->topLevelItemCount(), 3);
    EXPECT_EQ(list->topLevelItem(0)->text(0), "試験");
    // Nineteen characters are the length of a date and time down to the second with a four-digit
    // year.
    EXPECT_EQ(list->topLevelItem(0)->text(1).size(), 19);
    EXPECT_TRUE(list->topLevelItem(2)->isSelected());
    const QString shown = child<QPlainTextEdit>(&v, "txtBody")->toPlainText();
    EXPECT_TRUE(shown.startsWith("<<< 宛先 >>>\n")) << shown.toStdString();
    EXPECT_TRUE(shown.contains("a45@example.com")) << shown.toStdString();
    // The text box gives line breaks back as LF, so the CRLF of the stored mail doesn't appear
    // here.
    EXPECT_TRUE(shown.endsWith("\n\n<<< 本文 >>>\n一行目\n2")) << shown.toStdString();
}

TEST_F(frmEventMailTestTest, ARefusedSecondBatchEndsTheTestWithTheErrorAndTheDialogStaysUsable)
{
    SmtpTestServer server({"--refuse", "a25@example.com"});
    ASSERT_TRUE(server.IsRunning()) << server.Error().toStdString();
    // Batches of 20 with 3 seconds between them put a25 into the second batch, a21 to a40.
    writeAccount(server.Port(), true, 20, 3);
    writeGroups({"全員"}, 45);
    auto d = open();
    QStringList texts;
    answerBoxes({QMessageBox::Yes, QMessageBox::Ok}, &texts);
    child<QPushButton>(d.get(), "cmdOK")->click();
    ASSERT_EQ(texts.size(), 2);
    // The second batch went to everybody else; the refused address is named.
    EXPECT_TRUE(texts[1].startsWith("テストメールの送信に失敗しました。\n宛先 a25@example.com ")) << texts[1].toStdString();
    EXPECT_TRUE(texts[1].contains("550")) << texts[1].toStdString();
    const auto mails = server.Mails();
    ASSERT_EQ(mails.size(), 2);
    // Twenty minus the refused address. The third batch, a41 to a45, is not sent at all, which is
    // why the server holds two mails and one wait was recorded.
    EXPECT_EQ(rcpts(mails[1]).size(), 19);
    EXPECT_FALSE(rcpts(mails[1]).contains("a25@example.com"));
    EXPECT_TRUE(d->isVisible());
    EXPECT_FALSE(d->IsBusy());
    EXPECT_TRUE(child<QPushButton>(d.get(), "cmdOK")->isEnabled());
    // The prompt is back in place of the sending text, so another attempt can start from the same
    // dialog.
    EXPECT_EQ(child<QLabel>(d.get(), "lblMsg1")->text(),
              "テストメールを送信する通報先グループを選択して、「送信」をクリックしてください。");
    EXPECT_EQ(waits, QStringList{"wait 3000"});
}

TEST_F(frmEventMailTestTest, AServerOfferingNoEncryptionGetsNoPasswordAndTheMessageSaysSo)
{
    SmtpTestServer server({"--auth", "u:secret-pass"});
    ASSERT_TRUE(server.IsRunning()) << server.Error().toStdString();
    clsSmtpTransport::setLoopbackIsRemote(true);
    writeAuthAccount(server.Port(), 20);
    writeGroups({"全員"}, 2);
    auto d = open();
    QStringList texts;
    answerBoxes({QMessageBox::Yes, QMessageBox::Ok}, &texts);
    child<QPushButton>(d.get(), "cmdOK")->click();
    clsSmtpTransport::setLoopbackIsRemote(false);
    ASSERT_EQ(texts.size(), 2);
    EXPECT_EQ(texts[1], "テストメールの送信に失敗しました。\n"
                        "メールサーバーが暗号化（STARTTLS）に対応していないため、パスワードを送信しませんでした。");
    // No AUTH command reached the server, so the send stopped before the password and not after a
    // failed login.
    EXPECT_TRUE(server.AuthLines().isEmpty());
    EXPECT_TRUE(server.Mails().isEmpty());
    EXPECT_TRUE(d->isVisible());
}

TEST_F(frmEventMailTestTest, AFailingDialUpSendsNothing)
{
    SmtpTestServer server;
    ASSERT_TRUE(server.IsRunning());
    // The last argument, connect way 1, is what makes the send dial first; the other tests leave
    // it at 0.
    writeAccount(server.Port(), false, 20, 10, 1);
    // The standard command "false" exits with an error, so the connection attempt fails at once
    // and no mail leaves.
    gSetDialUpCommands("false", "true");
    writeGroups({"本社"}, 1);
    auto d = open();
    QStringList texts;
    answerBoxes({QMessageBox::Yes, QMessageBox::Ok}, &texts);
    child<QPushButton>(d.get(), "cmdOK")->click();
    EXPECT_EQ(texts.value(1), "ダイヤルアップに失敗しました。");
    EXPECT_TRUE(server.Mails().isEmpty());
    EXPECT_TRUE(waits.isEmpty());
    EXPECT_TRUE(d->isVisible());
}

TEST_F(frmEventMailTestTest, TheViewerDeletesTheChosenCopiesReadOnlyOnesToo)
{
    QDir().mkpath(gGetMailSendDir());
    // Writes a minimal mail straight into the folder. The name is appended to the path as it is,
    // so the path has to end with a separator.
    auto copy = [](const QString &name, const QString &subject, const QString &date) {
        QFile f(gGetMailSendDir() + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(("From: a@example.com\r\nTo: b@example.com\r\nSubject: " + subject + "\r\nDate: " + date
                 + "\r\n\r\nbody " + subject + "\r\n").toUtf8());
    };
    copy("1.eml", "first", "Mon, 01 Jan 2024 10:00:00 +0900");
    // A date that can't be parsed must leave the date column empty and still list the mail.
    copy("2.eml", "second", "not a date");
    copy("3.eml", "third", "Tue, 02 Jan 2024 10:00:00 +0900");
    // One of the two copies to be deleted is read-only, and deletion has to take it as well.
    QFile(gGetMailSendDir() + "1.eml").setPermissions(QFileDevice::ReadOwner);
    frmMailSended v;
    auto *list = child<QTreeWidget>(&v, "cLView");
    ASSERT_EQ(list->topLevelItemCount(), 3);
    bool emptyDate = false;
    // Searches all three rows for the mail, so the order of the list doesn't matter.
    for (int i = 0; i < 3; ++i)
        emptyDate |= list->topLevelItem(i)->text(0) == "second" && list->topLevelItem(i)->text(1).isEmpty();
    EXPECT_TRUE(emptyDate);

    // The viewer starts with a row selected, so the selection is cleared before the first and
    // second mail are chosen.
    list->clearSelection();
    for (int i = 0; i < 3; ++i)
        list->topLevelItem(i)->setSelected(list->topLevelItem(i)->text(0) != "third");
    QStringList texts;
    answerBoxes(1, &texts, QMessageBox::No);
    v.mnuEditDel_Click();
    EXPECT_EQ(texts, QStringList{"選択されたメールを削除します。\nよろしいですか？"});
    EXPECT_EQ(sentCopies().size(), 3);
    // Selected anew, so the second attempt doesn't depend on what the answer No left selected.
    for (int i = 0; i < 3; ++i)
        list->topLevelItem(i)->setSelected(list->topLevelItem(i)->text(0) != "third");
    answerBoxes(1, &texts, QMessageBox::Yes);
    v.mnuEditDel_Click();
    EXPECT_EQ(sentCopies(), QStringList{"3.eml"});
    ASSERT_EQ(list->topLevelItemCount(), 1);
    EXPECT_EQ(list->topLevelItem(0)->text(0), "third");

    // Lower than the list: the body gets no height.
    v.show();
    // At 40 pixels there is no room below the list, and the body's height must end at 0.
    v.resize(300, 40);
    gProcessEvents();
    EXPECT_EQ(child<QPlainTextEdit>(&v, "txtBody")->height(), 0);
}

TEST_F(frmEventMailTestTest, TheViewerOpensFromItsLauncherOnAMissingFolder)
{
    bool empty = false;
    // The launcher blocks while the window is open, so the checks and the closing happen in the
    // driver. No send has run and no folder was created, so both the list and the text must be
    // empty.
    gOnNextModal("frmMailSended", [&](QWidget *w) {
        empty = child<QTreeWidget>(w, "cLView")->topLevelItemCount() == 0
            && child<QPlainTextEdit>(w, "txtBody")->toPlainText().isEmpty();
        w->close();
    });
    EXPECT_TRUE(gShowMailSended());
    EXPECT_TRUE(empty);
}

} // namespace
