#pragma once

// One movement-speed definition: a window of Value hours ("h"), days ("d")
// or months (any other unit text, 30 days each), stored in "sensor.ini" as
// section "MoveSpeed" + number with the keys Unit and Value.

#include "model/clsChangeStamp.h"

#include <QString>

class clsIniFile;

class clsSensorMoveSpeed
{
public:
    // Selects section "MoveSpeed" & intIndex and reads Unit and Value, the
    // current values being the defaults. A Value that is not a number or
    // does not fit in 32 bits throws KvError (nothing changed).
    void LoadParameter(clsIniFile &objIniFile, qint16 intIndex);
    // Selects the same section and writes Unit and Value; False when a key
    // could not be written.
    [[nodiscard]] bool SaveParameter(clsIniFile &objIniFile, qint16 intIndex) const;

    QString Unit() const { return m_unit; }
    void setUnit(const QString &v) { m_unit = v; m_stamp.Touch(); }
    qint32 Value() const { return m_value; }
    void setValue(qint32 v) { m_value = v; m_stamp.Touch(); }

    // "時間変位", "日変位" or "月変位", with the value in front when not 1.
    QString GetName() const;
    // The unit text, with the value in front when not 1.
    QString GetSuffix() const;
    // The window in minutes; throws KvError when it does not fit in 32 bits.
    qint32 GetValueByMinute() const;

    // Changes with every change of the definition (see clsChangeStamp).
    quint64 ChangeStamp() const { return m_stamp.Value(); }

private:
    QString m_unit = QStringLiteral("h");
    qint32 m_value = 1;
    clsChangeStamp m_stamp;
};
