// The sort dialog driven by its buttons and by mouse drags on its tree, in
// both modes, checked against the registers in memory.

#include "core/clsDlgArgs.h"
#include "core/clsIniFile.h"
#include "core/modGlobals.h"
#include "core/modMyApp.h"
#include "customgraph/clsGraphItems.h"
#include "customgraph/widgets/frmSort.h"
#include "customgraph/widgets/modFrmShowSort.h"
#include "model/clsFolders.h"
#include "model/clsSensors.h"
#include "sensors/tilt_pipestrain/modTiltPipeStrainTypes.h"

#include "ModalDriver.h"
#include "QStringPrint.h"
#include "TestDataDir.h"

#include <QApplication>
#include <QHash>
#include <QMouseEvent>
#include <QPushButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

namespace {

// The fixture fills the global registers with two folders and four sensors, in the order a1, a2,
// b1, stray, and opens the dialog on them through open(). The registers outlive a test, so
// TearDown has to empty them or the next test would start with leftover entries.
class SortTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        clsIniFile::ClearCache();
        gSetDataDir(dir.path());
        gRegisterTiltPipeStrainTypes();
        for (const char *name : {"A", "B"}) {
            clsFolder *f = gFolders.Add(QString());
            f->setName(QString::fromLatin1(name));
            folders << f->FolderID();
        }
        // A: a1 a2, B: b1; one sensor of a folder that is not listed.
        for (const auto &[folder, name] : {std::pair{0, "a1"}, {0, "a2"}, {1, "b1"}, {-1, "stray"}}) {
            // The index -1 stands for a folder ID that neither of the two folders is expected to
            // have. Looking it up in gFolders gives null, which order() prints as "-".
            clsSensor *s = gSensors.Add(2, folder < 0 ? QStringLiteral("DIR0999") : folders[folder], QString());
            s->setName(QString::fromLatin1(name));
            ids[QString::fromLatin1(name)] = s->SensorID();
        }
    }
    void TearDown() override
    {
        // The dialog goes first, so that it does not stand over registers whose entries are being
        // removed.
        dlg.reset();
        gCancelModalDrivers();
        while (gSensors.Count() > 0)
            gSensors.Remove(1);
        // Folders are removed by ID and sensors by place, so the ID of the first folder is looked
        // up anew in each round until none is left.
        while (gFolders.Count() > 0)
            gFolders.Remove(gFolders.Item(1)->FolderID());
        while (gCustomGraphs.Count() > 0)
            gCustomGraphs.Remove(1);
        while (gCustomGraphFolders.Count() > 0)
            gCustomGraphFolders.Remove(gCustomGraphFolders.Item(1)->FolderID());
    }

    // The dialog gets its mode through gDlgArgs.Arg1, so this must be set before the constructor
    // runs. The three widget pointers are found by object name and belong to the dialog. They are
    // null before open() and must not be used once dlg is reset, and the helpers below depend on
    // them.
    void open(const char *mode)
    {
        gDlgArgs.Arg1 = QString::fromLatin1(mode);
        dlg = std::make_unique<frmSort>();
        dlg->show();
        tree = dlg->findChild<QTreeWidget *>(QStringLiteral("cTView"));
        up = dlg->findChild<QPushButton *>(QStringLiteral("cmdUp"));
        down = dlg->findChild<QPushButton *>(QStringLiteral("cmdDown"));
    }
    // Walks the whole tree and compares the key kept in the user role of column 0: a folder,
    // sensor or graph ID, or KEY_ROOT for the top. An unknown key gives null, which mouse() and
    // the label checks do not test for, so they need a key that is in the tree.
    QTreeWidgetItem *node(const QString &key) const
    {
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            if ((*it)->data(0, Qt::UserRole).toString() == key)
                return *it;
        return nullptr;
    }
    void select(const QString &key) { tree->setCurrentItem(node(key)); }
    QString selected() const { return tree->currentItem()->data(0, Qt::UserRole).toString(); }

    // The sensors' names in register order, with their folder's name.
    static QString order()
    {
        // The string shows grouping and order at once. After SetUp it reads "A:a1 A:a2 B:b1
        // -:stray".
        QStringList out;
        for (const clsSensor *s : gSensors) {
            const clsFolder *f = gFolders.Item(s->FolderID());
            out << (f ? f->Name() : QStringLiteral("-")) + QLatin1Char(':') + s->Name();
        }
        return out.join(QLatin1Char(' '));
    }

    // Sends the event straight to the viewport, which is where an item view takes its mouse input
    // and whose coordinates visualItemRect() uses. The event is handled before the call returns,
    // so a test can check the result on the next line.
    void mouse(QEvent::Type type, const QString &key, Qt::MouseButtons buttons)
    {
        const QPoint at = tree->visualItemRect(node(key)).center();
        // Qt reports no causing button for a move; the held button shows in the buttons argument
        // alone. A release is the reverse: it names the left button as its cause, while the
        // buttons still held are none.
        const Qt::MouseButton b = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent e(type, QPointF(at), tree->viewport()->mapToGlobal(QPointF(at)), b, buttons, Qt::NoModifier);
        QApplication::sendEvent(tree->viewport(), &e);
    }
    // A left-button drag from one node over others, released on the last.
    void drag(const QStringList &path)
    {
        // The first node gets the press and then a move as well, because the loop starts at the
        // beginning of the path. For {a1, A} that is press a1, move a1, move A, release A.
        mouse(QEvent::MouseButtonPress, path.first(), Qt::LeftButton);
        for (const QString &k : path)
            mouse(QEvent::MouseMove, k, Qt::LeftButton);
        mouse(QEvent::MouseButtonRelease, path.last(), Qt::NoButton);
    }

    TestDataDir dir;
    QStringList folders;
    QHash<QString, QString> ids;
    std::unique_ptr<frmSort> dlg;
    QTreeWidget *tree = nullptr;
    QPushButton *up = nullptr;
    QPushButton *down = nullptr;
};

} // namespace

