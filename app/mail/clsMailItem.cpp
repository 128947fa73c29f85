/*
 * Narrows the stored recipient kind to three values, so "cc" or "" reads as "TO".
 */
#include "mail/clsMailItem.h"

QString clsMailItem::HeaderType() const
{
    if (m_headerType == QLatin1String("CC"))
        return QStringLiteral("CC");
    if (m_headerType == QLatin1String("BCC"))
        return QStringLiteral("BCC");
    return QStringLiteral("TO");
}
