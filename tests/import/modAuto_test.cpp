#include "AutoImportTest.h"
#include "core/modCp932.h"
#include "core/modDateText.h"
#include "core/modMain.h"
#include "core/modQuitRequest.h"
#include "import/modAutoOption.h"

#include "core/clsCommitGroup.h"
#include "core/modGlobals.h"
#include "import/clsLinkTm.h"
#include "import/clsLinkTms.h"
#include "model/clsCsvLine.h"
#include "model/clsCsvLines.h"
#include "model/clsSavedFileCache.h"
#include "model/modSensorFactory.h"

#include <QFile>
#include <QFileInfo>

#include <cstring>
#include <memory>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

TEST_F(AutoImportTest, CheckReadsNothingWhenNoSensorTakesPart)
{
    gAutoImportOption.Programs[AutoImportOption::Corvane].Use = true;
    QDir(corvane.dir()).removeRecursively();
    addSensor(QStringLiteral("K1"), {QStringLiteral("000001")}, false);
    EXPECT_FALSE(gAutoCheckUpdate(false));
    EXPECT_FALSE(gAutoCheckUpdate(true));
    EXPECT_EQ(gLogNormal.Count(), 0);
}

TEST_F(AutoImportTest, OnlyAStrictlyLaterStampIsNewerAndIsTakenAtOnce)
{
    addSensor(QStringLiteral("K1"), {QStringLiteral("000001")});
    gAutoImportOption.Programs[AutoImportOption::Corvane].Use = true;
    gAutoImportOption.Programs[AutoImportOption::Halvix].Use = true;
    corvane.writeLastUpdate(t0);
    halvix.writeLastUpdate(t0.addSecs(30));
    gAutoImportOption.Programs[AutoImportOption::Corvane].LastUpdate = t0;
    EXPECT_TRUE(gAutoCheckUpdate(true));   // only Halvix's
    EXPECT_EQ(gAutoImportOption.Programs[AutoImportOption::Corvane].LastUpdate, t0);
    EXPECT_EQ(gAutoImportOption.Programs[AutoImportOption::Halvix].LastUpdate, t0.addSecs(30));
    EXPECT_FALSE(gAutoCheckUpdate(true));  // nothing changed since
    EXPECT_TRUE(gAutoCheckUpdate(false));  // any enabled program answers
    corvane.writeLastUpdate(t0.addSecs(60));
    EXPECT_TRUE(gAutoCheckUpdate(true));
    EXPECT_EQ(gAutoImportOption.Programs[AutoImportOption::Corvane].LastUpdate, t0.addSecs(60));
    EXPECT_EQ(gLogNormal.Count(), 0);

    // No program enabled: never due.
    gAutoImportOption.Programs[AutoImportOption::Corvane].Use = false;
    gAutoImportOption.Programs[AutoImportOption::Halvix].Use = false;
    EXPECT_FALSE(gAutoCheckUpdate(false));
}

TEST_F(AutoImportTest, StampProblemsAreLoggedAndEveryProgramIsStillChecked)
{
    addSensor(QStringLiteral("K1"), {QStringLiteral("000001")});
    gAutoImportOption.Programs[AutoImportOption::Corvane].Use = true;
    gAutoImportOption.Programs[AutoImportOption::Halvix].Use = true;
    gAutoImportOption.Programs[AutoImportOption::Cvn2].Use = true;
    gAutoImportOption.Programs[AutoImportOption::Pmr].Use = true;
    QDir(corvane.dir()).removeRecursively();      // folder missing
    // Halvix: no stamp file
    cvn2.writeText(QStringLiteral("last_update.ini"), QStringLiteral("not a time\n"));
    pmr.writeLastUpdate(t0);
    EXPECT_TRUE(gAutoCheckUpdate(true));
    EXPECT_EQ(logTexts(), QStringList({
                              "102 データフォルダ「" + gAutoImportOption.Programs[AutoImportOption::Corvane].Dir + "」が見つかりません。",
                              "101 「last_update.ini」ファイルが見つかりませんでした。",
                              "1 「last_update.ini」ファイルの情報の読み込みに失敗しました。",
                          }));
    EXPECT_EQ(gAutoImportOption.Programs[AutoImportOption::Pmr].LastUpdate, t0);
    EXPECT_TRUE(gLogNormal.IsErr());
}

TEST_F(AutoImportTest, RunImportsNewRowsOfEachLinkIntoOneSaveAndLogsEveryStep)
{
    corvane.addBlock(QStringLiteral("BL0001"));
    corvane.addTerminal(QStringLiteral("BL0001"), 1, QString(), QStringLiteral("000001"), rowsFrom(t0, 25));
    pmr.addLogger(QStringLiteral("000002"), QString(), rowsFrom(t0.addSecs(30 * 60), 3));
    pmr.writePemroseList();
    gAutoImportOption.Programs[AutoImportOption::Corvane].Use = true;
    gAutoImportOption.Programs[AutoImportOption::Pmr].Use = true;
    clsSensor *s = addSensor(QStringLiteral("K1"), {QStringLiteral("000001"), QStringLiteral("000002")});
    clsSensor *idle = addSensor(QStringLiteral("K2"), {QStringLiteral("000001")}, false);

    gAutoImportExec();
    const QString head = "［現場］－［" + s->NameWithType() + "］－［SN=";
    EXPECT_EQ(logTexts(), QStringList({
                              "0 --- 自動取込処理実行 ---",
                              "0 " + head + "000001］",
                              "0 25行のデータがインポートされました。",
                              "0 " + head + "000002］",
                              "0 3行のデータがインポートされました。",
                          }));
    EXPECT_TRUE(gIsAutoImported);
    EXPECT_FALSE(gLogNormal.IsErr());
    // 25 rows of ten minutes; the second logger's three rows fall on
    // stored times (merged) at 09:30, 09:40, 09:50.
    EXPECT_EQ(storedRows(s).size(), 25);
    EXPECT_EQ(s->LinkTms()->Item(1)->LastImportDateTime(), gDateAdd("n", 240, t0));
    EXPECT_EQ(s->LinkTms()->Item(2)->LastImportDateTime(), gDateAdd("n", 50, t0));
    EXPECT_FALSE(QFileInfo::exists(idle->FileNameData()));

    // The progress: status, start message, per sensor and link, every 10th row.
    EXPECT_EQ(window.calls.mid(0, 7), QStringList({"status 自動取込処理中・・・", "A 自動取込を開始しています・・・", "start",
                                                   "A データを読み込んでいます・・・", "B ［現場］－［" + s->NameWithType() + "］",
                                                   "A 自動取込を実行しています・・・", "bar 25"}));
    EXPECT_TRUE(window.calls.contains("B " + head + "000001］(10/25)"));
    EXPECT_TRUE(window.calls.contains("pos 20"));
    EXPECT_FALSE(window.calls.contains("B " + head + "000001］(25/25)"));
    EXPECT_EQ(window.calls.mid(window.calls.size() - 2), QStringList({"stop", "status "}));

    // The import points were saved with the sensor: a second run takes nothing.
    clsIniFile::ClearCache();
    gLogNormal.Clear();
    gAutoImportExec();
    EXPECT_FALSE(gIsAutoImported);
    EXPECT_EQ(logTexts(), QStringList({"0 --- 自動取込処理実行 ---", "0 更新データはありませんでした。"}));

    // New rows arrive: only those are handed in.
    corvane.addTerminal(QStringLiteral("BL0001"), 1, QString(), QStringLiteral("000001"), rowsFrom(t0, 27));
    gLogNormal.Clear();
    gAutoImportExec();
    EXPECT_TRUE(logTexts().contains("0 2行のデータがインポートされました。"));
    EXPECT_EQ(storedRows(s).size(), 27);
}

