#pragma once

#include <QString>
#include <QTemporaryDir>

// A folder on a small tmpfs of its own, for the full disk of a real file
// system: Fill() takes every free block, so that a write of a new block
// fails with ENOSPC, and Free() gives them back. Mounting needs the right
// to (root in the test container); where it is missing, mounted() is
// false and the test skips the case. `path()` ends with "/".
//
// Given a folder, the tmpfs is mounted over it and takes the files that it
// held (one level), so that the folder of a data folder (a sensor's) fills
// while the rest stays as it was; the files go back when the object goes.
class FullTmpfs
{
public:
    explicit FullTmpfs(const QString &over = QString());
    ~FullTmpfs();
    FullTmpfs(const FullTmpfs &) = delete;
    FullTmpfs &operator=(const FullTmpfs &) = delete;

    bool mounted() const { return m_mounted; }
    QString path() const;
    void Fill();
    void Free();

private:
    QTemporaryDir m_dir;
    QString m_at;   // the mount point, with "/"
    bool m_mounted = false;
};
