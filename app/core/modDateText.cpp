/*
 * Converts date-times to and from text and does calendar arithmetic on them, along two paths that
 * have to agree. The QDateTime path parses through readNumber and readTime, which move a shared
 * cursor, and formats through appendNum. The calendar-minute path skips QDateTime for rows of the
 * fixed 16-character form and counts days with its own Gregorian arithmetic. gDateAdd and
 * gDateDiff first pass their inputs through naive, so that the fields are counted as written and
 * no zone rule changes them. The one changing state kept between calls is the second in which gNow
 * last asked for the zone.
 */
#include "core/modDateText.h"

#include "core/modNumberText.h"

#include <algorithm>
#include <atomic>
#include <ctime>
#include <limits>

QDateTime gNow()
{
    // The wall clock's local fields. The zone's rules are looked up again
    // (tzset: a status call of the zone file) at most once a second, not
    // on every call: a run that logs many lines asks the zone once, and a
    // change of the zone still shows within a second.
    static std::atomic<qint64> s_zoneAskedAt{std::numeric_limits<qint64>::min()};
    struct timespec mono {};
    ::clock_gettime(CLOCK_MONOTONIC_COARSE, &mono);
    // The exchange stores this second and returns the stored one in a single step, so of several
    // threads arriving in the same second one calls tzset. The minimum start value makes the first
    // call ask too. The explicit call is needed because localtime_r is not required to look the
    // zone up itself.
    if (s_zoneAskedAt.exchange(qint64(mono.tv_sec)) != qint64(mono.tv_sec))
        ::tzset();
    struct timespec real {};
    ::clock_gettime(CLOCK_REALTIME, &real);
    const time_t secs = real.tv_sec;
    struct tm local {};
    // localtime_r gives null when the year does not fit its field. The fallback drops the
    // milliseconds, so both ways out return whole seconds labelled UTC.
    if (!::localtime_r(&secs, &local)) {
        const QDateTime fallback = QDateTime::currentDateTime();
        const QTime t = fallback.time();
        return QDateTime(fallback.date(), QTime(t.hour(), t.minute(), t.second()), Qt::UTC);
    }
    // tm_year counts from 1900 and tm_mon from 0. tm_sec can be 60 in a leap second, which QTime
    // refuses, hence the cap at 59.
    return QDateTime(QDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday),
                     QTime(local.tm_hour, local.tm_min, std::min(local.tm_sec, 59)), Qt::UTC);
}

QDateTime gZeroDate()
{
    // A UTC date-time is a plain value: one copy serves every caller.
    static const QDateTime zero(QDate(1899, 12, 30), QTime(0, 0), Qt::UTC);
    return zero;
}

// An invalid date-time counts as "none" too. The time is compared down to the millisecond, so
// 00:00:00.001 on that day is not the zero date.
bool gIsZeroDate(const QDateTime &value)
{
    if (!value.isValid())
        return true;
    return value.date() == QDate(1899, 12, 30) && value.time() == QTime(0, 0);
}

std::optional<QDateTime> gMakeDateTime(int y, int mo, int d, int h, int mi, int s)
{
    const QDate date(y, mo, d);
    // QDate alone would take years before 1 and after 9999; this check keeps the year to what a
    // four-digit text can hold. 2023/2/29 fails through isValid.
    if (!date.isValid() || y < 1 || y > 9999)
        return std::nullopt;
    if (h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 || s > 59)
        return std::nullopt;
    return QDateTime(date, QTime(h, mi, s), Qt::UTC);
}

namespace {

// Reads 1..maxDigits decimal digits at pos.
bool readNumber(QStringView t, qsizetype &pos, int minDigits, int maxDigits, int &out)
{
    // `out` is set only on success, but `pos` moves past the digits read even on failure, so a
    // caller that wants to try another form needs its own cursor. With maxDigits 2, "123" stops
    // after "12", sees the "3" and fails instead of giving 12.
    int n = 0;
    int v = 0;
    while (pos < t.size() && n < maxDigits && t.at(pos) >= u'0' && t.at(pos) <= u'9') {
        v = v * 10 + (t.at(pos).unicode() - u'0');
        ++pos;
        ++n;
    }
    if (n < minDigits)
        return false;
    // more digits than allowed: not our form
    if (pos < t.size() && t.at(pos) >= u'0' && t.at(pos) <= u'9')
        return false;
    out = v;
    return true;
}

// Checks the shape, not the ranges: "99:99" passes here, and the callers refuse it. Missing
// seconds give 0, but a second colon must be followed by digits.
bool readTime(QStringView t, qsizetype &pos, int &h, int &mi, int &s)
{
    if (!readNumber(t, pos, 1, 2, h))
        return false;
    if (pos >= t.size() || t.at(pos) != u':')
        return false;
    ++pos;
    if (!readNumber(t, pos, 1, 2, mi))
        return false;
    s = 0;
    if (pos < t.size() && t.at(pos) == u':') {
        ++pos;
        if (!readNumber(t, pos, 1, 2, s))
            return false;
    }
    return true;
}

} // namespace

