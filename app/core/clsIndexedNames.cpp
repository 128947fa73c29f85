/*
 * Makes the numbered names that the header's inline lookup did not find.
 */
#include "core/clsIndexedNames.h"

const QString &clsIndexedNames::myMake(qint64 n)
{
    if (n < 0 || n > kMaxKept) {
        m_other = m_prefix + QString::number(n);
        return m_other;
    }
    // Fills without gaps: asking an empty table for 3 makes 0 to 3.
    while (qint64(m_names.size()) <= n)
        m_names.push_back(std::make_unique<const QString>(m_prefix + QString::number(qint64(m_names.size()))));
    return *m_names[size_t(n)];
}
