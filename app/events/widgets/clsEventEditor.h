#pragma once

// What the launcher needs of an event kind's editor: a modal dialog (OK and
// Cancel hide it, the close box runs Cancel) that is told which event to edit
// and in which mode before it is shown, and whose IsCancel is read after.
// The editor works on a copy of the event and writes it back only on OK.

#include "core/widgets/clsModalDialog.h"

#include <QString>

class clsEvent;

class clsEventEditor : public clsModalDialog
{
    Q_OBJECT
public:
    // IsCancel is True until OK.
    explicit clsEventEditor(QWidget *parent = nullptr);

    // strDialogMode "ADD" (a new event, just made for the current alarm
    // mode and levels) or "EDIT". An event of another kind than the editor
    // edits leaves the dialog cancelled.
    virtual void InitDialog(clsEvent *objEvent, const QString &strDialogMode) = 0;
};
