#pragma once

// A page of the web settings (frmWebOption): its frame, shown while the
// page is, and its steps in the dialog's load and OK on top of those of
// every paged dialog. The dialog loads the pages and stores them in one
// order (basic settings, published items, access rights, group names,
// users); CheckPage runs on OK for every page, shown or not.

#include "core/widgets/clsDialogPage.h"

class QFrame;
class clsSaveReport;

class clsWebOptionPage : public clsDialogPage
{
public:
    virtual QFrame *Frame() const = 0;
    // At load: the page from the settings it edits.
    virtual void LoadPage() {}
    // OK, once every page has passed its check: the page into the settings
    // it edits. A file that the page writes and could not is added to the
    // report.
    virtual void StorePage(clsSaveReport &report) { (void)report; }
};
