#pragma once

// One base line of a graph: a horizontal reference line at Value on the
// graph's value axis, labelled Name, drawn in Color (COLORREF, red in the
// low byte) and also shown by the web viewer when IsWebOutput is set.

#include <QString>

class clsBaseLine
{
public:
    double Value() const { return m_value; }
    void setValue(double v) { m_value = v; }
    QString Name() const { return m_name; }
    void setName(const QString &v) { m_name = v; }
    qint32 Color() const { return m_color; }
    void setColor(qint32 v) { m_color = v; }
    bool IsWebOutput() const { return m_isWebOutput; }
    void setIsWebOutput(bool v) { m_isWebOutput = v; }

private:
    double m_value = 0;
    QString m_name;
    qint32 m_color = 0;
    bool m_isWebOutput = false;
};
