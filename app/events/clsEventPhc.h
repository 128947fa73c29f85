#pragma once

// The contact-output (kind 3) and warning-light (kind 4) events: each
// setting that fires writes its relay pattern to the device on COM
// PortNum. Besides the frame they keep three device settings in "共通設定"
// ("PortNum", "OutputMode", "PulsWidth"; a new event has 1, 1, 10, a file
// without a key reads 1, 0, 10) and, in the old layout, the same keys
// after "EventName". File "event_phc_" + EventID + ".ini" for kind 3,
// "event_phe_" for kind 4. A list item is kept on loading whatever its
// pattern. The runner is gEventPhcExec (modEventPhc.h).
//
// For the warning light the relays are: red, yellow, green lamp on,
// buzzer 1, buzzer 2, red, yellow, green lamp flashing.

#include "events/clsEventFrame.h"
#include "events/clsEventPhcItem.h"

class clsEventPhc : public clsEventFrame
{
public:
    static constexpr qint32 kContactOutput = 3;
    static constexpr qint32 kWarningLight = 4;

    explicit clsEventPhc(qint32 lngEventType);
    static std::unique_ptr<clsEvent> MakeContactOutput();
    static std::unique_ptr<clsEvent> MakeWarningLight();

    qint32 PortNum() const { return m_portNum; }
    void setPortNum(qint32 v) { m_portNum = v; }
    qint32 OutputMode() const { return m_outputMode; }
    void setOutputMode(qint32 v) { m_outputMode = v; }
    qint32 PulsWidth() const { return m_pulsWidth; }
    void setPulsWidth(qint32 v) { m_pulsWidth = v; }

    QString ClassName() const override { return QStringLiteral("clsEventPhc"); }
    QString FilePrefix() const override;

protected:
    void myReadCommonSettings(clsIniFile &ini) override;
    [[nodiscard]] bool myWriteCommonSettings(clsIniFile &ini) const override;
    void myReadOldCommonSettings(clsIniFile &ini) override;
    void myCopySettings(const clsEventFrame &objSrc) override;
    bool myTakesListItem(const clsEventItem &item, bool isBadStatus) const override;

private:
    qint32 m_portNum = 1;
    qint32 m_outputMode = 1;
    qint32 m_pulsWidth = 10;
};
