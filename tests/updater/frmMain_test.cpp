/*
 * Drives the update window against a local HTTP server and checks what the user sees, what the
 * debug log says and whether the window stays open. run() builds a command line, loads a frmMain,
 * shortens its waits and turns the event loop until there is a result; the tests then look up
 * child widgets by object name. The server lives in the same thread, so request and answer advance
 * only while events are processed.
 */
#include "LocalHttpServer.h"
#include "clsInet.h"
#include "frmMain.h"
#include "../core/widgets/support/WidgetLookup.h"

#include <QApplication>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QNetworkReply>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Catches what would open in the browser.
class BrowserCatcher : public QObject
{
    Q_OBJECT
public:
    // URL handlers are registered for the whole process, one per scheme, so the destructor has to
    // take both out again or later tests would still be routed here.
    BrowserCatcher()
    {
        QDesktopServices::setUrlHandler("http", this, "open");
        QDesktopServices::setUrlHandler("https", this, "open");
    }
    ~BrowserCatcher() override
    {
        QDesktopServices::unsetUrlHandler("http");
        QDesktopServices::unsetUrlHandler("https");
    }
    QList<QUrl> opened;
public slots:
    // Must stay a slot, since QDesktopServices calls it by its name through the meta-object.
    void open(const QUrl &url) { opened << url; }
};

const QByteArray kList = "; the published versions\r\nKelvara 1.3.0>\r\nOther 2.0.0>\r\n";

// Each test gets its own fixture and so a new server with a request count of zero. The window is
// declared after the server and is therefore destroyed before it.
class BriskWindowTest : public ::testing::Test
{
protected:
    // A path not entered here gets the server's 404 page, which the "/nothing-here" row relies on.
    void SetUp() override
    {
        server.setAnswer("/list", {LocalHttpServer::Kind::Normal, 200, kList});
        server.setAnswer("/bom", {LocalHttpServer::Kind::Normal, 200, "\xEF\xBB\xBFKelvara 1.3.0>"});
        // The entry is the last thing in the text, with "=" before the version and no closing ">".
        server.setAnswer("/tail", {LocalHttpServer::Kind::Normal, 200, "Other 2.0.0>Kelvara=1.2.10"});
        // The name stands alone with no version after it. An empty version equals 0.0.0, so a
        // program at 0.0.0 is told that it is up to date.
        server.setAnswer("/end", {LocalHttpServer::Kind::Normal, 200, "Kelvara"});
        // CP932: a Japanese comment, then the entry.
        server.setAnswer("/sjis", {LocalHttpServer::Kind::Normal, 200, "\x8D\xC5\x90\x56\x94\xC5 Kelvara 1.4.0>"});
        server.setAnswer("/empty", {LocalHttpServer::Kind::Normal, 200, ""});
        // For this and the next three answers the server goes by the kind alone and does not read
        // the status; only the redirect uses the body, as its target.
        server.setAnswer("/stall", {LocalHttpServer::Kind::Stall, 200, {}});
        server.setAnswer("/drop", {LocalHttpServer::Kind::Drop, 200, {}});
        server.setAnswer("/endless", {LocalHttpServer::Kind::Endless, 200, {}});
        server.setAnswer("/away", {LocalHttpServer::Kind::Redirect, 302, "http://www.kelvara.example/list"});
    }

    // A window on the command line, its request sent at once; runs until a
    // result page is set or the window has closed.
    void run(const QString &path, const QString &version, const QString &switches = QString(),
             const QString &download = QString())
    {
        // The new window is built before the previous one is destroyed, so widget pointers taken
        // from an earlier run are dead after this line.
        form = std::make_unique<frmMain>();
        const QString cl = "Kelvara " + version + " " + server.url(path) + " "
                           + (download.isEmpty() ? server.url("/download/kelvara/kelvara.html") : download)
                           + switches;
        ASSERT_TRUE(form->Form_Load(cl));
        // Keeps "/stall" short: the request gives up after half a second, well inside the 20
        // seconds the loop below allows.
        form->Inet().setTimeoutMs(500);
        // Form_Load starts this timer with 1000 ms. Setting the interval of a running timer
        // restarts it, so it fires as soon as the loop below processes events.
        form->findChild<QTimer *>("cTimer1")->setInterval(0);
        QElapsedTimer t;
        t.start();
        // isVisibleTo() asks whether the page would show if the window did, so a result page also
        // ends the wait while the window itself is hidden. A silent run that closes itself ends it
        // through IsUnloaded().
        while (t.elapsed() < 20000 && !form->IsUnloaded() && !child<QWidget>("fraPage1")->isVisibleTo(form.get()))
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    template <class T>
    T *child(const char *name) const
    {
        return ::child<T>(*form, name);
    }
    QString text(const char *label) const { return child<QLabel>(label)->text(); }
    // Empty lines are kept by split(), so the tests can count on line positions and look for ""
    // between sections.
    QStringList log() const { return child<QPlainTextEdit>("txtLog")->toPlainText().split('\n'); }

    LocalHttpServer server;
    std::unique_ptr<frmMain> form;
};

} // namespace

