/*
 * Drives the log window through its real widgets: a tab bar that chooses between the operation log
 * and the alarm log, one list that shows the chosen log, and the buttons that delete, clear and
 * export. The operation log is the global gLogNormal writing to a temporary folder, and the alarm
 * log is an in-memory source the window reaches through gSetAlarmLogSource. Tests put lines in a
 * log, call UpdateLog to refill the list, then act on the widgets. Answers to message boxes and
 * file dialogs are queued before the click that opens them.
 */
#include "core/clsTextWriter.h"
#include "core/modDateText.h"
#include "core/modGlobals.h"
#include "core/modMain.h"
#include "core/modNumberText.h"
#include "core/widgets/clsAlarmLogSource.h"
#include "core/widgets/frmLog.h"
#include "core/widgets/modFrmShow.h"

#include "ModalDriver.h"
#include "TestDataDir.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>
#include <QTabBar>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// An alarm history of tab-separated lines: time, log type, text.
class FakeAlarmLog : public clsAlarmLogSource
{
public:
    QStringList lines;
    // Counts the saves, so a test can tell that a confirmed change was stored once and a refused
    // one not at all.
    int saves = 0;

    qint32 Count() const override { return lines.size(); }
    // Lines are numbered from 1. A number out of range gives an empty string, as
    // QStringList::value does.
    QString Line(qint32 i) const override { return lines.value(i - 1); }
    // Returns false for a type that is present but not a number, leaving the entry untouched. An
    // empty or absent type counts as 0, and missing fields give empty texts.
    bool ConvToAlarmLog(const QString &line, Entry &e) const override
    {
        const QStringList f = line.split('\t');
        const QString type = f.value(1);
        if (!type.isEmpty() && !gIsNumeric(type))
            return false;
        e.DateTimeText = f.value(0);
        e.LogType = type.isEmpty() ? 0 : type.toInt();
        e.Text = f.value(2);
        return true;
    }
    void Remove(qint32 i) override
    {
        // Takes the same numbers from 1 as Line; anything outside them changes nothing.
        if (i >= 1 && i <= lines.size())
            lines.removeAt(i - 1);
    }
    void Clear() override { lines.clear(); }
    bool SaveToFile() override
    {
        ++saves;
        return true;
    }
    QString FileName() const override { return QStringLiteral("log_alarm.txt"); }
};

QString stamp(const QDateTime &t)
{
    // Minutes are "nn" here, since "mm" stands for the month.
    return gFormatDateTime(t, "yyyy/mm/dd hh:nn:ss");
}

QColor iconColor(const QTreeWidgetItem *item)
{
    // Samples the middle of the 16 by 16 icon, away from its edges, where smoothing could blend
    // the colour.
    return item->icon(0).pixmap(16, 16).toImage().pixelColor(8, 8);
}

void doubleClick(QTreeWidget *list, const QPoint &pos)
{
    // An item view takes its mouse events on the viewport, and item rectangles are in viewport
    // coordinates, so both the target and the position refer to it.
    QWidget *vp = list->viewport();
    const QPointF p(pos), g(vp->mapToGlobal(pos));
    // The order Qt delivers for a real double click: the second press arrives as the double-click
    // event, with a release after each.
    for (auto type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                      QEvent::MouseButtonRelease}) {
        QMouseEvent ev(type, p, g, Qt::LeftButton,
                       type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(vp, &ev);
    }
}

class frmLogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        clsTextWriter::setRetryWaitMs(1);
        gLogNormal.Clear();
        gLogNormal.setFileName(m_dir.file("log_normal.txt"));
        // Registered before the window is made, so the window finds an alarm source from its
        // start.
        gSetAlarmLogSource(&m_alarm);
        m_win = new frmLog;
        m_win->show();
        m_list = m_win->findChild<QTreeWidget *>("cLView");
        m_tab = m_win->findChild<QTabBar *>("cTab");
    }
    void TearDown() override
    {
        gCancelModalDrivers();
        // The window goes while its alarm source is still registered. The registration is then
        // cleared, because m_alarm dies with the fixture and the global pointer would be left
        // dangling.
        delete m_win;
        gSetAlarmLogSource(nullptr);
        gLogNormal.Clear();
        gLogNormal.setFileName(QString());
        // Drops an opener set by a test, which may hold references to that test's local variables.
        gSetHelpOpener({});
        gSetHelpDir(QString());
    }
    QPushButton *button(const char *name) { return m_win->findChild<QPushButton *>(name); }
    QLabel *label(const char *name) { return m_win->findChild<QLabel *>(name); }

    TestDataDir m_dir;
    FakeAlarmLog m_alarm;
    // Owned by the fixture and deleted in TearDown. The list and the tab bar are its children and
    // go with it.
    frmLog *m_win = nullptr;
    QTreeWidget *m_list = nullptr;
    QTabBar *m_tab = nullptr;
};