TEST_F(SortTest, TreeShowsTheRegisterAndTheButtonsFollowTheSiblings)
{
    open("SENSOR");
    EXPECT_EQ(dlg->windowTitle(), QStringLiteral("フォルダ・センサの並び替え"));
    EXPECT_EQ(tree->topLevelItem(0)->text(0), QStringLiteral("登録センサ"));
    EXPECT_EQ(node(ids["a1"])->text(0), QStringLiteral("孔内傾斜計：a1"));
    EXPECT_EQ(node(ids["a1"])->parent(), node(folders[0]));
    EXPECT_EQ(node(ids["stray"])->parent(), tree->topLevelItem(0)) << "a sensor of no listed folder";

    struct Case
    {
        QString key;
        bool up, down;
    };
    // A button is on when the selected node has a sibling on that side. B is the last folder and
    // can still go down, because the stray sensor hangs under the root too. b1 is alone in its
    // folder, so both buttons are off.
    const Case cases[] = {{"KEY_ROOT", false, false}, {folders[0], false, true}, {folders[1], true, true},
                          {ids["a1"], false, true},   {ids["a2"], true, false},  {ids["b1"], false, false}};
    for (const Case &c : cases) {
        select(c.key);
        EXPECT_EQ(up->isEnabled(), c.up) << qPrintable(c.key);
        EXPECT_EQ(down->isEnabled(), c.down) << qPrintable(c.key);
    }
}

TEST_F(SortTest, ButtonsMoveFoldersWithTheirSensorsAndSensorsWithinTheirFolder)
{
    open("SENSOR");
    select(folders[1]);
    up->click();
    EXPECT_EQ(gFolders.Item(1)->Name(), QStringLiteral("B"));
    // Moving a folder regroups the sensor register by the new folder order, B before A, and the
    // sensor of no listed folder comes first.
    EXPECT_EQ(order(), QStringLiteral("-:stray B:b1 A:a1 A:a2"));
    EXPECT_EQ(selected(), folders[1]) << "the folder stays selected";
    EXPECT_FALSE(up->isEnabled());

    select(ids["a2"]);
    up->click();
    EXPECT_EQ(order(), QStringLiteral("-:stray B:b1 A:a2 A:a1"));
    EXPECT_EQ(selected(), ids["a2"]);
    down->click();
    EXPECT_EQ(order(), QStringLiteral("-:stray B:b1 A:a1 A:a2"));
    // The index counts through the whole register and not within the folder: stray 1, b1 2, a1 3,
    // a2 4.
    EXPECT_EQ(gSensors.Item(ids["a2"])->Index(), 4);
}

