/*
 * Stores a relay pattern as one string under one key, and builds the same string from the eight
 * separate keys of the old layout.
 */
#include "events/clsEventPhcItem.h"

#include "core/clsIniFile.h"

std::unique_ptr<clsEventItem> clsEventPhcItem::NewItem() const
{
    return std::make_unique<clsEventPhcItem>();
}

void clsEventPhcItem::CopyPayload(const clsEventItem &objSrc)
{
    m_relayValues = static_cast<const clsEventPhcItem &>(objSrc).m_relayValues;
}

void clsEventPhcItem::ReadPayload(const clsIniFile &ini, const QString &strKeyPrefix)
{
    m_relayValues = ini.ReadStr(strKeyPrefix + QStringLiteral("RelayValues"), m_relayValues);
}

bool clsEventPhcItem::WritePayload(clsIniFile &ini, const QString &strKeyPrefix) const
{
    return ini.WriteStr(strKeyPrefix + QStringLiteral("RelayValues"), m_relayValues);
}

void clsEventPhcItem::ReadOldPayload(const clsIniFile &ini, const QString &strSuffix)
{
    QString pattern;
    // With suffix "-2", Relay1-2 = "1", Relay3-2 = "x" and no other keys, the pattern becomes
    // "CO_OOOOO".
    for (int j = 1; j <= 8; ++j) {
        const QString v = ini.ReadStr(QStringLiteral("Relay") + QString::number(j) + strSuffix, QStringLiteral("0"));
        pattern += v == QLatin1String("1") ? QLatin1Char('C') : v == QLatin1String("0") ? QLatin1Char('O') : QLatin1Char('_');
    }
    // Replaces the earlier pattern even when no key exists; the result is then "OOOOOOOO", which
    // counts as a payload.
    m_relayValues = pattern;
}
