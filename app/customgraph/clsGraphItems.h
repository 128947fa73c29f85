#pragma once

// The register of saved custom graphs in display order, each under its
// GraphItemID ("g" followed by four digits), kept in "graphitem_list.ini"
// of the data folder. The graph at position i has Index i.

#include "customgraph/clsGraphItem.h"
#include "model/clsOrderedList.h"

#include <QString>
#include <QStringView>

class clsGraphItems : public clsOrderedList<clsGraphItem, &clsGraphItem::GraphItemID>
{
public:
    // Empties the register, then adds one graph per entry of the list file
    // (folder and ID only; each graph's own settings are read by its
    // LoadGraphItemParameter). An entry without an ID gets a new one; a
    // duplicate ID is skipped, and so is a malformed one (with a debug
    // line), so that no entry names a file outside the pattern. A missing
    // file is an empty register. Traps its errors: False with
    // "clsGraphItems.LoadGraphItemList() Err = " and the description; the
    // graphs added before stay.
    bool LoadGraphItemList();

    // A new graph of the folder at the end with the given ID, or with a new
    // unique ID when strGraphItemID is ""; nullptr when the ID is already
    // registered (or no ID is free).
    clsGraphItem *Add(const QString &strFolderID, const QString &strGraphItemID);
    // Empties the register; no file is touched.
    void Clear();

    // The data folder followed by "graphitem_list.ini".
    static QString FilePath();
    static bool IsValidGraphItemID(QStringView id);
};

// The register of the program, created at start-up and filled by
// gLoadAllGraphItems.
extern clsGraphItems gCustomGraphs;
