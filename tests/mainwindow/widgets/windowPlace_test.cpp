// The main window and the custom-graph window come back where they were
// left, start after start, through the program's own load and unload on a
// data folder of their own, on a screen whose windows have frames: a place
// that nobody changes stays as it was, a place off the screen comes back on
// it, switching web-service mode off moves nothing, and the first start
// (nothing stored) shows the whole toolbar and list header of both windows.

#include "mainwindow/widgets/frmMain.h"

#include "alarm/clsAlarmLogs.h"
#include "core/clsIniFile.h"
#include "core/modGlobals.h"
#include "core/modIniFileIO.h"
#include "core/modMain.h"
#include "customgraph/widgets/frmGraphMain.h"
#include "model/clsSensors.h"
#include "web/modWebSetting.h"

#include "ModalDriver.h"
#include "QStringPrint.h"
#include "ScratchDataFolder.h"
#include "TestDataDir.h"
#include "WidgetLookup.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>

#include "SmallScreen.h"

#include <gtest/gtest.h>

#include <string>
#include <functional>

namespace {

// (SmallScreen.h: offscreen, a 1280 x 800 screen with frames, which the
// platform puts around a window as a window manager does: a place that
// includes the frame is the frame's, one that does not is the inside's.)
const bool s_screenSet = s_smallScreenSet;

const QString kWindow = QStringLiteral("ウィンドウ設定");

bool waitFor(const std::function<bool()> &condition, int timeoutMs = 5000)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        gProcessEvents(10);
    }
    return true;
}

QString describe(const QRect &r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// Left, Top, Width and Height as a settings file holds them.
QString storedPlace(const QString &path)
{
    clsIniFile ini(path);
    ini.setSection(kWindow);
    QStringList values;
    for (const char *key : {"Left", "Top", "Width", "Height"})
        values << ini.ReadStr(QString::fromLatin1(key), QStringLiteral("-"));
    return values.join(QLatin1Char(' '));
}

QString placeSection(const QString &place)
{
    const QStringList v = place.split(QLatin1Char(' '));
    return QStringLiteral("[ウィンドウ設定]\r\nWindowState=Normal\r\nLeft=%1\r\nTop=%2\r\nWidth=%3\r\nHeight=%4\r\n"
                          "SplitVLeft=3000\r\n")
        .arg(v[0], v[1], v[2], v[3]);
}

// A data folder with one sensor folder, on which the program starts and
// ends as often as a test wants.
class WindowPlaceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (s_screenSet) {
            ASSERT_EQ(QGuiApplication::primaryScreen()->availableGeometry(), QRect(0, 0, 1280, 800));
        }
        TestDataDir scratch;
        gStartScratchDataFolder(scratch, config, runtime, cache, prog);
        gPublishScratchDataFolder(scratch, data);
        QCoreApplication::setOrganizationName(QStringLiteral("Kelvara"));
        QCoreApplication::setApplicationName(QStringLiteral("Kelvara"));
        ASSERT_TRUE(gWriteDataDir(data.path()));
        gIsStartupError = false;
        gIsDataDirChange = false;
        gLogNormal.Clear();
        gLogDebug.Clear();
    }

    void TearDown() override
    {
        gCancelModalDrivers();
        stop();
        gEmptyRegisters();
        gSetProgramDir(QString());
        gIniFile.setFileName(QString());
        gLogNormal.setFileName(QString());
        gLogDebug.setFileName(QString());
        gLogAlarm.setFileName(QString());
        clsIniFile::ClearCache();
    }

    // The settings files as a user left them: "kelvara.ini" with these
    // options (the custom-graph window always opens at start) and a main
    // window place, "graphmain.ini" with a place of its own ("" stores
    // none).
    void store(const QString &options, const QString &mainPlace, const QString &graphPlace)
    {
        data.writeCp932("kelvara.ini", QStringLiteral("[オプション設定]\r\nIsGraphShowFirst=1\r\n") + options
                                           + (mainPlace.isEmpty() ? QString() : placeSection(mainPlace)));
        if (graphPlace.isEmpty())
            QFile::remove(data.file("graphmain.ini"));
        else
            data.writeCp932("graphmain.ini", placeSection(graphPlace));
        clsIniFile::ClearCache();
    }

    // Starts the program as its main() does and waits for its start-up
    // timer, which opens the custom-graph window.
    void start()
    {
        gEmptyRegisters();
        form = new frmMain;
        form->setAttribute(Qt::WA_DeleteOnClose);
        ASSERT_TRUE(form->Form_Load(QString()));
        form->show();
        ASSERT_TRUE(waitFor([this] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *g = qobject_cast<frmGraphMain *>(w))
                    graph = g;
            return graph && graph->isVisible() && !form->findChild<QTimer *>(QStringLiteral("cTimerStartUp"))->isActive()
                && !graph->findChild<QTimer *>(QStringLiteral("cTimerStartUp"))->isActive();
        }));
        // The places settle once the frames are known.
        gProcessEvents(50);
    }

    // Ends the program as File → exit does: the main window's close unloads
    // both windows, each writing its settings.
    void stop()
    {
        if (!form)
            return;
        form->close();
        EXPECT_TRUE(waitFor([this] { return form.isNull() && graph.isNull(); }));
    }

    QList<QWidget *> windows() const { return {form.data(), graph.data()}; }

    TestDataDir config, runtime, cache, prog, data;
    QPointer<frmMain> form;
    QPointer<frmGraphMain> graph;
};

