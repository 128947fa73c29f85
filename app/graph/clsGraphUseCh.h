#pragma once

// One channel of a graph: a measuring point of the graph's sensor as the
// graph draws it, with its use flag and line colour, and the plot state of
// the last row drawn.

#include <QString>

class clsGraphUseCh
{
public:
    static constexpr qint32 DefaultLineColor = 16711680;   // blue (COLORREF)

    qint32 Index() const { return m_index; }
    void setIndex(qint32 v) { m_index = v; }
    bool IsUse() const { return m_isUse; }
    void setIsUse(bool v) { m_isUse = v; }
    QString Name() const { return m_name; }
    void setName(const QString &v) { m_name = v; }
    qint32 LineColor() const { return m_lineColor; }
    void setLineColor(qint32 v) { m_lineColor = v; }

    // Plot state.
    float PrePosX = 0;
    float PrePosY = 0;
    qint16 PreValueState = 0;
    float YOffset = 0;

private:
    qint32 m_index = 0;
    bool m_isUse = true;
    QString m_name = QStringLiteral("TEST");
    qint32 m_lineColor = DefaultLineColor;
};
