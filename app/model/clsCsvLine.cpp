/*
 * Holds one comma-separated data row and converts its leading date-time part. A row set from text
 * stays one string plus the start of each item; mySplit turns it into separate strings when a
 * change needs that, and setLine and setItems bring it back to text form. Readers go through
 * myItemCount and ItemView, which hide the form in use. Date-time text goes to a quick parser
 * first and to the core reader only when that declines.
 */
#include "model/clsCsvLine.h"

#include "core/KvError.h"
#include "core/modDateText.h"

#include <algorithm>
#include <cstring>

clsCsvLine gCsvLine;

namespace {

const QChar kComma(QLatin1Char(','));

[[noreturn]] void myThrowRange()
{
    throw KvError(KvMsg::IndexOutOfRange());
}

[[noreturn]] void myThrowType()
{
    throw KvError(KvMsg::TypeMismatch());
}

// Reads an unsigned decimal of 1..maxDigits digits at pos.
bool myReadNumber(QStringView t, qsizetype &pos, int maxDigits, int &value)
{
    int n = 0;
    int v = 0;
    // Stops after maxDigits even when more digits follow, which also keeps v far from overflow;
    // the caller notices the rest by what stands at pos.
    while (pos < t.size() && n < maxDigits) {
        const char16_t c = t[pos].unicode();
        if (c < u'0' || c > u'9')
            break;
        v = v * 10 + (c - u'0');
        ++pos;
        ++n;
    }
    if (n == 0)
        return false;
    value = v;
    return true;
}

// The common forms: "yyyy/m/d" or "yyyy-m-d", optionally followed by one
// or more blanks and "h:n" or "h:n:s", with blanks around. Anything else is
// left to the core date reader.
bool myFastParse(QStringView t, QDateTime &out)
{
    qsizetype pos = 0;
    const qsizetype n = t.size();
    while (pos < n && t[pos] == QLatin1Char(' '))
        ++pos;
    int y, mo, d, h = 0, mi = 0, s = 0;
    const qsizetype ys = pos;
    // The year needs exactly four digits: "24/1/5" is declined here and goes to the core reader.
    if (!myReadNumber(t, pos, 4, y) || pos - ys != 4 || pos >= n)
        return false;
    const QChar sep = t[pos];
    if (sep != QLatin1Char('/') && sep != QLatin1Char('-'))
        return false;
    ++pos;
    if (!myReadNumber(t, pos, 2, mo) || pos >= n || t[pos] != sep)
        return false;
    ++pos;
    if (!myReadNumber(t, pos, 2, d))
        return false;
    qsizetype blanks = pos;
    while (pos < n && t[pos] == QLatin1Char(' '))
        ++pos;
    if (pos < n) {
        // Text directly after the day is declined: "2024/1/155" reads day 15 and stops at the last
        // 5 with no blank between. Trailing blanks alone end the text, and the time stays 0:00:00.
        if (pos == blanks)
            return false;
        if (!myReadNumber(t, pos, 2, h) || pos >= n || t[pos] != QLatin1Char(':'))
            return false;
        ++pos;
        if (!myReadNumber(t, pos, 2, mi))
            return false;
        if (pos < n && t[pos] == QLatin1Char(':')) {
            ++pos;
            if (!myReadNumber(t, pos, 2, s))
                return false;
        }
        while (pos < n && t[pos] == QLatin1Char(' '))
            ++pos;
        if (pos != n)
            return false;
    }
    if (h > 23 || mi > 59 || s > 59)
        return false;
    const QDate date(y, mo, d);
    if (!date.isValid())
        return false;
    // UTC has no clock changes, so each hour keeps its written value. out is set only here, after
    // every check, so a declined text leaves it untouched.
    out = QDateTime(date, QTime(h, mi, s), Qt::UTC);
    return true;
}

QString myStripQuotes(QStringView t)
{
    QString r;
    r.reserve(t.size());
    for (QChar c : t)
        if (c != QLatin1Char('"'))
            r.append(c);
    return r;
}

} // namespace

bool clsCsvLine::ParseDateTimeText(QStringView text, QDateTime &out)
{
    if (myFastParse(text, out))
        return true;
    const std::optional<QDateTime> v = gTextToDateTime(text.toString());
    if (!v)
        return false;
    out = *v;
    return true;
}

clsCsvLine::clsCsvLine()
{
    // One start over an empty text makes one empty item, so setDateTime works on a new row, while
    // after setLine("") it throws.
    m_starts.push_back(0);
}

clsCsvLine::clsCsvLine(const QString &line)
{
    setLine(line);
}

qsizetype clsCsvLine::myItemCount() const
{
    return m_split ? m_items.size() : qsizetype(m_starts.size());
}

