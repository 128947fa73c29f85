/*
 * Runs one device event from start to end: settings go into a local driver, the port is opened,
 * and each fired pattern is written in turn, with failures logged rather than thrown.
 */
#include "events/modEventPhc.h"

#include "alarm/clsAlarmLogs.h"
#include "core/modFrmMain.h"
#include "events/clsEventPhc.h"
#include "events/clsPatlitePhc.h"
#include "events/clsPortCtl.h"
#include "events/modEventFire.h"
#include "events/modEventWait.h"

namespace {

void myLogFailure(qint32 code)
{
    gLogAlarm.Add(98, QStringLiteral("イベント通信エラー：") + clsPatlitePhc::GetErrMsg(code));
}

struct PortCloser
{
    clsPatlitePhc &driver;
    ~PortCloser() { driver.PortClose(); }
};

} // namespace

void gEventPhcExec(clsEvent &event)
{
    // The cast is unchecked, so this runner may be registered only for makers that produce a
    // clsEventPhc.
    auto &phc = static_cast<clsEventPhc &>(event);
    gProgSetMsgBAll(QStringLiteral("「") + phc.Name() + QStringLiteral("」イベントの実行中．．．"));
    clsPatlitePhc driver;
    driver.SetPortCtl(gGetPortCtl());
    driver.setPortNum(phc.PortNum());
    driver.setOutputMode(phc.OutputMode());
    driver.setPulsWidth(phc.PulsWidth());
    const qint32 opened = driver.PortOpen();
    if (opened != clsPatlitePhc::Done) {
        myLogFailure(opened);
        return;
    }
    // Created only after a successful open and declared after the driver, so it closes the port
    // before the driver is destroyed.
    const PortCloser closer{driver};
    for (const EventFired &fired : gEventFiredSettings(phc)) {
        gEventWait(500);
        driver.setRelayValues(static_cast<const clsEventPhcItem *>(fired.item)->RelayValues());
        const qint32 code = driver.WriteStatus();
        if (code != clsPatlitePhc::Done)
            myLogFailure(code);
    }
}
