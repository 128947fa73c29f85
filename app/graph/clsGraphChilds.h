#pragma once

// The graphs of one page in drawing order, each under its GraphID
// ("GRAPH" + four digits), the graph at position i having Index i; and the
// data buffers loaded for them, one per data file: the graphs of the same
// sensor share one buffer, which goes with the last of them. The list owns
// graphs and buffers; a graph only refers to its buffer.
//
// Its part of a page file: section "GraphChilds" with ListCount, and
// SensorID and GraphType in section "GraphChild" + i of each graph (the
// same section holds the graph's own settings).

#include "graph/clsGraphChild.h"
#include "model/clsOrderedList.h"

#include <QString>

#include <memory>
#include <vector>

class clsCsvLines;
class clsSensor;
class clsSensors;

class clsGraphChilds : public clsOrderedList<clsGraphChild, &clsGraphChild::GraphID>
{
public:
    // The most graphs a list holds: one per four-digit ID.
    static constexpr qint32 MaxCount = 10000;

    clsGraphChilds();
    ~clsGraphChilds();
    clsGraphChilds(const clsGraphChilds &) = delete;
    clsGraphChilds &operator=(const clsGraphChilds &) = delete;

    // These trap their errors ("clsGraphChilds.LoadGraphChildList()Err = "
    // or SaveGraphChildList with the description in the debug log, False).
    // Load replaces the list with the graphs of the file, each looked up in
    // the register by its SensorID; with bIsBufLoad every graph gets its
    // data buffer, and a graph whose sensor is not in the register then
    // fails the load (it stays last, the later ones are not added). A
    // ListCount above MaxCount fails the load. Save writes every key it can
    // and gives False when any could not be written or a graph has no
    // sensor.
    bool LoadGraphChildList(const QString &strIniFileName, const clsSensors &objSensors, bool bIsBufLoad);
    [[nodiscard]] bool SaveGraphChildList(const QString &strIniFileName);

    // Appends a new graph of the sensor and graph type under a new ID and
    // gives it; with bIsBufLoad it shares the buffer of the sensor's data
    // file or loads the file into a new one (a graph without a sensor then
    // throws KvError, after it was appended). nullptr on a full list.
    clsGraphChild *Add(clsSensor *objSensor, qint32 lngGraphType, bool bIsBufLoad);
    // Removes the graph at a position (from 1) or with an ID, with its
    // buffer when no other graph shows that file; one that is not in the
    // list throws KvError.
    void Remove(qint32 index);
    void Remove(const QString &strGraphID);
    void Clear();

    // The buffers, in the order they were loaded.
    qint32 DataBufCount() const { return qint32(m_buffers.size()); }
    clsCsvLines *DataBufItem(qint32 index) const;   // from 1; nullptr outside

private:
    void myAttachBuffer(clsGraphChild &graph);
    void myRemoveAt(qint32 pos);

    std::vector<std::unique_ptr<clsCsvLines>> m_buffers;
};
