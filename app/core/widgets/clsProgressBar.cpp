#include "core/widgets/clsProgressBar.h"

#include <climits>

clsProgressBar::clsProgressBar(QWidget *parent)
    : QProgressBar(parent)
{
}

QString clsProgressBar::text() const
{
    const QString f = format();
    // The value itself in the text: nothing to keep.
    if (f.contains(QLatin1String("%v")))
        return QProgressBar::text();
    const int lo = minimum();
    const int hi = maximum();
    const int v = value();
    // No text, or the percent as the plain bar works it out (truncated).
    const bool none = (hi == 0 && lo == 0) || v < lo || (v == INT_MIN && lo == INT_MIN);
    const qint64 steps = qint64(hi) - lo;
    const int percent = (none || steps == 0) ? 0 : static_cast<int>((qint64(v) - lo) * 100.0 / steps);
    const QLocale loc = locale();
    if (!m_built || none != m_none || percent != m_percent || lo != m_min || hi != m_max || f != m_format
        || loc != m_locale) {
        m_text = QProgressBar::text();
        m_built = true;
        m_none = none;
        m_percent = percent;
        m_min = lo;
        m_max = hi;
        m_format = f;
        m_locale = loc;
    }
    return m_text;
}
