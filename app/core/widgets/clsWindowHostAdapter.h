#pragma once

// The state, place and size of a top-level window in twips, as the window
// settings (clsWindowHost) read and write them: across in twips of the
// screen's horizontal logical DPI, down in twips of its vertical one
// (1 px = 1440 / DPI twips). The windows that are hosts answer through it.
//
// Left and Top are the outer corner of the window's frame (title bar and
// border included), Width and Height the size of its inside: both are
// stored as they are read and put back the same way, so a window that
// nobody moves comes back where it was however large the frame is that the
// window system puts around it.

#include "core/clsWindowHost.h"

#include <QRect>

class QWidget;

class clsWindowHostAdapter
{
public:
    explicit clsWindowHostAdapter(QWidget &window) : m_window(window) {}

    // Minimized, maximized or normal; setting Minimized changes nothing.
    clsWindowHost::WindowState State() const;
    void SetState(clsWindowHost::WindowState state);
    qint32 Left() const;
    qint32 Top() const;
    qint32 Width() const;
    qint32 Height() const;
    // Puts the frame's corner at left, top and sizes the inside to width by
    // height, within the available geometry of the screen that holds most
    // of that place (the window's own screen when none does): a place off
    // every screen, or one of a larger screen, comes back whole on it, its
    // title bar on the screen.
    void Move(qint32 left, qint32 top, qint32 width, qint32 height);

    // The frame's place for a window of that frame place and inside size,
    // moved (and the inside made smaller) into `available`; `frameExtra` is
    // what the frame adds to the inside (zero while the window system has
    // not told it).
    static QRect PlaceOnScreen(QRect frame, const QSize &frameExtra, const QRect &available);

private:
    QWidget &m_window;
};
