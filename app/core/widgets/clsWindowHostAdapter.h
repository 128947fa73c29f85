#pragma once

// The state, place and size of a top-level window in twips, as the window
// settings (clsWindowHost) read and write them: across in twips of the
// screen's horizontal logical DPI, down in twips of its vertical one
// (1 px = 1440 / DPI twips). The windows that are hosts answer through it.

#include "core/clsWindowHost.h"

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
    void Move(qint32 left, qint32 top, qint32 width, qint32 height);

private:
    QWidget &m_window;
};
