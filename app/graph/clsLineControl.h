#pragma once

// A line of the window that shows a graph page (the cross-hair), with its
// two end points in twips of the page; the window implements it over its
// own line widget.

class clsLineControl
{
public:
    virtual ~clsLineControl() = default;
    virtual void setPoints(float x1, float y1, float x2, float y2) = 0;
};
