#pragma once

// Numbers and Booleans as texts of files and settings: what counts as
// numeric, the conversions of texts to doubles and integers, rounding, and
// the fixed-decimal, patterned and shortest round-trip texts of a double.
// Numbers always use "." whatever the locale.

#include <QString>
#include <QStringView>
#include <QtGlobal>

#include <optional>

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
// The same text as Latin-1 characters into `buf`, without a string of its
// own; returns the end of the text.
char *gDoubleToChars(double value, char (&buf)[48]);
// A 32-bit number formatted with at least `width` digits ("000": 5 -> "005",
// -5 -> "-005", 1234 -> "1234").
QString gFormatZeroPadded(qint64 value, int width);

// ---- Booleans --------------------------------------------------------------
// "1"/"0" as written in files.
QString gBoolToText(bool value);
// True for any non-zero number and for "True" (any case); false otherwise.
bool gTextToBool(const QString &text);