TEST_F(WindowPlaceTest, TenStartsWithoutAMoveLeaveBothPlacesAsTheyWere)
{
    const struct
    {
        const char *what, *options, *mainPlace, *graphPlace;
    } cases[] = {
        {"two places on the screen", "", "1500 1200 15000 9000", "4500 3000 12000 7500"},
        // The close box is taken away before the window first shows.
        {"close box off", "IsBatuDisabled=1\r\n", "1500 1200 15000 9000", "4500 3000 12000 7500"},
        {"at the screen's top left corner", "", "0 0 16500 9000", "0 0 12000 7500"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        store(QString::fromUtf8(c.options), QString::fromLatin1(c.mainPlace), QString::fromLatin1(c.graphPlace));
        QStringList seen;
        for (int i = 0; i < 10; ++i) {
            start();
            stop();
            seen << storedPlace(data.file("kelvara.ini")) + QStringLiteral(" | ") + storedPlace(data.file("graphmain.ini"));
        }
        const QString first = QString::fromLatin1(c.mainPlace) + QStringLiteral(" | ") + QString::fromLatin1(c.graphPlace);
        EXPECT_EQ(seen, QStringList(10, first));
    }
}

TEST_F(WindowPlaceTest, APlaceOffTheScreenComesBackWithItsTitleBarOnIt)
{
    // Left, Top, Width, Height in twips (15 a pixel): each window is put
    // there, and its whole frame comes back within the available screen.
    const char *places[] = {
        "3000 -6000 15000 7500",    // above the screen
        "-60000 3000 15000 7500",   // far left of it
        "40000 3000 15000 7500",    // right of it
        "3000 30000 15000 7500",    // below it
        "-4500 -4500 30000 16500",  // larger than the screen, its corner off it
    };
    for (const char *place : places) {
        SCOPED_TRACE(place);
        store(QString(), QString::fromLatin1(place), QString::fromLatin1(place));
        start();
        for (QWidget *w : windows()) {
            const QRect avail = w->screen()->availableGeometry();
            EXPECT_TRUE(waitFor([&] { return avail.contains(w->frameGeometry()); }))
                << w->objectName().toStdString() << ": " << describe(w->frameGeometry()).toStdString();
            EXPECT_GT(w->frameGeometry().height(), w->height()) << "a frame with its title bar";
        }
        stop();
    }
}

TEST_F(WindowPlaceTest, SwitchingWebServiceModeOffMovesNeitherWindow)
{
    // Web-service mode took the close box away at start; switching it off
    // in 環境設定 gives the box back.
    store(QStringLiteral("IsBatuDisabled=1\r\n[WEB出力設定]\r\nIsWebOutput=1\r\n"),
          QStringLiteral("1500 0 15000 9000"), QStringLiteral("4500 3000 12000 7500"));
    start();
    ASSERT_FALSE(form->windowFlags().testFlag(Qt::WindowCloseButtonHint));
    const QRect mainFrame = form->frameGeometry();
    const QRect graphFrame = graph->frameGeometry();
    gOnNextModal(QStringLiteral("frmOption"), [](QWidget *dlg) {
        child<QCheckBox>(dlg, "chkIsWebOutput")->click();
        child<QCheckBox>(dlg, "chkIsBatuDisabled")->click();
        child<QPushButton>(dlg, "cmdOK")->click();
    });
    emit child<QMenu>(form.data(), "mnuOption")->aboutToShow();
    child<QAction>(form.data(), "mnuOptionOption")->trigger();
    ASSERT_FALSE(gIsWebOutput);
    EXPECT_TRUE(form->windowFlags().testFlag(Qt::WindowCloseButtonHint));
    gProcessEvents(100);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(describe(form->frameGeometry()), describe(mainFrame));
    EXPECT_EQ(describe(graph->frameGeometry()), describe(graphFrame));
    stop();
    EXPECT_EQ(storedPlace(data.file("kelvara.ini")), QStringLiteral("1500 0 15000 9000"));
}

TEST_F(WindowPlaceTest, TheFirstStartShowsTheWholeToolbarAndListHeaderOfBothWindows)
{
    store(QString(), QString(), QString());
    start();
    for (QWidget *w : windows()) {
        SCOPED_TRACE(w->objectName().toStdString());
        auto *bar = child<QToolBar>(w, "cToolBar");
        auto *list = child<QTreeView>(w, "cLView");
        ASSERT_TRUE(bar && list);
        const QRect avail = w->screen()->availableGeometry();
        auto whole = [&] {
            QStringList cut;
            for (QAction *a : bar->actions()) {
                QWidget *shown = bar->widgetForAction(a);
                if (a->isVisible() && !a->isSeparator() && (!shown || !shown->isVisible()))
                    cut << (a->objectName().isEmpty() ? a->text() : a->objectName());
            }
            if (auto *more = bar->findChild<QToolButton *>(QStringLiteral("qt_toolbar_ext_button")); more && more->isVisible())
                cut << QStringLiteral("the extension button");
            if (list->header()->length() > list->viewport()->width())
                cut << QStringLiteral("the list header: %1 of %2 px")
                           .arg(list->header()->length())
                           .arg(list->viewport()->width());
            if (!avail.contains(w->frameGeometry()))
                cut << QStringLiteral("the window off the screen: ") + describe(w->frameGeometry());
            return cut;
        };
        waitFor([&] { return whole().isEmpty(); });
        EXPECT_EQ(whole(), QStringList());
        EXPECT_FALSE(w->isMaximized());
    }
    // What the first start showed is stored, and shown again at the next.
    stop();
    const QString mainPlace = storedPlace(data.file("kelvara.ini"));
    const QString graphPlace = storedPlace(data.file("graphmain.ini"));
    start();
    stop();
    EXPECT_EQ(storedPlace(data.file("kelvara.ini")), mainPlace);
    EXPECT_EQ(storedPlace(data.file("graphmain.ini")), graphPlace);
}

} // namespace
