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
    QString before;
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
        qint32 hi = n;
        for (qint32 walked = 0; p <= n && walked < kWalkRows; ++p, ++walked) {
            if (myProbe(reader, p).compare(before) >= 0) {
                hi = p;
                break;
            }
        }
        from = myBeforeOutcome(n, reader, t, before, p, hi);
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
    QString before;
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

// Days from 1970/01/01 to a date of the Gregorian calendar, and back.
qint64 daysFromCivil(qint64 y, int m, int d)
{
    y -= m <= 2 ? 1 : 0;
    const qint64 era = (y >= 0 ? y : y - 399) / 400;
    const qint64 yoe = y - era * 400;
    const qint64 doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const qint64 doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void civilFromDays(qint64 z, qint64 &y, int &m, int &d)
{
    z += 719468;
    const qint64 era = (z >= 0 ? z : z - 146096) / 146097;
    const qint64 doe = z - era * 146097;
    const qint64 yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const qint64 doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const qint64 mp = (5 * doy + 2) / 153;
    d = int(doy - (153 * mp + 2) / 5 + 1);
    m = int(mp < 10 ? mp + 3 : mp - 9);
    y = yoe + era * 400 + (m <= 2 ? 1 : 0);
}

int twoDigits(const QChar *s)
{
    return (s[0].unicode() - u'0') * 10 + (s[1].unicode() - u'0');
}

// The text lngBefore minutes before t when t is in the form the system
// writes, "yyyy/mm/dd hh:nn", and the result falls in the years 1..9999:
// the same text the parse, the minute arithmetic and the writing give,
// without them. False for any other text.
bool beforeTextOfCanonical(const QString &t, qint32 lngBefore, QString &before)
{
    if (t.size() != 16 || t[4] != u'/' || t[7] != u'/' || t[10] != u' ' || t[13] != u':')
        return false;
    for (int i : {0, 1, 2, 3, 5, 6, 8, 9, 11, 12, 14, 15}) {
        if (t[i] < u'0' || t[i] > u'9')
            return false;
    }
    const QChar *c = t.constData();
    const int y = twoDigits(c) * 100 + twoDigits(c + 2);
    const int mo = twoDigits(c + 5);
    const int d = twoDigits(c + 8);
    const int h = twoDigits(c + 11);
    const int mi = twoDigits(c + 14);
    if (y < 1 || h > 23 || mi > 59 || !QDate::isValid(y, mo, d))
        return false;
    const qint64 minutes = daysFromCivil(y, mo, d) * 1440 + h * 60 + mi - qint64(lngBefore);
    qint64 days = minutes / 1440;
    qint64 rest = minutes % 1440;
    if (rest < 0) {
        rest += 1440;
        --days;
    }
    qint64 by = 0;
    int bm = 0;
    int bd = 0;
    civilFromDays(days, by, bm, bd);
    if (by < 1 || by > 9999)
        return false;
    char16_t out[16];
    const auto put = [&out](int at, qint64 v, int width) {
        for (int i = width - 1; i >= 0; --i, v /= 10)
            out[at + i] = char16_t(u'0' + v % 10);
    };
    put(0, by, 4);
    out[4] = u'/';
    put(5, bm, 2);
    out[7] = u'/';
    put(8, bd, 2);
    out[10] = u' ';
    put(11, rest / 60, 2);
    out[13] = u':';
    put(14, rest % 60, 2);
    before = QString(reinterpret_cast<const QChar *>(out), 16);
    return true;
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
        QString b;
        if (before) {
            b = *before;
        } else if (!beforeTextOfCanonical(t, lngBefore, b)) {
            QDateTime target;
            if (!clsCsvLine::ParseDateTimeText(t, target))
                throw KvError(KvMsg::TypeMismatch());
            b = gDateTimeToText(gDateAdd(QStringLiteral("n"), -static_cast<qint64>(lngBefore), target));
        }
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
