#pragma once

// The web folder of one output run, opened once: every file the run
// writes there is opened, made, renamed and swapped relative to the
// folder's descriptor, never through its path again. Inside it, the
// private folder of spares ".kelvara-spares" (see modWebFileReplace) is
// opened once as well, without following a link, and used only when it is
// a folder of this user's with mode 0700; anything else in its place (a
// link, another user's folder, a folder others may write) is left alone
// with a debug line, and the run writes its files through a temporary file
// in the web folder itself. So nothing the run writes ever lands outside
// the web folder, whoever can write into it.
//
// While an object lives it is the run's folder (Active); the file writers
// use it for paths directly inside it.

#include "core/clsFileDescriptor.h"

#include <QByteArray>
#include <QString>

#include <optional>

#include <sys/types.h>

class clsWebFolder
{
public:
    // dir: the web folder, with or without its trailing "/". The folder is
    // taken as the path names it (a link the user set up as the web folder
    // is followed); what is inside is never followed.
    explicit clsWebFolder(const QString &dir);
    ~clsWebFolder();
    clsWebFolder(const clsWebFolder &) = delete;
    clsWebFolder &operator=(const clsWebFolder &) = delete;

    // The innermost folder alive, or nullptr.
    static clsWebFolder *Active();

    bool IsOpen() const { return m_dir.IsOpen(); }
    // The folder's path as given, ending in "/".
    QString Path() const { return m_path; }
    int Fd() const { return m_dir.Fd(); }
    // The spares' folder, -1 when it could not be made or was refused.
    int SparesFd() const;
    // The folder's device and inode (0 when not open).
    dev_t Device() const { return m_device; }
    ino_t Inode() const { return m_inode; }

    // The encoded name of a path directly inside this folder, "" for any
    // other path.
    QByteArray NameOf(const QString &path) const;

    // The folder that holds `path` directly: the active one when it does,
    // else one opened into `own` for the caller; `name` gets the path's
    // encoded name in it ("" when the path names no file).
    static clsWebFolder &For(const QString &path, std::optional<clsWebFolder> &own, QByteArray &name);

    // A new temporary file beside `name` (named as clsAtomicFile names its
    // temporary files, as the run's leftover sweep knows them), made with O_EXCL
    // in `dirFd`; tempName gets its name. Not open (errno set) on failure.
    static clsFileDescriptor CreateTemporary(int dirFd, const QByteArray &name, mode_t mode, QByteArray &tempName);

private:
    void myOpenSpares() const;

    QString m_path;   // ends with "/"
    clsFileDescriptor m_dir;
    mutable clsFileDescriptor m_spares;
    mutable bool m_sparesTried = false;
    dev_t m_device = 0;
    ino_t m_inode = 0;
    clsWebFolder *m_previous = nullptr;
};
