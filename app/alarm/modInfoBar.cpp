/*
 * Builds one text from the mode and status of gAlarm and passes it to both windows through
 * g_windows. The text is made once before it is sent, so both bars show the same. Stopping the
 * flash also clears the flags of a new alarm, so a message built afterwards describes the lasting
 * state.
 */
#include "alarm/modInfoBar.h"

#include "alarm/clsAlarm.h"
#include "alarm/clsAlarmLevel.h"
#include "alarm/modAlarm.h"
#include "core/clsWindowPair.h"

namespace {

clsWindowPair<clsInfoBarWindow> g_windows;

template <typename F>
void myBoth(F call)
{
    g_windows.ForBoth(call);
}

} // namespace

void gSetInfoBarMainWindow(clsInfoBarWindow *window) { g_windows.setMain(window); }
void gSetInfoBarGraphWindow(clsInfoBarWindow *window) { g_windows.setGraph(window); }

QString myMakeInfoBarMessage()
{
    const clsAlarmStatus &status = gAlarm.AlarmStatus();
    QString text;
    if (gAlarm.AlarmMode() == 2) {
        QString name;
        // Without a level of that number the name stays empty and the sentence is still shown.
        if (const clsAlarmLevel *level = gAlarm.AlarmLevels().Item(status.ZentaiLevel()))
            name = level->Name();
        if (status.IsZentaiAlarmON())
            text = QStringLiteral("全体警戒レベルが『") + name + QStringLiteral("』に引き上げられました！");
        else
            text = QStringLiteral("現在の全体警戒レベルは『") + name + QStringLiteral("』です。");
        if (status.IsKobetuAlarmON())
            text += QStringLiteral("個別警報が発生しました！");
    } else if (status.IsKobetuAlarmON()) {
        // A new alarm goes before the lasting state; once its flag is cleared, the milder text
        // below can appear.
        text = QStringLiteral("警報が発生しました！");
    } else if (status.IsAlarmLevelExists(2)) {
        text = QStringLiteral("一部のセンサが警報状態となっています。");
    } else {
        text = QStringLiteral("現在警報は発生していません。");
    }
    if (status.IsBadStatusExists())
        text += QStringLiteral("異常値が見つかっています。確認が必要です。");
    return text;
}

void gInfoBarVisibleAll(bool bIsVisible)
{
    // Hiding therefore also clears the new-alarm flags, while showing leaves them alone.
    if (!bIsVisible)
        gInfoBarFlashStopAll();
    myBoth([&](clsInfoBarWindow *w) { w->myInfoBarVisible(bIsVisible); });
}

void gInfoBarSetMsgAll()
{
    const QString text = myMakeInfoBarMessage();
    myBoth([&](clsInfoBarWindow *w) { w->myInfoBarSetMsg(text); });
}

void gInfoBarFlashStartAll()
{
    const QString text = myMakeInfoBarMessage();
    myBoth([&](clsInfoBarWindow *w) { w->myInfoBarFlashStart(text); });
}

void gInfoBarFlashStopAll()
{
    myBoth([](clsInfoBarWindow *w) { w->myInfoBarFlashStop(); });
    clsAlarmStatus &status = gAlarm.AlarmStatus();
    status.setIsFlash(false);
    status.setIsZentaiAlarmON(false);
    status.setIsKobetuAlarmON(false);
}
