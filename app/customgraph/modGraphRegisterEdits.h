#pragma once

// Deletions in the custom graphs' register (gCustomGraphs) and their
// folder list (gCustomGraphFolders). They ask nothing and show nothing;
// the window that calls them asks the user first and shows the tree anew
// after.

#include <QString>

// Deletes the folder and every graph in it (each graph's file with it) and
// saves the folder list and the graph list. An unknown ID does nothing.
// False when a list could not be written.
[[nodiscard]] bool gDeleteGraphFolder(const QString &strFolderID);

// Deletes the graph and its file and saves the graph list. An unknown ID
// does nothing. False when the list could not be written.
[[nodiscard]] bool gDeleteGraphItem(const QString &strGraphItemID);