TEST_F(AutoImportTest, LoggersNotFoundOrFoundTwiceDisableTheirLinks)
{
    corvane.addBlock(QStringLiteral("BL0001"));
    corvane.addTerminal(QStringLiteral("BL0001"), 1, QString(), QStringLiteral("000005"), rowsFrom(t0, 2));
    pmr.addLogger(QStringLiteral("000005"), QString(), rowsFrom(t0, 2));
    pmr.writePemroseList();
    gAutoImportOption.Programs[AutoImportOption::Corvane].Use = true;
    gAutoImportOption.Programs[AutoImportOption::Pmr].Use = true;
    clsSensor *s = addSensor(QStringLiteral("K1"), {QStringLiteral("000009"), QStringLiteral("000005")});

    gAutoImportExec();
    const QString who = "「現場」－「" + s->NameWithType() + "」";
    EXPECT_EQ(logTexts(), QStringList({
                              "0 --- 自動取込処理実行 ---",
                              "103 " + who,
                              "103 製造番号「000009」のロガー情報が見つかりませんでした。",
                              "105 " + who,
                              "105 製造番号「000005」のロガー情報が複数台あるため特定できません。",
                              "0 更新データはありませんでした。",
                          }));
    EXPECT_FALSE(s->LinkTms()->Item(1)->IsImportEnabled());
    EXPECT_FALSE(s->LinkTms()->Item(2)->IsImportEnabled());
}

TEST_F(AutoImportTest, AMissingProgramFolderStopsTheRunBeforeAnySensor)
{
    gAutoImportOption.Programs[AutoImportOption::Corvane].Use = true;
    QDir(corvane.dir()).removeRecursively();
    clsSensor *s = addSensor(QStringLiteral("K1"), {QStringLiteral("000001")});
    const QString ini = s->DataDir() + "sensor.ini";
    QFile::remove(ini);

    gAutoImportExec();
    EXPECT_EQ(logTexts(), QStringList({"0 --- 自動取込処理実行 ---",
                                       "1 通信ソフトのデータフォルダ「" + gAutoImportOption.Programs[AutoImportOption::Corvane].Dir + "」が見つかりません。"}));
    EXPECT_FALSE(QFileInfo::exists(ini));   // no sensor was saved
    EXPECT_FALSE(window.calls.contains("start"));
    EXPECT_EQ(window.calls.last(), "status ");
}

TEST_F(AutoImportTest, AnUnsavedDataFileKeepsTheRowsForTheNextRun)
{
    corvane.addBlock(QStringLiteral("BL0001"));
    corvane.addTerminal(QStringLiteral("BL0001"), 1, QString(), QStringLiteral("000001"), rowsFrom(t0, 5));
    gAutoImportOption.Programs[AutoImportOption::Corvane].Use = true;
    clsSensor *s = addSensor(QStringLiteral("K1"), {QStringLiteral("000001")});
    const QString lastLine = s->GetLastLine();
    clsCsvLines::setSaveRetryWaitMs(0);
    // A full disk: the data file loads as empty, and the save cannot write
    // it.
    gRunWithFileSizeLimit(0, [] {
        gAutoImportExec();
        return true;
    });
    const QStringList log = logTexts();
    // The settings file could not take the sensor's state either: the user
    // is told which.
    EXPECT_EQ(log.mid(log.size() - 6), QStringList({"1 ［現場］－［" + s->NameWithType() + "］",
                                                    "1 データファイルの保存に失敗しました。",
                                                    "1 一部の設定を保存できませんでした。",
                                                    "1 「" + s->DataDir() + "sensor.ini」",
                                                    "1 詳細ログを確認してください。",
                                                    "0 更新データはありませんでした。"}));
    EXPECT_FALSE(gIsAutoImported);
    EXPECT_TRUE(gIsZeroDate(s->LinkTms()->Item(1)->LastImportDateTime()));
    EXPECT_EQ(s->GetLastLine(), lastLine);

    // With room again the next run takes all five rows.
    gLogNormal.Clear();
    gAutoImportExec();
    EXPECT_TRUE(gIsAutoImported);
    EXPECT_EQ(storedRows(s).size(), 5);
}

// A stamp far ahead of the present counts for one run and is not stored,
// so the next real stamp is new again; the same wrong stamp is not taken
// twice. An empty stamp file is a read past its end.
TEST_F(AutoImportTest, AStampFromAWrongClockIsNotStored)
{
    addSensor(QStringLiteral("K1"), {QStringLiteral("000001")});
    gAutoImportOption.Programs[AutoImportOption::Corvane].Use = true;
    gAutoImportOption.Programs[AutoImportOption::Corvane].LastUpdate = t0;
    for (const QDateTime &wrong : {*gMakeDateTime(2100, 1, 1), *gMakeDateTime(9999, 12, 31, 23, 59)}) {
        SCOPED_TRACE(qPrintable(gDateTimeToText(wrong)));
        gLogNormal.Clear();
        corvane.writeLastUpdate(wrong);
        EXPECT_TRUE(gAutoCheckUpdate(true));
        EXPECT_FALSE(gAutoCheckUpdate(true));
        EXPECT_EQ(gAutoImportOption.Programs[AutoImportOption::Corvane].LastUpdate, t0);
        ASSERT_EQ(logTexts().size(), 1);
        EXPECT_TRUE(logTexts().at(0).startsWith("1 「last_update.ini」ファイルの更新日時（" + gFormatDateTime(wrong, "yyyy/mm/dd hh:nn")));
    }
    corvane.writeLastUpdate(t0.addSecs(60));
    EXPECT_TRUE(gAutoCheckUpdate(true));
    EXPECT_EQ(gAutoImportOption.Programs[AutoImportOption::Corvane].LastUpdate, t0.addSecs(60));

    gLogNormal.Clear();
    corvane.writeText(QStringLiteral("last_update.ini"), QString());
    EXPECT_FALSE(gAutoCheckUpdate(true));
    EXPECT_EQ(logTexts(), QStringList({"1 「last_update.ini」ファイルの処理中に不明なエラーが発生しました。"
                                       "ファイルの終わりを越えて入力しようとしました。"}));
}