TEST_F(frmLogTest, OperationLogColoursAndIconsByAgeAndError)
{
    const QDateTime now = gNow();
    const QDateTime yesterday = gDateAdd("d", -1, now);
    gLogNormal.Add(1, "古いエラー", stamp(yesterday));
    gLogNormal.Add(0, "古い情報", stamp(yesterday));
    // "n" means minutes. The line is ten minutes old and must still count as new, whereas the
    // day-old lines above are faded.
    gLogNormal.Add(103, "新しいエラー", stamp(gDateAdd("n", -10, now)));
    gLogNormal.Add(0, "新しい情報", stamp(now));
    m_win->UpdateLog("NORMAL");

    ASSERT_EQ(m_list->topLevelItemCount(), 4);
    struct Row
    {
        QColor text;
        QColor icon;
        const char *tag;
    };
    // In the order the lines were added: old error, old information, new error, new information.
    // Age changes only the text colour, while the icon stays red for an error and blue for
    // information. The tag is the log number padded to three digits, so 1 gives "001" and 103
    // stays as it is.
    const Row rows[] = {
        {QColor(255, 153, 255), QColor(255, 0, 0), "001"},
        {QColor(153, 153, 153), QColor(0, 0, 255), "000"},
        {QColor(255, 0, 0), QColor(255, 0, 0), "103"},
        {QColor(0, 0, 0), QColor(0, 0, 255), "000"},
    };
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const QTreeWidgetItem *item = m_list->topLevelItem(i);
        EXPECT_EQ(item->foreground(0).color(), rows[i].text);
        EXPECT_EQ(item->foreground(1).color(), rows[i].text);
        EXPECT_EQ(iconColor(item), rows[i].icon);
        EXPECT_EQ(item->data(0, frmLog::TagRole).toString(), rows[i].tag);
    }
    EXPECT_EQ(m_list->topLevelItem(2)->text(1), "新しいエラー");
    EXPECT_EQ(m_list->currentItem(), m_list->topLevelItem(3));   // newest selected
    EXPECT_TRUE(m_list->topLevelItem(3)->isSelected());
    EXPECT_EQ(m_list->headerItem()->text(0), "日付");
    EXPECT_EQ(m_list->headerItem()->text(1), "ログ");
    EXPECT_FALSE(label("lblMsg1")->isHidden());
    EXPECT_FALSE(label("lblMsg3")->isHidden());
    EXPECT_EQ(m_win->windowTitle(), "Kelvara ログの表示");
    EXPECT_EQ(m_tab->tabText(0), "動作ログ");
    EXPECT_EQ(m_tab->tabText(1), "警報ログ");
    const std::pair<const char *, const char *> captions[] = {
        {"cmdExport", "ログをファイルに保存(&S)"}, {"cmdRemoveRow", "選択行のログを削除(&D)"},
        {"cmdClear", "ログの全消去(&C)"}, {"cmdExit", "閉じる(&X)"}};
    for (const auto &[name, caption] : captions) {
        ASSERT_TRUE(button(name)) << name;
        EXPECT_EQ(button(name)->text(), caption);
    }
}

