#include "import/modAuto.h"

#include "alarm/modAlarm.h"
#include "core/KvError.h"
#include "core/clsCommitGroup.h"
#include "core/clsFileDescriptor.h"
#include "core/clsFileWatch.h"
#include "core/clsTextReader.h"
#include "core/modConvert.h"
#include "core/modFrmMain.h"
#include "core/modGlobals.h"
#include "core/modMain.h"
#include "core/modYield.h"
#include "import/clsBlocks.h"
#include "import/modAutoOption.h"
#include "import/clsImportCheckpoint.h"
#include "import/clsLinkTm.h"
#include "import/clsLinkTms.h"
#include "import/clsTerminals2.h"
#include "import/clsTerminals3.h"
#include "import/modCollectionLoad.h"
#include "model/clsCsvLine.h"
#include "model/clsCsvLines.h"
#include "model/clsFolders.h"
#include "model/clsSensors.h"

#include <QFile>
#include <QHash>
#include <QStringBuilder>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <cerrno>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

bool gIsAutoImported = false;

namespace {

const QString kLastUpdate = QStringLiteral("last_update.ini");

// The logger lists of one run; a program whose use flag is off has none.
struct AppLists
{
    std::shared_ptr<clsBlocks> corvane;
    std::shared_ptr<clsBlocks> halvix;
    std::shared_ptr<clsTerminals2> cvn2;
    std::shared_ptr<clsTerminals3> pmr;
};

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

bool myLoadFailed(const CollectionLoadResult &result)
{
    if (result.ok())
        return false;
    myLog(1, result.Message());
    return true;
}

bool myLoadBlockList(clsBlocks &blocks)
{
    try {
        return !myLoadFailed(gLoadBlockFolder(blocks));
    } catch (const std::exception &) {
        myLog(1, QStringLiteral("通信ソフトの設定情報の読み込みに失敗しました。"));
        return false;
    }
}

bool myLoadTerminalList(clsXmlTerminals &terminals)
{
    try {
        return !myLoadFailed(gLoadLoggerListFolder(terminals));
    } catch (const std::exception &) {
        myLog(1, QStringLiteral("通信ソフトの設定情報の読み込みに失敗しました。"));
        return false;
    }
}

// A block list that a run read cleanly (no debug line), for the next run
// while every file it was read from is unchanged: a new load would make the
// same list.
struct KeptBlocks
{
    QString dir;   // the program folder as the settings give it
    std::shared_ptr<clsBlocks> blocks;
};

bool myIsKeptUsable(const KeptBlocks &kept, const QString &dir)
{
    if (!kept.blocks || kept.dir != dir)
        return false;
    try {
        // The list's files checked as of one moment: nothing is written
        // between their checks.
        const clsFileWatch::Moment moment;
        return gFolderExists(kept.blocks->DataDir()) && kept.blocks->IsUnchanged();
    } catch (const std::exception &) {
        return false;
    }
}

// The block list of one program when its use flag is on: the one kept from
// the last run when its files did not change, else read from its folder.
bool myLoadBlocks(const AutoImportProgram &program, std::shared_ptr<clsBlocks> &list, KeptBlocks &kept)
{
    if (!program.Use)
        return true;
    if (myIsKeptUsable(kept, program.Dir)) {
        list = kept.blocks;
        return true;
    }
    kept = KeptBlocks();
    list = std::make_shared<clsBlocks>();
    list->setDataDir(program.Dir);
    const quint64 logged = gLogDebug.AddCount();
    if (!myLoadBlockList(*list))
        return false;
    if (gLogDebug.AddCount() == logged)
        kept = KeptBlocks{program.Dir, list};
    return true;
}

KeptBlocks &myKeptBlocks(std::size_t program)
{
    static KeptBlocks kept[2];
    return kept[program == AutoImportOption::Corvane ? 0 : 1];
}

// An XML logger list that a run read cleanly (no debug line), for the next
// run while its file shows the status it had just before that read (time
// stamp, size, file). A list whose file had changed so shortly before
// that a further change could have kept the status (see
// clsFileWatch::RacyWindowNs) is not kept: the next run reads it again.
template <class List>
struct KeptList
{
    QByteArray encPath;            // the list file
    clsFileWatch::Ticket watch;    // its status between runs
    struct stat status {};
    std::shared_ptr<List> list;
};

// A status's modification time, in ns since the epoch.
qint64 myMtimeNs(const struct stat &st)
{
    return qint64(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
}

bool mySameStatus(const struct stat &a, const struct stat &b)
{
    return myMtimeNs(a) == myMtimeNs(b) && a.st_size == b.st_size && a.st_ino == b.st_ino && a.st_dev == b.st_dev;
}

// The XML list of one program when its use flag is on: the one kept from
// the last run when its file did not change, else read from its folder.
template <class List>
bool myLoadXmlList(const AutoImportProgram &program, std::shared_ptr<List> &list, KeptList<List> &kept)
{
    if (!program.Use)
        return true;
    list = std::make_shared<List>();
    list->setDataDir(program.Dir);
    const QByteArray encPath = QFile::encodeName(gPathJoin(program.Dir, list->FileName()));
    if (kept.encPath != encPath) {
        kept = KeptList<List>();
        kept.encPath = encPath;
    }
    struct stat st {};
    const bool found = clsFileWatch::Stat(kept.watch, encPath, st) && S_ISREG(st.st_mode);
    if (found && kept.list && mySameStatus(st, kept.status)) {
        list = kept.list;
        return true;
    }
    kept.list.reset();
    const quint64 logged = gLogDebug.AddCount();
    if (!myLoadTerminalList(*list))
        return false;
    struct timespec now {};
    clock_gettime(CLOCK_REALTIME, &now);
    const qint64 nowNs = qint64(now.tv_sec) * 1000000000LL + now.tv_nsec;
    if (found && gLogDebug.AddCount() == logged && nowNs - myMtimeNs(st) >= clsFileWatch::RacyWindowNs(myMtimeNs(st))) {
        kept.status = st;
        kept.list = list;
    }
    return true;
}

template <class List>
KeptList<List> &myKeptList()
{
    static KeptList<List> kept;
    return kept;
}

// Step 2 of a run: the lists of every enabled program, in table order.
bool myLoadLists(AppLists &lists)
{
    const auto &programs = gAutoImportOption.Programs;
    return myLoadBlocks(programs[AutoImportOption::Corvane], lists.corvane, myKeptBlocks(AutoImportOption::Corvane))
           && myLoadBlocks(programs[AutoImportOption::Halvix], lists.halvix, myKeptBlocks(AutoImportOption::Halvix))
           && myLoadXmlList(programs[AutoImportOption::Cvn2], lists.cvn2, myKeptList<clsTerminals2>())
           && myLoadXmlList(programs[AutoImportOption::Pmr], lists.pmr, myKeptList<clsTerminals3>());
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

// One enabled link's logger file, read before the sensor's data file is:
// a sensor none of whose loggers has anything new is neither read nor
// written.
struct LinkRows
{
    clsLinkTm *link = nullptr;
    clsCsvLines file;
    bool loaded = false;
    qint32 start = 0;        // the first new row, 0 for none
    bool tookAll = false;    // every new row was taken (none left waiting)
    clsLinkTm::ReadPoint next;   // where this read ended (not set: none)
};

constexpr qint64 kCheckBytes = 4096;

// A hash of a stretch of bytes, eight at a time.
size_t myCheckOf(const char *d, qsizetype n)
{
    std::uint64_t h = 0x9E3779B97F4A7C15ULL ^ std::uint64_t(n);
    qsizetype i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t w;
        std::memcpy(&w, d + i, 8);
        h = std::rotl(h ^ w, 29) * 0xBF58476D1CE4E5B9ULL;
    }
    for (; i < n; ++i)
        h = std::rotl(h ^ static_cast<unsigned char>(d[i]), 11) * 0x94D049BB133111EBULL;
    return size_t(h ^ (h >> 31));
}

// The file's inode, size and time, and a hash of the bytes before its end
// (up to kCheckBytes); offset stays -1 when the file cannot be read or does
// not end with a line end. With `before` > 0 also the point of the file cut
// at that byte (its offset -1 when it is past the end), from the same open
// file.
// `fd` is an open descriptor of the file (named `encoded` for the system).
clsLinkTm::ReadPoint myReadPointOf(int fd, const QString &fileName, const QByteArray &encoded, qint64 before = 0,
                                   clsLinkTm::ReadPoint *atBefore = nullptr)
{
    clsLinkTm::ReadPoint p;
    if (fd < 0)
        return p;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        return p;
    QByteArray bytes;
    // The check of the file cut at `end`: the bytes before it; False when
    // they cannot be read.
    const auto checkAt = [&](qint64 end, size_t &check) {
        const qint64 from = std::max<qint64>(0, end - kCheckBytes);
        bytes.resize(end - from);
        for (qint64 done = 0; done < bytes.size();) {
            const ssize_t r = ::pread(fd, bytes.data() + done, size_t(bytes.size() - done), from + done);
            if (r < 0 && errno == EINTR)
                continue;
            if (r <= 0)
                return false;
            done += r;
        }
        check = myCheckOf(bytes.constData(), bytes.size());
        return true;
    };
    const auto pointAt = [&](qint64 end, bool needsLineEnd, clsLinkTm::ReadPoint &out) {
        if (end <= 0 || end > qint64(st.st_size) || !checkAt(end, out.check))
            return;
        if (needsLineEnd && !bytes.endsWith('\n') && !bytes.endsWith('\r'))
            return;
        out.file = fileName;
        out.encodedFile = encoded;
        out.offset = end;
        out.inode = quint64(st.st_ino);
        out.mtimeNs = myMtimeNs(st);
    };
    pointAt(qint64(st.st_size), true, p);
    if (atBefore && p.isSet())
        pointAt(before, false, *atBefore);
    return p;
}

// The change watch's tickets of the logger files, by their system paths:
// a file the watch saw nothing happen to is not asked for its status.
clsFileWatch::Ticket &myLoggerWatch(const QByteArray &encoded)
{
    static QHash<QByteArray, clsFileWatch::Ticket> tickets;
    return tickets[encoded];
}

// A logger file is read from where the last run stopped when it is the
// same file grown at its end (same inode, at least as long, the same bytes
// before that point) and the link's import time is the one of that run;
// when it did not change at all nothing is read. Else it is read whole.
void myReadLinkRows(clsLinkTm &link, LinkRows &out)
{
    out.link = &link;
    const QString name = link.LinkFileName();
    out.file.setFileName(name);
    const clsLinkTm::ReadPoint &last = link.LinkFileReadPoint();
    const bool fits = last.isSet() && last.file == name && last.lastImport == link.LastImportDateTime();
    if (fits) {
        struct stat st {};
        const QByteArray encoded = last.encodedFile.isEmpty() ? QFile::encodeName(name) : last.encodedFile;
        if (clsFileWatch::Stat(myLoggerWatch(encoded), encoded, st) && quint64(st.st_ino) == last.inode
            && qint64(st.st_size) == last.offset
            && myMtimeNs(st) == last.mtimeNs) {
            out.loaded = true;   // not touched since: nothing new
            out.start = 0;
            out.tookAll = true;
            out.next = last;
            return;
        }
    }
    // Taken before the read, so that what is added meanwhile is read again
    // next time rather than skipped. The points and the new end are read
    // through one descriptor.
    const QByteArray encoded = QFile::encodeName(name);
    const clsFileDescriptor file = clsFileDescriptor::Open(encoded, O_RDONLY);
    const int fd = file.Fd();
    clsLinkTm::ReadPoint before;
    out.next = myReadPointOf(fd, name, encoded, fits ? last.offset : 0, fits ? &before : nullptr);
    qint64 from = 0;
    if (fits && out.next.isSet() && out.next.inode == last.inode && out.next.offset >= last.offset
        && before.isSet() && before.check == last.check)
        from = last.offset;
    out.loaded = out.file.LoadFromFileAt(from, from > 0 ? fd : -1);
    out.start = out.loaded ? link.SearchImportStartRow(out.file) : 0;
    out.tookAll = out.loaded && out.start == 0;
    if (!out.loaded)
        out.next = clsLinkTm::ReadPoint();
}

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
    QDateTime lastTaken;
    // Rows dated more than a day ahead of the present come from a logger
    // whose clock is wrong: taken, they would move the import point past
    // every later correctly dated row. They wait, with one line.
    const QDateTime latest = gNow().addDays(1);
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
        if (orgLine.DateTime() > latest) {
            myLog(1, QStringLiteral("製造番号「") + link.LinkSerialNum() + QStringLiteral("」のロガーのデータに現在より先の日時（")
                         + gFormatDateTime(orgLine.DateTime(), QStringLiteral("yyyy/mm/dd hh:nn"))
                         + QStringLiteral("）の行があるため、以降の行を取り込みませんでした。ファイル：") + link.LinkFileName());
            from.tookAll = false;
            break;
        }
        lastTaken = orgLine.DateTime();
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
    link.setLastImportDateTime(lastTaken);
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
    for (const auto &[link, point] : points)
        link->setLinkFileReadPoint(point);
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
        myReadLinkRows(*link, *rows);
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
        myImportSensor(*sensor, group, pending);
        clsCommitGroup::Use use(group);
        sensor->SaveSensorParameter();
    }
    myCommitRun(group, pending);
    if (!gIsAutoImported)
        myLog(0, QStringLiteral("更新データはありませんでした。"));
    gProgStopAll();
    gMainSetStatusBarText(QString());
}