void clsCsvLine::myNeedItems() const
{
    // ItemView(0) gives an empty view, not an error, on a row without items; members that need
    // item 0 must ask here first.
    if (myItemCount() == 0)
        myThrowRange();
}

void clsCsvLine::mySplit()
{
    if (m_split)
        return;
    // Collected in a local list because ItemView still reads m_text and m_starts until m_split is
    // set; a failed allocation here leaves the row in text form.
    QList<QString> items;
    const qsizetype n = qsizetype(m_starts.size());
    items.reserve(n);
    for (qsizetype i = 0; i < n; ++i)
        items.append(ItemView(qint32(i)).toString());
    m_items = std::move(items);
    m_text.clear();
    m_starts.clear();
    m_split = true;
}

QString clsCsvLine::Line() const
{
    if (!m_split)
        return m_text;
    return m_items.join(kComma);
}

void clsCsvLine::setLine(const QString &text)
{
    m_split = false;
    m_items.clear();
    m_text = text;
    m_starts.clear();
    if (text.isEmpty())
        return;
    // Each start is the place after a comma: "a,,b" gives 0, 2 and 3, and item 1, from 2 to 3 - 1,
    // is empty.
    m_starts.push_back(0);
    const QChar *data = text.constData();
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i)
        if (data[i] == kComma)
            m_starts.push_back(i + 1);
}

qint32 clsCsvLine::ChCount() const
{
    return qint32(myItemCount()) - 1;
}

void clsCsvLine::setChCount(qint32 count)
{
    if (count < 0)
        myThrowRange();
    const qsizetype want = qsizetype(count) + 1;   // items, the date-time part included
    if (!m_split) {
        // A row without items gets an empty date-time part. Room is made
        // before anything changes, so a failed allocation leaves the row.
        const qsizetype have = qMax<qsizetype>(qsizetype(m_starts.size()), 1);
        if (want > have) {
            m_text.reserve(m_text.size() + (want - have));
            m_starts.reserve(size_t(want));
        }
        if (m_starts.empty())
            m_starts.push_back(0);   // (the text of a row without items is "")
        if (want < have) {
            // Cuts before the comma of the first item dropped: "a,b,c" has starts 0, 2 and 4, so a
            // count of 1 keeps 4 - 1 = 3 characters, "a,b".
            m_text.truncate(m_starts[size_t(want)] - 1);
            m_starts.resize(size_t(want));
        } else if (want > have) {
            // Each new cell is one more comma at the end: "a" grown to a count of 2 becomes "a,,"
            // with the new starts 2 and 3.
            const qsizetype from = m_text.size();
            m_text.resize(from + (want - have), kComma);
            for (qsizetype k = 1; k <= want - have; ++k)
                m_starts.push_back(from + k);
        }
        return;
    }
    m_items.resize(want);
}

QDateTime clsCsvLine::DateTime() const
{
    myNeedItems();
    QDateTime v;
    if (!ParseDateTimeText(ItemView(0), v))
        myThrowType();
    return v;
}

void clsCsvLine::setDateTime(const QDateTime &value)
{
    myNeedItems();
    if (!value.isValid())
        myThrowType();
    setItem(0, gDateTimeToText(value));
}

QString clsCsvLine::DateTimeByText() const
{
    myNeedItems();
    return Item(0);
}

void clsCsvLine::setDateTimeByText(const QString &text)
{
    myNeedItems();
    setItem(0, text);
}

bool clsCsvLine::DateTimePartIsDate() const
{
    myNeedItems();
    const QStringView part = ItemView(0);
    QDateTime v;
    if (!part.contains(QLatin1Char('"')))
        return ParseDateTimeText(part, v);
    return ParseDateTimeText(myStripQuotes(part), v);
}

void clsCsvLine::DateTimePartFormat()
{
    myNeedItems();
    const QStringView part = ItemView(0);
    QDateTime v;
    const bool ok = part.contains(QLatin1Char('"')) ? ParseDateTimeText(myStripQuotes(part), v)
                                                      : ParseDateTimeText(part, v);
    if (!ok)
        myThrowType();
    const QString text = gDateTimeToText(v);
    // part points into this row and is stale once setItem has run. Text already in the written
    // form is left alone, which also spares a row of several items the split.
    if (text != part)
        setItem(0, text);
}

QStringView clsCsvLine::ItemView(qint32 lngCh) const
{
    if (lngCh < 0)
        myThrowRange();
    const qsizetype count = myItemCount();
    if (lngCh >= count)
        return QStringView();
    if (m_split)
        return QStringView(m_items[lngCh]);
    const qsizetype start = m_starts[size_t(lngCh)];
    // The next start less its comma, or the end of the text for the last item.
    const qsizetype end = (lngCh + 1 < count) ? m_starts[size_t(lngCh + 1)] - 1 : m_text.size();
    return QStringView(m_text).mid(start, end - start);
}

