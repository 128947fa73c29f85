#include "model/clsCsvSearch.h"

#include "core/KvError.h"
#include "core/modConvert.h"
#include "model/clsCsvLines.h"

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
    // not joined in for every search. A store of a file's last rows is
    // searched among them when the time sought is after the first of them;
    // else it reads the rest first, and a failure of that read reaches the
    // caller (a row not found for it would give other results).
    qint32 first = 1;
    QString before;
    bool made = false;
    if (objCsvBuf.FirstLoadedRow() > 1 && myBeforeText(strDateTime, lngBefore, before)) {
        made = true;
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
            return;
        }
        first = objCsvBuf.SearchStartRow(before);
    }
    mySearchBefore([&objCsvBuf] { return objCsvBuf.Count(); },
                   [&objCsvBuf](qint32 i) { return objCsvBuf.RowText(i); }, strDateTime, lngBefore, first,
                   made ? &before : nullptr);
}

bool clsCsvSearch::myBeforeText(const QString &t, qint32 lngBefore, QString &before)
{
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
                                  const QString &t, qint32 lngBefore, qint32 first, const QString *before)
{
    try {
        QString b;
        if (before) {
            b = *before;
        } else {
            QDateTime target;
            if (!clsCsvLine::ParseDateTimeText(t, target))
                throw KvError(KvMsg::TypeMismatch());
            b = gDateTimeToText(gDateAdd(QStringLiteral("n"), -static_cast<qint64>(lngBefore), target));
        }
        const qint32 n = rowCount();
        if (n <= 0) {
            m_isFind = false;
            m_findRow = 0;
            return;
        }
        qint32 lo = std::max(first, 1);
        qint32 hi = n;
        if (const qint32 found = myHalve(reader, b, lo, hi); found > 0) {
            m_isFind = true;
            m_findRow = found;
            return;
        }
        if (lo > n) {
            m_isFind = false;
            m_findRow = 1;
            return;
        }
        if (myProbe(reader, lo).compare(t) < 0) {
            m_isFind = true;
            m_findRow = lo;
        } else {
            m_isFind = false;
            m_findRow = 0;
        }
    } catch (...) {
        m_isFind = false;
        m_findRow = 0;
    }
}
