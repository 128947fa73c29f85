/*
 * Tests whether bytes are CR LF rows that begin with a 16-character date-time and rise strictly by
 * it, and takes them apart. Feed scans ASCII bytes piece by piece and hands each CR and LF to
 * myLineByte, which records row starts and minutes; Finish gives the verdict. Rows does the work
 * in one call and makes the strings, through asciiRows or else by CP932 decoding. RowsInForm holds
 * rows already decoded to the same order.
 */
#include "model/clsCsvSavedForm.h"

#include "core/modTextLines.h"

#include <algorithm>
#include <bit>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Pieces must follow each other from 0 without gaps, with d the start of the whole buffer each
// time. Positions are kept as offsets, but the last row's bytes must still be readable, since the
// next row is compared with them.
void clsCsvSavedForm::Feed(const char *d, qsizetype from, qsizetype to)
{
    if (from == 0)
        *this = clsCsvSavedForm();
    qsizetype i = from;
#if defined(__SSE2__)
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    // 64 bytes at a time: most hold no line end
    for (; m_ok && i + 64 <= to; i += 64) {
        __m128i v[4];
        __m128i e[4];
        for (int k = 0; k < 4; ++k) {
            v[k] = _mm_loadu_si128(reinterpret_cast<const __m128i *>(d + i + 16 * k));
            e[k] = _mm_or_si128(_mm_cmpeq_epi8(v[k], cr), _mm_cmpeq_epi8(v[k], lf));
        }
        if (_mm_movemask_epi8(_mm_or_si128(_mm_or_si128(v[0], v[1]), _mm_or_si128(v[2], v[3]))) != 0) {
            m_ok = false;   // a byte above 0x7F
            return;
        }
        if (_mm_movemask_epi8(_mm_or_si128(_mm_or_si128(e[0], e[1]), _mm_or_si128(e[2], e[3]))) == 0)
            continue;
        for (int k = 0; k < 4; ++k) {
            unsigned ends = unsigned(_mm_movemask_epi8(e[k]));
            // Lowest bit first, so that line ends reach myLineByte in file order: 0x18 gives bytes
            // 3 and 4, then 0.
            while (ends != 0) {
                myLineByte(d, i + 16 * k + std::countr_zero(ends));
                ends &= ends - 1;
            }
        }
    }
    for (; m_ok && i + 16 <= to; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(d + i));
        if (_mm_movemask_epi8(v) != 0) {   // a byte above 0x7F
            m_ok = false;
            return;
        }
        unsigned ends = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(v, cr)) | _mm_movemask_epi8(_mm_cmpeq_epi8(v, lf)));
        while (ends != 0) {
            myLineByte(d, i + std::countr_zero(ends));
            ends &= ends - 1;
        }
    }
#endif
    for (; m_ok && i < to; ++i) {
        const unsigned char c = static_cast<unsigned char>(d[i]);
        if (c >= 0x80)
            m_ok = false;
        else if (c == '\r' || c == '\n')
            myLineByte(d, i);
    }
}

bool clsCsvSavedForm::Finish(qsizetype n)
{
    if (!m_ok || n == 0 || m_crAt >= 0 || m_lineStart != n)
        return false;
    // The closing entry lets row i end 2 bytes before entry i + 1: two rows of 20 characters give
    // 0, 22, 44.
    m_starts.push_back(n);
    return true;
}

void clsCsvSavedForm::myLineByte(const char *d, qsizetype at)
{
    if (d[at] == '\r') {
        if (m_crAt >= 0)
            m_ok = false;
        m_crAt = at;
        return;
    }
    const qsizetype start = m_lineStart;
    const qsizetype len = at - 1 - start;
    // For an LF at byte 0, at - 1 is -1, the same as no CR pending; the length, then -1 too,
    // refuses it.
    if (m_crAt != at - 1 || len < 16 || (len > 16 && d[start + 16] != ',')) {
        m_ok = false;
        return;
    }
    // Rows of one day follow each other: a date as the last row's is
    // that row's real date with its Julian day.
    const bool sameDate = m_prevRow >= 0 && std::memcmp(d + m_prevRow, d + start, 10) == 0;
    if (!(sameDate ? isTimeAt(d + start) : IsDateTimeAt(d + start))
        || (m_prevRow >= 0 && std::memcmp(d + m_prevRow, d + start, 16) >= 0)) {
        m_ok = false;
        return;
    }
    if (!sameDate)
        m_prevDay = dayAt(d + start);
    m_crAt = -1;
    m_prevRow = start;
    m_starts.push_back(start);
    // Counted through the Julian day, so differences are minutes across midnight and year ends
    // too.
    m_minutes.push_back(m_prevDay * 1440 + minuteOfDayAt(d + start));
    m_lineStart = at + 1;
}

