#pragma once

// A label of the window that shows a graph page (the cross-hair read-out),
// placed in twips of the page; the window implements it over its own label.

#include <QString>

class clsLabelControl
{
public:
    virtual ~clsLabelControl() = default;
    virtual float Width() const = 0;
    virtual float Height() const = 0;
    virtual void Move(float left, float top) = 0;
    virtual void setCaption(const QString &text) = 0;
};
