#include "model/clsSensorPart.h"

#include "core/modConvert.h"

double clsSensorPart::DepthRuiseki() const
{
    switch (m_depthMode) {
    case 0: return m_depth;
    case 1: return m_depth - m_param1;
    case 2: return m_depth - m_param1 / 2;
    default: return 0;
    }
}

QString clsSensorPart::DepthLabel(double depth)
{
    QString text = gFormatFixed(depth, 2);
    if (text.size() < 5)
        text = QString(5 - text.size(), QLatin1Char(' ')) + text;
    return text + QLatin1Char('m');
}