std::optional<QDateTime> gTextToDateTime(const QString &text)
{
    QStringView t = QStringView(text).trimmed();
    if (t.isEmpty())
        return std::nullopt;
    qsizetype pos = 0;
    int h = 0, mi = 0, s = 0;
    // a time alone
    {
        // The time is tried with a cursor of its own, so that `pos` is still 0 when the text turns
        // out to be a date. "2024/3/5" fails at once, since an hour has at most two digits.
        qsizetype p = 0;
        if (readTime(t, p, h, mi, s) && p == t.size()) {
            // A text shaped as a time but out of range, such as "24:00", ends here; it could not
            // be read as a date either.
            if (h > 23 || mi > 59 || s > 59)
                return std::nullopt;
            return QDateTime(QDate(1899, 12, 30), QTime(h, mi, s), Qt::UTC);
        }
    }
    int y = 0, mo = 0, d = 0;
    // The year needs exactly four digits, so "24/3/5" is refused.
    if (!readNumber(t, pos, 4, 4, y))
        return std::nullopt;
    if (pos >= t.size() || (t.at(pos) != u'/' && t.at(pos) != u'-'))
        return std::nullopt;
    // The first separator is remembered and must come back after the month: "2024/3-5" is refused.
    const QChar sep = t.at(pos++);
    if (!readNumber(t, pos, 1, 2, mo))
        return std::nullopt;
    if (pos >= t.size() || t.at(pos) != sep)
        return std::nullopt;
    ++pos;
    if (!readNumber(t, pos, 1, 2, d))
        return std::nullopt;
    h = mi = s = 0;
    // After the day comes either the end or at least one blank and a complete time; anything left
    // over after the time refuses the whole text.
    if (pos < t.size()) {
        if (!t.at(pos).isSpace())
            return std::nullopt;
        while (pos < t.size() && t.at(pos).isSpace())
            ++pos;
        if (!readTime(t, pos, h, mi, s) || pos != t.size())
            return std::nullopt;
    }
    // Month, day and time ranges are checked here, so "2024/2/30" and "2024/2/3 24:00" give
    // nullopt.
    return gMakeDateTime(y, mo, d, h, mi, s);
}

bool gIsDateText(const QString &text)
{
    return gTextToDateTime(text).has_value();
}

namespace {

// Only a single digit with width 2 gets a leading zero. A longer number is never cut, and a
// negative one is written as it is.
void appendNum(QString &out, int v, int width)
{
    if (width == 2 && v >= 0 && v < 10)
        out.append(u'0');
    out.append(QString::number(v));
}

} // namespace

