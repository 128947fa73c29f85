#pragma once

// Makes many saves durable together, with one flush of each file system in
// place of one per file. While a group is active (a Use in scope), a save
// that supports it writes its bytes without a flush of its own: an append
// names its file (AddSync) with a way to take the bytes back (AddUndo); a
// file replaced as a whole leaves a finished temporary file beside its
// target (AddRename). Commit then flushes the file systems of all of them,
// renames every temporary file over its target in the order they came, and
// flushes again so that the renames stand too.
//
// After a kill at any point each target holds either its old content or
// its new one whole, and no rename happens before every byte of the group
// is on disk: a settings file renamed in a group never speaks of appended
// bytes that could still be lost. A temporary file left by a kill has the
// name of a save's temporary file and is removed by the next save of its
// target. When the first flush fails, nothing is renamed, the temporary
// files are removed and the undos run (newest first); a group that goes
// without Commit does the same but for the undos (its appends stay, as an
// unflushed append of a plain save would).

#include <QByteArray>
#include <QString>

#include <functional>
#include <vector>

class clsCommitGroup
{
public:
    clsCommitGroup();
    ~clsCommitGroup();
    clsCommitGroup(const clsCommitGroup &) = delete;
    clsCommitGroup &operator=(const clsCommitGroup &) = delete;

    // The group that saves made now join (nullptr: each save flushes itself).
    static clsCommitGroup *Active();

    // Makes the group active for its own extent (nests; the innermost wins).
    class Use
    {
    public:
        explicit Use(clsCommitGroup &group);
        ~Use();
        Use(const Use &) = delete;
        Use &operator=(const Use &) = delete;

    private:
        clsCommitGroup *m_previous;
    };

    // The file's written bytes must be on disk before any rename.
    void AddSync(const QString &path);
    // Undone when the flush fails (e.g. an append cut back).
    void AddUndo(std::function<void()> undo);
    // The temporary file (already written and closed) goes over target at
    // Commit; done is told whether it did. A second temporary file for the
    // same target replaces the first, whose file is removed and whose done
    // is told False.
    void AddRename(const QString &temp, const QString &target, std::function<void(bool)> done);
    // The temporary file waiting for target, or "" for none.
    QString PendingTemp(const QString &target) const;
    bool IsEmpty() const { return m_syncs.empty() && m_renames.empty(); }

    // Flushes, renames and flushes again; False when the first flush failed
    // (nothing renamed, undos run). A rename that fails removes its
    // temporary file and tells its done False. The group is empty
    // afterwards either way.
    [[nodiscard]] bool Commit();

    // Called with a step name at each step of a commit ("group written",
    // "group flushed", "group renamed" after each rename, "group
    // committed"); tests stop the process there.
    using StepHook = void (*)(const char *step);
    static void setStepHook(StepHook hook);
    // Tests: the first flush reports a failure.
    static void setFailFlushForTest(bool fail);

private:
    struct Rename
    {
        QString temp;
        QString target;
        std::function<void(bool)> done;
    };
    [[nodiscard]] bool myFlush(const std::vector<QByteArray> &paths) const;
    void myDrop(bool runUndos);

    std::vector<QByteArray> m_syncs;   // encoded paths of appended files
    std::vector<Rename> m_renames;
    std::vector<std::function<void()>> m_undos;
};
