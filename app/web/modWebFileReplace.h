#pragma once

// Replaces a file of the web folder as a whole without making a new file
// each time. Every file keeps a spare, its previous version, in the web
// folder's private sub-folder ".kelvara-spares" (mode 0700, so the web
// server never serves it): the new bytes are written over the spare, and
// the spare and the file then swap their names in one step, so a reader
// of the file sees the old bytes or the new ones, whole. The spare is only
// written over while no one has it open (a reader that opened the previous
// version before the swap still reads it unchanged); else, and for the
// first run, the new bytes go to a new file. Where the spares' folder is
// refused (clsWebFolder), the bytes go to a temporary file in the web
// folder that is renamed over the file. No flush: the web files are made
// anew at every run, and a file torn by a power cut is mended by the next.
//
// A folder of thousands of files written every few seconds so reuses its
// files: no file is freed and made per write (on ext4 without a journal a
// new file then has to look past every recently freed one).
//
// Every open, rename and swap is relative to the descriptors of the run's
// clsWebFolder (or of one opened for this call when the path is not in the
// run's folder); a link in the place of a file is replaced, never followed.

#include <QByteArray>
#include <QString>

// True when `path` now holds `bytes`; False, with the target as it was and
// nothing left behind, when it could not be done this way (the caller then
// tries its own way and reports the failure).
bool gWebReplaceFile(const QString &path, const QByteArray &bytes);
