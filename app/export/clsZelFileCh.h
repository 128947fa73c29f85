#pragma once

// One channel of a ZEL file: its type code, name and calibration values,
// the value of a row it reads (Col, 1 = the first value), and the inverse
// calculation of a value text into the four hexadecimal digits of a raw
// count.

#include <QByteArray>
#include <QString>

class clsZelFileCh
{
public:
    // "8000" over range, a fault or no number ("OVER_F" included), "7FFF"
    // no value ("" and "#ERR") and a count of exactly 32767, else the count
    // (-32000..32000) as hex4.
    QByteArray CalcNama(const QString &value) const;

    qint32 Col() const { return m_col; }
    void setCol(qint32 v) { m_col = v; }
    qint32 SensorNum() const { return m_sensorNum; }
    void setSensorNum(qint32 v) { m_sensorNum = v; }
    QString SensorName() const { return m_sensorName; }
    void setSensorName(const QString &v) { m_sensorName = v; }
    double Coefficient() const { return m_coefficient; }
    void setCoefficient(double v) { m_coefficient = v; }
    double Zero() const { return m_zero; }
    void setZero(double v) { m_zero = v; }
    double Depth() const { return m_depth; }
    void setDepth(double v) { m_depth = v; }
    double MaxDepth() const { return m_maxDepth; }
    void setMaxDepth(double v) { m_maxDepth = v; }
    double Altitude() const { return m_altitude; }
    void setAltitude(double v) { m_altitude = v; }
    double StartWL() const { return m_startWL; }
    void setStartWL(double v) { m_startWL = v; }
    qint32 StartValue() const { return m_startValue; }
    // Stores 0 for a value outside -32000..32000.
    void setStartValue(qint64 v) { m_startValue = (v < -32000 || v > 32000) ? 0 : qint32(v); }

private:
    qint32 m_col = 0;
    qint32 m_sensorNum = 0;
    QString m_sensorName;
    double m_coefficient = 0;
    double m_zero = 0;
    double m_depth = 0;
    double m_maxDepth = 0;
    double m_altitude = 0;
    double m_startWL = 0;
    qint32 m_startValue = 0;
};
