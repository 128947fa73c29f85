// The end of the program asked for in the middle of an automatic cycle
// whose alarm pass is sending a mail to a server that stops answering: the
// user's confirmed quit, and the end of the desktop session (the session
// manager's commit request, then its close). The real main window, deleted
// on its close as the program makes it, runs the pass.

#include "mainwindow/widgets/frmMain.h"

#include "alarm/clsAlarm.h"
#include "alarm/clsAlarmLogs.h"
#include "alarm/clsAlarmValue.h"
#include "alarm/clsAlarmValues.h"
#include "alarm/modAlarm.h"
#include "core/clsIniFile.h"
#include "core/modCp932.h"
#include "core/modGlobals.h"
#include "core/modIniFileIO.h"
#include "core/modMain.h"
#include "core/modQuitRequest.h"
#include "events/clsEvents.h"
#include "events/modEventWait.h"
#include "mail/clsEventMail.h"
#include "mail/clsEventMailItem.h"
#include "mail/clsMail.h"
#include "mail/clsMailGroups.h"
#include "mail/clsUserSecret.h"
#include "model/clsCsvLine.h"
#include "model/clsSensors.h"

#include "ModalDriver.h"
#include "ScratchDataFolder.h"
#include "SmtpTestServer.h"
#include "TestDataDir.h"

#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QFile>
#include <QMessageBox>
#include <QMetaMethod>
#include <QPointer>
#include <QSessionManager>
#include <QTimer>
#include <QWindow>
#include <QtTest/qtestspontaneevent.h>

#include <gtest/gtest.h>

#include <cstddef>