// January and February count as months 10 and 11 of the year before, which puts the leap day last:
// 2000/01/01 has yy 6799 and mm 10, and gives 2451545.
qint64 clsCsvSavedForm::dayAt(const char *s)
{
    const int y = digits(s, 0, 4);
    const int mo = digits(s, 5, 2);
    const int a = mo < 3 ? 1 : 0;
    const qint64 yy = qint64(y) + 4800 - a;
    const int mm = mo + 12 * a - 3;
    return digits(s, 8, 2) + (153 * mm + 2) / 5 + 365 * yy + yy / 4 - yy / 100 + yy / 400 - 32045;
}

qint64 clsCsvSavedForm::minuteOfDayAt(const char *s)
{
    return digits(s, 11, 2) * 60 + digits(s, 14, 2);
}

// Empty input gives true with no rows, unlike Finish. After the general way starts is empty even
// on true, and on false rows may hold the split lines.
bool clsCsvSavedForm::Rows(const char *d, qsizetype n, QStringList &rows, std::vector<qsizetype> &starts)
{
    if (asciiRows(d, n, rows, starts))
        return true;
    // Any other text: decoded and split the general way, then held to the
    // form (its CP932 bytes and a CR LF for each row are all the bytes).
    starts.clear();
    rows = gSplitLines(gFromCp932(d, n));
    qint64 written = 0;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const QStringView part = DateTimePart(rows.at(i));
        if (!IsDateTime(part) || (i > 0 && DateTimePart(rows.at(i - 1)).compare(part) >= 0))
            return false;
        written += gCp932Length(rows.at(i)) + 2;
    }
    return written == n;
}

// Rows before from are not tested again, but the row at from is still compared with its
// predecessor, so the order holds across the seam.
bool clsCsvSavedForm::RowsInForm(const QStringList &rows, qsizetype from)
{
    for (qsizetype i = std::max<qsizetype>(from, 0); i < rows.size(); ++i) {
        const QString &row = rows.at(i);
        const QStringView part = DateTimePart(row);
        if (!IsDateTime(part) || (i > 0 && DateTimePart(rows.at(i - 1)).compare(part) >= 0))
            return false;
    }
    return true;
}

// The rows of the bytes when every byte is ASCII: each row made straight
// from its bytes, and where it starts in them. False otherwise (the general
// way then gives these very rows for such bytes).
bool clsCsvSavedForm::asciiRows(const char *d, qsizetype n, QStringList &rows, std::vector<qsizetype> &starts)
{
    std::uint64_t high = 0;
    qsizetype i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t w;
        std::memcpy(&w, d + i, 8);
        high |= w;
    }
    for (; i < n; ++i)
        high |= static_cast<unsigned char>(d[i]);
    if ((high & 0x8080808080808080ULL) != 0)
        return false;
    // One row a line: made at their number once.
    qsizetype lines = 0;
    for (const char *p = d, *end = d + n; (p = static_cast<const char *>(std::memchr(p, '\n', size_t(end - p))));
         ++p)
        ++lines;
    QStringList out;
    out.reserve(lines);
    std::vector<qsizetype> at;
    at.reserve(size_t(lines));
    const char *previous = nullptr;
    qsizetype start = 0;
    while (start < n) {
        const char *lf = static_cast<const char *>(std::memchr(d + start, '\n', size_t(n - start)));
        if (!lf)
            return false;
        const char *line = d + start;
        const qsizetype length = lf - line - 1;
        // The length comes first: an empty line has length -1 and is refused before lf[-1] is
        // read, which on the first line would lie before d.
        if (length < 16 || lf[-1] != '\r' || (length > 16 && line[16] != ',') || !IsDateTimeAfter(previous, line)
            || std::memchr(line, '\r', size_t(length)) != nullptr || (previous && Compare16(previous, line) >= 0))
            return false;
        out.append(QString::fromLatin1(line, length));
        at.push_back(start);
        previous = line;
        start = lf + 1 - d;
    }
    // Handed over only here, so a false return leaves the caller's lists untouched. There is one
    // start a row, without the closing entry of Finish.
    rows = std::move(out);
    starts = std::move(at);
    return true;
}