// A logger whose clock jumped ahead: its rows from there on wait, the
// import point stays on the last real row, and rows dated right later are
// still taken.
TEST_F(AutoImportTest, RowsFromALoggerClockAheadOfThePresentAreNotTaken)
{
    const QDateTime wrong = *gMakeDateTime(2099, 1, 1);
    corvane.addBlock(QStringLiteral("BL0001"));
    corvane.addTerminal(QStringLiteral("BL0001"), 1, QString(), QStringLiteral("000001"),
                        rowsFrom(t0, 3) + rowsFrom(wrong, 2));
    gAutoImportOption.Programs[AutoImportOption::Corvane].Use = true;
    clsSensor *s = addSensor(QStringLiteral("K1"), {QStringLiteral("000001")});

    gAutoImportExec();
    EXPECT_EQ(storedRows(s).size(), 3);
    EXPECT_EQ(s->LinkTms()->Item(1)->LastImportDateTime(), gDateAdd("n", 20, t0));
    const QStringList log = logTexts();
    EXPECT_TRUE(log.contains("0 3行のデータがインポートされました。"));
    EXPECT_EQ(log.filter("2099/01/01 00:00").size(), 1);
    EXPECT_TRUE(log.filter("2099/01/01 00:00").at(0).startsWith("1 製造番号「000001」"));

    // The logger is set right and goes on from the last real row.
    corvane.addTerminal(QStringLiteral("BL0001"), 1, QString(), QStringLiteral("000001"), rowsFrom(t0, 5));
    gLogNormal.Clear();
    gAutoImportExec();
    EXPECT_TRUE(logTexts().contains("0 2行のデータがインポートされました。"));
    EXPECT_EQ(storedRows(s).size(), 5);
}

// A run that finds nothing new reads no data file and writes nothing: the
// sensor's "j_data.csv" and "sensor.ini" keep their bytes and their times.
TEST_F(AutoImportTest, ARunWithNothingNewWritesNothing)
{
    corvane.addBlock(QStringLiteral("BL0001"));
    corvane.addTerminal(QStringLiteral("BL0001"), 1, QString(), QStringLiteral("000001"), rowsFrom(t0, 3));
    gAutoImportOption.Programs[AutoImportOption::Corvane].Use = true;
    clsSensor *s = addSensor(QStringLiteral("K1"), {QStringLiteral("000001")});
    gAutoImportExec();
    ASSERT_EQ(storedRows(s).size(), 3);

    const QString data = s->FileNameData();
    const QString settings = s->DataDir() + QStringLiteral("sensor.ini");
    const QDateTime old = QDateTime::currentDateTime().addSecs(-3600);
    for (const QString &f : {data, settings}) {
        QFile file(f);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(old, QFileDevice::FileModificationTime));
    }
    const QByteArray dataBytes = gReadFileBytes(data);
    const QByteArray settingsBytes = gReadFileBytes(settings);
    clsIniFile::ClearCache();
    gLogNormal.Clear();
    gAutoImportExec();
    EXPECT_EQ(logTexts(), QStringList({"0 --- 自動取込処理実行 ---", "0 更新データはありませんでした。"}));
    for (const QString &f : {data, settings})
        EXPECT_EQ(QFileInfo(f).lastModified().toSecsSinceEpoch(), old.toSecsSinceEpoch()) << qPrintable(f);
    EXPECT_EQ(gReadFileBytes(data), dataBytes);
    EXPECT_EQ(gReadFileBytes(settings), settingsBytes);
}

namespace {

void killAtDataCommitted(const char *step)
{
    if (std::strcmp(step, "data committed") == 0)
        ::kill(::getpid(), SIGKILL);
}

quint64 inodeOf(const QString &path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? quint64(st.st_ino) : 0;
}

} // namespace

// Newer rows are appended to the data file. A run killed after the append
// and before the sensor's settings took the new import point leaves the
// rows in the file; the next run takes them again and each stands once.
TEST_F(AutoImportTest, NewerRowsAreAppendedAndARunKilledBeforeItsSettingsDoublesNothing)
{
    corvane.addBlock(QStringLiteral("BL0001"));
    corvane.addTerminal(QStringLiteral("BL0001"), 1, QString(), QStringLiteral("000001"), rowsFrom(t0, 3));
    gAutoImportOption.Programs[AutoImportOption::Corvane].Use = true;
    clsSensor *s = addSensor(QStringLiteral("K1"), {QStringLiteral("000001")});
    gAutoImportExec();
    ASSERT_EQ(storedRows(s).size(), 3);
    const QString data = s->FileNameData();
    const QString settings = s->DataDir() + QStringLiteral("sensor.ini");
    const quint64 inode = inodeOf(data);
    const QByteArray settingsBefore = gReadFileBytes(settings);

    corvane.addTerminal(QStringLiteral("BL0001"), 1, QString(), QStringLiteral("000001"), rowsFrom(t0, 5));
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        clsCsvLines::setSaveStepHook(&killAtDataCommitted);
        gAutoImportExec();
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    EXPECT_EQ(storedRows(s).size(), 5);
    EXPECT_EQ(inodeOf(data), inode);                          // appended, not replaced
    EXPECT_EQ(gReadFileBytes(settings), settingsBefore);      // the import point did not move
    const QByteArray appended = gReadFileBytes(data);

    clsIniFile::ClearCache();
    gLogNormal.Clear();
    gAutoImportExec();
    EXPECT_TRUE(logTexts().contains("0 2行のデータがインポートされました。"));
    EXPECT_EQ(gReadFileBytes(data), appended);
    EXPECT_EQ(inodeOf(data), inode);
    QStringList rows = storedRows(s);
    EXPECT_EQ(rows.size(), 5);
    EXPECT_EQ(rows.removeDuplicates(), 0);
    EXPECT_EQ(s->LinkTms()->Item(1)->LastImportDateTime(), gDateAdd("n", 40, t0));
}

