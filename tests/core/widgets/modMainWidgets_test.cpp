/*
 * Tests helpers for file and colour dialogs, hit tests under the mouse cursor, the tray icon and
 * the close box. For the dialogs, myWhenModal starts a timer first, and its action then runs
 * inside the blocking call. The hit tests move the cursor over shown widgets, and the tray tests
 * work through the shared gTrayIconData, which is given its window before an icon is added.
 */
#include "core/widgets/modMainWidgets.h"

#include "ModalDriver.h"
#include "TestDataDir.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QColorDialog>
#include <QCursor>
#include <QFileDialog>
#include <QHeaderView>
#include <QListWidget>
#include <QMainWindow>
#include <QStandardItemModel>
#include <QSystemTrayIcon>
#include <QTableView>
#include <QTimer>
#include <QTreeWidget>

#include <functional>

namespace {

// Runs `act` on the modal dialog as soon as it is open (gives up after 5 s).
void myWhenModal(std::function<void(QWidget *)> act)
{
    auto *timer = new QTimer;
    // Shared, because the lambda goes on using the count after this function has returned.
    auto ticks = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, ticks, act] {
        QWidget *modal = QApplication::activeModalWidget();
        // Ticks are counted only while no dialog is open; at 10 ms each, the 501st is the one that
        // gives up.
        if (modal || ++*ticks > 500) {
            // Stopped before act runs, so that no further tick can call act again while it handles
            // events.
            timer->stop();
            timer->deleteLater();
            if (modal)
                act(modal);
        }
    });
    timer->start(10);
}

TEST(modMainWidgetsDialogs, FilterPairsBecomeNameFilters)
{
    EXPECT_EQ(gDialogNameFilters(QStringLiteral("すべてのファイル (*.*)|*.*|CSVテキストファイル (*.csv)|*.csv")),
              (QStringList{QStringLiteral("すべてのファイル (*.*)"), QStringLiteral("CSVテキストファイル (*.csv)")}));
    // A description without its pattern gets it appended in brackets, with semicolons turned to
    // blanks; the two above already carry theirs and stay as they are.
    EXPECT_EQ(gDialogNameFilters("Text|*.txt;*.log"), QStringList{"Text (*.txt *.log)"});
    EXPECT_EQ(gDialogNameFilters(""), QStringList());
}

TEST(modMainWidgetsDialogs, OpenDialogGivesThePathOrEmptyOnCancel)
{
    TestDataDir dir;
    dir.write("a.csv", "1");
    const QString filter = QStringLiteral("すべてのファイル (*.*)|*.*|CSVテキストファイル (*.csv)|*.csv");

    QString shownFolder, shownFilter;
    myWhenModal([&](QWidget *w) {
        auto *dialog = qobject_cast<QFileDialog *>(w);
        ASSERT_NE(dialog, nullptr);
        // absolutePath() has no final slash, while dir.path() ends in one.
        shownFolder = dialog->directory().absolutePath() + "/";
        shownFilter = dialog->selectedNameFilter();
        gChooseInFileDialog(dialog, dir.file("a.csv"));
    });
    // The filter index counts from 1, so 2 picks the CSV pair.
    EXPECT_EQ(gShowOpenFileDialog(dir.path(), filter, 2), dir.file("a.csv"));
    EXPECT_EQ(shownFolder, dir.path());
    EXPECT_EQ(shownFilter, QStringLiteral("CSVテキストファイル (*.csv)"));

    myWhenModal([](QWidget *w) { static_cast<QDialog *>(w)->reject(); });
    EXPECT_EQ(gShowOpenFileDialog(dir.path(), filter, 1), "");
}

TEST(modMainWidgetsDialogs, SaveDialogStartsWithTheDefaultName)
{
    TestDataDir dir;
    myWhenModal([&](QWidget *w) {
        auto *dialog = qobject_cast<QFileDialog *>(w);
        ASSERT_NE(dialog, nullptr);
        // Nothing is typed, so the path returned can only come from the preset name.
        static_cast<QDialog *>(dialog)->accept();
    });
    EXPECT_EQ(gShowSaveFileDialog(dir.file("export.csv"), "CSV|*.csv", 1), dir.file("export.csv"));

    myWhenModal([](QWidget *w) { static_cast<QDialog *>(w)->reject(); });
    EXPECT_EQ(gShowSaveFileDialog(dir.file("export.csv"), "CSV|*.csv", 1), "");
}

