#pragma once

// The launchers of the event windows. Each event kind's editor registers a
// factory under its EventType (gRegisterEventEditor); the launchers follow
// the modal protocol of modFrmShow (a new dialog per launch, InitDialog,
// shown modally over the owner, IsCancel read before it is destroyed).
// gBindEventDialogs binds the event list window to gShowEvent and registers
// the editors of kinds 1, 3 and 4; the mail library registers kind 2.

#include <QIcon>
#include <QList>
#include <QString>

#include <functional>

class QWidget;
class clsEvent;
class clsEventEditor;

using EventEditorFactory = std::function<clsEventEditor *(QWidget *owner)>;
// Registers (or, with an empty factory, forgets) the editor of a kind.
void gRegisterEventEditor(qint32 lngEventType, EventEditorFactory factory);
bool gIsEventEditorRegistered(qint32 lngEventType);

// The editor of the event's kind in the mode "ADD" or "EDIT": its IsCancel.
// A kind without an editor opens nothing and gives True. Saves nothing.
bool gShowEventEdit(QWidget *owner, clsEvent *objEvent, const QString &strDialogMode);

// The kind chooser with the kind icons, then a new event of the chosen kind
// at the end of gEvents, set up for the current alarm mode and levels, and
// its editor in "ADD" mode. True when nothing was added: the chooser or the
// editor was cancelled (the new event is taken out again) or the kind could
// not be made.
bool gShowNewEvent(QWidget *owner, const QList<QIcon> &imageList);

// The kind chooser offers no device kinds (3 and 4) while `hidden` answers
// True: the main window hides them while the web output is on (the web
// output machine drives no devices). None set: they are offered.
void gSetDeviceEventsHidden(std::function<bool()> hidden);
bool gAreDeviceEventsHidden();

// The small icon of each kind, 1..4 in order (the event list's image list).
QList<QIcon> gEventKindIcons();


// Binds the event list window (gShowEvent) and registers the editors of
// kinds 1, 3 and 4.
void gBindEventDialogs();
