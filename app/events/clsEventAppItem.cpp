#include "events/clsEventAppItem.h"

#include "core/clsIniFile.h"

std::unique_ptr<clsEventItem> clsEventAppItem::NewItem() const
{
    return std::make_unique<clsEventAppItem>();
}

void clsEventAppItem::CopyPayload(const clsEventItem &objSrc)
{
    m_path = static_cast<const clsEventAppItem &>(objSrc).m_path;
}

void clsEventAppItem::ReadPayload(const clsIniFile &ini, const QString &strKeyPrefix)
{
    m_path = ini.ReadStr(strKeyPrefix + QStringLiteral("Path"), m_path);
}

bool clsEventAppItem::WritePayload(clsIniFile &ini, const QString &strKeyPrefix) const
{
    return ini.WriteStr(strKeyPrefix + QStringLiteral("Path"), m_path);
}

void clsEventAppItem::ReadOldPayload(const clsIniFile &ini, const QString &strSuffix)
{
    m_path = ini.ReadStr(QStringLiteral("AppPath") + strSuffix, QString());
}
