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
    // A settings file drops one pair of quotes around a value when it is
    // read, so a command line that begins and ends with a quote ("/opt/my
    // tool" "an argument") is stored inside one more pair.
    QString value = m_path;
    if (value.size() >= 2 && (value.front() == QLatin1Char('"') || value.front() == QLatin1Char('\''))
        && value.back() == value.front())
        value = QLatin1Char('"') + value + QLatin1Char('"');
    return ini.WriteStr(strKeyPrefix + QStringLiteral("Path"), value);
}

void clsEventAppItem::ReadOldPayload(const clsIniFile &ini, const QString &strSuffix)
{
    m_path = ini.ReadStr(QStringLiteral("AppPath") + strSuffix, QString());
}
