/*
 * Gathers appended files, undo steps and pending renames in three lists and settles them in one
 * pass. Savers find the current group through one process-wide pointer, which Use objects set and
 * put back like a stack. Commit syncs the appended files and temporaries, renames in order of
 * arrival and then syncs the targets. myDrop serves both a failed first flush and a group
 * destroyed with entries left, and only the former runs the undos.
 */
#include "core/clsCommitGroup.h"

#include "core/clsFileDescriptor.h"

#include <QFile>

#include <algorithm>
#include <atomic>
#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

clsCommitGroup *g_active = nullptr;
clsCommitGroup::StepHook g_stepHook = nullptr;
std::atomic<bool> g_failFlush{false};

void step(const char *name)
{
    if (g_stepHook)
        g_stepHook(name);
}

} // namespace

clsCommitGroup::clsCommitGroup() = default;

clsCommitGroup::~clsCommitGroup()
{
    myDrop(false);
}

clsCommitGroup *clsCommitGroup::Active()
{
    return g_active;
}

// Keeps the outer group for the destructor to put back, so nested scopes must end in reverse
// order, and the group must outlive its Use.
clsCommitGroup::Use::Use(clsCommitGroup &group) : m_previous(g_active)
{
    g_active = &group;
}

clsCommitGroup::Use::~Use()
{
    g_active = m_previous;
}

void clsCommitGroup::setStepHook(StepHook hook)
{
    g_stepHook = hook;
}

void clsCommitGroup::setFailFlushForTest(bool fail)
{
    g_failFlush = fail;
}

void clsCommitGroup::AddSync(const QString &path)
{
    QByteArray enc = QFile::encodeName(path);
    if (std::find(m_syncs.begin(), m_syncs.end(), enc) == m_syncs.end())
        m_syncs.push_back(std::move(enc));
}

void clsCommitGroup::AddUndo(std::function<void()> undo)
{
    m_undos.push_back(std::move(undo));
}

void clsCommitGroup::AddRename(const QString &temp, const QString &target, std::function<void(bool)> done)
{
    for (Rename &r : m_renames) {
        if (r.target != target)
            continue;
        ::unlink(QFile::encodeName(r.temp).constData());
        // The entry is complete, and its old callback moved out, before that callback runs: if it
        // adds a rename, the vector may grow and leave r dangling.
        std::function<void(bool)> was = std::move(r.done);
        r.temp = temp;
        r.done = std::move(done);
        if (was)
            was(false);
        return;
    }
    m_renames.push_back(Rename{temp, target, std::move(done)});
}

QString clsCommitGroup::PendingTemp(const QString &target) const
{
    for (const Rename &r : m_renames) {
        if (r.target == target)
            return r.temp;
    }
    return QString();
}

// One syncfs for each file system that holds one of the paths.
bool clsCommitGroup::myFlush(const std::vector<QByteArray> &paths) const
{
    std::vector<dev_t> done;
    bool ok = true;
    for (const QByteArray &p : paths) {
        struct stat st {};
        if (::stat(p.constData(), &st) != 0) {
            ok = false;   // gone meanwhile: its bytes cannot be vouched for
            continue;
        }
        if (std::find(done.begin(), done.end(), st.st_dev) != done.end())
            continue;
        const clsFileDescriptor fd = clsFileDescriptor::Open(p, O_RDONLY);
        if (!fd.IsOpen()) {
            ok = false;
            continue;
        }
        if (::syncfs(fd.Fd()) != 0)
            ok = false;
        // Recorded even when syncfs failed, as ok already holds the failure. Three paths on one
        // device thus cost one syncfs.
        done.push_back(st.st_dev);
    }
    return ok;
}

bool clsCommitGroup::Commit()
{
    // Undos alone don't count as content: with nothing to flush they are dropped without being
    // run.
    if (IsEmpty()) {
        m_undos.clear();
        return true;
    }
    step("group written");
    std::vector<QByteArray> written = m_syncs;
    for (const Rename &r : m_renames)
        written.push_back(QFile::encodeName(r.temp));
    if (!myFlush(written) || g_failFlush) {
        myDrop(true);
        return false;
    }
    step("group flushed");
    // From here the appended bytes are on disk, so the undos must go before anything can run them.
    m_syncs.clear();
    m_undos.clear();
    std::vector<Rename> renames;
    // Swapped out so that a done callback that adds to this group fills a fresh list and doesn't
    // disturb the loop.
    renames.swap(m_renames);
    std::vector<QByteArray> targets;
    for (Rename &r : renames) {
        const QByteArray temp = QFile::encodeName(r.temp);
        const QByteArray target = QFile::encodeName(r.target);
        const bool renamed = ::rename(temp.constData(), target.constData()) == 0;
        if (renamed)
            targets.push_back(target);
        else
            ::unlink(temp.constData());
        step("group renamed");
        if (r.done)
            r.done(renamed);
    }
    // The renames stand once their folders are on disk; a failure here
    // leaves every target whole (old or new), so it is not reported.
    static_cast<void>(myFlush(targets));
    step("group committed");
    return true;
}

void clsCommitGroup::myDrop(bool runUndos)
{
    std::vector<Rename> renames;
    renames.swap(m_renames);
    for (Rename &r : renames) {
        ::unlink(QFile::encodeName(r.temp).constData());
        if (r.done)
            r.done(false);
    }
    m_syncs.clear();
    std::vector<std::function<void()>> undos;
    undos.swap(m_undos);
    if (runUndos) {
        // If two appends grew a file from 100 to 150 to 180 bytes, undos that cut it back must
        // restore 150 first and 100 last.
        for (auto it = undos.rbegin(); it != undos.rend(); ++it)
            (*it)();
    }
}
