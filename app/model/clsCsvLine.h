#pragma once

// One data row as text: item 0 is the date-time part ("yyyy/mm/dd hh:nn" in
// rows the system writes), items 1..ChCount are the value cells, all joined
// with "," (no quoting, no escaping). Splitting and joining give back the
// same text character for character.
//
// The members trap no errors: a failure throws KvError to the caller and
// leaves the row as it was.
//
// A row set from a text keeps that text and the positions of its commas
// only (one pass, no copy per cell); it splits into separate cells the
// first time a cell is changed.

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringView>

#include <span>
#include <vector>

class clsCsvLine
{
public:
    clsCsvLine();                              // one empty item: ChCount 0, Line ""
    explicit clsCsvLine(const QString &line);  // as setLine(line)

    // All items joined with ",". / Splits at every ",", replacing all items;
    // "" leaves no items at all (ChCount -1).
    QString Line() const;
    void setLine(const QString &text);

    // The highest item index: the number of value cells, -1 with no items.
    // The setter keeps the date-time part and the cells up to the new count
    // (new cells empty); a negative count throws.
    qint32 ChCount() const;
    void setChCount(qint32 count);

    // Item 0 converted to a date-time (quotes not removed first); throws
    // when it is no date or the row has no items. / Item 0 becomes the value
    // as "yyyy/mm/dd hh:nn" (seconds dropped).
    QDateTime DateTime() const;
    void setDateTime(const QDateTime &value);

    // Item 0 unchanged; throws on a row with no items.
    QString DateTimeByText() const;
    void setDateTimeByText(const QString &text);

    // True when item 0 with every double quote removed is a date-time.
    bool DateTimePartIsDate() const;
    // Item 0: quotes removed, converted and written as "yyyy/mm/dd hh:nn";
    // throws (item 0 unchanged) when it is no date.
    void DateTimePartFormat();

    // Item lngCh, or "" above ChCount. / Grows the row to lngCh cells when
    // needed, then sets the item. A negative lngCh throws.
    QString Item(qint32 lngCh) const;
    void setItem(qint32 lngCh, const QString &text);
    // Makes the row of these items, item 0 first, as one text: the row
    // that setting each in turn makes (an item may hold a comma); none
    // leave no items at all (ChCount -1).
    void setItems(std::span<const QStringView> items);
    // The same item without a copy; valid until the row next changes.
    QStringView ItemView(qint32 lngCh) const;

    // Fills the empty cells of this row (growing it to row's count) from
    // `row`; a cell of this row that is not empty keeps its text, and `row`
    // gets it, so that both then hold the merged cells. Only the cells that
    // differ are copied. True when this row changed.
    bool MergeGapsFrom(clsCsvLine &row);

    // Moves every value cell lngNum places up (first cells empty, last
    // values lost) / down (first values lost, last cells empty).
    void ShiftUpper(qint32 lngNum);
    void ShiftLower(qint32 lngNum);

    // The conversion of a date-time part used by the members above:
    // "yyyy/m/d", "yyyy-m-d", each with optional " h:n" or " h:n:s", and
    // the further forms the core date reader accepts. Seconds are kept.
    static bool ParseDateTimeText(QStringView text, QDateTime &out);

private:
    qsizetype myItemCount() const;
    void mySplit();              // text form -> separate cells
    void myShift(qint32 lngNum, bool toUpper);
    void myNeedItems() const;    // throws on a row with no items

    // Text form (m_split false): m_text with m_starts[i] the start of item
    // i. Cell form (m_split true): m_items.
    QString m_text;
    std::vector<qsizetype> m_starts;
    QList<QString> m_items;
    bool m_split = false;
};

// The shared scratch row of the value pipeline.
extern clsCsvLine gCsvLine;