namespace {

const QString kCutShort = QStringLiteral("通報メール失敗(中断)：アプリケーションの終了により送信を打ち切りました。");

// The session manager asks the program to commit its data, as Qt passes
// it on (the receivers here do not look at the manager).
void mySessionCommitRequest()
{
    alignas(QSessionManager) static std::byte manager[sizeof(QSessionManager)];
    QMetaMethod::fromSignal(&QGuiApplication::commitDataRequest)
        .invoke(qApp, Qt::DirectConnection, Q_ARG(QSessionManager &, *reinterpret_cast<QSessionManager *>(manager)));
}

// A close the way a window manager sends it (the close box).
void myCloseBox(QWidget *w)
{
    QCloseEvent ev;
    QSpontaneKeyEvent::setSpontaneous(&ev);
    QCoreApplication::instance()->notify(w->windowHandle(), &ev);
}

QStringList myFileLines(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return gFromCp932(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
}

// One program run on a data folder of its own: a tilt meter with a mail
// event, in a window made as the program makes it.
class QuitScene
{
public:
    QuitScene()
    {
        TestDataDir scratch;
        const QString folderId = gStartScratchDataFolder(scratch, config, runtime, cache, prog);
        clsSensor *ks = gSensors.Add(2, folderId, QString());
        ks->setName(QStringLiteral("孔1"));
        ks->SaveSensorParameter();
        ksId = ks->SensorID();
        gPublishScratchDataFolder(scratch, data);
        data.writeCp932("alarm_status.ini",
                        QStringLiteral("[警報設定]\r\nIsUseAlarm=1\r\nAlarmMode=0\r\n"));
        QCoreApplication::setOrganizationName(QStringLiteral("Kelvara"));
        QCoreApplication::setApplicationName(QStringLiteral("Kelvara"));
        EXPECT_TRUE(gWriteDataDir(data.path()));
        clsUserSecret::setKeyFilePath(config.file("mail_secret.key"));
        gIsStartupError = false;
        gLogNormal.Clear();
        gLogDebug.Clear();
        gLogAlarm.Clear();
    }

    ~QuitScene()
    {
        gCancelModalDrivers();
        delete form.data();
        for (QWidget *w : QApplication::topLevelWidgets())
            w->close();
        gSetEventWait({});
        gSetQuitRequested(false);
        clsUserSecret::setKeyFilePath(QString());
        gEmptyRegisters();
        gEvents.Clear();
        gAlarm.setIsUseAlarm(false);
        gAlarm.AlarmStatus().Init();
        gAlarm.AlarmItems().Clear();
        gSetProgramDir(QString());
        gIniFile.setFileName(QString());
        gLogNormal.setFileName(QString());
        gLogDebug.setFileName(QString());
        gLogAlarm.setFileName(QString());
        clsIniFile::ClearCache();
    }

    // The window as the program makes it, loaded and shown; a mail event
    // sending the alarm of its tilt meter to two recipient groups of the
    // server at that port.
    bool load(int port)
    {
        form = new frmMain;
        form->setAttribute(Qt::WA_DeleteOnClose);
        if (!form->Form_Load(QString()))
            return false;
        form->show();
        clsMail account;
        account.setMyName(QStringLiteral("管理事務所"));
        account.setMyMailAddress(QStringLiteral("office@example.com"));
        account.setSmtpServer(QStringLiteral("127.0.0.1"));
        account.setSmtpPort(QString::number(port));
        EXPECT_TRUE(account.SaveMailAccount());
        clsMailGroups groups;
        groups.Add(QStringLiteral("現場"), QStringLiteral("mg0001"))->MailItems().Add("A", "a@example.com");
        groups.Add(QStringLiteral("本社"), QStringLiteral("mg0002"))->MailItems().Add("B", "b@example.com");
        EXPECT_TRUE(groups.SaveMailGroups());
        clsSensor *ks = gSensors.Item(ksId);
        value = ks->AlarmValues()->Add(1, 1);
        value->SyncToAlarmLevels(gAlarm.AlarmLevels().Count());
        auto *e = static_cast<clsEventMail *>(gEvents.Add(2, QString()));
        e->Init(gAlarm.AlarmMode(), gAlarm.AlarmLevels().Count());
        for (const char *group : {"mg0002", "mg0001"}) {   // items of one level stand newest first
            auto *i = static_cast<clsEventMailItem *>(e->KobetuParam().Items().Add(1, ksId, &gSensors));
            i->setGroupID(QString::fromLatin1(group));
        }
        return true;
    }

    // Runs one cycle whose import crosses the sensor's limit; `quitWhen`
    // tells when to send the quit, `quit` sends it. The window's waits are
    // real, those before each mail shortened (`fullWaits` keeps them).
    void runCycle(const std::function<bool()> &quitWhen, const std::function<void()> &quit, bool fullWaits = false)
    {
        gSetEventWait([this, fullWaits](qint32 ms, bool yields) {
            if (!yields)
                return;
            inWait = ms == 5000;
            gWaitMilliseconds(fullWaits ? ms : qMin(ms, 200));
            inWait = false;
        });
        clsAutoChain &c = form->AutoChain();
        c.CheckUpdate = [](bool) { return true; };
        c.ImportExec = [this] {
            ++imports;
            value->setLevel(1);
            gAlarm.AlarmProcAdd(clsCsvLine(QStringLiteral("2024/04/01 00:00,1")), *value, 0, "U");
        };
        c.ExecWebOutput = [this] { calls << "web"; };
        c.FinishAlarmPass = [this, next = c.FinishAlarmPass] {
            calls << "finish";
            next();
        };
        c.SysBackAuto = [this] { calls << "backup"; };
        QTimer watch;
        watch.setInterval(10);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (sinceQuit.isValid() || !quitWhen())
                return;
            // A tick of the timer during the send starts no second pass.
            form->cTimer_Timer();
            sinceQuit.start();
            quit();
            // Whatever the close did, nothing deletes the window under the
            // pass (not even the deletions due at this point of it).
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            aliveInPass = !form.isNull() && form->isVisible() && !form->myIsUnloaded();
        });
        watch.start();
        form->cTimer_Timer();
        watch.stop();
        // The window unloads, closes and goes once the cycle has let go.
        QElapsedTimer deadline;
        deadline.start();
        while (!form.isNull() && deadline.elapsed() < 10000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        ended = sinceQuit.isValid() ? sinceQuit.elapsed() : -1;
    }

    QStringList history() const
    {
        QStringList out;
        for (const QString &l : myFileLines(data.file("log_alarm.txt")))
            out << l.section(QLatin1Char('\t'), 2, 2);
        return out;
    }

    TestDataDir config, runtime, cache, prog, data;
    QString ksId;
    QPointer<frmMain> form;
    clsAlarmValue *value = nullptr;
    QStringList calls;
    QElapsedTimer sinceQuit;
    bool aliveInPass = false;
    bool inWait = false;   // in the wait before a mail
    int imports = 0;
    qint64 ended = -1;
};

} // namespace

