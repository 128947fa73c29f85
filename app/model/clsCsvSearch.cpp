#include "model/clsCsvSearch.h"

#include "core/KvError.h"
#include "core/modDateText.h"
#include "model/clsCsvLines.h"

#include <QDate>

#include <algorithm>

clsCsvSearch gCsvSearch;

QStringView clsCsvSearch::myProbe(const RowReader &reader, qint32 i)
{
    m_rowText = reader(i);
    m_rowParsed = false;
    if (m_rowText.isEmpty())
        throw KvError(QStringLiteral("clsCsvSearch: row %1 has no date-time part").arg(i));
    const qsizetype comma = m_rowText.indexOf(QLatin1Char(','));
    return comma < 0 ? QStringView(m_rowText) : QStringView(m_rowText).left(comma);
}

clsCsvLine &clsCsvSearch::FindCsvLine()
{
    if (!m_rowParsed) {
        m_row.setLine(m_rowText);
        m_rowParsed = true;
    }
    return m_row;
}

qint32 clsCsvSearch::myHalve(const RowReader &reader, const QString &t, qint32 &lo, qint32 &hi)
{
    while (hi >= lo) {
        const qint32 mid = lo + (hi - lo) / 2;
        const int c = myProbe(reader, mid).compare(t);
        if (c == 0)
            return mid;
        if (c > 0)
            hi = mid - 1;
        else
            lo = mid + 1;
    }
    return 0;
}

void clsCsvSearch::SearchDateTime(const clsCsvLines &objCsvBuf, const QString &strDateTime)
{
    // A store of a file's last rows is searched among them when the time
    // is after the first of them.
    const qint32 first = objCsvBuf.SearchStartRow(strDateTime);
    mySearchExact(objCsvBuf.Count(), [&objCsvBuf](qint32 i) { return objCsvBuf.RowText(i); }, strDateTime, first);
}

void clsCsvSearch::SearchDateTime2(const QStringList &colBuf, const QString &strDateTime)
{
    mySearchExact(static_cast<qint32>(colBuf.size()),
                  [&colBuf](qint32 i) { return colBuf.at(i - 1); }, strDateTime);
}

void clsCsvSearch::mySearchExact(qint32 n, const RowReader &reader, const QString &t, qint32 first)
{
    if (n <= 0) {
        m_isFind = false;
        m_findRow = 0;
        return;
    }
    // A row later than all others, the usual case of an import, costs one read.
    if (myProbe(reader, n).compare(t) < 0) {
        m_isFind = false;
        m_findRow = n;
        return;
    }
    qint32 lo = std::max(first, 1);
    qint32 hi = n;
    const qint32 found = myHalve(reader, t, lo, hi);
    m_isFind = found > 0;
    m_findRow = found > 0 ? found : hi;
}

void clsCsvSearch::SearchBeforeTime(const clsCsvLines &objCsvBuf, const QString &strDateTime,
                                    qint32 lngBefore)
{
    // Row by row, so that rows an import placed between stored rows are
    // not joined in for every search.
    const RowReader reader = [&objCsvBuf](qint32 i) { return objCsvBuf.RowText(i); };
    QString &before = m_before;
    const bool made = myBeforeText(strDateTime, lngBefore, before);
    WalkStart *walk = made ? &myWalkStart(&objCsvBuf, lngBefore) : nullptr;
    // Only rows the store holds are walked: a row before those would be
    // read back from the file.
    if (walk && myWalkBefore(objCsvBuf.Count(), reader, strDateTime, before, objCsvBuf.FirstLoadedRow(), walk->row))
        return;
    // A store of a file's last rows is searched among them when the time
    // sought is after the first of them; else it reads the rest first, and
    // a failure of that read reaches the caller (a row not found for it
    // would give other results).
    qint32 first = 1;
    if (made && objCsvBuf.FirstLoadedRow() > 1) {
        // A row far back (a month's move speed) is read from a mark near
        // it rather than by reading back every row after it; the answer is
        // the one the halving below gives: the first row at or after the
        // time sought, when it is the time itself or before strDateTime.
        qint32 row = 0;
        QString text;
        if (objCsvBuf.FindRowFromMark(before, row, text)) {
            m_rowText = text;
            m_rowParsed = false;
            const qsizetype comma = m_rowText.indexOf(QLatin1Char(','));
            const QStringView part = comma < 0 ? QStringView(m_rowText) : QStringView(m_rowText).left(comma);
            m_isFind = part.compare(before) == 0 || part.compare(strDateTime) < 0;
            m_findRow = m_isFind ? row : 0;
            walk->row = row;
            return;
        }
        first = objCsvBuf.SearchStartRow(before);
    }
    qint32 at = 0;
    mySearchBefore([&objCsvBuf] { return objCsvBuf.Count(); }, reader, strDateTime, lngBefore, first,
                   made ? &before : nullptr, &at);
    if (walk)
        walk->row = at;
}

