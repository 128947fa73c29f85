// The lists of the windows a site engineer works in, opened as their
// commands open them on a screen of 1280 x 800, with sensors named as on a
// site: each list shows every column whole without scrolling sideways, and
// its window stays within the screen. The main window's sensor tree shows a
// long name whole or gives it whole as tool tip.

#include "ListColumnCuts.h"
#include "PaneFixture.h"
#include "QStringPrint.h"

#include "alarm/clsAlarmLevels.h"
#include "alarm/clsAlarmValue.h"
#include "alarm/clsAlarmValues.h"
#include "core/widgets/modFrmShow.h"
#include "events/clsEvents.h"
#include "events/widgets/modEventDialogs.h"
#include "model/clsFolder.h"

#include <QAction>
#include <QDir>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QHelpEvent>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <QToolTip>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <fstream>
#include <functional>

namespace {

// The offscreen platform is told its screen before the application starts:
// 1280 x 800 pixels at 96 dpi, windows with frames.
const bool s_screenSet = [] {
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (!platform.isEmpty() && platform != "offscreen")
        return false;
    const std::string path = QDir::tempPath().toStdString() + "/kelvara-test-screen-1280x800.json";
    std::ofstream(path) << R"({"windowFrameMargins": true, "screens": [{"name": "small", "x": 0, "y": 0,)"
                           R"( "width": 1280, "height": 800, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})";
    qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + QByteArray::fromStdString(path));
    return true;
}();

// Sensors of a site, as an engineer names them, in a folder of the demo.
const QString kLongName = QStringLiteral("東斜面伸縮計 No.3（上段・頭部亀裂）");

bool waitFor(const std::function<bool()> &condition, int ms = 3000)
{
    QElapsedTimer t;
    t.start();
    while (!condition() && t.elapsed() < ms)
        gProcessEvents(10);
    return condition();
}

// What a user sees wrong with the list of the window: columns that need
// sideways scrolling, columns cut, a button over the list, the window off
// its screen.
QStringList listFaults(QWidget *window, const char *listName)
{
    QStringList faults;
    auto *list = window->findChild<QTreeWidget *>(QString::fromLatin1(listName));
    if (!list || !list->isVisible())
        return {QStringLiteral("%1: no list %2 shows").arg(window->objectName(), QString::fromLatin1(listName))};
    if (!waitFor([list] { return list->horizontalScrollBar()->maximum() == 0; }))
        faults << QStringLiteral("%1/%2: columns %3 px in a list of %4 px")
                      .arg(window->objectName(), list->objectName())
                      .arg(list->header()->length())
                      .arg(list->viewport()->width());
    faults << gListColumnCuts(window);
    // The list has its room: no button of the window lies over it.
    const QRect listRect(list->mapTo(window, QPoint()), list->size());
    for (const QPushButton *b : window->findChildren<QPushButton *>())
        if (b->isVisible() && QRect(b->mapTo(window, QPoint()), b->size()).intersects(listRect))
            faults << QStringLiteral("%1/%2 over the list").arg(window->objectName(), b->objectName());
    const QRect avail = window->screen()->availableGeometry();
    if (!avail.contains(window->frameGeometry()))
        faults << QStringLiteral("%1: %2x%3 at %4,%5 off the screen")
                      .arg(window->objectName())
                      .arg(window->frameGeometry().width())
                      .arg(window->frameGeometry().height())
                      .arg(window->frameGeometry().x())
                      .arg(window->frameGeometry().y());
    return faults;
}

// The tool tip a user sees who rests the mouse at pos ("" for none).
QString tipAt(QWidget *widget, const QPoint &pos)
{
    QToolTip::hideText();
    waitFor([] { return !QToolTip::isVisible(); });
    QHelpEvent tip(QEvent::ToolTip, pos, widget->mapToGlobal(pos));
    QApplication::sendEvent(widget, &tip);
    const QString text = QToolTip::isVisible() ? QToolTip::text() : QString();
    QToolTip::hideText();
    return text;
}