TEST_F(frmLogTest, UpdateLogRefillsTheShownTabAndTabsSwitchLogs)
{
    gLogNormal.Add(0, "一件目");
    m_win->UpdateLog("NORMAL");
    EXPECT_EQ(m_list->topLevelItemCount(), 1);
    gLogNormal.Add(0, "二件目");
    m_win->UpdateLog("NORMAL");
    // Two rows and not three: a refill replaces the rows of the one before.
    EXPECT_EQ(m_list->topLevelItemCount(), 2);

    m_alarm.lines = {"2024/01/01 00:00\t0\t上限超過", "2024/01/01 00:10\t99\t警報発生"};
    // Changing the tab is enough to refill the list; no UpdateLog call follows.
    m_tab->setCurrentIndex(1);   // the user clicks "警報ログ"
    ASSERT_EQ(m_list->topLevelItemCount(), 2);
    EXPECT_TRUE(label("lblMsg1")->isHidden());
    EXPECT_TRUE(label("lblMsg3")->isHidden());
    // The second label belongs to both tabs, while the other two show only with the operation log.
    EXPECT_FALSE(label("lblMsg2")->isHidden());
    m_tab->setCurrentIndex(0);
    EXPECT_EQ(m_list->topLevelItemCount(), 2);
    EXPECT_EQ(m_list->topLevelItem(1)->text(1), "二件目");
    // every refill shows the whole date-time of each line
    const QRect date = m_list->visualItemRect(m_list->topLevelItem(1));
    const int icon = m_list->style()->pixelMetric(QStyle::PM_SmallIconSize);
    // The room for the date is the section's width less the indent in front of the item. It must
    // hold the text and a small icon, or the time would be cut off.
    EXPECT_GE(m_list->header()->sectionSize(0) - (date.left() - m_list->header()->sectionPosition(0)),
              m_list->fontMetrics().horizontalAdvance(m_list->topLevelItem(1)->text(0)) + icon)
        << m_list->header()->sectionSize(0);
    // Called while the operation log is shown: naming the other log also switches the tab.
    m_win->UpdateLog("ALARM");
    EXPECT_EQ(m_tab->currentIndex(), 1);
}

TEST_F(frmLogTest, AlarmLogIconsBoldHeadlinesAndUnreadableLinesLeftOut)
{
    m_alarm.lines = {"2024/01/01 00:00\t0\t上限超過", "2024/01/01 00:01\tX\t壊れた行",
                     "2024/01/01 00:02\t1\t異常値", "2024/01/01 00:03\t98\tイベント失敗",
                     "2024/01/01 00:04\t99\t警報発生"};
    m_win->UpdateLog("ALARM");
    // Five lines give four rows, because the type "X" cannot be read.
    ASSERT_EQ(m_list->topLevelItemCount(), 4);
    // Types 0, 1, 98 and 99 in turn. Types 98 and 99 share the red icon and are also the bold
    // ones.
    const QColor icons[] = {QColor(0, 0, 255), QColor(255, 255, 0), QColor(255, 0, 0), QColor(255, 0, 0)};
    const bool bold[] = {false, false, true, true};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const QTreeWidgetItem *item = m_list->topLevelItem(i);
        EXPECT_EQ(iconColor(item), icons[i]);
        EXPECT_EQ(item->font(0).bold(), bold[i]);
        EXPECT_EQ(item->font(1).bold(), bold[i]);
        // Black in spite of the 2024 dates: alarm lines do not fade with age as operation lines
        // do.
        EXPECT_EQ(item->foreground(0).color(), QColor(0, 0, 0));
    }
    // The second row shows the third line of the source, as the dropped line takes no row.
    EXPECT_EQ(m_list->topLevelItem(1)->text(0), "2024/01/01 00:02");
    EXPECT_EQ(m_list->topLevelItem(1)->text(1), "異常値");
}

TEST_F(frmLogTest, DeleteOnAlarmTabRemovesTheSelectedRecord)
{
    // The unreadable line makes row and record numbers differ: "B" is in the second row but is
    // record 3. Deleting by row number would remove the unreadable line instead.
    m_alarm.lines = {"2024/01/01 00:00\t0\tA", "2024/01/01 00:01\tX\t壊れた行", "2024/01/01 00:02\t0\tB",
                     "2024/01/01 00:03\t0\tC"};
    m_win->UpdateLog("ALARM");
    ASSERT_EQ(m_list->topLevelItemCount(), 3);
    m_list->setCurrentItem(m_list->topLevelItem(1));   // "B", the log's third line

    QString question;
    // Queued before the click, because click() does not return until the box it opens has been
    // answered.
    gAnswerNextPlainBox(QMessageBox::No, &question);
    button("cmdRemoveRow")->click();
    EXPECT_EQ(question, "選択された次のログを削除します。\n『2024/01/01 00:02 B』\nよろしいですか？");
    EXPECT_EQ(m_alarm.lines.size(), 4);

    gAnswerNextPlainBox(QMessageBox::Yes);
    button("cmdRemoveRow")->click();
    EXPECT_EQ(m_alarm.lines, QStringList({"2024/01/01 00:00\t0\tA", "2024/01/01 00:01\tX\t壊れた行",
                                          "2024/01/01 00:03\t0\tC"}));
    // One save for the two clicks: the refused deletion did not write.
    EXPECT_EQ(m_alarm.saves, 1);
    EXPECT_EQ(m_list->topLevelItemCount(), 2);
}

