#include "import/modAuto.h"

#include "alarm/modAlarm.h"
#include "core/modSaveFailedText.h"
#include "core/KvError.h"
#include "core/clsCommitGroup.h"
#include "core/clsTextReader.h"
#include "core/modDateText.h"
#include "core/modFrmMain.h"
#include "core/modGlobals.h"
#include "core/modMain.h"
#include "core/modQuitRequest.h"
#include "core/modYield.h"
#include "import/clsBlocks.h"
#include "import/clsCollectionLists.h"
#include "import/modAutoOption.h"
#include "import/clsImportCheckpoint.h"
#include "import/clsLinkTm.h"
#include "import/clsLinkTms.h"
#include "import/clsLoggerReader.h"
#include "import/clsTerminals2.h"
#include "import/clsTerminals3.h"
#include "import/modLoggerReadPoints.h"
#include "model/clsCsvLine.h"
#include "model/clsCsvLines.h"
#include "model/clsFolders.h"
#include "model/clsSensors.h"

#include <QFile>
#include <QHash>
#include <QStringBuilder>

#include <algorithm>
#include <memory>

bool gIsAutoImported = false;

namespace {

const QString kLastUpdate = QStringLiteral("last_update.ini");

// The logger lists of one run; a program whose use flag is off has none.
using AppLists = clsCollectionLists::Lists;

void myLog(qint32 code, const QString &text)
{
    gLogNormal.Add(code, text, QString());
}

QString myFolderName(const clsSensor &sensor)
{
    // A sensor whose folder is not listed shows an empty folder name.
    const clsFolder *folder = gFolders.Item(sensor.FolderID());
    return folder ? folder->Name() : QString();
}

// "［" folder "］－［" name with type "］"
QString mySensorHeader(const clsSensor &sensor)
{
    return QStringLiteral("［") % myFolderName(sensor) % QStringLiteral("］－［") % sensor.NameWithType()
           % QStringLiteral("］");
}

bool myCheckLastUpdate(const QString &folder, QDateTime &stored)
{
    if (!gFolderExists(folder)) {
        myLog(102, QStringLiteral("データフォルダ「") + folder + QStringLiteral("」が見つかりません。"));
        return false;
    }
    const QString path = gAddTrailingBackslash(folder) + kLastUpdate;
    if (!gFileExists(path)) {
        myLog(101, QStringLiteral("「last_update.ini」ファイルが見つかりませんでした。"));
        return false;
    }
    clsTextReader reader;
    try {
        if (!reader.OpenTextFile(path).isEmpty()) {
            myLog(1, QStringLiteral("「last_update.ini」ファイルのアクセスに失敗しました。"));
            return false;
        }
        // An empty file is a read past its end (the reader throws).
        const QString line = reader.ReadLine();
        reader.CloseTextFile();
        const std::optional<QDateTime> stamp = gTextToDateTime(line);
        if (!stamp) {
            myLog(1, QStringLiteral("「last_update.ini」ファイルの情報の読み込みに失敗しました。"));
            return false;
        }
        // A stamp more than a day ahead of the present comes from a wrong
        // clock: stored, it would hide every later real update. It counts
        // as an update for this run only (once per such stamp, with a line),
        // and the stored time stays.
        if (*stamp > gNow().addDays(1)) {
            static QHash<QString, QDateTime> s_wrongStamps;
            QDateTime &seen = s_wrongStamps[path];
            if (seen == *stamp)
                return false;
            seen = *stamp;
            myLog(1, QStringLiteral("「last_update.ini」ファイルの更新日時（") + gFormatDateTime(*stamp, QStringLiteral("yyyy/mm/dd hh:nn"))
                         + QStringLiteral("）が現在の日時より先のため、更新日時として記録しませんでした。ファイル：") + path);
            return true;
        }
        // Only a strictly later stamp is newer; it is taken over at once.
        if (stored.isValid() && stored >= *stamp)
            return false;
        stored = *stamp;
        return true;
    } catch (const std::exception &e) {
        reader.CloseTextFile();
        myLog(1, QStringLiteral("「last_update.ini」ファイルの処理中に不明なエラーが発生しました。") + gErrorDescription(e));
        return false;
    }
}

bool myCheckAppUpdate(const QString &folder, QDateTime &stored, bool onlyWhenNewer)
{
    if (!gSensors.IsAutoImportSensorExists())
        return false;
    const bool newer = myCheckLastUpdate(folder, stored);
    return onlyWhenNewer ? newer : true;
}

// Step 2 of a run: the lists of every enabled program, in table order,
// kept from run to run while their files stay as they were.
bool myLoadLists(AppLists &lists)
{
    static clsCollectionLists kept;
    return kept.Load(gAutoImportOption.Programs, lists);
}

// What the search of a serial number and letter found in the lists of the
// runs since the lists last changed. The lists are kept from run to run
// while their files stay unchanged (and never changed once read), so the
// answers stand while the run's lists are those very objects.
struct SearchMemo
{
    std::shared_ptr<clsBlocks> corvane;
    std::shared_ptr<clsBlocks> halvix;
    std::shared_ptr<clsTerminals2> cvn2;
    std::shared_ptr<clsTerminals3> pmr;
    QHash<std::pair<QString, QString>, std::pair<qint32, QString>> found;   // -> count, data file at one
};

qint32 mySearchLink(const AppLists &lists, clsLinkTm &link)
{
    static SearchMemo memo;
    if (memo.corvane != lists.corvane || memo.halvix != lists.halvix || memo.cvn2 != lists.cvn2
        || memo.pmr != lists.pmr) {
        memo = SearchMemo();
        memo.corvane = lists.corvane;
        memo.halvix = lists.halvix;
        memo.cvn2 = lists.cvn2;
        memo.pmr = lists.pmr;
    }
    const std::pair<QString, QString> key{link.LinkSerialNum(), link.LinkIsAB()};
    const auto it = memo.found.constFind(key);
    if (it != memo.found.cend()) {
        if (it->first == 1 && link.LinkFileName() != it->second)
            link.setLinkFileName(it->second);
        return it->first;
    }
    const qint32 n = link.SearchLinkTmFromApp(lists.corvane.get(), lists.halvix.get(), lists.cvn2.get(),
                                              lists.pmr.get());
    memo.found.insert(key, {n, n == 1 ? link.LinkFileName() : QString()});
    return n;
}

void mySearchLinkTms(const AppLists &lists, clsSensor &sensor)
{
    if (!sensor.IsAutoImport())
        return;
    clsLinkTms *links = sensor.LinkTms();
    if (!links)
        return;
    const auto who = [&sensor] {
        return QStringLiteral("「") + myFolderName(sensor) + QStringLiteral("」－「") + sensor.NameWithType()
               + QStringLiteral("」");
    };
    for (qint32 i = 1; i <= links->Count(); ++i) {
        clsLinkTm *link = links->Item(i);
        qint32 n = 0;
        try {
            n = mySearchLink(lists, *link);
        } catch (const std::exception &) {
            n = 2;   // more loggers than can be counted: certainly not one
        }
        if (n == 1) {
            link->setIsImportEnabled(true);
            continue;
        }
        link->setIsImportEnabled(false);
        if (n == 0) {
            myLog(103, who());
            myLog(103, QStringLiteral("製造番号「") + link->LinkSerialNum()
                           + QStringLiteral("」のロガー情報が見つかりませんでした。"));
        } else {
            myLog(105, who());
            myLog(105, QStringLiteral("製造番号「") + link->LinkSerialNum()
                           + QStringLiteral("」のロガー情報が複数台あるため特定できません。"));
        }
    }
}

// The store reports a passed row cap: the month moved, or the backup that
// could not be written (the store then keeps every row).
void myLogBackup(clsCsvLines &store)
{
    if (!store.IsBackupExec())
        return;
    myLog(0, QStringLiteral("データ数が最大行数に達しました。"));
    const QDateTime month = store.BackupDateTime();
    if (month.isValid() && !gIsZeroDate(month))
        myLog(0, gFormatDateTime(month, QStringLiteral("yyyy年mm月")) + QStringLiteral("のデータをバックアップへ移動しました。"));
    else
        myLog(1, QStringLiteral("バックアップファイルへの出力に失敗しました。"));
    store.setIsBackupExec(false);
}

// One enabled link's logger file, read before the sensor's data file is.
using LinkRows = clsLoggerReader;

// One link's new rows into the sensor's store; True when it took any.
bool myImportLinkTm(clsSensor &sensor, LinkRows &from, clsCsvLines &store)
{
    clsLinkTm &link = *from.link;
    // Made only for a link that logs (one with nothing new does not).
    const auto linkHeader = [&] {
        return mySensorHeader(sensor) + QStringLiteral("－［SN=") + link.LinkSerialNum() + QStringLiteral("］");
    };
    gProgSetMsgAAll(QStringLiteral("自動取込を実行しています・・・"));

    const clsCsvLines &file = from.file;
    if (!from.loaded) {
        myLog(0, linkHeader());
        myLog(1, QStringLiteral("外部データファイルの読み込みに失敗しました。"));
        return false;
    }
    const qint32 s = from.start;
    if (s == 0) {
        from.tookAll = true;
        return false;
    }

    const QString header = linkHeader();
    const qint32 total = file.Count() - s + 1;
    myLog(0, header);
    gMainProgBarStart(total);
    qint32 c = 1;
    clsCsvLine orgLine;
    clsCsvLine rawLine;
    qint32 lastTaken = -1;
    // Rows dated more than a day ahead of the present come from a logger
    // whose clock is wrong: taken, they would move the import point past
    // every later correctly dated row. They wait, with one line. A row in
    // the form the loggers write, dated in an earlier minute, is told by
    // its minute alone; any other by its date-time.
    const QDateTime latest = gNow().addDays(1);
    const qint64 latestMinute = gDateTimeMinute(latest);
    const QStringList &rows = file.Rows();
    from.tookAll = true;
    for (qint32 i = s - 1; i < rows.size(); ++i) {
        if (rows[i].isEmpty())
            continue;
        // A last line without its line end may be a row the collection
        // program is still writing, its cells cut: taken now, the row would
        // keep the cut cells, since the whole row is not newer next time.
        // It waits, with every row after it, for the next run.
        if (file.IsTornRow(i + 1)) {
            from.tookAll = false;
            break;
        }
        orgLine.setLine(rows[i]);
        qint64 minute = 0;
        const bool early = gDateTimeTextMinute(orgLine.ItemView(0), minute) && minute < latestMinute;
        if (!early && orgLine.DateTime() > latest) {
            myLog(1, QStringLiteral("製造番号「") + link.LinkSerialNum() + QStringLiteral("」のロガーのデータに現在より先の日時（")
                         + gFormatDateTime(orgLine.DateTime(), QStringLiteral("yyyy/mm/dd hh:nn"))
                         + QStringLiteral("）の行があるため、以降の行を取り込みませんでした。ファイル：") + link.LinkFileName());
            from.tookAll = false;
            break;
        }
        lastTaken = i;
        link.ApplyLinkChsInfo(orgLine, rawLine);
        sensor.AddByNama(store, rawLine, &gAlarm);
        myLogBackup(store);
        if (c % 10 == 0) {
            gProgSetMsgBAll(header + QStringLiteral("(") + QString::number(c) + QStringLiteral("/")
                            + QString::number(total) + QStringLiteral(")"));
            gMainProgBarSetPos(c);
            gYieldToGui();
        }
        ++c;
    }
    if (c == 1)
        return false;
    link.setLastImportDateTime(clsCsvLine(rows[lastTaken]).DateTime());
    myLog(0, QString::number(c - 1) + QStringLiteral("行のデータがインポートされました。"));
    return true;
}

using ReadPoints = std::vector<std::pair<clsLinkTm *, clsLinkTm::ReadPoint>>;

// Where each link's next read starts once the import is committed: every
// row before the end of its read is then not later than its import time;
// a link that left rows waiting is read whole again.
ReadPoints myReadPointsOf(const std::vector<std::unique_ptr<LinkRows>> &linkRows)
{
    ReadPoints points;
    for (const auto &rows : linkRows) {
        clsLinkTm::ReadPoint p;
        if (rows->loaded && rows->tookAll && rows->next.isSet()) {
            p = rows->next;
            p.lastImport = rows->link->LastImportDateTime();
        }
        points.emplace_back(rows->link, std::move(p));
    }
    return points;
}

void mySetReadPoints(const ReadPoints &points)
{
    for (const auto &[link, point] : points) {
        if (point.isSet() && !(point == link->LinkFileReadPoint()))
            gStoreLoggerReadPoint(point);
        link->setLinkFileReadPoint(point);
    }
}

// A sensor whose new rows wait in the run's commit group: its import
// points and last line stand, and its links' read points move on, only
// once the group has made the rows durable.
struct PendingSensor
{
    clsSensor *sensor = nullptr;
    std::unique_ptr<clsImportCheckpoint> checkpoint;
    ReadPoints readPoints;
};

void myImportSensor(clsSensor &sensor, clsCommitGroup &group, std::vector<PendingSensor> &pending)
{
    clsLinkTms *links = sensor.LinkTms();
    if (!sensor.IsAutoImport() || !links || !links->IsAutoImportLinkTmExists())
        return;
    const QString header = mySensorHeader(sensor);
    gProgSetMsgAAll(QStringLiteral("データを読み込んでいます・・・"));
    gProgSetMsgBAll(header);
    gYieldToGuiNow();

    std::vector<std::unique_ptr<LinkRows>> linkRows;
    bool anyWork = false;
    for (qint32 i = 1; i <= links->Count(); ++i) {
        clsLinkTm *link = links->Item(i);
        if (!link->IsImportEnabled())
            continue;
        auto rows = std::make_unique<LinkRows>();
        rows->Read(*link);
        anyWork = anyWork || !rows->loaded || rows->start > 0;
        linkRows.push_back(std::move(rows));
    }
    if (!anyWork) {
        mySetReadPoints(myReadPointsOf(linkRows));
        return;
    }

    // Rows newer than the stored last need only the file's end; the store
    // reads the rest itself when a row or a search reaches before it.
    clsCsvLines store;
    store.setFileName(sensor.FileNameData());
    if (!store.LoadTailFromFile()) {
        myLog(1, header);
        myLog(1, QStringLiteral("データファイルの読み込みに失敗しました。"));
        return;
    }
    store.setIsBackupExec(false);
    store.setBackupDir(sensor.DataDir());

    // The links' import points and the last line move on only with a
    // saved data file; otherwise the rows are taken again next time.
    auto checkpoint = std::make_unique<clsImportCheckpoint>(sensor);
    bool took = false;
    try {
        for (auto &rows : linkRows)
            took = myImportLinkTm(sensor, *rows, store) || took;
    } catch (const std::exception &e) {
        myLog(1, header);
        myLog(1, gErrorDescription(e));
        return;
    }
    // Nothing taken: the data file stays as it is.
    if (!took) {
        checkpoint->Commit();
        mySetReadPoints(myReadPointsOf(linkRows));
        return;
    }
    bool saved = false;
    {
        clsCommitGroup::Use use(group);
        saved = store.SaveToFile(0);
    }
    if (!saved) {
        myLog(1, header);
        myLog(1, QStringLiteral("データファイルの保存に失敗しました。"));
        return;
    }
    pending.push_back(PendingSensor{&sensor, std::move(checkpoint), myReadPointsOf(linkRows)});
}

// The run's appended rows and settings files made durable together; when
// that fails every sensor of the run takes its rows again next time.
void myCommitRun(clsCommitGroup &group, std::vector<PendingSensor> &pending)
{
    if (!group.Commit()) {
        for (PendingSensor &p : pending) {
            myLog(1, mySensorHeader(*p.sensor));
            myLog(1, QStringLiteral("データファイルの保存に失敗しました。"));
            p.checkpoint->Rollback();
        }
        pending.clear();
        return;
    }
    for (PendingSensor &p : pending) {
        p.checkpoint->Commit();
        mySetReadPoints(p.readPoints);
        gIsAutoImported = true;
    }
    pending.clear();
}

} // namespace

