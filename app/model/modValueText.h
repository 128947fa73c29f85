#pragma once

// Shared by the two value parsers: the fast reading of a plain decimal cell
// text and the marker texts.

#include <QString>
#include <QStringView>

#include <optional>

namespace ValueText {

extern const QString kOverF;   // "OVER_F"
extern const QString kErr;     // "#ERR"

// Reads "[+-]digits[.digits]" (nothing else, at most 40 characters) into
// value; False for any other text. Keeps the common cell parse free of
// allocations.
bool ReadPlainDecimal(QStringView text, double &value);

// The same for an ASCII text given by its bytes (the same value to the
// last bit, and False for the same texts).
bool ReadPlainDecimal(const char *text, qsizetype n, double &value);

// The first steps of both parsers, compared exactly: "OVERF" gives the
// marker "OVER_F"; "", "OVER_F" and "#ERR" are markers as they are. True,
// with marker set, for a marker text; False (marker untouched) otherwise.
bool ReadMarker(QStringView text, QString &marker);

// The number of a cell text: a plain decimal read fast, any other numeric
// form (blanks, exponent) through the core reader; nullopt when the text is
// no number.
std::optional<double> ReadNumber(QStringView text);

} // namespace ValueText