QString gFormatDateTime(const QDateTime &value, const QString &format)
{
    const QDate date = value.date();
    const QTime time = value.time();
    QString out;
    out.reserve(format.size() + 8);
    const qsizetype n = format.size();
    bool afterHour = false; // the last token was h or hh
    // Counts how often the letter repeats from i on, ignoring case, so "YYYY" and "Mm" work as
    // tokens.
    auto run = [&](qsizetype i, QChar c) {
        qsizetype j = i;
        while (j < n && format.at(j).toLower() == c)
            ++j;
        return j - i;
    };
    qsizetype i = 0;
    while (i < n) {
        const QChar ch = format.at(i);
        const QChar lc = ch.toLower();
        if (ch == u'"') {
            // Text in double quotes is copied without its quotes and without being searched for
            // tokens. If the closing quote is missing, the rest of the format is taken as quoted.
            const qsizetype end = format.indexOf(u'"', i + 1);
            const qsizetype stop = end < 0 ? n : end;
            out.append(QStringView(format).mid(i + 1, stop - i - 1));
            i = stop + 1;
            continue;
        }
        // A backslash copies the next character literally. One at the very end has nothing to
        // escape and is copied itself further down.
        if (ch == u'\\' && i + 1 < n) {
            out.append(format.at(i + 1));
            i += 2;
            continue;
        }
        if (lc == u'y') {
            const qsizetype r = run(i, u'y');
            // A run of "y" is used up four, two or one at a time, and a single "y" writes the day
            // of the year. For 2024/03/05, "yyy" therefore gives "24" followed by "65".
            if (r >= 4) {
                out.append(gFormatZeroPadded(date.year(), 4));
                i += 4;
            } else if (r >= 2) {
                appendNum(out, date.year() % 100, 2);
                i += 2;
            } else {
                appendNum(out, date.dayOfYear(), 1);
                i += 1;
            }
            afterHour = false;
            continue;
        }
        if (lc == u'm' || lc == u'd' || lc == u'h' || lc == u'n' || lc == u's') {
            // one- or two-digit tokens; "m" right after an hour is minutes
            const int w = run(i, lc) >= 2 ? 2 : 1;
            int v = 0;
            switch (lc.unicode()) {
            case u'm': v = afterHour ? time.minute() : date.month(); break;
            case u'd': v = date.day(); break;
            case u'h': v = time.hour(); break;
            case u'n': v = time.minute(); break;
            default: v = time.second(); break;
            }
            appendNum(out, v, w);
            i += w;
            // Every token sets or clears the flag, while literal, quoted and escaped text leaves
            // it alone. That is why the colon in "hh:mm" does not turn the minutes back into a
            // month.
            afterHour = lc == u'h';
            continue;
        }
        out.append(ch);
        ++i;
    }
    return out;
}

namespace {

// "yyyy/mm/dd" and "hh:nn" (with ":ss" when asked) appended to a text.
void appendDate(QString &out, const QDate &d)
{
    out.append(gFormatZeroPadded(d.year(), 4));
    out.append(u'/');
    appendNum(out, d.month(), 2);
    out.append(u'/');
    appendNum(out, d.day(), 2);
}

void appendTime(QString &out, const QTime &t, bool withSeconds)
{
    appendNum(out, t.hour(), 2);
    out.append(u':');
    appendNum(out, t.minute(), 2);
    if (withSeconds) {
        out.append(u':');
        appendNum(out, t.second(), 2);
    }
}

} // namespace

QString gDateTimeToText(const QDateTime &value)
{
    // The usual years: the 16 characters written in place, the date's
    // fields worked out once.
    const QDate date = value.date();
    int y = 0;
    int mo = 0;
    int d = 0;
    date.getDate(&y, &mo, &d);
    // The fixed layout below fits only years of exactly four digits. Other years, and an invalid
    // date (whose fields come out as 0), take the general way at the end.
    if (y >= 1000 && y <= 9999) {
        const QTime t = value.time();
        const int h = t.hour();
        const int mi = t.minute();
        // The buffer starts uninitialized, so the writes below must fill all 16 places: 4 + 1 + 2
        // + 1 + 2 for the date, 1 for the blank and 2 + 1 + 2 for the time.
        QString out(16, Qt::Uninitialized);
        char16_t *o = reinterpret_cast<char16_t *>(out.data());
        const auto two = [&o](int v) {
            *o++ = char16_t(u'0' + v / 10);
            *o++ = char16_t(u'0' + v % 10);
        };
        two(y / 100);
        two(y % 100);
        *o++ = u'/';
        two(mo);
        *o++ = u'/';
        two(d);
        *o++ = u' ';
        two(h);
        *o++ = u':';
        two(mi);
        return out;
    }
    QString out;
    out.reserve(16);
    appendDate(out, value.date());
    out.append(u' ');
    appendTime(out, value.time(), false);
    return out;
}

QString gDateTimeToGeneralText(const QDateTime &value)
{
    const QDate d = value.date();
    const QTime t = value.time();
    QString out;
    out.reserve(19);
    // Milliseconds are not looked at. On the zero date, midnight still writes the date,
    // "1899/12/30", while 07:05 there gives "07:05:00" alone.
    const bool midnight = t.hour() == 0 && t.minute() == 0 && t.second() == 0;
    if (d != QDate(1899, 12, 30) || midnight) {
        appendDate(out, d);
        if (midnight)
            return out;
        out.append(u' ');
    }
    appendTime(out, t, true);
    return out;
}

