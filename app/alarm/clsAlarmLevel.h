#pragma once

// One alert level: its number (its 1-based position) and display name.

#include <QString>

class clsAlarmLevel
{
public:
    qint32 Index() const { return m_index; }
    void setIndex(qint32 v) { m_index = v; }
    QString Name() const { return m_name; }
    void setName(const QString &v) { m_name = v; }

    // "警戒レベル" followed by the number in full-width digits.
    static QString DefaultName(qint32 lngIndex);

private:
    qint32 m_index = 0;
    QString m_name;
};
