#pragma once

// The TALVEN file kind of one output file. Every output item of every
// export kind carries one, and profiles store its three fields as they are:
// the kind (SensorType, 0..10), the order of the sign pair of depth
// profiles (NR: "N" value first, anything else negated value first) and the
// date-time format (0..2). Everything else is derived from them on every
// read: empty texts and False flags outside the known kinds and formats.

#include <QString>

class clsTalvenSensor
{
public:
    qint32 SensorType() const { return m_sensorType; }
    void setSensorType(qint32 v) { m_sensorType = v; }
    QString SensorTypeName() const;
    QString SensorTypeString() const;      // "DST", "ICL", … ("" outside 0..10)
    QString FileExt() const;               // without the point
    QString NR() const { return m_nr; }
    void setNR(const QString &v) { m_nr = v; }
    bool IsUseNR() const { return m_sensorType >= 0 && m_sensorType <= 3; }
    bool Is2Way() const { return m_sensorType == 1 || m_sensorType == 3 || m_sensorType == 6; }
    bool IsRain() const { return m_sensorType == 8 || m_sensorType == 9; }
    qint32 DateTimeFormat() const { return m_dateTimeFormat; }
    void setDateTimeFormat(qint32 v) { m_dateTimeFormat = v; }
    QString DateTimeFormatString() const;

    // The kinds known, 0..10.
    static constexpr qint32 KindCount = 11;

private:
    qint32 m_sensorType = 0;
    QString m_nr = QStringLiteral("N");
    qint32 m_dateTimeFormat = 0;
};
