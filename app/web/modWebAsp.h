#pragma once

// The web viewer's output: the run that keeps the web folder up to date
// (the XML files, the graph files, copies of the published sensors' data
// files and of the web user list, and the time stamp) and the publication
// rule that decides what it holds.

#include <QString>

class clsGraphItem;
class clsSensor;

// One run, called by the main window in web-service mode while it holds
// active mode. Its writers and copies trap their own errors (debug log);
// anything else that fails is logged and the closing steps still run.
void gExecWebOutput();

// Published: the item's own IsWebOutput and that of its folder
// (gFolders for a sensor, gCustomGraphFolders for a custom graph) are both
// set. An item whose folder is not in its list is not published; with
// bLog that is noted in the debug log.
bool gIsWebPublished(const clsSensor &objSensor, bool bLog = false);
bool gIsWebPublished(const clsGraphItem &objGraphItem, bool bLog = false);

// The copy rule of the web folder (gWebCopyFile): nothing when the source
// is missing; otherwise the source replaces a missing target or one whose
// last-modified time is earlier than the source's, and the copy takes the
// source's time. A copy that its source has only grown since takes the new
// bytes alone; any other is replaced whole through a temporary file beside
// it. The target's permissions: 0644, or 0640 with bPrivate. Failures:
// "myCopyFile()Err=" and "filename=" source " -> " target in the debug log
// (number 1).
void myCopyFile(const QString &strSrcFile, const QString &strDstFile, bool bPrivate = false);
