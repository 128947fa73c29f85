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
//
// A before-search remembers, for the source and the minutes it was given,
// the first row not below the time it sought. Rows handled in time order
// (an import's, after the stored ones) seek later times each, so the next
// search for the same minutes walks forward from there instead of halving
// the whole source: that place serves when the row before it is still
// below the time sought (every row before it is then below it too, the
// rows being in order), else the search halves as without it. The outcome
// is the one the halving gives.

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
        myWalkOrSearchBefore(&objGrid, [&objGrid] { return static_cast<qint32>(objGrid.DataRows()); },
                             [&objGrid](qint32 i) { return QString(objGrid.CsvLine(i)); }, strDateTime,
                             lngBefore);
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
    // `atOrAfter`, when given, receives the first row not below that text
    // (n + 1 when every row is below it; 0 when the search failed).
    void mySearchBefore(const std::function<qint32()> &rowCount, const RowReader &reader,
                        const QString &t, qint32 lngBefore, qint32 first = 1, const QString *before = nullptr,
                        qint32 *atOrAfter = nullptr);

private:
    // Where the last before-search of a source for some minutes found the
    // first row not below its time (see above); source null for none.
    struct WalkStart
    {
        const void *source = nullptr;
        qint32 minutes = 0;
        qint32 row = 0;
    };
    static constexpr int kWalkStarts = 4;
    // Rows walked before the rest is halved.
    static constexpr qint32 kWalkRows = 2;
    WalkStart &myWalkStart(const void *source, qint32 lngBefore);
    // The before-search for `before` (the text lngBefore minutes before t)
    // walking forward from row `from`, when rows from `firstReadable` on are
    // read cheaply and the place serves; false, nothing changed, when it
    // does not (or a row cannot be read). Sets `from` to the first row not
    // below `before`.
    bool myWalkBefore(qint32 n, const RowReader &reader, const QString &t, const QString &before,
                      qint32 firstReadable, qint32 &from);
    // The before-search's outcome once rows lo..hi are left to halve (every
    // row before lo below `before`, every row after hi above it): the first
    // row not below `before`.
    qint32 myBeforeOutcome(qint32 n, const RowReader &reader, const QString &t, const QString &before, qint32 lo,
                           qint32 hi);
    // The before-search of a source with no rows held elsewhere (a grid).
    void myWalkOrSearchBefore(const void *source, const std::function<qint32()> &rowCount, const RowReader &reader,
                              const QString &t, qint32 lngBefore);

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
    WalkStart m_walks[kWalkStarts];
    int m_nextWalk = 0;
    QString m_before;   // the text sought last, its memory kept
};

// The shared search of the program, created at start-up.
extern clsCsvSearch gCsvSearch;