namespace {

// Keeps the date and time fields and changes only the label: 09:00 local becomes 09:00 UTC, with
// no conversion of the instant.
QDateTime naive(const QDateTime &v)
{
    if (v.timeSpec() == Qt::UTC)
        return v;
    return QDateTime(v.date(), v.time(), Qt::UTC);
}

// Rounds down, where C++ division rounds toward zero. Seconds before 1970 are negative: 23:59:30
// on 1969/12/31 is -30 and must fall in minute -1, not in minute 0, or the step to midnight would
// count as no boundary.
qint64 floorDiv(qint64 a, qint64 b)
{
    qint64 q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

} // namespace

// The unit's case is ignored, and an unknown unit returns the value with nothing added. "y" and
// "w" add single days just as "d" does; only "ww" adds weeks. Month steps clamp, so 2024/01/31
// plus one "m" is 2024/02/29. Counts of months, quarters and years must fit in an int.
QDateTime gDateAdd(const QString &unit, qint64 n, const QDateTime &value)
{
    const QDateTime v = naive(value);
    const QString u = unit.toLower();
    if (u == u"n")
        return v.addSecs(n * 60);
    if (u == u"h")
        return v.addSecs(n * 3600);
    if (u == u"d" || u == u"y" || u == u"w")
        return v.addDays(n);
    if (u == u"ww")
        return v.addDays(n * 7);
    if (u == u"m")
        return v.addMonths(int(n));
    if (u == u"q")
        return v.addMonths(int(n * 3));
    if (u == u"yyyy")
        return v.addYears(int(n));
    if (u == u"s")
        return v.addSecs(n);
    return v;
}

qint64 gDateDiff(const QString &unit, const QDateTime &a, const QDateTime &b)
{
    const QDateTime va = naive(a);
    const QDateTime vb = naive(b);
    const QString u = unit.toLower();
    // Milliseconds are rounded down to whole seconds first, so the units below compare whole
    // seconds on both sides of 1970.
    const qint64 sa = floorDiv(va.toMSecsSinceEpoch(), 1000);
    const qint64 sb = floorDiv(vb.toMSecsSinceEpoch(), 1000);
    if (u == u"s")
        return sb - sa;
    if (u == u"n")
        return floorDiv(sb, 60) - floorDiv(sa, 60);
    if (u == u"h")
        return floorDiv(sb, 3600) - floorDiv(sa, 3600);
    if (u == u"d" || u == u"y")
        return va.date().daysTo(vb.date());
    // Counts full spans of seven days, whatever weekday they start on: 13 days give 1. This
    // differs from "ww", which counts the week starts passed.
    if (u == u"w") {
        const qint64 days = va.date().daysTo(vb.date());
        return days / 7;
    }
    // dayOfWeek is 1 for Monday to 7 for Sunday, and the remainder by 7 makes Sunday 0, so each
    // date steps back to its own Sunday. Saturday 2024/03/02 goes to 02/25 and Sunday 03/03 stays,
    // which gives 7 / 7 = 1.
    if (u == u"ww") {
        // Sundays crossed: compare the Sundays that start each week
        const QDate da = va.date().addDays(-(va.date().dayOfWeek() % 7));
        const QDate db = vb.date().addDays(-(vb.date().dayOfWeek() % 7));
        return da.daysTo(db) / 7;
    }
    if (u == u"m")
        return qint64(vb.date().year() - va.date().year()) * 12 + (vb.date().month() - va.date().month());
    // (month - 1) / 3 numbers the quarters 0 to 3. From 2023/12 to 2024/01 this gives 4 + (0 - 3)
    // = 1.
    if (u == u"q")
        return qint64(vb.date().year() - va.date().year()) * 4
               + ((vb.date().month() - 1) / 3 - (va.date().month() - 1) / 3);
    if (u == u"yyyy")
        return vb.date().year() - va.date().year();
    return 0;
}

QDateTime gTruncToMinute(const QDateTime &value)
{
    const QTime t = value.time();
    return QDateTime(value.date(), QTime(t.hour(), t.minute()), value.timeSpec() == Qt::UTC ? Qt::UTC : value.timeSpec());
}

namespace {

// Days from 1970/01/01 to a date of the Gregorian calendar, and back.
qint64 daysFromCivil(qint64 y, int m, int d)
{
    // The year is taken to start in March, so that a leap day is its last day and does not shift
    // the months. January and February belong to the year before.
    y -= m <= 2 ? 1 : 0;
    const qint64 era = (y >= 0 ? y : y - 399) / 400;
    const qint64 yoe = y - era * 400;
    // (153 * k + 2) / 5 is the number of days before month k counted from March: 0, 31, 61 and so
    // on.
    const qint64 doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const qint64 doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 146097 is the number of days in 400 years, and 719468 the days from 0000/03/01 to
    // 1970/01/01. For 1970/01/01 the sum is 4 * 146097 + 135080 - 719468 = 0.
    return era * 146097 + doe - 719468;
}

void civilFromDays(qint64 z, qint64 &y, int &m, int &d)
{
    z += 719468;
    const qint64 era = (z >= 0 ? z : z - 146096) / 146097;
    const qint64 doe = z - era * 146097;
    // The corrections take out the leap days before dividing by 365. On the last day of the 400
    // years, 146096, this gives 145999 / 365 = 399; without them the result would be 400, one year
    // too far.
    const qint64 yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const qint64 doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const qint64 mp = (5 * doy + 2) / 153;
    d = int(doy - (153 * mp + 2) / 5 + 1);
    m = int(mp < 10 ? mp + 3 : mp - 9);
    y = yoe + era * 400 + (m <= 2 ? 1 : 0);
}

// Does not check its input; the caller must have made sure that both characters are ASCII digits.
int twoDigits(const QChar *s)
{
    return (s[0].unicode() - u'0') * 10 + (s[1].unicode() - u'0');
}

} // namespace

bool gDateTimeTextMinute(QStringView t, qint64 &minute)
{
    // The length is tested first, since the fixed positions may be read only when all 16
    // characters are there.
    if (t.size() != 16 || t[4] != u'/' || t[7] != u'/' || t[10] != u' ' || t[13] != u':')
        return false;
    for (int i : {0, 1, 2, 3, 5, 6, 8, 9, 11, 12, 14, 15}) {
        if (t[i] < u'0' || t[i] > u'9')
            return false;
    }
    const QChar *c = t.data();
    const int y = twoDigits(c) * 100 + twoDigits(c + 2);
    const int mo = twoDigits(c + 5);
    const int d = twoDigits(c + 8);
    const int h = twoDigits(c + 11);
    const int mi = twoDigits(c + 14);
    // `minute` is written only after every check has passed, so a refused text leaves the caller's
    // value alone.
    if (y < 1 || h > 23 || mi > 59 || !QDate::isValid(y, mo, d))
        return false;
    minute = daysFromCivil(y, mo, d) * 1440 + h * 60 + mi;
    return true;
}

// Dates before 1970 give negative minutes: 1969/12/31 23:59 is -1440 + 1439 = -1.
qint64 gDateTimeMinute(const QDateTime &value)
{
    const QDate d = value.date();
    const QTime t = value.time();
    return daysFromCivil(d.year(), d.month(), d.day()) * 1440 + t.hour() * 60 + t.minute();
}

bool gMinuteToDateTimeText(qint64 minute, QString &text)
{
    qint64 days = minute / 1440;
    qint64 rest = minute % 1440;
    // The remainder of a negative minute is negative, so one day is borrowed: -1 becomes day -1
    // and minute 1439, which is 1969/12/31 23:59.
    if (rest < 0) {
        rest += 1440;
        --days;
    }
    qint64 by = 0;
    int bm = 0;
    int bd = 0;
    civilFromDays(days, by, bm, bd);
    // Tested before the resize, because a refused minute must leave `text` as it was.
    if (by < 1 || by > 9999)
        return false;
    text.resize(16);
    QChar *out = text.data();
    // Writes digits from right to left into a fixed width, which fills up with leading zeros.
    const auto put = [out](int at, qint64 v, int width) {
        for (int i = width - 1; i >= 0; --i, v /= 10)
            out[at + i] = QChar(char16_t(u'0' + v % 10));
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
    return true;
}
