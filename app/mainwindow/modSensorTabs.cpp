/*
 * Builds the tab layout of a sensor from its type entry in the factory and hands it to a host slot
 * by slot. All slots start hidden, then tables and memo fill the front and graphs the slots from 4
 * on, so whatever is not filled stays hidden.
 */
#include "mainwindow/modSensorTabs.h"

#include "model/clsSensor.h"
#include "model/modSensorFactory.h"

#include <algorithm>

std::array<SensorTabSlot, 8> gSensorTabLayout(const clsSensor &objSensor, bool &bIsKnown)
{
    const SensorTabSlot hidden{QStringLiteral("H"), 1, QString()};
    std::array<SensorTabSlot, 8> layout;
    layout.fill(hidden);
    const SensorTypeInfo *type = gSensorTypeInfo(objSensor.SensorType());
    bIsKnown = type != nullptr;
    if (!type)
        return layout;
    auto data = [&](qint32 t) { return SensorTabSlot{QStringLiteral("D"), t, objSensor.DataTypeName(t)}; };
    auto graph = [&](qint32 g) { return SensorTabSlot{QStringLiteral("G"), g, objSensor.GraphTypeName(g)}; };
    const SensorTabSlot memo{QStringLiteral("M"), 1, QStringLiteral("センサメモ")};
    // Types with a table per data type use slots 0 to 3; the others use 0 and 1, which leaves 2
    // and 3 hidden.
    if (type->PageTablePerDataType) {
        layout[0] = data(1);
        layout[1] = data(2);
        layout[2] = data(3);
        layout[3] = memo;
    } else {
        layout[0] = SensorTabSlot{QStringLiteral("D"), type->PageTableDataType, QStringLiteral("測定値")};
        layout[1] = memo;
    }
    // The built-in graphs, from slot 4 on.
    const qint32 graphs = std::min(objSensor.GraphTypeCount(), qint32(layout.size()) - 4);
    // Graph 1 goes to slot 4 and graph 4 to slot 7; a sensor with six graph types shows the first
    // four, one with none skips the loop.
    for (qint32 g = 1; g <= graphs; ++g)
        layout[size_t(3 + g)] = graph(g);
    return layout;
}

void gSetSensorTabs(clsSensorTabHost &objHost, const clsSensor &objSensor)
{
    bool known = false;
    const std::array<SensorTabSlot, 8> layout = gSensorTabLayout(objSensor, known);
    if (!known)
        return;
    // Hidden slots are sent too, so tabs of the sensor shown before are overwritten.
    for (size_t i = 0; i < layout.size(); ++i)
        objHost.SetTabItem(qint16(i), layout[i].kind, layout[i].num, layout[i].caption);
}