TEST(modMainWidgetsDialogs, ColorDialogTakesAndGivesColorRefs)
{
    QColor shown;
    myWhenModal([&](QWidget *w) {
        auto *dialog = qobject_cast<QColorDialog *>(w);
        ASSERT_NE(dialog, nullptr);
        shown = dialog->currentColor();
        dialog->setCurrentColor(QColor(0, 128, 255));
        static_cast<QDialog *>(dialog)->accept();
    });
    // Colours are packed with red in the lowest byte: 0x0000FF opens as (255, 0, 0), and (0, 128,
    // 255) comes back as 255 * 65536 + 128 * 256 + 0 = 0xFF8000.
    EXPECT_EQ(gShowColorDialog(nullptr, 0x0000FF), 0xFF8000);
    EXPECT_EQ(shown, QColor(255, 0, 0));

    // cancel gives -1 even when the initial colour is black
    myWhenModal([](QWidget *w) { static_cast<QDialog *>(w)->reject(); });
    EXPECT_EQ(gShowColorDialog(nullptr, 0), -1);
}

class modMainWidgetsHitTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_model.setRowCount(5);
        m_model.setColumnCount(4);
        m_grid.setModel(&m_model);
        m_grid.resize(400, 300);
        m_grid.show();
        m_list.addItems({"PH0001", "KS0002", "WL0003"});
        m_list.resize(200, 300);
        m_list.show();
        auto *folder = new QTreeWidgetItem(&m_tree, QStringList{"DIR0001"});
        new QTreeWidgetItem(folder, QStringList{"PH0001"});
        // A child of a collapsed folder has no rectangle to point at.
        m_tree.expandAll();
        m_tree.resize(200, 300);
        m_tree.show();
        // Lets the pending show and layout events run before the tests read positions.
        QApplication::processEvents();
    }
    static void cursorTo(const QWidget *w, QPoint at) { QCursor::setPos(w->mapToGlobal(at)); }

    QStandardItemModel m_model;
    QTableView m_grid;
    QListWidget m_list;
    QTreeWidget m_tree;
};

TEST_F(modMainWidgetsHitTest, GridIsHitStrictlyBeyondTheFixedRowAndColumn)
{
    // In grid coordinates the viewport starts where the headers end, so its left and top give the
    // edges of the fixed column and row.
    const QRect cells = m_grid.viewport()->geometry();
    ASSERT_GT(cells.left(), 0);
    ASSERT_GT(cells.top(), 0);
    cursorTo(&m_grid, {cells.left(), cells.top() + 10});   // on the edge of the fixed column
    EXPECT_FALSE(gGridHitTest(&m_grid));
    cursorTo(&m_grid, {cells.left() + 1, cells.top() + 1});
    EXPECT_TRUE(gGridHitTest(&m_grid));
    cursorTo(&m_grid, {cells.left() + 10, cells.top()});   // on the edge of the fixed row
    EXPECT_FALSE(gGridHitTest(&m_grid));
    cursorTo(&m_grid, {5, 5});                              // the corner
    EXPECT_FALSE(gGridHitTest(&m_grid));
    // over a list it gives False
    cursorTo(&m_list, m_list.visualItemRect(m_list.item(0)).center() + m_list.viewport()->pos());
    EXPECT_FALSE(gGridHitTest(&m_list));
    EXPECT_FALSE(gGridHitTest(nullptr));
}

