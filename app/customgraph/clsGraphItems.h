#pragma once

// The register of saved custom graphs in display order, each under its
// GraphItemID ("g" followed by four digits), kept in "graphitem_list.ini"
// of the data folder. The graph at position i has Index i.

#include "core/clsNumberedList.h"
#include "customgraph/clsGraphItem.h"
#include "model/clsOrderedList.h"

#include <QString>
#include <QStringView>

#include <vector>

class clsFolders;
class clsGraphFrameCollection;
class clsSensors;

class clsGraphItems : public clsOrderedList<clsGraphItem, &clsGraphItem::GraphItemID>
{
public:
    // Empties the register, then adds one graph per entry of the list file
    // (folder and ID only; each graph's own settings are read by its
    // LoadGraphItemParameter). An entry without an ID gets a new one; a
    // duplicate ID is skipped, and so is a malformed one (with a debug
    // line), so that no entry names a file outside the pattern; the
    // malformed entries are kept as they were and SaveGraphItemList writes
    // them back after the graphs. A missing file is an empty register.
    // Traps its errors: False with "clsGraphItems.LoadGraphItemList() Err = "
    // and the description; the graphs added before stay.
    bool LoadGraphItemList();
    // [GraphItemList] ListCount first, then [GraphItemIndex<Index>] with
    // FolderID, GraphItemID and GraphItemName of each graph in order, then
    // the kept malformed entries. Sections above the new count stay in the
    // file unread. Traps its errors: False with
    // "clsGraphItems.SaveGraphItemList() Err = " and the description.
    [[nodiscard]] bool SaveGraphItemList();
    // The malformed entries of the last load, written back on save.
    qint32 UnloadedCount() const { return m_list.KeptCount(); }

    // A new graph of the folder at the end with the given ID, or with a new
    // unique ID when strGraphItemID is ""; nullptr when the ID is already
    // registered, malformed (or no ID is free).
    clsGraphItem *Add(const QString &strFolderID, const QString &strGraphItemID);
    // Deletes the graph's file (read-only or not) and takes the graph out,
    // renumbering the rest; an unknown ID or position does nothing.
    void Remove(const QString &strGraphItemID);
    void Remove(qint32 index);   // 1-based
    // Empties the register; no file is touched.
    void Clear();

    // The pages of every graph in order, each loaded without data buffers
    // and appended whatever its load gave (page i is the graph of Index i).
    void LoadGraphFrameCollection(clsGraphFrameCollection &objCol, const clsSensors &objSensors) const;
    // Takes every graph of the sensor (exact SensorID) out of every page,
    // by its GraphID; the page's graphs are searched again from the start
    // after each removal. A graph without a sensor is left alone.
    static void DeleteSensorFromGraphFrameCollection(clsGraphFrameCollection &objCol, const QString &strSensorID);
    // Saves the page at each graph's Index through that graph's
    // SaveGraphFrame, but only pages that loaded and lost a graph: a page
    // that did not load is never written over its file. False when a save
    // failed.
    [[nodiscard]] bool SaveGraphFrameCollection(const clsGraphFrameCollection &objCol) const;

    // Moves the graph to the end under the new folder, then regroups: it
    // becomes the last graph of that folder. An unknown ID does nothing.
    void ChangeFolderID(const QString &strGraphItemID, const QString &strNewFolderID, const clsFolders &objFolders);
    // Regroups the graphs folder by folder in folder-list order, keeping
    // their order within a folder. Graphs of a folder that is not listed
    // follow in their order, and all are numbered 1..Count.
    void SortByFolder(const clsFolders &objFolders);

    // The data folder followed by "graphitem_list.ini".
    static QString FilePath();
    static bool IsValidGraphItemID(QStringView id);

private:
    void myRemoveAt(qint32 pos);

    // [GraphItemList] and [GraphItemIndex<i>], with malformed entries kept.
    clsNumberedList m_list{QStringLiteral("GraphItemList"), QStringLiteral("GraphItemIndex"),
                           {{QStringLiteral("FolderID"), QString()},
                            {QStringLiteral("GraphItemID"), QString()},
                            {QStringLiteral("GraphItemName"), QString()}}};
};

// The register of the program, created at start-up and filled by
// gLoadAllGraphItems.
extern clsGraphItems gCustomGraphs;
