#pragma once

// Creates (or overwrites) a CP932 text file and writes text into it.
// CreateTextFile traps its errors; the other members throw KvError.
//
// The text goes to a temporary file beside the target (clsAtomicFile), which
// replaces the target at CloseTextFile, so that a failed or unfinished write
// leaves the old file whole. CloseTextFile throws when that replacement fails, except
// after a write that has already thrown (the caller's error path closes
// without a second error). An object destroyed while a file is open drops
// what it wrote and leaves the old file in place.

#include <QByteArray>
#include <QFileDevice>
#include <QString>

#include <memory>

class clsAtomicFile;

class clsTextWriter
{
public:
    clsTextWriter();
    ~clsTextWriter();
    QString CreateTextFile(const QString &strFileName);   // "" on success
    void CloseTextFile();
    bool IsOpened() const;
    void WriteText(const QString &text);
    void WriteLine(const QString &text);                  // text + CR LF

    // Wait between open attempts (1000 ms); tests shorten it.
    static void setRetryWaitMs(int ms);
    static int RetryWaitMs();
    // Attempts of CreateTextFile (six; at least one): a caller that writes
    // many files into one folder that has just failed asks for one.
    void setMaxTries(int tries) { m_maxTries = tries < 1 ? 1 : tries; }
    // Permissions given to the file as soon as it is created, before any
    // text reaches it (a file of secrets asks for owner-only access). Unset,
    // a new file gets the usual ones and a replaced file keeps its own.
    void setPermissions(QFileDevice::Permissions perms) { m_perms = perms; m_hasPerms = true; }

private:
    void flushBuffer();

    std::unique_ptr<clsAtomicFile> m_file;
    QByteArray m_buffer;     // CP932 bytes not yet handed to the file
    bool m_failed = false;   // a write threw; CloseTextFile then only discards
    int m_maxTries = 6;
    QFileDevice::Permissions m_perms;
    bool m_hasPerms = false;
};
