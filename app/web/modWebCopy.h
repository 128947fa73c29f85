#pragma once

// The copies in the web folder of files kept elsewhere (the sensors' data
// files, the web user list), by the copy rule: nothing when the source is
// missing; otherwise the source replaces a missing copy or one whose
// last-modified time is earlier than the source's, and the copy takes the
// source's time, so an unchanged source is never copied again.
//
// A data file mostly grows by rows appended at its end, so a copy that is
// a prefix of its source only takes the source's bytes after it, written
// in place. A copy counts as a prefix when it is a plain file of this
// user's, shorter than the source, and the bytes of its last row are the
// source's at the same place; and, when this process wrote it, when it is
// still exactly as written (inode, size, times) and its source still the
// same file (inode); a copy this process has not written must not have
// been written since its time was set (its change time differs from its
// modification time). Any other copy is replaced whole: a temporary file
// beside it, renamed over it, so a copy that breaks off leaves the old one
// whole. An append that breaks off is cut back, and the copy keeps its
// old time. No copy is flushed to disk: a copy that a power cut left short
// is a prefix of its source and is completed at the source's next change.

#include <QByteArray>
#include <QString>

#include <sys/types.h>

class clsWebFolder;

// Copies strSrcFile to `name` in the folder with permissions `mode`;
// "" when it was done or not needed, else the error's description.
QString gWebCopyFile(clsWebFolder &folder, const QString &strSrcFile, const QByteArray &name, mode_t mode);

// Forgets which copies this process wrote (as a new process starts).
void gWebForgetCopies();