TEST_F(BriskWindowTest, LoadSetsTheProgressPageAndFailsOnAShortCommandLine)
{
    // Only three items, one short of the four needed: the load fails and the window counts as
    // unloaded without having been shown.
    frmMain bad;
    EXPECT_FALSE(bad.Form_Load("Kelvara 1.2.3 https://s/list"));
    EXPECT_FALSE(bad.isVisible());
    EXPECT_TRUE(bad.IsUnloaded());

    frmMain f;
    ASSERT_TRUE(f.Form_Load("Kelvara 1.2.3 " + server.url("/list") + " https://s/dl.html"));
    EXPECT_EQ(f.windowTitle(), "Kelvara 最新バージョンの確認");
    EXPECT_TRUE(f.isVisible());
    EXPECT_TRUE(f.findChild<QWidget *>("fraPage0")->isVisible());
    EXPECT_FALSE(f.findChild<QWidget *>("fraPage1")->isVisible());
    EXPECT_EQ(f.findChild<QLabel *>("lblProg")->text(), QString(18, QChar(0x25A1)));
    EXPECT_EQ(f.findChild<QLabel *>("lblMsg1")->text(), "最新バージョンの有無を確認しています．．．");
    // The window's outer height, 2400 twips, less its caption and borders;
    // the debug log lies below.
    EXPECT_EQ(f.height(), (1950 * f.logicalDpiY() + 720) / 1440);
    // Label1 starts at or below the bottom edge of the window, so the debug part is cut off from
    // view without being hidden.
    EXPECT_GE(f.findChild<QWidget *>("Label1")->y(), f.height());
    const auto *t1 = f.findChild<QTimer *>("cTimer1");
    const auto *t2 = f.findChild<QTimer *>("cTimer2");
    // The interval is still the original one here because this test does not go through run().
    EXPECT_TRUE(t1->isActive() && t1->isSingleShot() && t1->interval() == 1000);
    EXPECT_TRUE(t2->isActive() && t2->interval() == 500);
    EXPECT_EQ(f.findChild<QPlainTextEdit *>("txtLog")->toPlainText(),
              "Brisk Ver1.0\nName:\tKelvara\nVer:\t1.2.3\nURL1:\t" + server.url("/list")
                  + "\nURL2:\thttps://s/dl.html\n\n");
    EXPECT_EQ(f.findChild<QPlainTextEdit *>("txtLog")->font().family(),
              QFontDatabase::systemFont(QFontDatabase::FixedFont).family());

    // The bar moves one square per tick and wraps after the eighteenth.
    for (int i = 0; i < 19; ++i)
        QMetaObject::invokeMethod(const_cast<QTimer *>(t2), "timeout", Qt::DirectConnection);
    // Starting from the empty bar, tick 18 reaches the last place and tick 19 starts over, leaving
    // the first square filled and 17 hollow. The direct calls stand in for nine and a half seconds
    // of waiting.
    EXPECT_EQ(f.findChild<QLabel *>("lblProg")->text(), QChar(0x25A0) + QString(17, QChar(0x25A1)));

    // Silent mode without debug stays hidden; debug mode is taller.
    frmMain silent;
    ASSERT_TRUE(silent.Form_Load("Kelvara 1.2.3 " + server.url("/list") + " https://s/dl.html /h"));
    EXPECT_FALSE(silent.isVisible());
    frmMain debug;
    ASSERT_TRUE(debug.Form_Load("Kelvara 1.2.3 " + server.url("/list") + " https://s/dl.html /h /d"));
    EXPECT_TRUE(debug.isVisible());
    // An inch has 1440 twips, so at 96 dpi 5790 twips are 386 pixels. Adding 720, half the
    // divisor, makes the integer division round to the nearest pixel.
    EXPECT_EQ(debug.height(), (5790 * debug.logicalDpiY() + 720) / 1440);
    const QWidget *log = debug.findChild<QWidget *>("txtLog");
    EXPECT_LE(log->y() + log->height(), debug.height());
}