// A logger file is read on from where the last run stopped while it only
// grows; it is read whole when it was replaced, cut or changed before that
// point, or when the link's import time no longer is the run's.
TEST_F(AutoImportTest, ALoggerFileIsReadOnFromWhereTheLastRunStopped)
{
    corvane.addBlock(QStringLiteral("BL0001"));
    const auto write = [&](const QStringList &rows) {
        corvane.addTerminal(QStringLiteral("BL0001"), 1, QString(), QStringLiteral("000001"), rows);
    };
    // More than the bytes the check looks at, so that a change at the
    // front is outside it.
    QStringList rows = rowsFrom(t0, 400);
    write(rows);
    gAutoImportOption.Programs[AutoImportOption::Corvane].Use = true;
    clsSensor *s = addSensor(QStringLiteral("K1"), {QStringLiteral("000001")});
    clsLinkTm *link = s->LinkTms()->Item(1);
    gAutoImportExec();
    ASSERT_EQ(storedRows(s).size(), 400);
    const QString logger = link->LinkFileName();
    EXPECT_EQ(link->LinkFileReadPoint().offset, QFileInfo(logger).size());

    const auto run = [&] {
        gLogNormal.Clear();
        gLogDebug.Clear();
        gAutoImportExec();
        return logTexts();
    };

    // Grown, with the first row made unreadable in place: only the new end
    // is read (a whole read would report the bad row).
    QByteArray bytes = gReadFileBytes(logger);
    bytes.replace(0, 4, "xxxx");
    bytes += "2024/06/05 00:00,900,7\r\n2024/06/05 00:10,901,7\r\n";
    QFile f(logger);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_EQ(f.write(bytes), bytes.size());
    f.close();
    EXPECT_TRUE(run().contains("0 2行のデータがインポートされました。"));
    EXPECT_FALSE(debugHas(QStringLiteral("Bad DateTimePart")));
    EXPECT_EQ(storedRows(s).size(), 402);
    EXPECT_EQ(link->LinkFileReadPoint().offset, bytes.size());

    // Untouched: nothing new.
    EXPECT_EQ(run(), QStringList({"0 --- 自動取込処理実行 ---", "0 更新データはありませんでした。"}));

    // Cut and rewritten (the logger's memory was cleared): read whole.
    write(rowsFrom(*gMakeDateTime(2024, 6, 6), 2));
    EXPECT_TRUE(run().contains("0 2行のデータがインポートされました。"));
    EXPECT_EQ(storedRows(s).size(), 404);

    // The bytes before the point changed, the size kept: read whole.
    bytes = gReadFileBytes(logger);
    bytes.replace(bytes.indexOf("2024/06/06 00:00"), 16, "2024/06/07 00:00");
    bytes.replace(bytes.indexOf("2024/06/06 00:10"), 16, "2024/06/07 00:10");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();
    EXPECT_TRUE(run().contains("0 2行のデータがインポートされました。"));
    EXPECT_EQ(storedRows(s).size(), 406);

    // The import time set back (by the user), the file untouched: it is
    // read whole and the later row taken again.
    link->setLastImportDateTime(*gMakeDateTime(2024, 6, 7));
    EXPECT_TRUE(run().contains("0 1行のデータがインポートされました。"));
    EXPECT_EQ(storedRows(s).size(), 406);
}

// After a restart (nothing of the last run in memory but what the cache
// folder recorded), a grown logger file is still read on from where the
// last run stopped and its data file from its end; one rewritten since is
// read whole.
TEST_F(AutoImportTest, AfterARestartALoggerFileIsReadOnFromTheRecordedPoint)
{
    TestDataDir cache;
    clsSavedFileCache::SetFolder(cache.path());
    const struct CacheOff
    {
        ~CacheOff()
        {
            clsSavedFileCache::SetFolder(QString());
            clsCsvLines::ForgetKnownFiles();
        }
    } cacheOff;
    corvane.addBlock(QStringLiteral("BL0001"));
    corvane.addTerminal(QStringLiteral("BL0001"), 1, QString(), QStringLiteral("000001"), rowsFrom(t0, 400));
    gAutoImportOption.Programs[AutoImportOption::Corvane].Use = true;
    clsSensor *s = addSensor(QStringLiteral("K1"), {QStringLiteral("000001")});
    clsLinkTm *link = s->LinkTms()->Item(1);
    gAutoImportExec();
    ASSERT_EQ(storedRows(s).size(), 400);
    const QString logger = link->LinkFileName();
    const auto restart = [&] {
        link->setLinkFileReadPoint(clsLinkTm::ReadPoint());
        clsCsvLines::ForgetKnownFiles();
        gLogNormal.Clear();
        gLogDebug.Clear();
    };

    // Grown, with the first row made unreadable in place: only the new end
    // is read (a whole read would report the bad row).
    restart();
    QByteArray bytes = gReadFileBytes(logger);
    bytes.replace(0, 4, "xxxx");
    bytes += "2024/06/05 00:00,900,7\r\n2024/06/05 00:10,901,7\r\n";
    QFile f(logger);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_EQ(f.write(bytes), bytes.size());
    f.close();
    gAutoImportExec();
    EXPECT_TRUE(logTexts().contains("0 2行のデータがインポートされました。"));
    EXPECT_FALSE(debugHas(QStringLiteral("Bad DateTimePart")));
    EXPECT_FALSE(debugHas(QStringLiteral("RecordIgnored")));
    EXPECT_EQ(storedRows(s).size(), 402);

    // Rewritten with other bytes before the point: read whole.
    restart();
    bytes.replace(bytes.indexOf("2024/06/05 00:00"), 16, "2024/06/06 00:00");
    bytes.replace(bytes.indexOf("2024/06/05 00:10"), 16, "2024/06/06 00:10");
    bytes += "2024/06/06 00:20,902,7\r\n";
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();
    gAutoImportExec();
    EXPECT_TRUE(logTexts().contains("0 3行のデータがインポートされました。"));
    EXPECT_TRUE(debugHas(QStringLiteral("Bad DateTimePart")));
    EXPECT_EQ(storedRows(s).size(), 405);
}

