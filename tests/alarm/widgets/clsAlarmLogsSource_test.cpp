/*
 * Loads a small history file into a clsAlarmLogs, shows it in the log window through the adapter,
 * then edits it through the adapter and checks the history and the file.
 */
#include "alarm/clsAlarmLogs.h"
#include "alarm/widgets/clsAlarmLogsSource.h"
#include "core/modCp932.h"
#include "core/widgets/frmLog.h"

#include "TestDataDir.h"

#include <QTreeWidget>

#include <gtest/gtest.h>

// The log window's alarm page shows the history's lines through the
// adapter: date-time and text, unreadable lines left out; its edits reach
// the history and its file.
TEST(AlarmLogsSource, TheLogWindowShowsAndEditsTheHistory)
{
    TestDataDir dir;
    clsAlarmLogs logs;
    logs.setFileName(dir.file("log_alarm.txt"));
    // The middle line has "abc" where the others have a numeric code, which makes it the
    // unreadable one.
    dir.write("log_alarm.txt", gToCp932(QStringLiteral("2024/03/05 07:08\t099\t全体警戒レベルが上がりました\r\n"
                                                       "2024/03/05 07:09\tabc\t壊れた行\r\n"
                                                       "2024/03/01 12:30\t000\t孔1, 上限値\tKS0001\t1\t1\t12.5\t12\tU\t1\r\n")));
    ASSERT_TRUE(logs.LoadFromFile());

    clsAlarmLogsSource source(logs);
    gSetAlarmLogSource(&source);
    auto *win = new frmLog;
    win->show();
    win->UpdateLog("ALARM");
    auto *list = win->findChild<QTreeWidget *>("cLView");
    ASSERT_TRUE(list);
    ASSERT_EQ(list->topLevelItemCount(), 2);
    EXPECT_EQ(list->topLevelItem(0)->text(0).toStdString(), "2024/03/05 07:08");
    EXPECT_EQ(list->topLevelItem(0)->text(1).toStdString(), "全体警戒レベルが上がりました");
    EXPECT_EQ(list->topLevelItem(1)->text(1).toStdString(), "孔1, 上限値");
    EXPECT_EQ(list->topLevelItem(1)->data(0, frmLog::TagRole).toInt(), 0);
    // The window goes before its source is unregistered.
    delete win;
    gSetAlarmLogSource(nullptr);

    // The source still counts the unreadable line that the window left out: three lines less this
    // one give two.
    source.Remove(2);
    EXPECT_TRUE(source.SaveToFile());
    EXPECT_EQ(source.Count(), 2);
    EXPECT_EQ(dir.read("log_alarm.txt").count("\r\n"), 2);
    // Clearing the adapter empties the history object itself, not a copy.
    source.Clear();
    EXPECT_EQ(logs.Count(), 0);
}
