#pragma once

// The conversions every part of Kelvara uses at its file boundaries and in
// its calculations: CP932 texts, line splitting, numbers, Booleans,
// date-times, colours and twips.

#include <QByteArray>
#include <QColor>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

// ---- CP932 -----------------------------------------------------------------
// Encodes to Windows code page 932; a character that CP932 cannot hold
// becomes "?".
QByteArray gToCp932(const QString &text);
// Decodes CP932 bytes. A byte that does not decode becomes the reserved
// code point U+DC00 + byte (a lone low surrogate), which gToCp932 writes
// back as that byte, so undecodable bytes survive a load and a save.
QString gFromCp932(const QByteArray &bytes);
QString gFromCp932(const char *bytes, qsizetype size);
// Appends the CP932 form of `text` to `out` (as gToCp932), so that a writer
// can encode line by line into one buffer it reuses.
void gAppendCp932(QByteArray &out, QStringView text);
// Length of the text in CP932 bytes (half-width = 1, full-width = 2).
int gCp932Length(const QString &text);
// The longest prefix of `text` whose CP932 length is at most `maxBytes`
// (never cuts a double-byte character in two).
QString gCp932Left(const QString &text, int maxBytes);

// ---- Lines -----------------------------------------------------------------
// Splits at CR LF, LF and CR. A final line end gives no extra empty line;
// "" gives an empty list.
QStringList gSplitLines(const QString &text);

// ---- Numbers ---------------------------------------------------------------
// Optional blanks, optional sign, digits with at most one ".", optional
// exponent ("e"/"E" with optional sign and digits), optional blanks.
// At least one digit in the mantissa.
bool gIsNumeric(const QString &text);
bool gIsNumeric(QStringView text);
// The number of a numeric text (see gIsNumeric); nullopt otherwise.
std::optional<double> gTextToDouble(const QString &text);
std::optional<double> gTextToDouble(QStringView text);
// Rounds half to even (12.5 -> 12, 13.5 -> 14, -2.5 -> -2).
double gRoundHalfEven(double value);
// Rounded to `decimals` fraction digits on its decimal text (the shortest
// text of at most 15 digits): a half goes to the even neighbour
// (1.245 -> 1.24, 1.235 -> 1.24, 2.5 with 0 decimals -> 2).
double gRoundHalfEven(double value, int decimals);
// A numeric text converted to a 32-bit integer, halves to even; nullopt when
// the text is not numeric or the result does not fit in 32 bits.
std::optional<qint32> gTextToLong(const QString &text);
std::optional<qint32> gTextToLong(QStringView text);
// A double converted to a 32-bit integer, halves to even; nullopt when out
// of range or not finite.
std::optional<qint32> gDoubleToLong(double value);
// As gTextToLong, 16-bit range.
std::optional<qint16> gTextToInt(const QString &text);
std::optional<qint16> gTextToInt(QStringView text);
// Fixed decimals, the value rounded half away from zero on its decimal text
// (2.345 with 2 decimals -> "2.35"); never "-0" or "-0.00".
QString gFormatFixed(double value, int decimals);
// The number the text of gFormatFixed reads back as, without making the
// text; false for a value that is not finite.
bool gFixedTextValue(double value, int decimals, double &out);
// Formats with a pattern of the forms "0", "0.0…", "000" (leading zeros to
// the width of the integer part) and "#,##0" style grouping is not used.
// Rounds as gFormatFixed.
QString gFormatNumber(double value, const QString &pattern);
// The shortest text that reads back as the same double, at most 15
// significant digits, "." as decimal point, no exponent for
// 1e-5 <= |v| < 1e15 (0.0001 -> "0.0001", 1e20 -> "1E+20").
QString gDoubleToText(double value);
// A 32-bit number formatted with at least `width` digits ("000": 5 -> "005",
// -5 -> "-005", 1234 -> "1234").
QString gFormatZeroPadded(qint64 value, int width);

// ---- Booleans --------------------------------------------------------------
// "1"/"0" as written in files.
QString gBoolToText(bool value);
// True for any non-zero number and for "True" (any case); false otherwise.
bool gTextToBool(const QString &text);

// ---- Date-times ------------------------------------------------------------
// Date-times are naive local times with minute arithmetic: QDateTime with
// Qt::UTC as its zone setting, so that no time-zone or daylight-saving shift
// ever applies. gNow() gives the local wall clock in that form.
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

// ---- Colours and measures --------------------------------------------------
// Windows COLORREF (0x00BBGGRR).
QColor gColorFromRef(qint64 colorRef);
qint32 gColorToRef(const QColor &color);
// 1 px = 1440 / dpi twips; results rounded half to even.
int gTwipsToPixels(double twips, double dpi = 96.0);
int gPixelsToTwips(double pixels, double dpi = 96.0);

// ---- Fonts -----------------------------------------------------------------
// The installed family that stands for a font name of the settings and
// windows: "ＭＳ Ｐゴシック" is IPAPGothic and "ＭＳ ゴシック" IPAGothic; any
// other name is returned as it is.
QString gFontFamilyFor(const QString &fontName);
