#pragma once

// The copies in the web folder of files kept elsewhere (the sensors' data
// files, the web user list). Nothing is done when the source is missing.
// A copy is left alone only when it and its source are both exactly as at
// the last copy (clsWebCopyRecords: inode, size and both times of each, so
// that a change with its time put back is seen too); otherwise the source
// is copied, and the copy takes the source's time.
//
// A data file mostly grows by rows that the data store appends at its end,
// so a copy whose source has only grown since takes only the source's bytes
// after its own, written in place: when the copy is the one this program
// wrote, as it left it, and the source is the same file (device, inode)
// with the same append chain of the store (clsCsvLines::AppendChain) as
// when it was copied. Any other copy (a source replaced by a rename or
// changed in place, a copy changed or cut by a crash, no record) is
// replaced whole: a temporary file beside it, renamed over it, so a copy
// that breaks off leaves the old one whole. An append that breaks off is
// cut back, and the copy keeps its old time but no record, so the next run
// writes it whole. No copy is flushed to disk.

#include <QByteArray>
#include <QString>

#include <sys/types.h>

class clsWebFolder;

// Copies strSrcFile to `name` in the folder with permissions `mode`;
// "" when it was done or not needed, else the error's description.
QString gWebCopyFile(clsWebFolder &folder, const QString &strSrcFile, const QByteArray &name, mode_t mode);

// Writes the records of the folder's copies for the next process (at the
// end of a run).
void gWebSaveCopyRecords(const clsWebFolder &folder);

// Called with a step name at each step of a copy ("copy appended" once the
// new bytes are in place, before the copy takes the source's time; "copy
// written" once a whole copy is written, before its rename; "copy renamed"
// after it); tests stop the process there.
using WebCopyStepHook = void (*)(const char *step);
void gWebSetCopyStepHook(WebCopyStepHook hook);

// Forgets which copies this process wrote (as a new process starts); the
// records written for the next process stay.
void gWebForgetCopies();