TEST_F(modMainWidgetsHitTest, ListAndTreeGiveTheItemUnderTheCursor)
{
    const QRect second = m_list.visualItemRect(m_list.item(1));
    cursorTo(m_list.viewport(), second.center());
    EXPECT_EQ(gListViewHitTest(&m_list).row(), 1);
    // The cursor is over a list row, yet the tree test refuses it because of the kind of widget.
    EXPECT_FALSE(gTreeViewHitTest(&m_list).isValid());
    // Near the bottom of the list, below its three rows.
    cursorTo(m_list.viewport(), {second.center().x(), m_list.viewport()->height() - 2});
    EXPECT_FALSE(gListViewHitTest(&m_list).isValid());

    QTreeWidgetItem *child = m_tree.topLevelItem(0)->child(0);
    cursorTo(m_tree.viewport(), m_tree.visualItemRect(child).center());
    const QModelIndex node = gTreeViewHitTest(&m_tree);
    ASSERT_TRUE(node.isValid());
    EXPECT_EQ(node.data().toString(), "PH0001");
    EXPECT_EQ(node.parent().data().toString(), "DIR0001");

    // a grid is neither a list nor a tree
    cursorTo(m_grid.viewport(), {10, 10});
    EXPECT_FALSE(gListViewHitTest(&m_grid).isValid());
    EXPECT_FALSE(gTreeViewHitTest(&m_grid).isValid());
    EXPECT_FALSE(gListViewHitTest(nullptr).isValid());
}

class modMainWidgetsTray : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_window.setWindowIcon(QIcon(QPixmap(16, 16)));
        gTrayIconData.window = &m_window;
    }
    void TearDown() override
    {
        // Deletes the icon first, since the reset after it drops the pointer to it.
        gTrayIconDelete();
        gTrayIconData = TrayIconData();
    }
    QMainWindow m_window;
};

TEST_F(modMainWidgetsTray, AddBalloonAndDelete)
{
    gTrayIconAdd("Kelvara");
    // flags changes with the last call: 7 after adding, 16 after a balloon, 7 again after
    // deleting.
    EXPECT_EQ(gTrayIconData.flags, 7u);
    ASSERT_NE(gTrayIconData.trayIcon, nullptr);
    EXPECT_EQ(gTrayIconData.trayIcon->toolTip(), "Kelvara");
    EXPECT_FALSE(gTrayIconData.trayIcon->icon().isNull());

    const QString news = QStringLiteral("自動取込によりデータが更新されました。");
    gTrayBalloon(news);
    EXPECT_EQ(gTrayIconData.flags, 16u);
    EXPECT_EQ(gTrayIconData.balloonText, news);
    EXPECT_EQ(gTrayIconData.balloonTitle, "Kelvara");
    EXPECT_EQ(gTrayIconData.balloonTimeout, 0);

    // An empty text clears the title as well.
    gTrayBalloon("");
    EXPECT_EQ(gTrayIconData.balloonText, "");
    EXPECT_EQ(gTrayIconData.balloonTitle, "");

    gTrayIconDelete();
    EXPECT_EQ(gTrayIconData.flags, 7u);
    EXPECT_EQ(gTrayIconData.trayIcon, nullptr);
    EXPECT_FALSE(gTrayIconAvailable());
}

TEST_F(modMainWidgetsTray, TextsAreCutToTheirFieldWidthInCp932Bytes)
{
    gTrayIconAdd(QString(200, QChar(0x6E2C)));      // 200 kanji, 400 bytes
    // A kanji takes two bytes and must not be split: 63 make 126, and a 64th would need 128. The
    // balloon text below takes one byte per letter and is cut at 255.
    EXPECT_EQ(gTrayIconData.tip, QString(63, QChar(0x6E2C)));   // 126 of 127 bytes
    gTrayBalloon(QString(300, QLatin1Char('a')));
    EXPECT_EQ(gTrayIconData.balloonText, QString(255, QLatin1Char('a')));
}

TEST(modMainWidgetsCloseBox, ToggleTakesAwayOnlyTheCloseBox)
{
    QMainWindow window;
    window.show();
    gSetCloseMenuEnabled(&window, false);
    EXPECT_FALSE(window.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::WindowTitleHint));
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    // Changing the flags of a shown window with setWindowFlags hides it in Qt, so being visible
    // here means it was shown again; the widget below that was never shown must stay hidden.
    EXPECT_TRUE(window.isVisible());

    gSetCloseMenuEnabled(&window, true);
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(window.isVisible());

    QWidget hidden;
    gSetCloseMenuEnabled(&hidden, false);
    EXPECT_FALSE(hidden.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(hidden.isVisible());
    // A null window has to be accepted without effect.
    gSetCloseMenuEnabled(nullptr, false);
}

} // namespace
