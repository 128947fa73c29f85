#pragma once

// The steps a page of a sensor property dialog offers its frame
// (clsSensorPropertyDialog). The frame calls them; a page that needs none
// of them keeps the defaults, so a page can stand as a plain placeholder
// until its controls are built. LeavePage and CheckPage are those of every
// paged dialog; the frame checks only the page shown on OK.

#include "core/widgets/clsDialogPage.h"

class clsGraphChild;
class clsSensor;

class clsSensorDialogPage : public clsDialogPage
{
public:
    // Fills the page from the working copy ("EDIT" at opening, "NEW" once
    // the points are known, "PARAM" for the calibration page).
    virtual void LoadPage(const clsSensor &objWork) { (void)objWork; }
    // OK: the page into the working copy.
    virtual void CollectPage(clsSensor &objWork) { (void)objWork; }
};

// The one page that every graph type of a dialog shares: it shows the
// graph object of the graph type chosen by the tab.
class clsSensorGraphPage
{
public:
    virtual ~clsSensorGraphPage() = default;

    // The measuring-point list of the page, from the working copy.
    virtual void LoadPointList(const clsSensor &objWork) { (void)objWork; }
    // The page's caption and controls from the graph object of that type.
    virtual void LoadGraph(clsGraphChild &objGraph, int lngGraphType)
    {
        (void)objGraph;
        (void)lngGraphType;
    }
    // The check before the page is left or written; False as for
    // clsSensorDialogPage::LeavePage.
    virtual bool CheckPage() { return true; }
    // The page into the graph object.
    virtual void WriteGraph(clsGraphChild &objGraph) { (void)objGraph; }
};
