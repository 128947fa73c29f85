#pragma once

// Date-times and their texts: the clock, the zero date, reading and
// formatting date texts, and date arithmetic.
//
// Date-times are naive local times with minute arithmetic: QDateTime with
// Qt::UTC as its zone setting, so that no time-zone or daylight-saving shift
// ever applies. gNow() gives the local wall clock in that form.

#include <QDateTime>
#include <QString>

#include <optional>

QDateTime gNow();
// 1899/12/30 00:00, meaning "none".
QDateTime gZeroDate();
bool gIsZeroDate(const QDateTime &value);
// Makes a naive date-time from its parts (invalid parts give nullopt).
std::optional<QDateTime> gMakeDateTime(int y, int mo, int d, int h = 0, int mi = 0, int s = 0);
// Reads "yyyy/m/d", "yyyy-m-d", each with optional " h:n" or " h:n:s", or a
// time alone "h:n" / "h:n:s" (on the zero date). Blanks around are ignored.
std::optional<QDateTime> gTextToDateTime(const QString &text);
// True when gTextToDateTime accepts the text.
bool gIsDateText(const QString &text);
// Formats with the tokens yyyy, yy, mm, m, dd, d, hh, h, nn, n, ss, s
// ("mm" after an "h"/"hh" token, with no other token between, stands for
// minutes, so "hh:mm" works);
// everything else is copied literally ("yyyy年mm月" -> "2024年03月").
QString gFormatDateTime(const QDateTime &value, const QString &format);
// "yyyy/mm/dd hh:nn", the form of data rows and settings.
QString gDateTimeToText(const QDateTime &value);
// The general form of a date-time in settings files: "yyyy/mm/dd", followed
// by " hh:nn:ss" when the time is not midnight; a time on the zero date is
// written alone ("hh:nn:ss"). gTextToDateTime reads every one of them back.
QString gDateTimeToGeneralText(const QDateTime &value);
// Adds n units: "n" minute, "h" hour, "d" day, "ww" week, "m" month
// (clamped to the month's last day), "yyyy" year, "s" second.
QDateTime gDateAdd(const QString &unit, qint64 n, const QDateTime &value);
// Number of unit boundaries crossed from a to b ("n", "h", "d", "m",
// "yyyy", "s"): from 23:59 to 00:01 is one day, from Dec 31 to Jan 1 one
// year.
qint64 gDateDiff(const QString &unit, const QDateTime &a, const QDateTime &b);
// The start of the minute (seconds and milliseconds dropped).
QDateTime gTruncToMinute(const QDateTime &value);

// Date-time texts in the form of data rows ("yyyy/mm/dd hh:nn", a real
// date of the years 1-9999) as calendar minutes (days from 1970/01/01
// times 1440 plus the minute of the day), for minute arithmetic without
// QDateTime: the same minutes and texts that parsing, gDateAdd /
// gDateDiff with "n" and gDateTimeToText give.
// The minute of such a text; false for a text in any other form.
bool gDateTimeTextMinute(QStringView text, qint64 &minute);
// The minute of a date-time's date and time of day (seconds dropped).
qint64 gDateTimeMinute(const QDateTime &value);
// Writes the text of a minute into `text` (reusing its memory); false, and
// `text` unchanged, when the minute lies outside the years 1-9999.
bool gMinuteToDateTimeText(qint64 minute, QString &text);