clsCsvSearch::WalkStart &clsCsvSearch::myWalkStart(const void *source, qint32 lngBefore)
{
    for (WalkStart &w : m_walks) {
        if (w.source == source && w.minutes == lngBefore)
            return w;
    }
    WalkStart &w = m_walks[m_nextWalk];
    m_nextWalk = (m_nextWalk + 1) % kWalkStarts;
    w = WalkStart{source, lngBefore, 0};
    return w;
}

bool clsCsvSearch::myWalkBefore(qint32 n, const RowReader &reader, const QString &t, const QString &before,
                                qint32 firstReadable, qint32 &from)
{
    qint32 p = from;
    if (n <= 0 || p < 1 || p > n + 1 || p < firstReadable || (p > 1 && p - 1 < firstReadable))
        return false;
    try {
        // The place serves when the row before it is below the time sought.
        if (p > 1 && myProbe(reader, p - 1).compare(before) >= 0)
            return false;
        // A row or two on, mostly; farther the rest is halved.
        for (qint32 walked = 0; p <= n && walked < kWalkRows; ++p, ++walked) {
            const QStringView part = myProbe(reader, p);
            const int c = part.compare(before);
            if (c < 0)
                continue;
            // Row p is the first not below the time sought: the row there,
            // or the next row while it is still before t.
            m_isFind = c == 0 || part.compare(t) < 0;
            m_findRow = m_isFind ? p : 0;
            from = p;
            return true;
        }
        from = myBeforeOutcome(n, reader, t, before, p, n);
        return true;
    } catch (...) {
        return false;   // the search without the place decides (and traps)
    }
}

qint32 clsCsvSearch::myBeforeOutcome(qint32 n, const RowReader &reader, const QString &t, const QString &before,
                                     qint32 lo, qint32 hi)
{
    if (const qint32 found = myHalve(reader, before, lo, hi); found > 0) {
        m_isFind = true;
        m_findRow = found;
        return found;
    }
    if (lo > n) {
        m_isFind = false;
        m_findRow = 1;
        return n + 1;
    }
    const bool earlier = myProbe(reader, lo).compare(t) < 0;
    m_isFind = earlier;
    m_findRow = earlier ? lo : 0;
    return lo;
}

void clsCsvSearch::myWalkOrSearchBefore(const void *source, const std::function<qint32()> &rowCount,
                                        const RowReader &reader, const QString &t, qint32 lngBefore)
{
    QString &before = m_before;
    if (!myBeforeText(t, lngBefore, before)) {
        mySearchBefore(rowCount, reader, t, lngBefore);
        return;
    }
    WalkStart &walk = myWalkStart(source, lngBefore);
    qint32 n = 0;
    try {
        n = rowCount();
    } catch (...) {
        n = 0;   // the search below meets the same failure and traps it
    }
    if (myWalkBefore(n, reader, t, before, 1, walk.row))
        return;
    mySearchBefore(rowCount, reader, t, lngBefore, 1, &before, &walk.row);
}

namespace {

// The text lngBefore minutes before t when t is in the form the system
// writes, "yyyy/mm/dd hh:nn", and the result falls in the years 1..9999:
// the same text the parse, the minute arithmetic and the writing give,
// without them (written into `before`'s memory). False for any other text.
bool beforeTextOfCanonical(const QString &t, qint32 lngBefore, QString &before)
{
    qint64 minute = 0;
    return gDateTimeTextMinute(t, minute) && gMinuteToDateTimeText(minute - lngBefore, before);
}

} // namespace

bool clsCsvSearch::myBeforeText(const QString &t, qint32 lngBefore, QString &before)
{
    if (beforeTextOfCanonical(t, lngBefore, before))
        return true;
    try {
        QDateTime target;
        if (!clsCsvLine::ParseDateTimeText(t, target))
            return false;
        before = gDateTimeToText(gDateAdd(QStringLiteral("n"), -static_cast<qint64>(lngBefore), target));
        return true;
    } catch (...) {
        return false;
    }
}

void clsCsvSearch::mySearchBefore(const std::function<qint32()> &rowCount, const RowReader &reader,
                                  const QString &t, qint32 lngBefore, qint32 first, const QString *before,
                                  qint32 *atOrAfter)
{
    try {
        QString own;
        if (!before) {
            if (!beforeTextOfCanonical(t, lngBefore, own)) {
                QDateTime target;
                if (!clsCsvLine::ParseDateTimeText(t, target))
                    throw KvError(KvMsg::TypeMismatch());
                own = gDateTimeToText(gDateAdd(QStringLiteral("n"), -static_cast<qint64>(lngBefore), target));
            }
            before = &own;
        }
        const QString &b = *before;
        const qint32 n = rowCount();
        if (n <= 0) {
            m_isFind = false;
            m_findRow = 0;
            if (atOrAfter)
                *atOrAfter = 1;
            return;
        }
        const qint32 at = myBeforeOutcome(n, reader, t, b, std::max(first, 1), n);
        if (atOrAfter)
            *atOrAfter = at;
    } catch (...) {
        m_isFind = false;
        m_findRow = 0;
        if (atOrAfter)
            *atOrAfter = 0;
    }
}
