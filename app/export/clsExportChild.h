#pragma once

// One sensor of an output file: a reference to a sensor of the register
// (not owned) and its exported data types.

#include "export/clsExportTypes.h"

#include <QString>

class clsSensor;

class clsExportChild
{
public:
    qint16 Index() const { return m_index; }
    void setIndex(qint16 v) { m_index = v; }
    clsSensor *Sensor() const { return m_sensor; }
    void setSensor(clsSensor *v) { m_sensor = v; }
    clsExportTypes &Types() { return m_types; }
    const clsExportTypes &Types() const { return m_types; }

    // "Name（SensorTypeName）" with the characters file names cannot hold
    // made "_"; no extension.
    QString CreateDefaultFileName() const;
    // The sensor's measuring points times its exported data types.
    qint32 CalcCols() const;
    // The sensor's number of measuring points (0 without a sensor).
    qint32 PointCount() const;

private:
    qint16 m_index = 0;
    clsSensor *m_sensor = nullptr;
    clsExportTypes m_types;
};
