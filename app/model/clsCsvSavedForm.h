#pragma once

// The form in which the data store writes a data file ("j_data.csv"), and
// how a file is told to be in it. The store (clsCsvLines) keeps the rows;
// the monthly backup files (clsCsvMonthlyBackup) are written in this form
// too.
//
// The form: every row is a line of its CP932 text ended by CR LF, and the
// file holds nothing else. A row's date-time part is its text before the
// first ","; in the form it is "yyyy/mm/dd hh:nn" holding a real date (the
// Gregorian calendar from year 1) and time of day (hours 00-23, minutes
// 00-59), alone or followed by "," and the cells. Such a part needs no
// normalisation and sorts as time, so rows of the form in order of their
// parts can be searched by halving, and a file of them can be read from
// its end alone and appended to.
//
// Two recognisers, one for each way a file is read:
// - the scan (Feed block by block as a whole file is read, then Finish)
//   says true exactly when the bytes are all ASCII, not empty, and every
//   line is such a row ended by CR LF, the parts strictly ascending.
//   Starts then holds where each row
//   starts and the size last, and Minutes each row's calendar minute (its
//   Julian day times 1440 plus the minute of the day).
// - Rows, for a stretch of whole lines (a file's end, a stretch read back
//   from it), says true exactly when every line is such a row ended by
//   CR LF, the parts strictly ascending, in any CP932 text; the rows are
//   then made, with where each starts when the bytes are all ASCII.
//
// Both hold a file with two rows of one date-time part (a row pasted
// twice, a time corrected by hand, seconds cut by the load) out of the
// form: the general load keeps both rows, and a file of them is read
// whole, never from its end.
//
// Invariant: the rows of bytes that either recogniser accepts are the rows
// the general load gives (decoding, splitting into lines, rewriting each
// date-time part into the form), and WriteRows writes them back as the
// same bytes. RowsInForm tells whether rows a store holds would be written
// as bytes both accept.

#include "core/clsAtomicFile.h"
#include "core/modCp932.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QtEndian>

#include <cstdint>
#include <cstring>
#include <vector>

class clsCsvSavedForm
{
public:
    // ---- The scan of a whole file --------------------------------------------

    // The bytes d[from, to) of the file read so far (d holds them all from
    // byte 0); a feed from 0 starts afresh.
    void Feed(const char *d, qsizetype from, qsizetype to);
    // The whole file was fed (n bytes): true when it is in the form.
    bool Finish(qsizetype n);
    std::vector<qsizetype> &Starts() { return m_starts; }
    std::vector<qint64> &Minutes() { return m_minutes; }

    // ---- Rows --------------------------------------------------------------------

    // The date-time part of a row text: the text before the first ",".
    static QStringView DateTimePart(const QString &line)
    {
        const qsizetype comma = line.indexOf(QLatin1Char(','));
        return comma < 0 ? QStringView(line) : QStringView(line).left(comma);
    }
    static bool LessByDateTime(const QString &a, const QString &b)
    {
        return DateTimePart(a).compare(DateTimePart(b)) < 0;
    }
    // True for a date-time part in the form.
    static bool IsDateTime(QStringView part) { return part.size() == 16 && isDateTimeAt(part.utf16()); }
    // The same for the 16 bytes at s, in one pass over the twelve digits.
    static bool IsDateTimeAt(const char *s)
    {
        if (s[4] != '/' || s[7] != '/' || s[10] != ' ' || s[13] != ':')
            return false;
        const auto at = [s](int i) { return unsigned(static_cast<unsigned char>(s[i])) - unsigned('0'); };
        const unsigned y0 = at(0), y1 = at(1), y2 = at(2), y3 = at(3), mo0 = at(5), mo1 = at(6), d0 = at(8),
                       d1 = at(9);
        const unsigned h0 = at(11), h1 = at(12), mi0 = at(14), mi1 = at(15);
        if (y0 > 9 || y1 > 9 || y2 > 9 || y3 > 9 || mo0 > 9 || mo1 > 9 || d0 > 9 || d1 > 9 || h0 > 9 || h1 > 9
            || mi0 > 9 || mi1 > 9)
            return false;
        const int y = int(y0 * 1000 + y1 * 100 + y2 * 10 + y3);
        const int mo = int(mo0 * 10 + mo1);
        const int d = int(d0 * 10 + d1);
        if (y < 1 || mo < 1 || mo > 12 || d < 1 || h0 * 10 + h1 >= 24 || mi0 * 10 + mi1 >= 60)
            return false;
        if (d <= 28)
            return true;
        return d <= daysInMonth(y, mo);
    }
    // IsDateTimeAt(s) for a row that follows `previous` (a row that passed
    // it, or null): a row of the same day needs only its time checked.
    static bool IsDateTimeAfter(const char *previous, const char *s)
    {
        if (previous && sameDate10(previous, s))
            return isTimeAt(s);
        return IsDateTimeAt(s);
    }
    // The order of the 16 bytes of two date-time parts, as memcmp gives it
    // (negative, zero, positive), eight bytes at a time.
    static int Compare16(const char *a, const char *b)
    {
        for (int i = 0; i < 16; i += 8) {
            std::uint64_t x;
            std::uint64_t y;
            std::memcpy(&x, a + i, 8);
            std::memcpy(&y, b + i, 8);
            if (x != y) {
                x = qFromBigEndian(x);
                y = qFromBigEndian(y);
                return x < y ? -1 : 1;
            }
        }
        return 0;
    }
    // The rows of the whole lines d[0, n) when they are in the form with
    // strictly ascending date-time parts (see above); `starts` holds where
    // each starts when the bytes are ASCII, else nothing. False otherwise,
    // with rows and starts left as they are or cleared.
    static bool Rows(const char *d, qsizetype n, QStringList &rows, std::vector<qsizetype> &starts);
    // Whether rows[from, size) are rows of the form, strictly ascending
    // and after rows[from - 1] (when from > 0): written by WriteRows they
    // are bytes that both recognisers accept.
    static bool RowsInForm(const QStringList &rows, qsizetype from);
    // Row i of the bytes of a file the scan accepted, with its Starts.
    static QString Row(const QByteArray &bytes, const std::vector<qsizetype> &starts, qsizetype i)
    {
        const qsizetype from = starts[size_t(i)];
        return QString::fromLatin1(bytes.constData() + from, starts[size_t(i) + 1] - from - 2);
    }