class WindowListsTest : public PaneFixture
{
protected:
    void SetUp() override
    {
        PaneFixture::SetUp();
        ASSERT_FALSE(s_screenSet && QGuiApplication::primaryScreen()->availableGeometry() != QRect(0, 0, 1280, 800));
        gAlarm.AlarmLevels().Clear();
        for (int i = 0; i < 3; ++i)
            gAlarm.AlarmLevels().Add();
        gAlarm.setIsUseAlarm(true);
        clsFolder *folder = gFolders.Item(sensor->FolderID());
        ASSERT_NE(folder, nullptr);
        folder->setName(QStringLiteral("ボーリング孔 B-1"));
        sensor->setName(QStringLiteral("B-1 孔内傾斜計（深度 0.5〜12.0 m）"));
        clsSensor *ss = gSensors.Add(4, sensor->FolderID(), QString());
        ASSERT_NE(ss, nullptr);
        ss->setName(kLongName);
        for (clsSensor *s : gSensors) {
            clsAlarmValue *v = s->AlarmValues()->Add(1, 1);
            v->SyncToAlarmLevels(3);
        }
        form->myBuildSensorTree();
        gProcessEvents(30);
    }

    // Runs a menu item as a user does (its opening rule first).
    void run(const char *menu, const char *item)
    {
        emit child<QMenu>(menu)->aboutToShow();
        QAction *a = child<QAction>(item);
        ASSERT_TRUE(a && a->isEnabled()) << item;
        a->trigger();
    }
};

} // namespace

TEST_F(WindowListsTest, EachListShowsItsColumnsWholeWithinTheScreen)
{
    struct Case
    {
        const char *what;
        const char *window;
        const char *list;
        qint32 alarmMode;
        std::function<void()> open;
    };
    const auto editTower = [this] {
        clsEvent *event = gEvents.Add(3, QString());
        ASSERT_NE(event, nullptr);
        event->Init(gAlarm.AlarmMode(), gAlarm.AlarmLevels().Count());
        gShowEventEdit(form.get(), event, QStringLiteral("ADD"));
        gEvents.Remove(gEvents.Count());
    };
    const Case cases[] = {
        {"警報監視対象の追加", "frmAlarmValue_SelectSensor", "cLView", 1,
         [this] {
             gOnNextModal(QStringLiteral("frmAlarmValue"), [](QWidget *w) {
                 w->findChild<QPushButton *>(QStringLiteral("cmdAdd"))->click();
                 w->close();
             });
             run("mnuAlarm", "mnuAlarmValue");
         }},
        {"自動取込設定", "frmAutoOption", "cLView", 1, [this] { run("mnuAuto", "mnuAutoOption"); }},
        {"the tower editor, by alert levels", "frmEventPhc", "cLView", 1, editTower},
        {"the tower editor, by alarms", "frmEventPhc", "cLView", 0, editTower},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        gAlarm.setAlarmMode(c.alarmMode);
        bool seen = false;
        gOnNextModal(QString::fromLatin1(c.window), [&](QWidget *w) {
            seen = true;
            gProcessEvents(30);   // the fitting passes a shown window asks for
            EXPECT_EQ(listFaults(w, c.list), QStringList());
            w->close();
        });
        c.open();
        EXPECT_TRUE(waitFor([&seen] { return seen; }));
        gCancelModalDrivers();
    }
}

TEST_F(WindowListsTest, TheSensorTreeShowsALongNameWholeOrAsToolTip)
{
    auto *tree = child<QTreeWidget>("cTView");
    QTreeWidgetItem *node = nullptr;
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        if ((*it)->text(0).endsWith(kLongName))
            node = *it;
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->text(0), QStringLiteral("伸縮計：") + kLongName);
    // A name that shows whole has no tool tip.
    QTreeWidgetItem *root = tree->topLevelItem(0);
    EXPECT_EQ(tipAt(tree->viewport(), tree->visualItemRect(root).center()), QString());
    // At the tree's default width, and with the pane made as narrow as it
    // goes.
    for (const bool narrowed : {false, true}) {
        SCOPED_TRACE(narrowed ? "narrowed" : "default width");
        if (narrowed) {
            double split = 0;
            form->myLayoutPanes(split);
            gProcessEvents(30);
        }
        tree->scrollToItem(node);
        const QRect cell = tree->visualItemRect(node);
        const QModelIndex index = tree->indexAt(cell.center());
        ASSERT_EQ(index.data().toString(), node->text(0));
        const bool whole = clsListColumnFit::CellNeed(tree, index) <= tree->visualRect(index).width();
        EXPECT_TRUE(!whole || !narrowed) << "(the narrowed pane cuts the name)";
        EXPECT_EQ(tipAt(tree->viewport(), cell.center()), whole ? QString() : node->text(0));
    }
}
