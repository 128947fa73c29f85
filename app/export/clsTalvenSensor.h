#pragma once

// The TALVEN file kind of one output file. Every output item of every
// export kind carries one, and profiles store its three fields as they are:
// the kind (SensorType), the order of the sign pair (NR, "N" or "R") and the
// date-time format.

#include <QString>

class clsTalvenSensor
{
public:
    qint32 SensorType() const { return m_sensorType; }
    void setSensorType(qint32 v) { m_sensorType = v; }
    QString NR() const { return m_nr; }
    void setNR(const QString &v) { m_nr = v; }
    qint32 DateTimeFormat() const { return m_dateTimeFormat; }
    void setDateTimeFormat(qint32 v) { m_dateTimeFormat = v; }

private:
    qint32 m_sensorType = 0;
    QString m_nr = QStringLiteral("N");
    qint32 m_dateTimeFormat = 0;
};