// What each answer of the server gives, interactive mode.
TEST_F(BriskWindowTest, PagesByAnswer)
{
    const QString noInfo = "バージョン情報が見つかりませんでした。";
    const QString offline = "インターネットに接続されていないか、サーバーが停止している可能性があります。";
    struct Case
    {
        const char *path, *version;
        QString msg2, msg3;
    };
    const QString latest2 = "最新バージョンはありません。", latest3 = "現在使っているバージョンが最新です。";
    const QString failed2 = "バージョン情報の取得に失敗しました。";
    // The program's own version can fail too: 99999999999 does not fit a qint32, which gives the
    // failure page even though the list is sound. Version 1.3.0a is offered 1.3.0 because a letter
    // ranks below the plain number.
    const Case cases[] = {
        {"/list", "1.2.9", "最新バージョン「Ver 1.3.0」が公開されています。", "ダウンロードページを表示しますか？"},
        {"/list", "1.3.0", latest2, latest3},
        {"/list", "1.4.0", latest2, latest3},
        {"/list", "1.3.0a", "最新バージョン「Ver 1.3.0」が公開されています。", "ダウンロードページを表示しますか？"},
        {"/bom", "1.2.9", "最新バージョン「Ver 1.3.0」が公開されています。", "ダウンロードページを表示しますか？"},
        {"/tail", "1.2.9", "最新バージョン「Ver 1.2.10」が公開されています。", "ダウンロードページを表示しますか？"},
        {"/end", "0.0.0", latest2, latest3},
        {"/sjis", "1.3.0", "最新バージョン「Ver 1.4.0」が公開されています。", "ダウンロードページを表示しますか？"},
        {"/list", "1.99999999999", failed2, "バージョン番号の解析に失敗しました。"},
        {"/empty", "1.2.9", failed2, noInfo},
        {"/nothing-here", "1.2.9", failed2, noInfo},   // a 404 page is searched like a list
        {"/stall", "1.2.9", failed2, offline},         // cut off by the time-out
        {"/drop", "1.2.9", failed2, offline},
        {"/endless", "1.2.9", failed2, offline},       // beyond 1 MB
        {"/away", "1.2.9", failed2, offline},          // a redirect to plain http elsewhere
    };
    for (const Case &c : cases) {
        run(c.path, c.version);
        ASSERT_TRUE(child<QWidget>("fraPage1")->isVisible()) << c.path;
        EXPECT_FALSE(child<QWidget>("fraPage0")->isVisible());
        EXPECT_EQ(text("lblMsg2"), c.msg2) << c.path << " " << c.version;
        EXPECT_EQ(text("lblMsg3"), c.msg3) << c.path << " " << c.version;
        auto *ok = child<QPushButton>("cmdOK");
        auto *close = child<QPushButton>("cmdClose");
        // The opening bracket matters: the page without a newer version begins with the same word
        // but goes on differently.
        const bool newer = c.msg2.startsWith("最新バージョン「");
        EXPECT_EQ(ok->isVisible(), newer) << c.path;
        EXPECT_EQ(ok->isDefault(), newer);
        EXPECT_EQ(close->isDefault(), !newer);
        EXPECT_EQ(close->text(), newer ? "今は何もしない(&C)" : "閉じる(&C)");
        // focusWidget() is null while no window of the program is active, which depends on the
        // platform, so null passes as well.
        EXPECT_EQ(QApplication::focusWidget() == nullptr || QApplication::focusWidget() == (newer ? ok : close), true);
        // Compared both ways: a failure page must use 9 point and the other pages must not.
        EXPECT_EQ(child<QLabel>("lblMsg3")->font().pointSize() == 9, c.msg2 == failed2) << c.path;
    }
}

// Silent mode shows only a newer version; debug mode shows everything.
TEST_F(BriskWindowTest, ShowOrQuit)
{
    struct Case
    {
        const char *path, *version, *switches;
        bool shown;
    };
    const Case cases[] = {
        {"/list", "1.2.9", " /h", true},  {"/list", "1.3.0", " /h", false}, {"/empty", "1.2.9", " /h", false},
        {"/stall", "1.2.9", " /h", false}, {"/list", "1.3.0", " /h /d", true}, {"/stall", "1.2.9", "", true},
    };
    for (const Case &c : cases) {
        run(c.path, c.version, c.switches);
        EXPECT_EQ(form->isVisible(), c.shown) << c.path << c.switches;
        // A window that is not shown must have unloaded, or the program would go on running with
        // nothing on the screen.
        EXPECT_EQ(form->IsUnloaded(), !c.shown) << c.path << c.switches;
    }
}

