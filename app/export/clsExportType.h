#pragma once

// One exported data type of one sensor of an output file: the data-type
// number, the ZEL type code chosen for it and its thinning filter (only the
// interval fields of the filter are used; its range stays off).

#include "model/clsExtractData.h"

#include <QString>

#include <memory>

class clsSensor;

class clsExportType
{
public:
    clsExportType();

    qint16 Index() const { return m_index; }
    void setIndex(qint16 v) { m_index = v; }
    qint32 DataType() const { return m_dataType; }
    void setDataType(qint32 v) { m_dataType = v; }
    qint32 ZelSensorNum() const { return m_zelSensorNum; }
    void setZelSensorNum(qint32 v) { m_zelSensorNum = v; }
    // The name of the ZEL type code ("" for 0 and any code without one).
    QString ZelSensorName() const;
    static QString ZelSensorNameOf(qint32 code);
    // The code the sensor's type is exported as (its descriptor's); 0 where
    // the user chooses it (the generic sensor), 90 for no sensor.
    static qint32 ZelSensorNumOf(const clsSensor *sensor);
    static bool IsZelSensorNumChosen(const clsSensor *sensor) { return sensor && ZelSensorNumOf(sensor) == 0; }
    clsExtractData &Extract() const { return *m_extract; }

private:
    qint16 m_index = 0;
    qint32 m_dataType = 0;
    qint32 m_zelSensorNum = 0;
    std::unique_ptr<clsExtractData> m_extract;
};