// A logger file grown by more than one read's worth of bytes is read on
// from its point to its end, every new row once and whole.
TEST_F(AutoImportTest, ALoggerFileGrownByManyRowsIsReadOnToItsEnd)
{
    corvane.addBlock(QStringLiteral("BL0001"));
    corvane.addTerminal(QStringLiteral("BL0001"), 1, QString(), QStringLiteral("000001"), rowsFrom(t0, 5));
    gAutoImportOption.Programs[AutoImportOption::Corvane].Use = true;
    clsSensor *s = addSensor(QStringLiteral("K1"), {QStringLiteral("000001")});
    clsLinkTm *link = s->LinkTms()->Item(1);
    gAutoImportExec();
    ASSERT_EQ(storedRows(s).size(), 5);
    const QString logger = link->LinkFileName();
    ASSERT_EQ(link->LinkFileReadPoint().offset, QFileInfo(logger).size());

    const QStringList more = rowsFrom(gDateAdd(QStringLiteral("n"), 50, t0), 700);
    QByteArray added;
    for (const QString &row : more)
        added += row.toLatin1() + "\r\n";
    ASSERT_GT(added.size(), 16 * 1024);
    QFile f(logger);
    ASSERT_TRUE(f.open(QIODevice::Append));
    ASSERT_EQ(f.write(added), added.size());
    f.close();
    gLogNormal.Clear();
    gAutoImportExec();
    EXPECT_TRUE(logTexts().contains("0 700行のデータがインポートされました。"));
    const QStringList rows = storedRows(s);
    ASSERT_EQ(rows.size(), 705);
    for (int i = 0; i < more.size(); i += 99)
        EXPECT_TRUE(rows.at(5 + i).startsWith(more.at(i).section(u',', 0, 0) + u',')) << i;
    EXPECT_TRUE(rows.constLast().startsWith(more.constLast().section(u',', 0, 0) + u','));
    EXPECT_EQ(link->LinkFileReadPoint().offset, QFileInfo(logger).size());
}

// A logger file caught while its program writes its last row (no line end
// yet, the cells cut): that row waits for the next run and is then taken
// whole, once, with its cells as the program finished them.
TEST_F(AutoImportTest, ALastRowWithoutItsLineEndWaitsAndIsTakenWholeNextRun)
{
    corvane.addBlock(QStringLiteral("BL0001"));
    corvane.addTerminal(QStringLiteral("BL0001"), 1, QString(), QStringLiteral("000001"), rowsFrom(t0, 3));
    gAutoImportOption.Programs[AutoImportOption::Corvane].Use = true;
    clsSensor *s = addSensor(QStringLiteral("K1"), {QStringLiteral("000001")});
    clsLinkTm *link = s->LinkTms()->Item(1);
    const QString logger = corvane.terminalDataFile(QStringLiteral("BL0001"), 1, QString());
    const QByteArray whole = gReadFileBytes(logger);
    const QString next = gFormatDateTime(gDateAdd(QStringLiteral("n"), 30, t0), QStringLiteral("yyyy/mm/dd hh:nn"));
    const auto writeLogger = [&](const QByteArray &bytes) {
        QFile f(logger);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(bytes), bytes.size());
    };
    writeLogger(whole + next.toLatin1() + ",");
    gAutoImportExec();
    QStringList rows = storedRows(s);
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(link->LastImportDateTime(), gDateAdd(QStringLiteral("n"), 20, t0));

    writeLogger(whole + next.toLatin1() + ",987,7\r\n");
    gLogNormal.Clear();
    gAutoImportExec();
    EXPECT_TRUE(logTexts().contains("0 1行のデータがインポートされました。"));
    rows = storedRows(s);
    ASSERT_EQ(rows.size(), 4);
    clsCsvLine taken(rows.constLast());
    clsCsvLine before(rows.at(2));
    EXPECT_EQ(taken.DateTimeByText(), next);
    // The row's cells come from the whole logger row (the cut one had
    // none), as its neighbour's do from its own.
    for (qint32 ch = 1; ch <= before.ChCount(); ++ch)
        EXPECT_EQ(taken.Item(ch).isEmpty(), before.Item(ch).isEmpty()) << rows.join(u'\n').toStdString();
    EXPECT_EQ(taken.ChCount(), before.ChCount());
    EXPECT_EQ(link->LastImportDateTime(), gDateAdd(QStringLiteral("n"), 30, t0));
}

namespace {

// Kills the process at the n-th time the commit group reaches the step.
const char *g_killStep = nullptr;
int g_killAt = 0;

void killAtGroupStep(const char *step)
{
    if (std::strcmp(step, g_killStep) == 0 && --g_killAt == 0)
        ::kill(::getpid(), SIGKILL);
}

QStringList leftoverTemps(const QString &dir)
{
    return QDir(dir).entryList({QStringLiteral("sensor.ini.??????"), QStringLiteral("j_data.csv.??????")},
                               QDir::Files | QDir::Hidden);
}

} // namespace

struct CommitKill
{
    const char *step;
    int at;
};

class AutoImportCommitKillTest : public AutoImportTest, public ::testing::WithParamInterface<CommitKill>
{
protected:
    // Two sensors on loggers of three and four rows.
    std::vector<clsSensor *> twoSensors()
    {
        corvane.addBlock(QStringLiteral("BL0001"));
        corvane.addTerminal(QStringLiteral("BL0001"), 1, QString(), QStringLiteral("000001"), rowsFrom(t0, 3));
        corvane.addTerminal(QStringLiteral("BL0001"), 2, QString(), QStringLiteral("000002"), rowsFrom(t0, 4));
        gAutoImportOption.Programs[AutoImportOption::Corvane].Use = true;
        return {addSensor(QStringLiteral("K1"), {QStringLiteral("000001")}),
                addSensor(QStringLiteral("K2"), {QStringLiteral("000002")})};
    }
    // A run in a child process, killed at the step of its commit.
    static void runKilledAt(const CommitKill &kill)
    {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            g_killStep = kill.step;
            g_killAt = kill.at;
            clsCommitGroup::setStepHook(&killAtGroupStep);
            gAutoImportExec();
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    }
    // How many of the commit's `all` renames were made before the kill.
    static int renamesBefore(const CommitKill &kill, int all)
    {
        return std::strcmp(kill.step, "group renamed") == 0     ? kill.at
               : std::strcmp(kill.step, "group committed") == 0 ? all
                                                                : 0;
    }
};

