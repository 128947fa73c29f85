#pragma once

// Writes the rows of the right-pane list to a CSV file: the column titles,
// then one line per row; a cell's tag, when it has one, stands for its
// text. CP932, CR LF. A field holding ",", a double quote, CR or LF is
// quoted (double quotes doubled); every other field is written as it is.

#include <QString>

class clsListViewModel;

// "" on success, else the reason.
QString gWriteListCsv(const clsListViewModel &objModel, const QString &strFileName);

// One field as written.
QString gListCsvField(const QString &text);
