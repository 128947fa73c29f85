/*
 * Keeps a table of editor factories by event kind and runs the modal dialogs that create and edit
 * events. gBindEventDialogs fills the table for three kinds and must run before their editors can
 * open. For a new event, gShowNewEvent runs the chooser, adds the event to gEvents and hands it to
 * gShowEventEdit; a True from there makes it take the event out again.
 */
#include "events/widgets/modEventDialogs.h"

#include "alarm/clsAlarm.h"
#include "alarm/modAlarm.h"
#include "core/KvError.h"
#include "core/widgets/modFrmShowModal.h"
#include "events/clsEvents.h"
#include "events/widgets/clsEventEditor.h"
#include "core/widgets/modFrmShow.h"
#include "events/widgets/frmEvent.h"
#include "events/widgets/frmEventApp.h"
#include "events/widgets/frmEventPhc.h"
#include "events/widgets/frmEvent_Select.h"

#include <QHash>
#include <QPainter>
#include <QPixmap>

namespace {

QHash<qint32, EventEditorFactory> &myEditors()
{
    // A function-local static is built at first use, so the table exists whenever the first
    // registration comes.
    static QHash<qint32, EventEditorFactory> editors;
    return editors;
}

QIcon myKindIcon(qint32 kind)
{
    QPixmap p(16, 16);
    // A new QPixmap has undefined content, so it is cleared before drawing.
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    switch (kind) {
    case 1:   // a program window
        g.setPen(QColor(40, 40, 90));
        g.setBrush(Qt::white);
        g.drawRect(1, 2, 13, 11);
        g.fillRect(2, 3, 12, 3, QColor(40, 80, 200));
        break;
    case 2:   // a letter
        g.setPen(QColor(90, 70, 20));
        g.setBrush(QColor(250, 235, 180));
        g.drawRect(1, 3, 13, 10);
        g.drawLine(1, 3, 8, 9);
        g.drawLine(14, 3, 8, 9);
        break;
    case 3:   // a contact
        g.setPen(QPen(QColor(30, 30, 30), 2));
        g.drawLine(1, 11, 6, 11);
        g.drawLine(6, 11, 11, 5);
        g.drawLine(11, 11, 15, 11);
        break;
    default:   // a signal tower
        g.setPen(Qt::NoPen);
        g.setBrush(QColor(220, 0, 0));
        g.drawRect(5, 1, 6, 4);
        g.setBrush(QColor(240, 200, 0));
        g.drawRect(5, 5, 6, 4);
        g.setBrush(QColor(0, 170, 0));
        g.drawRect(5, 9, 6, 4);
        g.setBrush(QColor(80, 80, 80));
        g.drawRect(3, 13, 10, 2);
        break;
    }
    return QIcon(p);
}

} // namespace

void gRegisterEventEditor(qint32 lngEventType, EventEditorFactory factory)
{
    // An empty std::function tests as false and removes the kind; inserting for a kind already
    // present replaces its factory.
    if (factory)
        myEditors().insert(lngEventType, std::move(factory));
    else
        myEditors().remove(lngEventType);
}

bool gIsEventEditorRegistered(qint32 lngEventType)
{
    return myEditors().contains(lngEventType);
}

bool gShowEventEdit(QWidget *owner, clsEvent *objEvent, const QString &strDialogMode)
{
    if (!objEvent)
        return true;
    const auto it = myEditors().constFind(objEvent->EventType());
    if (it == myEditors().constEnd())
        return true;
    // Copied out of the table, so a registration change while the modal editor is open cannot
    // affect the factory in use.
    const EventEditorFactory factory = *it;
    return gShowModalDialog(
        owner, [&](QWidget *parent) { return factory(parent); },
        [&](clsEventEditor &d) { d.InitDialog(objEvent, strDialogMode); },
        [](clsEventEditor &d) { return d.IsCancel(); }, true);
}

bool gShowNewEvent(QWidget *owner, const QList<QIcon> &imageList)
{
    qint32 kind = 0;
    const bool cancelled = gShowModal<frmEvent_Select>(
        owner, [&](frmEvent_Select &d) { d.InitDialog(imageList); },
        [&](frmEvent_Select &d) {
            // The kind is read here because the dialog no longer exists once gShowModal has
            // returned.
            kind = d.EventType();
            return d.IsCancel();
        },
        true);
    if (cancelled || kind < 1)
        return true;
    clsEvent *event = nullptr;
    try {
        event = gEvents.Add(kind, QString());
    } catch (const KvError &) {
        return true;   // a kind not registered
    }
    if (!event)
        return true;
    // Done before the editor opens, so that it loads an event already set up for the present alarm
    // mode and level count.
    event->Init(gAlarm.AlarmMode(), gAlarm.AlarmLevels().Count());
    if (gShowEventEdit(owner, event, QStringLiteral("ADD"))) {
        // Positions count from 1 and the new event is the last, so Count() is its position. A kind
        // without an editor also ends here, since gShowEventEdit then gives True.
        gEvents.Remove(gEvents.Count());
        return true;
    }
    return false;
}

namespace {
std::function<bool()> s_deviceEventsHidden;
}

void gSetDeviceEventsHidden(std::function<bool()> hidden)
{
    s_deviceEventsHidden = std::move(hidden);
}

bool gAreDeviceEventsHidden()
{
    // The empty check comes first because calling an empty std::function throws. The callback is
    // asked afresh at each call, so its answer may change between two openings of the chooser.
    return s_deviceEventsHidden && s_deviceEventsHidden();
}

QList<QIcon> gEventKindIcons()
{
    return {myKindIcon(1), myKindIcon(2), myKindIcon(3), myKindIcon(4)};
}

void gBindEventDialogs()
{
    gSetEventFactory([](QWidget *owner) -> clsModalDialog * { return new frmEvent(owner); });
    gRegisterEventEditor(1, [](QWidget *owner) -> clsEventEditor * { return new frmEventApp(owner); });
    for (qint32 kind : {3, 4})
        gRegisterEventEditor(kind, [](QWidget *owner) -> clsEventEditor * { return new frmEventPhc(owner); });
}
