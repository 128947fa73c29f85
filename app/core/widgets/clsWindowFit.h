#pragma once

// Keeps every window of the program readable and on its screen, for the
// whole application at once (an event filter on the application, installed
// when the QApplication is made):
//
// - Texts whole. A control placed at a fixed size (a label, check box,
//   option button, push button or frame caption) keeps that size while its
//   text fits in the font at hand; one whose text does not fit grows to it
//   (a word-wrapped label grows downwards), the controls to its right (or
//   below) move by what the free space beside it does not absorb, and its
//   frame and window grow with it. A push button's text fits with the
//   margins its style keeps around it (what the button asks for, without
//   the least width a style may give every button). Controls in a layout
//   get their room from the layout; a window held at a fixed size grows to
//   what its layout needs. A window grows only to what its content needs,
//   never past the available geometry of its screen.
// - One size. A dialog whose layout fixes its size (gSetupDialogFrame) keeps
//   the size it first showed with while it works: it grows when its content
//   needs more room (about its centre), and never shrinks when a part of it
//   hides.
// - Pages. Widgets that share one cell of a grid layout in a dialog are the
//   pages of one place (one shows at a time): each keeps its room while
//   hidden, so the place is as large as the largest page from the first
//   show on, and switching pages changes neither the window's size nor its
//   layout.
// - Lists. At a window's first show its lists' columns fit their texts
//   (clsListColumnFit).
// - On the screen. After a window has shown, and whenever it has grown, it
//   lies within the available geometry of its screen: it is moved back in
//   (and a resizable window larger than the screen is made to fit). Where
//   the window system tells the frame around a window only after it has
//   shown (an X11 window manager), the window is placed again once its
//   frame is known, so a window restored from its settings at a place and
//   size of a larger screen comes back whole on a smaller one.
//
// The work runs when a window shows and, while it is visible, after a
// control inside it changes its text or shows (coalesced into one pass per
// window).

#include <QObject>
#include <QPointer>
#include <QSize>

#include <vector>

class QWidget;

class clsWindowFit : public QObject
{
public:
    // The filter of the application (made on first use).
    static clsWindowFit &Instance();

    // Fits the texts of the window's controls and grows the window to them.
    static void FitWindow(QWidget *window);
    // Moves (and, where it may, sizes) the window into the available
    // geometry of its screen.
    static void KeepOnScreen(QWidget *window);
    // The size a control needs to show its whole text (a push button: with
    // its style's margins), at least its present size (a control without
    // text: its present size).
    static QSize TextNeed(const QWidget *control);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    clsWindowFit() = default;
    void mySchedule(QWidget *window, bool fit);
    void myRunPending();

    std::vector<QPointer<QWidget>> m_pendingFit;
    std::vector<QPointer<QWidget>> m_pendingPlace;
    bool m_posted = false;
    bool m_busy = false;
};
