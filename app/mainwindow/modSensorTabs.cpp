#include "mainwindow/modSensorTabs.h"

#include "model/clsSensor.h"

std::array<SensorTabSlot, 8> gSensorTabLayout(const clsSensor &objSensor, bool &bIsKnown)
{
    const SensorTabSlot hidden{QStringLiteral("H"), 1, QString()};
    std::array<SensorTabSlot, 8> layout;
    layout.fill(hidden);
    auto data = [&](qint32 t) { return SensorTabSlot{QStringLiteral("D"), t, objSensor.DataTypeName(t)}; };
    auto graph = [&](qint32 g) { return SensorTabSlot{QStringLiteral("G"), g, objSensor.GraphTypeName(g)}; };
    const SensorTabSlot memo{QStringLiteral("M"), 1, QStringLiteral("センサメモ")};
    const QString measured = QStringLiteral("測定値");
    bIsKnown = true;
    const qint32 type = objSensor.SensorType();
    // The graphs each type shows from slot 4 on.
    qint32 graphs = 0;
    switch (type) {
    case 1:
    case 2:
        layout[0] = data(1);
        layout[1] = data(2);
        layout[2] = data(3);
        layout[3] = memo;
        graphs = 4;
        break;
    case 3: case 6: case 8: case 9: case 11: case 99: graphs = 1; break;
    case 4: case 10: graphs = 3; break;
    case 5: graphs = 4; break;
    case 7: graphs = 1; break;
    default: bIsKnown = false; return layout;
    }
    if (type != 1 && type != 2) {
        layout[0] = SensorTabSlot{QStringLiteral("D"), type == 7 ? 1 : 0, measured};
        layout[1] = memo;
    }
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
    for (size_t i = 0; i < layout.size(); ++i)
        objHost.SetTabItem(qint16(i), layout[i].kind, layout[i].num, layout[i].caption);
}