TEST_F(frmLogTest, DeletingTheOnlyLineLeavesAnEmptyListAndFile)
{
    gLogNormal.Add(0, "唯一の行");
    m_win->UpdateLog("NORMAL");
    gAnswerNextPlainBox(QMessageBox::Yes);
    button("cmdRemoveRow")->click();
    EXPECT_EQ(gLogNormal.Count(), 0);
    EXPECT_EQ(m_list->topLevelItemCount(), 0);
    // Deleting the last line must leave the file in place with nothing in it, not remove it.
    EXPECT_TRUE(QFileInfo::exists(m_dir.file("log_normal.txt")));
    EXPECT_EQ(m_dir.read("log_normal.txt"), QByteArray());
}

TEST_F(frmLogTest, ClearAsksWithTheLogsName)
{
    gLogNormal.Add(0, "a");
    gLogNormal.Add(1, "b");
    m_win->UpdateLog("NORMAL");
    QString question;
    gAnswerNextPlainBox(QMessageBox::No, &question);
    button("cmdClear")->click();
    EXPECT_EQ(question, "動作ログを全て消去します。よろしいですか？");
    EXPECT_EQ(gLogNormal.Count(), 2);

    gAnswerNextPlainBox(QMessageBox::Yes);
    button("cmdClear")->click();
    EXPECT_EQ(gLogNormal.Count(), 0);
    EXPECT_EQ(m_list->topLevelItemCount(), 0);
    // Emptying the list must keep the date and text columns for the next refill.
    EXPECT_EQ(m_list->columnCount(), 2);

    m_alarm.lines = {"2024/01/01 00:00\t0\tA"};
    m_win->UpdateLog("ALARM");
    gAnswerNextPlainBox(QMessageBox::Yes, &question);
    button("cmdClear")->click();
    EXPECT_EQ(question, "警報ログを全て消去します。よろしいですか？");
    EXPECT_TRUE(m_alarm.lines.isEmpty());
    EXPECT_EQ(m_alarm.saves, 1);
}

TEST_F(frmLogTest, DoubleClickOpensHelpForErrorLinesOnly)
{
    // Holds a page for number 103 but none for 1, which gives one error line with help and one
    // without.
    TestDataDir help;
    help.write("index.html", "<html/>");
    help.write("103.html", "<html/>");
    gSetHelpDir(help.path());
    QList<QUrl> opened;
    // Records the address instead of starting a browser, so the test can count what would have
    // opened.
    gSetHelpOpener([&](const QUrl &u) { opened << u; });

    gLogNormal.Add(103, "取込先フォルダがありません");
    gLogNormal.Add(1, "エラー");
    gLogNormal.Add(0, "情報");
    m_win->UpdateLog("NORMAL");
    // Lets pending layout work finish, since the click positions come from the item rectangles.
    gProcessEvents();
    // Looks the row up at each call, so it also works after the refill with the alarm log.
    auto centre = [&](int i) { return m_list->visualItemRect(m_list->topLevelItem(i)).center(); };

    doubleClick(m_list, centre(0));
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(opened[0].toLocalFile().endsWith("/103.html"));

    QString info;
    // Number 1 is an error without a page: the user gets a message, and the opener is not called.
    gAnswerNextPlainBox(QMessageBox::Ok, &info);
    doubleClick(m_list, centre(1));
    EXPECT_EQ(info, "恐れ入りますが、このエラーメッセージに対するヘルプはまだ用意されていません。");

    // Number 0 is information, so neither a page nor a message is expected, and no answer is
    // queued.
    doubleClick(m_list, centre(2));
    const QRect last = m_list->visualItemRect(m_list->topLevelItem(2));
    doubleClick(m_list, QPoint(last.center().x(), last.bottom() + 40));   // empty area
    EXPECT_EQ(opened.size(), 1);

    m_alarm.lines = {"2024/01/01 00:00\t99\t警報発生"};
    m_win->UpdateLog("ALARM");
    gProcessEvents();
    doubleClick(m_list, centre(0));
    // Type 99 is not an error number of the operation log, so a double click on an alarm line
    // opens nothing.
    EXPECT_EQ(opened.size(), 1);
}

