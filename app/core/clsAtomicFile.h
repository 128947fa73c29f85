#pragma once

// Replaces a file as a whole. What is written goes to a temporary file in
// the target's folder; Commit checks that every write went through, flushes
// the file to disk and only then renames it over the target. On any failure,
// and when the object goes without Commit, the temporary file is removed and
// the target keeps its old content whole. Every file the system replaces
// (settings, logs, text files, data files and their backups) is written
// through this class.

#include "core/clsFileDescriptor.h"

#include <QByteArray>
#include <QFileDevice>
#include <QString>

#include <functional>

class clsCommitGroup;

class clsAtomicFile
{
public:
    explicit clsAtomicFile(const QString &path);
    ~clsAtomicFile();
    clsAtomicFile(const clsAtomicFile &) = delete;
    clsAtomicFile &operator=(const clsAtomicFile &) = delete;

    QString FileName() const { return m_path; }

    // Creates the temporary file; False when it cannot be made.
    bool Open();
    bool IsOpen() const { return m_file.IsOpen(); }
    // Sets the permissions of the open temporary file, which the target
    // takes at Commit; False (with Error set) when they cannot be set.
    bool SetPermissions(QFileDevice::Permissions perms);
    // Writes all the bytes (unbuffered); False on a short or failed write,
    // after which every later Write and the Commit fail.
    [[nodiscard]] bool Write(const QByteArray &bytes);
    // Flushes the file to disk and renames it over the target; True when the
    // target now holds everything written. Closes the file either way.
    [[nodiscard]] bool Commit();
    // As Commit, but without a flush: the closed temporary file waits for
    // the group, which renames it over the target at its Commit (done tells
    // whether it did; it is not called when this returns False).
    [[nodiscard]] bool CommitLater(clsCommitGroup &group, std::function<void(bool)> done);
    // Drops what was written; the target stays as it was.
    void Cancel();

    // Open, Write and Commit in one: the target replaced by the bytes.
    // failedAtOpen tells whether it was the temporary file that could not
    // be made.
    [[nodiscard]] bool Replace(const QByteArray &bytes, bool *failedAtOpen = nullptr);

    // As Replace, but the bytes go to a temporary file beside the target
    // without a flush, and the group renames it over the target at its
    // Commit (done tells whether it did; it is not called when this
    // returns False). A target that is a symbolic link stays one: what it
    // points at is replaced, or made there when missing.
    [[nodiscard]] bool ReplaceLater(const QByteArray &bytes, clsCommitGroup &group, std::function<void(bool)> done);

    // A temporary file's name beside its target: the target's name, the
    // program's mark ".kelvara-", six letters or digits and ".tmp"
    // ("j_data.csv.kelvara-Ab4xYz.tmp"), a name that nobody gives a file
    // by hand. Such a file is left only by a save that was killed: the next
    // save of its target removes it, and backups leave it out. Every other
    // name beside a target ("j_data.csv.202412", "j_data.csv.Backup") is
    // somebody's file and stays.
    static QByteArray TemporaryName(const QByteArray &targetName);
    // True for a name of exactly that form.
    static bool IsTemporaryFileName(const QString &fileName);
    static bool IsTemporaryFileName(const char *fileName, size_t length);
    // The name of the target a temporary file's name belongs to ("" for a
    // name of another form).
    static QString TemporaryFileTarget(const QString &fileName);

    // Removes the temporary files (IsTemporaryFileName) left of saves
    // of the file that a save of path writes (where a link points), as
    // every replace does first: for saves that write a file in place, such
    // as an append, so that a leftover of a killed replace goes all the same
    // (not while a replace of the active commit group waits for the file).
    static void RemoveLeftovers(const QString &path);

    // The failure of the last step that failed (NoError and "" before).
    QFileDevice::FileError Error() const { return m_error; }
    QString ErrorString() const { return m_errorString; }

private:
    // of the file a save replaces (beside it, where a link points)
    void myRemoveLeftovers(const QString &target) const;
    void myFail(QFileDevice::FileError error, const QString &text);

    QString m_path;     // as given
    QString m_target;   // what the temporary file replaces (a link followed)
    QString m_temp;     // the open temporary file
    clsFileDescriptor m_file;   // the temporary file while open
    bool m_failed = false;
    QFileDevice::FileError m_error = QFileDevice::NoError;
    QString m_errorString;
};
