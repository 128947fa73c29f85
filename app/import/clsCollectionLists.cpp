/*
 * Gives an import run its logger lists, reusing an earlier run's list while its source files are
 * unchanged. Load goes through the four programs in order; myLoadBlocks and myLoadXmlList first
 * test the kept entry, then read afresh through myLoadList, which turns a failure into a log line
 * and False. A fresh list is kept only when its load added nothing to gLogDebug, so one read with
 * complaints is read again next time.
 */
#include "import/clsCollectionLists.h"

#include "core/modGlobals.h"
#include "core/modMain.h"
#include "import/clsBlocks.h"
#include "import/clsTerminals2.h"
#include "import/clsTerminals3.h"
#include "import/modCollectionLoad.h"

#include <QFile>

#include <ctime>

namespace {

void myLog(qint32 code, const QString &text)
{
    gLogNormal.Add(code, text, QString());
}

bool myLoadFailed(const CollectionLoadResult &result)
{
    if (result.ok())
        return false;
    myLog(1, result.Message());
    return true;
}

// A list read from its program's folder by `load` (gLoadBlockFolder,
// gLoadLoggerListFolder); False after the line of what failed.
template <class List>
bool myLoadList(List &list, CollectionLoadResult (*load)(List &))
{
    try {
        return !myLoadFailed(load(list));
    } catch (const std::exception &) {
        myLog(1, QStringLiteral("通信ソフトの設定情報の読み込みに失敗しました。"));
        return false;
    }
}

// The inode and device tell apart a file replaced by another of equal size and time stamp.
bool mySameStatus(const struct stat &a, const struct stat &b)
{
    return clsFileWatch::MtimeNs(a) == clsFileWatch::MtimeNs(b) && a.st_size == b.st_size && a.st_ino == b.st_ino
           && a.st_dev == b.st_dev;
}

} // namespace

clsCollectionLists::clsCollectionLists() = default;
clsCollectionLists::~clsCollectionLists() = default;

bool clsCollectionLists::myLoadBlocks(const AutoImportProgram &program, std::shared_ptr<clsBlocks> &list, KeptBlocks &kept)
{
    if (!program.Use)
        return true;
    bool usable = false;
    if (kept.blocks && kept.dir == program.Dir) {
        try {
            // The list's files checked as of one moment: nothing is written
            // between their checks.
            const clsFileWatch::Moment moment;
            usable = gFolderExists(kept.blocks->DataDir()) && kept.blocks->IsUnchanged();
        } catch (const std::exception &) {
            usable = false;
        }
    }
    if (usable) {
        list = kept.blocks;
        return true;
    }
    // Forgotten before the read, so a failed load leaves nothing to reuse. The old list lives on
    // while a run still holds it.
    kept = KeptBlocks();
    list = std::make_shared<clsBlocks>();
    list->setDataDir(program.Dir);
    const quint64 logged = gLogDebug.AddCount();
    if (!myLoadList<clsBlocks>(*list, gLoadBlockFolder))
        return false;
    if (gLogDebug.AddCount() == logged)
        kept = KeptBlocks{program.Dir, list};
    return true;
}

template <class List>
bool clsCollectionLists::myLoadXmlList(const AutoImportProgram &program, std::shared_ptr<List> &list, KeptList<List> &kept)
{
    if (!program.Use)
        return true;
    // Needed here for its FileName; a kept list replaces it below.
    list = std::make_shared<List>();
    list->setDataDir(program.Dir);
    const QByteArray encPath = QFile::encodeName(gPathJoin(program.Dir, list->FileName()));
    if (kept.encPath != encPath) {
        kept = KeptList<List>();
        kept.encPath = encPath;
    }
    struct stat st {};
    // Taken before the read, so that a write during the read shows as a changed status on the next
    // run.
    const bool found = clsFileWatch::Stat(kept.watch, encPath, st) && S_ISREG(st.st_mode);
    if (found && kept.list && mySameStatus(st, kept.status)) {
        list = kept.list;
        return true;
    }
    kept.list.reset();
    const quint64 logged = gLogDebug.AddCount();
    // Both XML lists are loaded through their base class, hence the explicit template argument.
    if (!myLoadList<clsXmlTerminals>(*list, gLoadLoggerListFolder))
        return false;
    struct timespec now {};
    clock_gettime(CLOCK_REALTIME, &now);
    const qint64 nowNs = qint64(now.tv_sec) * 1000000000LL + now.tv_nsec;
    const qint64 mtime = clsFileWatch::MtimeNs(st);
    // When one of these conditions fails, this run still gets the list; the next run reads it
    // again.
    if (found && gLogDebug.AddCount() == logged && nowNs - mtime >= clsFileWatch::RacyWindowNs(mtime)) {
        kept.status = st;
        kept.list = list;
    }
    return true;
}

bool clsCollectionLists::Load(const std::array<AutoImportProgram, 4> &programs, Lists &lists)
{
    // Stops at the first failure; lists then still holds what was loaded before it and the list
    // that failed, so use it only after True.
    return myLoadBlocks(programs[AutoImportOption::Corvane], lists.corvane, m_corvane)
           && myLoadBlocks(programs[AutoImportOption::Halvix], lists.halvix, m_halvix)
           && myLoadXmlList(programs[AutoImportOption::Cvn2], lists.cvn2, m_cvn2)
           && myLoadXmlList(programs[AutoImportOption::Pmr], lists.pmr, m_pmr);
}
