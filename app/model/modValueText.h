#pragma once

// Shared by the two value parsers: the fast reading of a plain decimal cell
// text and the marker texts.

#include <QString>
#include <QStringView>

namespace ValueText {

extern const QString kOverF;   // "OVER_F"
extern const QString kErr;     // "#ERR"

// Reads "[+-]digits[.digits]" (nothing else, at most 40 characters) into
// value; False for any other text, which the caller then gives to the core
// numeric reader. Keeps the common cell parse free of allocations.
bool ReadPlainDecimal(QStringView text, double &value);

} // namespace ValueText
