#pragma once

// The steps that a page of a paged dialog offers the frame that holds it.
// The frame calls them; a page that needs none of them keeps the defaults.
// A kit of pages adds the steps of its own data on top (the sensor
// dialogs' working copy, the web settings' stores).

class clsDialogPage
{
public:
    virtual ~clsDialogPage() = default;

    // The page is about to be shown: it refreshes what it shows of the
    // state that other pages edit.
    virtual void EnterPage() {}
    // The page is being left for another one. False refuses the switch; the
    // page has shown its message and put the focus where it belongs.
    virtual bool LeavePage() { return true; }
    // OK, before anything is stored. False refuses OK in the same way.
    virtual bool CheckPage() { return true; }
};
