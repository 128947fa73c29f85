#pragma once

// Where each logger file was last read to by an import, kept with the data
// files' records in the user's cache folder (clsSavedFileCache), so that
// the first import after a start reads a logger file on from there as a
// later one does, instead of whole. A point is only a hint: the import
// takes it only for the same file, the link's same import time, the same
// inode and the same bytes before it (its check), as it does a point of
// its own process. A point recorded without a change time (by an older
// program) is taken with that time unknown.

#include "import/clsLinkTm.h"

// Records the point (nothing when it is not set).
void gStoreLoggerReadPoint(const clsLinkTm::ReadPoint &point);
// The point recorded for the logger file; not set when there is none.
clsLinkTm::ReadPoint gFindLoggerReadPoint(const QString &fileName);