TEST_F(frmLogTest, ExportWritesTimeTabTextLines)
{
    for (int i = 1; i <= 1000; ++i)
        gLogNormal.Add(i % 2, QString("行%1").arg(i), "2024/03/05 07:08:09");
    m_win->UpdateLog("NORMAL");
    ASSERT_EQ(m_win->ExportTo(m_dir.file("out.txt")), "");
    const QStringList lines = m_dir.readCp932("out.txt").split("\r\n");
    // A thousand lines, each closed by CR LF, split into a thousand pieces and an empty one after
    // the last break.
    ASSERT_EQ(lines.size(), 1001);   // the last line break ends the file
    EXPECT_EQ(lines[0], "2024/03/05 07:08:09\t行1");
    EXPECT_EQ(lines[999], "2024/03/05 07:08:09\t行1000");

    m_alarm.lines = {"2024/01/01 00:00\t0\tA", "bad\tX\tB", "2024/01/01 00:02\t99\tC"};
    m_win->UpdateLog("ALARM");
    ASSERT_EQ(m_win->ExportTo(m_dir.file("alarm.txt")), "");
    // The export follows the list: the unreadable line is missing, and the type is not written
    // between time and text.
    EXPECT_EQ(m_dir.readCp932("alarm.txt"), "2024/01/01 00:00\tA\r\n2024/01/01 00:02\tC\r\n");

    // ExportTo reports failure through its result: empty on success, otherwise a text. A folder
    // that does not exist must give one.
    EXPECT_NE(m_win->ExportTo(m_dir.file("no/such/folder/x.txt")), "");
}

TEST_F(frmLogTest, ExportButtonAsksForTheFileAndCancelWritesNothing)
{
    gLogNormal.Add(0, "行", "2024/03/05 07:08:09");
    m_win->UpdateLog("NORMAL");
    const QString out = m_dir.file("out.txt");
    QString filter;
    // The handler runs inside the click below, while the dialog is open, so filter is set by the
    // time click() returns.
    gOnNextModal("dlgSaveFile", [&](QWidget *w) {
        auto *fd = qobject_cast<QFileDialog *>(w);
        filter = fd->selectedNameFilter();
        fd->reject();
    });
    button("cmdExport")->click();
    EXPECT_EQ(filter, "テキストファイル (*.txt)");
    // Cancelling must not even create an empty file.
    EXPECT_FALSE(QFileInfo::exists(out));

    gOnNextModal("dlgSaveFile", [&](QWidget *w) {
        auto *fd = qobject_cast<QFileDialog *>(w);
        gChooseInFileDialog(fd, out);
    });
    button("cmdExport")->click();
    EXPECT_EQ(m_dir.readCp932("out.txt"), "2024/03/05 07:08:09\t行\r\n");
}

TEST_F(frmLogTest, UnreadableTimeStampShowsTheFailureCaption)
{
    gLogNormal.Add(0, "ok", "2024/03/05 07:08:09");
    // A single bad time among good lines fails the whole operation log: the list is hidden and the
    // title says so. An unreadable alarm line, by contrast, is just left out.
    gLogNormal.Add(0, "broken", "not a time");
    m_win->UpdateLog("NORMAL");
    EXPECT_EQ(m_win->windowTitle(), "ログの読み込みに失敗しました！");
    EXPECT_TRUE(m_list->isHidden());
}

TEST(modFrmShowLog, OneLogWindowForTheWholeProgram)
{
    // This test runs without the fixture, so it empties the global log itself.
    gLogNormal.Clear();
    EXPECT_FALSE(gIsLogLoaded());
    gShowLog("NORMAL");
    ASSERT_TRUE(gIsLogLoaded());
    auto windows = [] {
        int n = 0;
        for (QWidget *w : QApplication::topLevelWidgets())
            n += (w->objectName() == "frmLog" && w->isVisible());
        return n;
    };
    EXPECT_EQ(windows(), 1);
    gShowLog("ALARM");
    EXPECT_EQ(windows(), 1);
    QWidget *log = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == "frmLog")
            log = w;
    ASSERT_TRUE(log);
    // The second gShowLog call reused the open window and moved it to the alarm tab.
    EXPECT_EQ(log->findChild<QTabBar *>("cTab")->currentIndex(), 1);
    log->findChild<QPushButton *>("cmdExit")->click();
    // Checked before any events are processed: the window must count as closed as soon as the
    // click returns.
    EXPECT_FALSE(gIsLogLoaded());
    gProcessEvents();
    // Opening again after the close must give a working window, not a pointer to the closed one.
    gShowLog("NORMAL");
    EXPECT_TRUE(gIsLogLoaded());
    EXPECT_EQ(windows(), 1);
}

} // namespace