TEST(MainWindowQuit, AQuitDuringAStalledMailEndsTheCycleWholeAndTheProgramAtOnce)
{
    enum How { kUser, kSession };
    const struct Case
    {
        const char *step;   // where the server stops answering
        How how;
    } cases[] = {
        {"greeting", kSession}, {"ehlo", kUser},  {"mail", kSession}, {"rcpt", kUser},
        {"data", kSession},     {"quit", kUser},  {"greeting", kUser}, {"data", kUser},
        {"ehlo", kSession},     {"rcpt", kSession}, {"quit", kSession},
    };
    for (const Case &c : cases) {
        const std::string trace = std::string(c.step) + (c.how == kUser ? " / user's quit" : " / session's end");
        SCOPED_TRACE(trace);
        QuitScene scene;
        SmtpTestServer server({"--stall", c.step});
        ASSERT_TRUE(server.IsRunning()) << server.Error().toStdString();
        ASSERT_TRUE(scene.load(server.Port()));
        QString question;
        QPointer<frmMain> &form = scene.form;
        scene.runCycle([&] { return server.HasPrinted(QStringLiteral("STALL ") + c.step); },
                 [&] {
                     if (c.how == kUser) {
                         gAnswerNextPlainBox(QMessageBox::Yes, &question);
                         myCloseBox(form);
                     } else {
                         mySessionCommitRequest();
                         form->close();
                     }
                 });
        EXPECT_TRUE(scene.aliveInPass);
        EXPECT_EQ(scene.imports, 1);
        EXPECT_TRUE(form.isNull()) << "the window is closed and gone";
        EXPECT_GE(scene.ended, 0);
        EXPECT_LT(scene.ended, 3000) << "the program ends within seconds of the quit";
        if (c.how == kUser) {
            EXPECT_TRUE(question.startsWith(QStringLiteral("現在ソフトウェアは処理動作実行中です。")));
        }

        // The alarm pass ends whole: its history with one line for the
        // mails cut short and no further try, and its state; the web output
        // and the backup wait for the next start.
        EXPECT_EQ(scene.calls, QStringList{"finish"});
        const QStringList h = scene.history();
        EXPECT_EQ(h.count(kCutShort), 1) << h.join('\n').toStdString();
        EXPECT_TRUE(h.filter(QStringLiteral("通報メール失敗(1)")).isEmpty()) << h.join('\n').toStdString();
        EXPECT_EQ(h.filter(QStringLiteral("警報が発生しました")).size(), 1) << h.join('\n').toStdString();
        const QString state = QString::fromUtf8(scene.data.read("alarm_status.ini"));
        EXPECT_TRUE(state.contains(QStringLiteral("KobetuAlarmON=1"))) << state.toStdString();
        EXPECT_EQ(myFileLines(scene.data.file("log_debug.txt")).filter(QStringLiteral("\tAppEnd")).size(), 1);
        // A message the server took before it stopped answering stays sent
        // and kept; the second group gets none.
        const int sent = QString::fromLatin1(c.step) == QLatin1String("quit") ? 1 : 0;
        EXPECT_EQ(server.Mails().size(), sent);
        EXPECT_EQ(QDir(scene.data.file("MailSend")).entryList(QDir::Files).size(), sent);
    }
}

// The quit during the wait before a mail ends the wait at once: no mail
// goes, one line tells it.
TEST(MainWindowQuit, AQuitDuringTheWaitBeforeAMailSendsNothing)
{
    QuitScene scene;
    SmtpTestServer server;
    ASSERT_TRUE(server.IsRunning()) << server.Error().toStdString();
    ASSERT_TRUE(scene.load(server.Port()));
    scene.runCycle([&] { return scene.inWait; },
                   [&] {
                       mySessionCommitRequest();
                       scene.form->close();
                   },
                   true);
    EXPECT_TRUE(scene.aliveInPass);
    EXPECT_TRUE(scene.form.isNull());
    EXPECT_GE(scene.ended, 0);
    EXPECT_LT(scene.ended, 3000);
    EXPECT_EQ(scene.history().count(kCutShort), 1) << scene.history().join('\n').toStdString();
    EXPECT_TRUE(server.Mails().isEmpty());
}
