#pragma once

// What the window-settings procedures need of a top-level window: its state,
// its position and size, and the left edge of its vertical splitter. All
// measures are in twips; the window converts them to and from pixels. The
// position is the outer corner of the window's frame (its title bar's top
// left), the size that of its inside: each is put back as it is read, so a
// window comes back where it was whatever frame the window system adds.
// The main window and the custom-graph window implement it.

#include <QtGlobal>

class clsWindowHost
{
public:
    enum class WindowState { Normal, Minimized, Maximized };

    virtual ~clsWindowHost() = default;

    virtual WindowState windowHostState() const = 0;
    virtual void setWindowHostState(WindowState state) = 0;
    virtual qint32 hostLeft() const = 0;
    virtual qint32 hostTop() const = 0;
    virtual qint32 hostWidth() const = 0;
    virtual qint32 hostHeight() const = 0;
    // Moves the (normal) window to that place and size.
    virtual void hostMove(qint32 left, qint32 top, qint32 width, qint32 height) = 0;
    // No size is stored yet (the first start): once its content is built,
    // the window grows to show its toolbar and its list header whole,
    // within the available screen. By default nothing.
    virtual void hostSizeToContent() {}
    // Left edge of imgSplitV (the value stored).
    virtual qint32 splitVLeft() const = 0;
    // Sets the left edge of both imgSplitV and picSplitV.
    virtual void setSplitVLeft(qint32 left) = 0;
};
