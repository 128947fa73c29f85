#pragma once

// The progress box of a window's busy state ("picProgMsg"): a pale yellow
// boxed frame of 6015 x 1155 twips with two lines of message ("lblProgMsg",
// "lblProgMsgSub") and a progress bar ("cProgBar", hidden until a run of
// its driver shows it). Shown, it stands at the bottom right of its parent,
// 80 twips from either edge, above the panes.
//
// Its lines are shown whole: a line longer than the box widens the box
// (leftwards, its bottom right corner stays) as far as its parent has room,
// and beyond that wraps, the box growing upwards. A box whose lines fit is
// of its design size again.

#include <QFrame>
#include <QString>

class QLabel;
class QProgressBar;

class clsProgressBox : public QFrame
{
    Q_OBJECT
public:
    explicit clsProgressBox(QWidget *parent);

    // The bar, for the window's progress driver (clsProgBar).
    QProgressBar *Bar() const { return m_bar; }

    void Show();
    // The first line; the second is cleared.
    void SetMsgA(const QString &text);
    void SetMsgB(const QString &text);

private:
    // Sizes the box and its lines to their texts and the parent's room.
    void myFit();

    QLabel *m_msg;
    QLabel *m_sub;
    QProgressBar *m_bar;
};