// A run writes every sensor's rows and settings file first and makes them
// durable together. Killed at any step of that commit (after the writes,
// after the flush, between the renames, after them), each settings file is
// its old or its new content whole, the rows are in the data files, and
// the next run (after a restart that reads the settings again) leaves
// every row once, every import point on its last row and no temporary
// file behind.
TEST_P(AutoImportCommitKillTest, ARunKilledAtAnyStepOfItsCommitLosesAndDoublesNothing)
{
    const CommitKill kill = GetParam();
    const std::vector<clsSensor *> sensors = twoSensors();
    gAutoImportExec();
    std::vector<QByteArray> before;
    for (clsSensor *s : sensors)
        before.push_back(gReadFileBytes(s->DataDir() + QStringLiteral("sensor.ini")));

    corvane.addTerminal(QStringLiteral("BL0001"), 1, QString(), QStringLiteral("000001"), rowsFrom(t0, 5));
    corvane.addTerminal(QStringLiteral("BL0001"), 2, QString(), QStringLiteral("000002"), rowsFrom(t0, 7));
    runKilledAt(kill);
    if (HasFatalFailure())
        return;

    // The restart: every sensor's settings read from its file.
    clsIniFile::ClearCache();
    const QList<QDateTime> lastRow{gDateAdd("n", 40, t0), gDateAdd("n", 60, t0)};
    int renamed = 0;
    for (size_t i = 0; i < sensors.size(); ++i) {
        clsSensor *s = sensors[i];
        EXPECT_EQ(storedRows(s).size(), i == 0 ? 5 : 7);
        const QByteArray settings = gReadFileBytes(s->DataDir() + QStringLiteral("sensor.ini"));
        ASSERT_TRUE(s->LoadSensorParameter());
        const QDateTime at = s->LinkTms()->Item(1)->LastImportDateTime();
        if (settings == before[i]) {
            EXPECT_LT(at, lastRow[i]);
        } else {
            EXPECT_EQ(at, lastRow[i]);   // the new file, whole
            ++renamed;
        }
    }
    const int renames = renamesBefore(kill, 2);
    EXPECT_EQ(renamed, renames);

    gAutoImportExec();
    for (size_t i = 0; i < sensors.size(); ++i) {
        clsSensor *s = sensors[i];
        QStringList rows = storedRows(s);
        EXPECT_EQ(rows.size(), i == 0 ? 5 : 7);
        EXPECT_EQ(rows.removeDuplicates(), 0);
        EXPECT_EQ(s->LinkTms()->Item(1)->LastImportDateTime(), lastRow[i]);
        EXPECT_EQ(leftoverTemps(s->DataDir()), QStringList());
    }
}

INSTANTIATE_TEST_SUITE_P(Steps, AutoImportCommitKillTest,
                         ::testing::Values(CommitKill{"group written", 1}, CommitKill{"group flushed", 1},
                                           CommitKill{"group renamed", 1}, CommitKill{"group renamed", 2},
                                           CommitKill{"group committed", 1}));

class AutoImportNewFilesKillTest : public AutoImportCommitKillTest
{
};

// A first run writes each new data file whole beside its target and the
// group renames it, before the sensor's settings file. Killed at any step
// of that commit, a sensor whose settings moved on has its data file
// whole; one whose settings did not has no data file or a whole one. The
// next run leaves every row once and no temporary file behind.
TEST_P(AutoImportNewFilesKillTest, ARunIntoNewDataFilesKilledAtAnyStepOfItsCommitLosesAndDoublesNothing)
{
    const CommitKill kill = GetParam();
    const std::vector<clsSensor *> sensors = twoSensors();
    // A settings file not written yet reads as none.
    const auto settingsOf = [](const clsSensor *s) {
        const QString ini = s->DataDir() + QStringLiteral("sensor.ini");
        return QFileInfo::exists(ini) ? gReadFileBytes(ini) : QByteArray();
    };
    std::vector<QByteArray> before;
    for (clsSensor *s : sensors)
        before.push_back(settingsOf(s));
    runKilledAt(kill);
    if (HasFatalFailure())
        return;

    // Renamed in the order saved: K1's data file, its settings, K2's.
    const int renames = renamesBefore(kill, 4);
    clsIniFile::ClearCache();
    const QList<int> counts{3, 4};
    for (size_t i = 0; i < sensors.size(); ++i) {
        clsSensor *s = sensors[i];
        SCOPED_TRACE(s->Name().toStdString());
        const bool dataRenamed = renames >= int(2 * i + 1);
        EXPECT_EQ(QFileInfo::exists(s->FileNameData()), dataRenamed);
        if (dataRenamed) {
            EXPECT_EQ(storedRows(s).size(), counts[int(i)]);
        }
        // The restart reads the settings that moved on; the others are
        // as the sensor holds them.
        const bool settingsRenamed = renames >= int(2 * i + 2);
        EXPECT_EQ(settingsOf(s) != before[i], settingsRenamed);
        if (settingsRenamed) {
            ASSERT_TRUE(s->LoadSensorParameter());
            EXPECT_EQ(s->LinkTms()->Item(1)->LastImportDateTime(), gDateAdd("n", 10 * (counts[int(i)] - 1), t0));
        }
    }

    gAutoImportExec();
    for (size_t i = 0; i < sensors.size(); ++i) {
        clsSensor *s = sensors[i];
        QStringList rows = storedRows(s);
        EXPECT_EQ(rows.size(), counts[int(i)]);
        EXPECT_EQ(rows.removeDuplicates(), 0);
        EXPECT_EQ(s->LinkTms()->Item(1)->LastImportDateTime(), gDateAdd("n", 10 * (counts[int(i)] - 1), t0));
        EXPECT_EQ(leftoverTemps(s->DataDir()), QStringList());
    }
}

INSTANTIATE_TEST_SUITE_P(Steps, AutoImportNewFilesKillTest,
                         ::testing::Values(CommitKill{"group written", 1}, CommitKill{"group flushed", 1},
                                           CommitKill{"group renamed", 1}, CommitKill{"group renamed", 2},
                                           CommitKill{"group renamed", 3}, CommitKill{"group committed", 1}));

// A run into an empty data file writes, through its commit group, the very
// bytes that the sensor's value pipeline and a save of its own write for
// the same logger rows, and its settings file as the sensor saves it.
TEST_F(AutoImportTest, ARunIntoAnEmptyDataFileWritesTheBytesOfAPlainSave)
{
    const QStringList logged = rowsFrom(t0, 40);
    corvane.addBlock(QStringLiteral("BL0001"));
    corvane.addTerminal(QStringLiteral("BL0001"), 1, QString(), QStringLiteral("000001"), logged);
    gAutoImportOption.Programs[AutoImportOption::Corvane].Use = true;
    clsSensor *s = addSensor(QStringLiteral("K1"), {QStringLiteral("000001")});
    const std::unique_ptr<clsSensor> copy = gCreateSensorOfSameType(*s);
    gCopySensorSettings(*s, *copy);
    gAutoImportExec();
    const QString settings = s->DataDir() + QStringLiteral("sensor.ini");
    const QByteArray dataBytes = gReadFileBytes(s->FileNameData());
    const QByteArray settingsBytes = gReadFileBytes(settings);
    ASSERT_FALSE(dataBytes.isEmpty());

    TestDataDir plain;
    clsCsvLines store;
    store.setFileName(plain.file(QStringLiteral("j_data.csv")));
    clsCsvLine org, raw;
    for (const QString &row : logged) {
        org.setLine(row);
        s->LinkTms()->Item(1)->ApplyLinkChsInfo(org, raw);
        copy->AddByNama(store, raw, &gAlarm);
    }
    ASSERT_TRUE(store.SaveToFile(0));
    EXPECT_EQ(gReadFileBytes(store.FileName()), dataBytes);

    QFile::remove(settings);
    clsIniFile::ClearCache();
    ASSERT_TRUE(s->SaveSensorParameter());
    EXPECT_EQ(gReadFileBytes(settings), settingsBytes);
}

