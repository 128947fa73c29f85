#pragma once

// The report-style lists of the export windows: a QTreeWidget named
// "cLView" with the given columns (titles and widths in twips; width 0 is a
// hidden column), rows selected whole, small icons from the main window's
// image list. Rows are addressed by their 1-based position.

#include <QString>

#include <initializer_list>
#include <utility>

class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

QTreeWidget *gNewExportListView(QWidget *parent, bool multiSelect,
                                std::initializer_list<std::pair<const char *, int>> columns);
// The row at a 1-based position (nullptr when there is none).
QTreeWidgetItem *gExportListRow(QTreeWidget *list, qint32 row);
// The 1-based position of the selected row, 0 when none is selected.
qint32 gExportListSelectedRow(QTreeWidget *list);
// Selects only the row (and makes it current), 0 selects nothing; scrolls
// to the last row and then to the selected one.
void gExportListSelectRow(QTreeWidget *list, qint32 row);
