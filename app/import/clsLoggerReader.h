#pragma once

// What an automatic run reads of one enabled link's logger file, before the
// sensor's data file is read at all: a sensor none of whose loggers has
// anything new is neither read nor written.
//
// A logger file is read on from where the last run stopped when it is the
// same file grown at its end (the same inode, longer, the same bytes before
// that point: a hash of up to the last 4096 of them) and the link's import
// time is still the one of that run; when its status shows nothing
// happened to it (inode, size, time stamp and status change time as the
// last run left them) nothing is read. Any other file is read whole: one
// of the same size whose status changed may have been rewritten in place
// (a ring buffer copied with its time stamp kept), and a point that knows
// no change time is not taken for untouched.
//
// Invariant: `next` is set only for a file read to its end, and is where
// the read ended (the file's end, which ends with a line end), taken before
// the read, so that what is added meanwhile is read by the next run rather
// than skipped.

#include "import/clsLinkTm.h"
#include "model/clsCsvLines.h"

#include <QByteArray>
#include <QString>

class clsLoggerReader
{
public:
    // Reads the link's logger file as said above.
    void Read(clsLinkTm &link);

    clsLinkTm *link = nullptr;
    clsCsvLines file;            // the rows read (from FirstLoadedRow on)
    bool loaded = false;         // False: the file could not be read
    qint32 start = 0;            // the first new row, 0 for none
    bool tookAll = false;        // every new row was taken (none left waiting); the import sets it
    clsLinkTm::ReadPoint next;   // where this read ended (not set: none)

    // The point at the end of the open file `fd` (named fileName, `encoded`
    // for the system): its inode, size, time stamp, change time (0 within
    // the racy window of the file's last change) and the hash of the
    // bytes before its end; not set when the file cannot be read or does not
    // end with a line end. With `before` > 0 also the point of the file cut
    // at that byte into atBefore (not set when it is past the end).
    static clsLinkTm::ReadPoint ReadPointOf(int fd, const QString &fileName, const QByteArray &encoded,
                                            qint64 before = 0, clsLinkTm::ReadPoint *atBefore = nullptr);
};
