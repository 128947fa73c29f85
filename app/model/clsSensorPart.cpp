/*
 * Places a measuring point for accumulation over depth and writes depths as fixed-width label
 * text.
 */
#include "model/clsSensorPart.h"

#include "core/clsIndexedNames.h"
#include "core/clsSlabPool.h"
#include "core/modNumberText.h"

KV_SLAB_POOLED(clsSensorPart)

double clsSensorPart::DepthRuiseki() const
{
    switch (m_depthMode) {
    case 0: return m_depth;
    // With depth 10 and m_param1 2, mode 1 gives 8 and mode 2 below gives 9.
    case 1: return m_depth - m_param1;
    case 2: return m_depth - m_param1 / 2;
    default: return 0;
    }
}

QString clsSensorPart::DepthLabel(double depth)
{
    // Made in one string: the blanks, the number, "m".
    const QString number = gFormatFixed(depth, 2);
    // The size is signed: without the test, "123.40" would ask for -1 blanks.
    const qsizetype blanks = number.size() < 5 ? 5 - number.size() : 0;
    QString text;
    text.reserve(blanks + number.size() + 1);
    for (qsizetype i = 0; i < blanks; ++i)
        text += QLatin1Char(' ');
    text += number;
    text += QLatin1Char('m');
    return text;
}
