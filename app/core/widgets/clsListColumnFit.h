#pragma once

// The columns of a window's lists (tree and table views with a header), at
// the window's first show: a column whose texts are wider than it is widened
// to them; a column that was made wide enough keeps its width, and none is
// ever narrowed, so a width the user stored stays. A text's width is
// measured as the view paints it: through the view's item delegate and
// style, so with the cell's margins, its icon and check box, the row's own
// font (bold rows) and its indentation in a tree; the header's text counts
// too. A column of paths is kept to the list's width and shortens them in
// their middle (the folder and the file name stay readable).
//
// A list narrower than its fitted columns widens itself and its window,
// within the available screen, before it scrolls sideways; a list on a page
// not shown yet does so with the window's first show (where the page keeps
// its room while hidden) or else when it shows.
//
// Any cell text shown shortened has its whole text as tool tip, and so has
// a text box narrower than the path (or the message with a path) it holds:
// it shows the text shortened in its middle, a box the user types in only
// while it does not have the focus.

#include <QList>
#include <QObject>

class QAbstractItemView;
class QLineEdit;
class QModelIndex;
class QWidget;

class clsListColumnFit : public QObject
{
public:
    static clsListColumnFit &Instance();

    // Fits the columns of every list in the window (once per list), and
    // lets its text boxes show paths shortened in their middle.
    static void FitWindowLists(QWidget *window);
    // Fits one list's columns.
    static void FitColumns(QAbstractItemView *view);
    // The width the list needs to show its columns whole once they are
    // fitted: their widths (a column of paths as it is), its frame and,
    // where its rows may be more than it shows, its vertical scroll bar.
    // 0 for a list without a header or with a grid's own columns.
    static int WidthNeed(const QAbstractItemView *view);
    // Widens the lists of the window that are narrower than their columns,
    // and the window with them, as far as the available geometry of its
    // screen has room (the rest of a list scrolls). Only lists that a
    // layout places are widened. A window the user may size keeps no
    // minimum of it. A dialog that grows keeps its centre where keepCentre
    // is set. Whether a list was widened.
    static bool WidenLists(QWidget *window, const QList<QAbstractItemView *> &views, bool keepCentre = true);
    // Gives a cell of the view whose text it shows shortened its whole text
    // as tool tip (a list of a window whose lists are fitted has it
    // already; this is for a tree or list of a main window).
    static void ShowWholeTextTips(QAbstractItemView *view);
    // Leaves the columns of a grid that sizes them itself alone.
    static void KeepOwnColumns(QAbstractItemView *view);
    // Whether the list's columns are the grid's own (KeepOwnColumns).
    static bool HasOwnColumns(const QAbstractItemView *view);
    // The width the cell's text, icon and margins take as the view paints
    // them (without a tree's indentation).
    static int CellNeed(const QAbstractItemView *view, const QModelIndex &index);
    // Whether the text looks like a file or folder path.
    static bool LooksLikePath(const QString &text);
    // Whether the box shows its text shortened (a text with a path, wider
    // than the box; in a box the user types in, while it has no focus).
    static bool ShowsShortened(const QLineEdit *edit);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    clsListColumnFit() = default;
    bool myCellToolTip(QObject *watched, QEvent *event);
    bool myEditEvent(QLineEdit *edit, QEvent *event);
};