QString clsCsvLine::Item(qint32 lngCh) const
{
    if (m_split) {
        if (lngCh < 0)
            myThrowRange();
        return lngCh < m_items.size() ? m_items[lngCh] : QString();
    }
    // A row of one item gives back the whole (shared) text.
    if (lngCh == 0 && m_starts.size() == 1)
        return m_text;
    return ItemView(lngCh).toString();
}

void clsCsvLine::setItems(std::span<const QStringView> items)
{
    qsizetype size = items.empty() ? 0 : qsizetype(items.size()) - 1;   // the commas
    for (const QStringView item : items)
        size += item.size();
    // Made whole before the row changes, so a failed allocation leaves it.
    QString text(size, Qt::Uninitialized);
    std::vector<qsizetype> starts;
    starts.reserve(items.size());
    QChar *out = text.data();
    qsizetype at = 0;
    for (size_t i = 0; i < items.size(); ++i) {
        if (i > 0)
            out[at++] = kComma;
        starts.push_back(at);
        // An empty view may hold a null pointer, which memcpy must not get even for 0 bytes.
        if (!items[i].isEmpty())
            std::memcpy(static_cast<void *>(out + at), items[i].data(), size_t(items[i].size()) * sizeof(QChar));
        at += items[i].size();
    }
    // The old text goes only now, so the views passed in may point into this very row.
    m_text = std::move(text);
    m_starts = std::move(starts);
    m_items.clear();
    m_split = false;
}

void clsCsvLine::setItem(qint32 lngCh, const QString &text)
{
    if (lngCh < 0)
        myThrowRange();
    if (!m_split) {
        // Changing the only item, or the last one, keeps the text form.
        const qsizetype count = qsizetype(m_starts.size());
        if (count == 0 && lngCh == 0) {
            m_text = text;
            m_starts.push_back(0);
            return;
        }
        // The commas are not counted again: a text such as "a,b" stays one item, because m_starts
        // still holds one start.
        if (count == 1 && lngCh == 0) {
            m_text = text;
            return;
        }
        // Any other change needs separate cells. Setting item 1 on a row without items ends with
        // two items, item 0 empty.
        mySplit();
    }
    const qsizetype want = qsizetype(lngCh) + 1;
    if (want > m_items.size()) {
        // room first (doubling, so that growing cell by cell stays linear):
        // a failed allocation leaves the row as it was
        if (want > m_items.capacity())
            m_items.reserve(qMax(want, 2 * m_items.capacity()));
        m_items.resize(want);
    }
    m_items[lngCh] = text;
}

void clsCsvLine::myShift(qint32 lngNum, bool toUpper)
{
    const qint32 count = ChCount();
    // Comes before the sign check, so a row without value cells accepts a negative lngNum and
    // stays as it is.
    if (count <= 0 || lngNum == 0)
        return;
    if (lngNum < 0)
        myThrowRange();
    mySplit();
    // Cell i takes cell i - offset (empty when that is outside 1..count);
    // walking away from the source side never reads a cell already moved.
    const qint64 offset = toUpper ? qint64(lngNum) : -qint64(lngNum);
    // Item 0 is never moved. Cells a, b, c shifted up by 1 are filled from the top: 3 takes b, 2
    // takes a, 1 becomes empty. From the bottom, a would be lost before it was copied.
    for (qint32 k = 0; k < count; ++k) {
        const qint32 i = toUpper ? count - k : k + 1;
        const qint64 from = i - offset;
        m_items[i] = (from < 1 || from > count) ? QString() : m_items[qsizetype(from)];
    }
}

bool clsCsvLine::MergeGapsFrom(clsCsvLine &row)
{
    const qint32 n = row.ChCount();
    bool changed = false;
    if (ChCount() < n) {
        setChCount(n);
        changed = true;
    }
    // Starts at 1: the date-time parts are neither compared nor merged, so the caller must pass
    // rows that belong together.
    for (qint32 i = 1; i <= n; ++i) {
        // Both views are taken anew for each cell, since a setItem in the pass before may have
        // split either row and ended its old views.
        const QStringView have = ItemView(i);
        const QStringView given = row.ItemView(i);
        if (have.isEmpty()) {
            if (!given.isEmpty()) {
                setItem(i, given.toString());
                changed = true;
            }
        } else if (have != given) {
            // With cells "5", "" here and "7", "9" in row, both end as "5", "9". A change to row
            // alone does not count in the result, by which AddSort decides whether to rewrite its
            // stored text.
            row.setItem(i, have.toString());
        }
    }
    return changed;
}

void clsCsvLine::ShiftUpper(qint32 lngNum)
{
    myShift(lngNum, true);
}

void clsCsvLine::ShiftLower(qint32 lngNum)
{
    myShift(lngNum, false);
}
