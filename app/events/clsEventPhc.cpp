/*
 * Supplies the device settings and file naming that set the two relay kinds apart from the frame.
 * Both kinds share this class, and the event type given at construction selects the name and file
 * prefix. The frame calls the hooks below while it loads, saves and copies.
 */
#include "events/clsEventPhc.h"

#include "core/clsIniFile.h"
#include "core/modIniKeys.h"
#include "core/modIniValue.h"

clsEventPhc::clsEventPhc(qint32 lngEventType) : clsEventFrame([] { return std::make_unique<clsEventPhcItem>(); })
{
    // FilePrefix reads this type, so it must be set before the event's file is used.
    setEventType(lngEventType);
    setName(lngEventType == kContactOutput ? QStringLiteral("接点出力の作動") : QStringLiteral("警告灯の作動"));
}

std::unique_ptr<clsEvent> clsEventPhc::MakeContactOutput()
{
    return std::make_unique<clsEventPhc>(kContactOutput);
}

std::unique_ptr<clsEvent> clsEventPhc::MakeWarningLight()
{
    return std::make_unique<clsEventPhc>(kWarningLight);
}

QString clsEventPhc::FilePrefix() const
{
    return EventType() == kContactOutput ? QStringLiteral("event_phc_") : QStringLiteral("event_phe_");
}

void clsEventPhc::myReadCommonSettings(clsIniFile &ini)
{
    m_portNum = gReadIniValue(ini, u"PortNum", gIniTextToLong, u"1");
    m_outputMode = gReadIniValue(ini, u"OutputMode", gIniTextToLong, u"0");
    m_pulsWidth = gReadIniValue(ini, u"PulsWidth", gIniTextToLong, u"10");
}

bool clsEventPhc::myWriteCommonSettings(clsIniFile &ini) const
{
    bool ok = ini.WriteStr(QStringLiteral("PortNum"), QString::number(m_portNum));
    // The write stands left of && so that it still runs after an earlier key failed, while one
    // failure keeps the result False.
    ok = ini.WriteStr(QStringLiteral("OutputMode"), QString::number(m_outputMode)) && ok;
    ok = ini.WriteStr(QStringLiteral("PulsWidth"), QString::number(m_pulsWidth)) && ok;
    return ok;
}

void clsEventPhc::myReadOldCommonSettings(clsIniFile &ini)
{
    myReadCommonSettings(ini);
}

void clsEventPhc::myCopySettings(const clsEventFrame &objSrc)
{
    const auto &src = static_cast<const clsEventPhc &>(objSrc);
    m_portNum = src.m_portNum;
    m_outputMode = src.m_outputMode;
    m_pulsWidth = src.m_pulsWidth;
}

bool clsEventPhc::myTakesListItem(const clsEventItem &, bool) const
{
    // Keeps items with an empty pattern too, which the frame's default payload check would drop.
    return true;
}
