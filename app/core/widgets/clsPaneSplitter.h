#pragma once

// The vertical splitter between a window's left and right panes: the bar
// "imgSplitV" that the user drags (its place and height are the window's
// layout's) and "picSplitV", the line that follows the mouse while the
// bar is dragged, kept 1500 twips from either edge of the parent. When the
// button is let go the line goes and the window is told the left edge it
// ended at, in twips, to lay its panes out there.

#include <QObject>

#include <functional>

class QFrame;
class QWidget;

class clsPaneSplitter : public QObject
{
    Q_OBJECT
public:
    clsPaneSplitter(QWidget *parent, std::function<void(double leftTwips)> dropped);

    QFrame *Bar() const { return m_bar; }
    QFrame *Line() const { return m_line; }
    // Moves the bar and the line to that left edge (twips).
    void SetLeft(double leftTwips);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int myPx(double twips) const;
    double myTwips(int px) const;

    QWidget *m_parent;
    QFrame *m_bar;
    QFrame *m_line;
    std::function<void(double)> m_dropped;
    bool m_dragging = false;
};