// Rows dated more than a day ahead of the present wait, with every row
// after them, and one line names the first; the rows before are taken, in
// the loggers' form and in one with seconds alike.
TEST_F(AutoImportTest, RowsDatedMoreThanADayAheadWaitForTheNextRun)
{
    const QDateTime now = gTruncToMinute(gNow());
    const QList<QDateTime> times{now.addSecs(-1200), now.addSecs(12 * 3600), now.addDays(2), now.addDays(3)};
    corvane.addBlock(QStringLiteral("BL0001"));
    gAutoImportOption.Programs[AutoImportOption::Corvane].Use = true;
    const QStringList forms{QStringLiteral("yyyy/mm/dd hh:nn"), QStringLiteral("yyyy/mm/dd hh:nn:ss")};
    std::vector<clsSensor *> sensors;
    for (int k = 0; k < forms.size(); ++k) {
        const QString serial = QStringLiteral("00000%1").arg(k + 1);
        QStringList rows;
        for (const QDateTime &t : times)
            rows << gFormatDateTime(t.addSecs(k * 30), forms[k]) + QStringLiteral(",100,7");
        corvane.addTerminal(QStringLiteral("BL0001"), k + 1, QString(), serial, rows);
        sensors.push_back(addSensor(QStringLiteral("K%1").arg(k + 1), {serial}));
    }
    gAutoImportExec();
    const QStringList log = logTexts();
    for (int k = 0; k < forms.size(); ++k) {
        SCOPED_TRACE(forms[k].toStdString());
        clsSensor *s = sensors[size_t(k)];
        EXPECT_EQ(storedRows(s).size(), 2);
        EXPECT_EQ(s->LinkTms()->Item(1)->LastImportDateTime(), times[1]);   // kept to the minute
        EXPECT_TRUE(log.contains(QStringLiteral("1 製造番号「00000%1」のロガーのデータに現在より先の日時（").arg(k + 1)
                                 + gFormatDateTime(times[2], QStringLiteral("yyyy/mm/dd hh:nn"))
                                 + QStringLiteral("）の行があるため、以降の行を取り込みませんでした。ファイル：")
                                 + s->LinkTms()->Item(1)->LinkFileName()))
            << log.join(QLatin1Char('\n')).toStdString();
    }
}

// When the commit's flush fails, no settings file moves on, the appended
// rows are cut off again and each sensor of the run says its save failed;
// the next run takes the rows again.
TEST_F(AutoImportTest, AFailedCommitFlushKeepsEverySensorsRowsForTheNextRun)
{
    corvane.addBlock(QStringLiteral("BL0001"));
    corvane.addTerminal(QStringLiteral("BL0001"), 1, QString(), QStringLiteral("000001"), rowsFrom(t0, 3));
    gAutoImportOption.Programs[AutoImportOption::Corvane].Use = true;
    clsSensor *s = addSensor(QStringLiteral("K1"), {QStringLiteral("000001")});
    gAutoImportExec();
    const QString settings = s->DataDir() + QStringLiteral("sensor.ini");
    const QByteArray settingsBefore = gReadFileBytes(settings);
    const QByteArray dataBefore = gReadFileBytes(s->FileNameData());
    const QDateTime importedBefore = s->LinkTms()->Item(1)->LastImportDateTime();

    corvane.addTerminal(QStringLiteral("BL0001"), 1, QString(), QStringLiteral("000001"), rowsFrom(t0, 5));
    gLogNormal.Clear();
    clsCommitGroup::setFailFlushForTest(true);
    gAutoImportExec();
    clsCommitGroup::setFailFlushForTest(false);
    const QStringList log = logTexts();
    EXPECT_EQ(log.mid(log.size() - 3), QStringList({"1 ［現場］－［" + s->NameWithType() + "］",
                                                    "1 データファイルの保存に失敗しました。",
                                                    "0 更新データはありませんでした。"}));
    EXPECT_FALSE(gIsAutoImported);
    EXPECT_EQ(gReadFileBytes(settings), settingsBefore);
    EXPECT_EQ(gReadFileBytes(s->FileNameData()), dataBefore);
    EXPECT_EQ(s->LinkTms()->Item(1)->LastImportDateTime(), importedBefore);
    EXPECT_EQ(leftoverTemps(s->DataDir()), QStringList());

    gLogNormal.Clear();
    gAutoImportExec();
    EXPECT_TRUE(logTexts().contains("0 2行のデータがインポートされました。"));
    EXPECT_EQ(storedRows(s).size(), 5);
    clsIniFile::ClearCache();
    EXPECT_TRUE(s->LoadSensorParameter());
    EXPECT_EQ(s->LinkTms()->Item(1)->LastImportDateTime(), gDateAdd("n", 40, t0));
}
// The block lists are kept from run to run and read again once a file they
// were read from changes: a logger that appears, changes its serial number
// or leaves is seen by the next run. A list whose reading logged something
// is read (and logs) again every run.
TEST_F(AutoImportTest, TheLoggerListsFollowEveryChangeOfTheirFiles)
{
    corvane.addBlock(QStringLiteral("BL0001"));
    corvane.addTerminal(QStringLiteral("BL0001"), 1, QString(), QStringLiteral("000001"), rowsFrom(t0, 2));
    gAutoImportOption.Programs[AutoImportOption::Corvane].Use = true;
    clsSensor *s = addSensor(QStringLiteral("K1"), {QStringLiteral("000002")});
    const auto run = [&] {
        gLogNormal.Clear();
        gAutoImportExec();
        return s->LinkTms()->Item(1)->IsImportEnabled();
    };
    EXPECT_FALSE(run());
    EXPECT_FALSE(run());
    EXPECT_TRUE(logTexts().contains("103 製造番号「000002」のロガー情報が見つかりませんでした。"));

    // A new terminal of that serial number (the terminal list and its folder).
    corvane.addTerminal(QStringLiteral("BL0001"), 2, QString(), QStringLiteral("000002"), rowsFrom(t0, 3));
    EXPECT_TRUE(run());
    EXPECT_TRUE(logTexts().contains("0 3行のデータがインポートされました。"));
    EXPECT_TRUE(run());

    // Its serial number changes in its own settings only.
    const QString terminalIni = QStringLiteral("BL0001/TM02/Terminal.ini");
    corvane.writeText(terminalIni, CollectionFixture::iniText({{QStringLiteral("TerminalSetting"),
                                                                {{QStringLiteral("LastSerialNum"), QStringLiteral("000003")}}}}));
    EXPECT_FALSE(run());
    corvane.writeText(terminalIni, CollectionFixture::iniText({{QStringLiteral("TerminalSetting"),
                                                                {{QStringLiteral("LastSerialNum"), QStringLiteral("000002")}}}}));
    EXPECT_TRUE(run());

    // Its settings file goes: the terminal reads as one without a serial number.
    QFile::remove(corvane.path(terminalIni));
    EXPECT_FALSE(run());

    // A block list entry that logs is read again, and logs, every run.
    corvane.writeText(QStringLiteral("BlockList.ini"),
                      QStringLiteral("[BlockList]\nListCount=2\n[BlockIndex1]\nBlockID=BL0001\n[BlockIndex2]\nBlockID=../x\n"));
    for (int i = 0; i < 2; ++i) {
        gLogDebug.Clear();
        run();
        EXPECT_EQ(gLogDebug.Count(), 1) << i;
    }
}