bool gAutoCheckUpdate(bool onlyWhenNewer)
{
    bool due = false;
    for (AutoImportProgram &program : gAutoImportOption.Programs)
        if (program.Use)
            due = myCheckAppUpdate(program.Dir, program.LastUpdate, onlyWhenNewer) || due;
    return due;
}

void gAutoImportExec()
{
    gMainSetStatusBarText(QStringLiteral("自動取込処理中・・・"));
    gProgSetMsgAAll(QStringLiteral("自動取込を開始しています・・・"));
    gIsAutoImported = false;
    myLog(0, QStringLiteral("--- 自動取込処理実行 ---"));

    AppLists lists;
    if (!myLoadLists(lists)) {
        gMainSetStatusBarText(QString());
        return;
    }
    for (clsSensor *sensor : gSensors)
        mySearchLinkTms(lists, *sensor);

    gProgStartAll();
    // Each sensor's appended rows and settings file are written without a
    // flush of their own; the group flushes them all at once, and only then
    // does any settings file take its new import points.
    clsCommitGroup group;
    std::vector<PendingSensor> pending;
    for (clsSensor *sensor : gSensors) {
        // A quit asked for ends the run between two sensors: what the rest
        // have waits in the logger files for the next start.
        if (gIsQuitRequested())
            break;
        myImportSensor(*sensor, group, pending);
        clsCommitGroup::Use use(group);
        // The sensor logged why; the operation log tells the user.
        if (!sensor->SaveSensorParameter())
            myLog(1, gSaveFailedText({sensor->DataDir() + QStringLiteral("sensor.ini")}));
    }
    myCommitRun(group, pending);
    if (!gIsAutoImported && !gIsQuitRequested())
        myLog(0, QStringLiteral("更新データはありませんでした。"));
    gProgStopAll();
    gMainSetStatusBarText(QString());
}