TEST_F(BriskWindowTest, DebugLogOfAResponse)
{
    run("/list", "1.2.9", " /d");
    const QStringList lines = log();
    const qsizetype start = lines.indexOf("--- Start ---");
    // The heading written by Form_Load takes five lines and a blank one, indexes 0 to 5, so the
    // marker cannot come before 6. This also catches -1 for a missing marker.
    ASSERT_GE(start, 6);
    // The list's CRLF line ends show up as single breaks, and the one at its end gives the empty
    // line before the end marker.
    EXPECT_EQ(lines.mid(start + 1, 8),
              (QStringList{"--- Received File ---", "; the published versions", "Kelvara 1.3.0>", "Other 2.0.0>", "",
                           "--- File End ---", "", "ORG:1.2.9"}));
    EXPECT_TRUE(lines.contains("NEW:1.3.0"));

    // Each failed transfer says why: code, ":" and text.
    struct Case
    {
        const char *path;
        QString line;
    };
    // Rows are matched by their beginning, so the text after the colon is left open for "/drop",
    // where only the code is laid down.
    const Case cases[] = {
        {"/stall", QString::number(int(QNetworkReply::TimeoutError)) + ":転送がタイムアウトしました。"},
        {"/drop", QString::number(int(QNetworkReply::RemoteHostClosedError)) + ":"},
        {"/endless", QString::number(int(QNetworkReply::UnknownContentError)) + ":応答が大きすぎます。"},
        {"/away", QString::number(int(QNetworkReply::InsecureRedirectError)) + ":許可されていない転送先です: "
                      "http://www.kelvara.example/list"},
    };
    for (const Case &c : cases) {
        run(c.path, "1.2.9", " /d");
        const QStringList failed = log();
        const qsizetype err = failed.indexOf("--- Error ---");
        // A missing marker gives -1, and err + 1 would then read the first line of the log.
        ASSERT_GT(err, 0) << c.path;
        EXPECT_TRUE(failed.at(err + 1).startsWith(c.line)) << c.path << ": " << failed.at(err + 1).toStdString();
        EXPECT_EQ(failed.at(err + 2), "") << c.path;
    }
}

TEST_F(BriskWindowTest, DownloadPageOpensOnlyASafeAddress)
{
    BrowserCatcher browser;
    run("/list", "1.2.9");
    // click() runs the button's handler before it returns, so the results can be checked without
    // processing events.
    child<QPushButton>("cmdOK")->click();
    ASSERT_EQ(browser.opened.size(), 1);
    EXPECT_EQ(browser.opened.at(0), QUrl(server.url("/download/kelvara/kelvara.html")));
    EXPECT_TRUE(form->IsUnloaded());
    // The fixture still owns the closed window, so its log can be read after unloading. The log
    // shows 33 for an opened page and 0 for a refused one.
    EXPECT_TRUE(log().contains("ShellExecute() = 33"));

    // Debug mode keeps the window open; a local path is never opened.
    run("/list", "1.2.9", " /d", "file:///etc/passwd");
    child<QPushButton>("cmdOK")->click();
    // Still the one address from the first run, as the catcher lives through the whole test.
    EXPECT_EQ(browser.opened.size(), 1);
    EXPECT_FALSE(form->IsUnloaded());
    const QStringList lines = log();
    EXPECT_TRUE(lines.contains("ShellExecute() = 0"));
    EXPECT_TRUE(lines.contains("ブラウザを開くことができませんでした。"));

    // Escape on the newer page is "今は何もしない"; on the others it does
    // nothing.
    run("/list", "1.3.0");
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // Sent straight to the window, so the key arrives whether or not the window has the focus.
    // sendEvent() does not take the event over, which lets the same one serve twice.
    QCoreApplication::sendEvent(form.get(), &esc);
    EXPECT_FALSE(form->IsUnloaded());
    run("/list", "1.2.9");
    QCoreApplication::sendEvent(form.get(), &esc);
    EXPECT_TRUE(form->IsUnloaded());
}

TEST_F(BriskWindowTest, ClosingCancelsTheRequest)
{
    // run() is of no use here because it waits for a result page; this test has to stop while the
    // request is still open.
    form = std::make_unique<frmMain>();
    ASSERT_TRUE(form->Form_Load("Kelvara 1.2.9 " + server.url("/stall") + " https://s/dl.html"));
    form->findChild<QTimer *>("cTimer1")->setInterval(0);
    QElapsedTimer t;
    t.start();
    // The server counts a request once its headers have fully arrived, so after this loop the
    // window is truly waiting for an answer.
    while (server.requestCount() == 0 && t.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_EQ(server.requestCount(), 1);
    form->close();   // the close box
    EXPECT_TRUE(form->IsUnloaded());
    // No state arrives afterwards.
    bool changed = false;
    // Connected after the close, so only a state that arrives later counts.
    QObject::connect(&form->Inet(), &clsInet::StateChanged, [&] { changed = true; });
    QElapsedTimer w;
    w.start();
    while (w.elapsed() < 700)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_FALSE(changed);
}

#include "frmMain_test.moc"