// The XML logger lists are kept from run to run too, and read again once
// their file's status changes, or at every run while it changed too
// recently for its status to show a further change.
TEST_F(AutoImportTest, TheXmlLoggerListsFollowEveryChangeOfTheirFiles)
{
    struct Program
    {
        std::size_t index;
        CollectionFixture *folder;
        QString file;
    };
    const Program programs[] = {{AutoImportOption::Cvn2, &cvn2, QStringLiteral("TmList.xml")},
                                {AutoImportOption::Pmr, &pmr, QStringLiteral("TMList.xml")}};
    int sensor = 0;
    for (const Program &p : programs) {
        SCOPED_TRACE(p.file.toStdString());
        CollectionFixture &folder = *p.folder;
        gAutoImportOption.Programs[p.index].Use = true;
        const QString serial = QStringLiteral("00010%1").arg(sensor);
        const QString other = QStringLiteral("00020%1").arg(sensor);
        clsSensor *s = addSensor(QStringLiteral("X%1").arg(++sensor), {serial});
        const auto run = [&] {
            gLogNormal.Clear();
            gAutoImportExec();
            return s->LinkTms()->Item(1)->IsImportEnabled();
        };
        const QString list = folder.path(p.file);
        const auto writeList = [&](const QString &listed) {
            QFile f(list);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(gToCp932(QStringLiteral("<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\n<%1><%2><Name>ロガー</Name>"
                                            "<SerialNum>%3</SerialNum><Block></Block></%2></%1>\n")
                                 .arg(QFileInfo(p.file).completeBaseName(),
                                      p.index == AutoImportOption::Cvn2 ? QStringLiteral("TmItem") : QStringLiteral("TM"),
                                      listed)));
        };
        // The list's time stamp: settled long ago, or still to come.
        const QDateTime longAgo = QDateTime::currentDateTime().addSecs(-60);
        const QDateTime soon = QDateTime::currentDateTime().addSecs(10);
        const auto setStamp = [&](const QDateTime &at) {
            QFile f(list);
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            ASSERT_TRUE(f.setFileTime(at, QFileDevice::FileModificationTime));
        };
        folder.addLogger(serial, QString(), rowsFrom(t0, 2));
        writeList(other);
        setStamp(longAgo);
        EXPECT_FALSE(run());
        EXPECT_FALSE(run());   // from the kept list

        // The logger is listed (the same size, the same old stamp would hide
        // it; a new stamp does not).
        writeList(serial);
        EXPECT_TRUE(run());
        EXPECT_TRUE(logTexts().contains("0 2行のデータがインポートされました。"));
        EXPECT_TRUE(run());

        // A list changed just now is read again while a change could still
        // keep its stamp and size: here one that does keep them.
        writeList(other);
        setStamp(soon);
        EXPECT_FALSE(run());
        writeList(serial);
        setStamp(soon);   // the very same status as the list the last run read
        EXPECT_TRUE(run());

        // The list goes: the run says so. Back, it is read again.
        ASSERT_TRUE(QFile::remove(list));
        run();
        EXPECT_TRUE(gLogNormal.IsErr());
        writeList(other);
        setStamp(longAgo);
        EXPECT_FALSE(run());

        // A list whose reading logs is read again, and logs, every run.
        writeList(QStringLiteral("../x"));
        setStamp(longAgo);
        for (int i = 0; i < 2; ++i) {
            gLogDebug.Clear();
            run();
            EXPECT_EQ(gLogDebug.Count(), 1) << i;
        }
        gAutoImportOption.Programs[p.index].Use = false;
    }
}

// A quit asked for during the run ends it before the next sensor: nothing
// is taken or marked as taken, and the next start takes every row.
TEST_F(AutoImportTest, AQuitAskedForEndsTheRunBetweenSensorsAndLosesNothing)
{
    corvane.addBlock(QStringLiteral("BL0001"));
    corvane.addTerminal(QStringLiteral("BL0001"), 1, QString(), QStringLiteral("000001"), rowsFrom(t0, 5));
    corvane.addTerminal(QStringLiteral("BL0001"), 2, QString(), QStringLiteral("000002"), rowsFrom(t0, 5));
    gAutoImportOption.Programs[AutoImportOption::Corvane].Use = true;
    clsSensor *a = addSensor(QStringLiteral("K1"), {QStringLiteral("000001")});
    clsSensor *b = addSensor(QStringLiteral("K2"), {QStringLiteral("000002")});

    gSetQuitRequested(true);
    gAutoImportExec();
    gSetQuitRequested(false);
    EXPECT_FALSE(gIsAutoImported);
    EXPECT_FALSE(logTexts().contains("0 更新データはありませんでした。"));
    for (clsSensor *s : {a, b}) {
        EXPECT_TRUE(gIsZeroDate(s->LinkTms()->Item(1)->LastImportDateTime()));
        EXPECT_TRUE(storedRows(s).isEmpty());
    }

    gAutoImportExec();
    EXPECT_TRUE(gIsAutoImported);
    for (clsSensor *s : {a, b})
        EXPECT_EQ(storedRows(s).size(), 5);
}
