#pragma once

// Finds a row by its date-time text, by halving, in rows sorted in
// ascending order of that text (compared by character code): a data file
// store, a plain list of row texts, or any grid-like source that offers
// DataRows() and CsvLine(i) (1-based data rows).
//
// A search leaves its outcome in IsFind, FindRow and FindCsvLine until the
// next one. The exact searches trap no errors (a row source's failure
// reaches the caller as KvError and the outcome of the search before
// stays); the before-searches trap every failure as "not found", row 0.

#include "model/clsCsvLine.h"

#include <QString>
#include <QStringList>

#include <functional>

class clsCsvLines;

class clsCsvSearch
{
public:
    // Reads row i (1-based) of a source as its text.
    using RowReader = std::function<QString(qint32)>;

    void SearchDateTime(const clsCsvLines &objCsvBuf, const QString &strDateTime);
    void SearchDateTime2(const QStringList &colBuf, const QString &strDateTime);
    template <class Grid>
    void SearchDateTimeForGrid(const Grid &objGrid, const QString &strDateTime)
    {
        mySearchExact(objGrid.DataRows(), [&objGrid](qint32 i) { return QString(objGrid.CsvLine(i)); },
                      strDateTime);
    }

    void SearchBeforeTime(const clsCsvLines &objCsvBuf, const QString &strDateTime, qint32 lngBefore);
    template <class Grid>
    void SearchBeforeTimeForGrid(const Grid &objGrid, const QString &strDateTime, qint32 lngBefore)
    {
        mySearchBefore([&objGrid] { return static_cast<qint32>(objGrid.DataRows()); },
                       [&objGrid](qint32 i) { return QString(objGrid.CsvLine(i)); },
                       strDateTime, lngBefore);
    }

    bool IsFind() const { return m_isFind; }
    qint32 FindRow() const { return m_findRow; }
    // The search's own row: the row examined last (the found row after a
    // find). The same object every time; the next search overwrites it.
    // The searches compare date-time texts only; the row is split into its
    // cells here, on first use after a search.
    clsCsvLine &FindCsvLine();

    // The searches over any source of n rows read through `reader`; the
    // halving starts at row `first` (every row before it is below the
    // text sought).
    void mySearchExact(qint32 n, const RowReader &reader, const QString &t, qint32 first = 1);
    // `before`, when given, is the text lngBefore minutes before t already
    // made by the caller.
    void mySearchBefore(const std::function<qint32()> &rowCount, const RowReader &reader,
                        const QString &t, qint32 lngBefore, qint32 first = 1, const QString *before = nullptr);

private:
    // The date-time text lngBefore minutes before t; false when t is no date-time.
    static bool myBeforeText(const QString &t, qint32 lngBefore, QString &before);
    // Reads row i as the row examined last and gives its date-time part as
    // stored: the text before the first ",".
    QStringView myProbe(const RowReader &reader, qint32 i);
    // Halves rows lo..hi for the text t: the position of the row that has
    // it, or 0 with lo the first row after t and hi the last row before it.
    qint32 myHalve(const RowReader &reader, const QString &t, qint32 &lo, qint32 &hi);

    bool m_isFind = false;
    qint32 m_findRow = 0;
    clsCsvLine m_row;
    // The text of the row examined last; m_row holds it once m_rowParsed.
    QString m_rowText;
    bool m_rowParsed = true;
};

// The shared search of the program, created at start-up.
extern clsCsvSearch gCsvSearch;
