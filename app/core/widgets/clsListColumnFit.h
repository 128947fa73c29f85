#pragma once

// The columns of a window's lists (tree and table views with a header), at
// the window's first show: a column whose texts are wider than it is widened
// to them, at most to the list's width; a column that was made wide enough
// keeps its width, and none is ever narrowed, so a width the user stored
// stays. A list whose texts are paths shortens them in their middle (the
// folder and the file name stay readable), and any text shown shortened
// has its whole text as tool tip.

#include <QObject>

class QAbstractItemView;
class QWidget;

class clsListColumnFit : public QObject
{
public:
    static clsListColumnFit &Instance();

    // Fits the columns of every list in the window (once per list).
    static void FitWindowLists(QWidget *window);
    // Fits one list's columns.
    static void FitColumns(QAbstractItemView *view);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    clsListColumnFit() = default;
};
