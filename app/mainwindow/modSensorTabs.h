#pragma once

// The eight tab slots of the sensor page by sensor type: the kind of each
// slot ("D" data table, "M" memo, "G" graph, "H" hidden), its type number
// and its caption, read from the sensor at every call.

#include <QString>

#include <array>

class clsSensor;

struct SensorTabSlot
{
    QString kind;
    qint32 num = 1;
    QString caption;
};

// What the sensor page shows in its slots: it takes the layout slot by slot.
class clsSensorTabHost
{
public:
    virtual ~clsSensorTabHost() = default;
    virtual void SetTabItem(qint16 intIndex, const QString &strKind, qint32 lngTypeNum, const QString &strCaption) = 0;
};

// The layout of the sensor's type; every slot hidden for an unknown type.
std::array<SensorTabSlot, 8> gSensorTabLayout(const clsSensor &objSensor, bool &bIsKnown);

// Hands the layout to the host, slot 0 first; an unknown type sets nothing.
void gSetSensorTabs(clsSensorTabHost &objHost, const clsSensor &objSensor);