TEST_F(SortTest, DraggingASensorOntoAFolderMovesItThereLast)
{
    open("SENSOR");
    // Onto its own folder: nothing changes.
    drag({ids["a1"], folders[0]});
    // The stray sensor is still at the end, so a drop on the sensor's own folder does not even
    // regroup the register.
    EXPECT_EQ(order(), QStringLiteral("A:a1 A:a2 B:b1 -:stray"));
    EXPECT_EQ(dlg->DropHighlightKey(), QString());

    // Passing over folder B and released over a sensor: it lands in B, last
    // (the regrouping puts the sensor of no listed folder in front).
    drag({ids["a1"], folders[1], ids["a2"]});
    EXPECT_EQ(order(), QStringLiteral("-:stray A:a2 B:b1 B:a1"));
    EXPECT_EQ(node(ids["a1"])->parent(), node(folders[1]));
    EXPECT_EQ(dlg->DropHighlightKey(), QString());

    // A folder does not drag, nor does a press on a folder followed by a move.
    drag({folders[0], folders[1]});
    // The sensor b1 is passed over while the button is held but was not pressed on, so it must not
    // be picked up and carried to folder A.
    mouse(QEvent::MouseButtonPress, folders[1], Qt::LeftButton);
    mouse(QEvent::MouseMove, ids["b1"], Qt::LeftButton);
    mouse(QEvent::MouseMove, folders[0], Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, folders[0], Qt::NoButton);
    EXPECT_EQ(order(), QStringLiteral("-:stray A:a2 B:b1 B:a1"));
    EXPECT_EQ(gFolders.Item(1)->FolderID(), folders[0]);
}

TEST_F(SortTest, CustomGraphModeSortsTheCustomGraphRegister)
{
    clsFolder *g1 = gCustomGraphFolders.Add(QString());
    g1->setName(QStringLiteral("G1"));
    clsFolder *g2 = gCustomGraphFolders.Add(QString());
    g2->setName(QStringLiteral("G2"));
    clsGraphItem *x = gCustomGraphs.Add(g1->FolderID(), QString());
    x->setName(QStringLiteral("x"));
    clsGraphItem *y = gCustomGraphs.Add(g1->FolderID(), QString());
    y->setName(QStringLiteral("y"));
    // The IDs are kept because the sort changes the places, and the checks below look the graphs
    // up again by ID.
    const QString xId = x->GraphItemID(), yId = y->GraphItemID(), g2Id = g2->FolderID();

    open("GRAPHITEM");
    EXPECT_EQ(tree->topLevelItem(0)->text(0), QStringLiteral("登録グラフ"));
    EXPECT_EQ(node(xId)->text(0), QStringLiteral("x"));
    select(yId);
    up->click();
    EXPECT_EQ(gCustomGraphs.Item(1)->GraphItemID(), yId);
    // G2 has no graph yet, so this also covers a drop on an empty folder.
    drag({xId, g2Id});
    EXPECT_EQ(gCustomGraphs.Item(xId)->FolderID(), g2Id);
    EXPECT_EQ(order(), QStringLiteral("A:a1 A:a2 B:b1 -:stray")) << "the sensors are not touched";
}

TEST_F(SortTest, LauncherOpensTheDialogModalInItsMode)
{
    QString mode;
    // The handler has to be set before gShowSort(), which does not return until the modal dialog
    // is closed. It copies the mode out and then clicks the exit button, without which the call
    // would wait on.
    gOnNextModal(QStringLiteral("frmSort"), [&mode](QWidget *w) {
        mode = static_cast<frmSort *>(w)->Mode();
        w->findChild<QPushButton *>(QStringLiteral("cmdExit"))->click();
    });
    QWidget owner;
    gShowSort(&owner, QStringLiteral("SENSOR"));
    EXPECT_EQ(mode, QStringLiteral("SENSOR"));
}