    // ---- Writing -----------------------------------------------------------------

    // What a writer gathers before it writes.
    static constexpr qsizetype WriteBlock = 1 << 20;
    // Writes `count` rows of `rows` into an open file, row pick(i) i-th,
    // each in CP932 and ended by CR LF, encoded into one buffer that is
    // written whenever it holds a block; no rows write a lone CR LF when
    // `emptyIsCrLf`, else nothing. False on a failure (the reason in
    // f.ErrorString()). The caller commits the file.
    template <typename Pick>
    static bool WriteRows(clsAtomicFile &f, const QStringList &rows, qsizetype count, bool emptyIsCrLf, Pick pick)
    {
        QByteArray buf;
        buf.reserve(WriteBlock + 4096);
        for (qsizetype i = 0; i < count; ++i) {
            gAppendCp932(buf, rows.at(pick(i)));
            buf.append("\r\n", 2);
            if (buf.size() >= WriteBlock) {
                if (!f.Write(buf))
                    return false;
                buf.resize(0);
            }
        }
        if (count == 0 && emptyIsCrLf)
            buf.append("\r\n", 2);
        return buf.isEmpty() || f.Write(buf);
    }

private:
    // The number of the digits s[from, from + count), -1 when one is none.
    template <typename Char>
    static int digits(const Char *s, int from, int count)
    {
        int v = 0;
        for (int i = from; i < from + count; ++i) {
            const auto c = s[i];
            if (c < Char('0') || c > Char('9'))
                return -1;
            v = v * 10 + int(c - Char('0'));
        }
        return v;
    }
    static int daysInMonth(int y, int mo)
    {
        static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
        const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
        return kDays[mo - 1] + (mo == 2 && leap ? 1 : 0);
    }
    // True when the first 10 of the 16 characters s[0, 16) hold a real date.
    template <typename Char>
    static bool isDateAt(const Char *s)
    {
        if (s[4] != Char('/') || s[7] != Char('/'))
            return false;
        const int y = digits(s, 0, 4);
        const int mo = digits(s, 5, 2);
        const int d = digits(s, 8, 2);
        if (y < 1 || mo < 1 || mo > 12 || d < 1)
            return false;
        return d <= daysInMonth(y, mo);
    }
    // True when the last 6 of them hold a real time of day.
    template <typename Char>
    static bool isTimeAt(const Char *s)
    {
        if (s[10] != Char(' ') || s[13] != Char(':'))
            return false;
        const int h = digits(s, 11, 2);
        const int mi = digits(s, 14, 2);
        return h >= 0 && mi >= 0 && h < 24 && mi < 60;
    }
    template <typename Char>
    static bool isDateTimeAt(const Char *s)
    {
        return isDateAt(s) && isTimeAt(s);
    }
    // Whether the first ten bytes (the date) of two parts are the same.
    static bool sameDate10(const char *a, const char *b)
    {
        std::uint64_t x;
        std::uint64_t y;
        std::uint16_t u;
        std::uint16_t v;
        std::memcpy(&x, a, 8);
        std::memcpy(&y, b, 8);
        std::memcpy(&u, a + 8, 2);
        std::memcpy(&v, b + 8, 2);
        return x == y && u == v;
    }
    // The Julian day (as QDate has it) of a date in the form, and the
    // minute of the day of its time.
    static qint64 dayAt(const char *s);
    static qint64 minuteOfDayAt(const char *s);
    static bool asciiRows(const char *d, qsizetype n, QStringList &rows, std::vector<qsizetype> &starts);
    void myLineByte(const char *d, qsizetype at);

    bool m_ok = true;
    qsizetype m_lineStart = 0;
    qsizetype m_crAt = -1;       // a CR waiting for its LF
    qsizetype m_prevRow = -1;
    qint64 m_prevDay = 0;        // the Julian day of the row at m_prevRow
    std::vector<qsizetype> m_starts;
    std::vector<qint64> m_minutes;
};
