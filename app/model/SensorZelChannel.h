#pragma once

// How the ZEL export fills the channels of a sensor type: one channel per
// data-type entry and measuring point i. Every field not named here is 0.
// "Data type 1" is an entry whose DataType is 1; the channels of the other
// entries get 0 in the fields that say so.

#include <QtGlobal>

struct SensorZelChannel
{
    // What StartValue takes for data type 1.
    enum class Start { None, PointStartJitu, PointZero };

    // SensorNum is the type's own code (SensorTypeInfo::ZelSensorNum);
    // otherwise the code stored with the data-type entry.
    bool OwnCode = false;
    // SensorName is the sensor's Name; otherwise SensorPartName of point i.
    bool SensorName = false;
    double Coefficient = 0.01;
    // Zero for data type 1: StartJitu of point 1 times this scale times the
    // sensor's factor to seconds of arc (1 for a sensor without one),
    // rounded half to even; 0 leaves Zero at 0.
    double ZeroScale = 0;
    bool Depth = false;       // Depth of point i
    bool MaxDepth = false;    // Param1 of point i
    bool Altitude = false;    // Param1 of point 1
    bool StartWL = false;     // minus StartJitu of point 1
    // StartValue for data type 1: StartJitu of point i rounded half to even
    // (a value a 64-bit count cannot hold as 40000), or Zero of point i.
    Start StartValue = Start::None;
};
