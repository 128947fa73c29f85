#pragma once

// Checks of what the user typed. A check returns "" when the input is
// valid, otherwise the complete message to show (CR LF between its lines);
// it shows nothing and never changes the text. gSelectAllText, which takes
// a text box, is in core/widgets/modTextCheckToolWidgets.h.

#include <QString>

// A numeric text whose value, rounded half to even, lies in [min, max].
QString gCheckLongRange(const QString &text, qint32 minimum, qint32 maximum);
// A numeric text whose value lies in [min, max].
QString gCheckDoubleRange(const QString &text, double minimum, double maximum);
// A date, a time of day, or a date and a time.
QString gCheckDateText(const QString &text);
// Not "", and at most `maximum` bytes in CP932 (full-width counts 2).
QString gCheckTextLength(const QString &text, qint32 maximum);
// A logger serial number: at most six characters ("" passes: no link).
QString gCheckSerialNumText(const QString &text);
// A mail address of at most `maximum` characters (after full-width letters,
// digits, symbols and katakana are narrowed), by the address rules in order.
// The narrowed form must be printable ASCII: half-width katakana and other
// characters beyond it fail after the full-width rule, a TAB or another
// control character fails as a blank.
QString gCheckMailAddress(const QString &text, qint32 maximum);
// For an address gCheckMailAddress accepted: "" or the question whether to
// keep an account part with a leading or trailing period or doubled periods.
QString gCheckMailAccountPart(const QString &text);
// True when the text holds a character of two bytes in CP932.
bool gHasZenkaku(const QString &text);
// True for "", only half-width spaces, or only full-width spaces.
bool gIsBlankText(const QString &text);
// "" or the message when the text holds one of \ / : , ; * ? < > |
QString gCheckFileName(const QString &text);
// Each of \ / : , ; * ? < > | replaced by `replacement`.
QString gReplaceFileNameChars(const QString &text, const QString &replacement);

// The text with every full-width letter, digit, symbol, space and katakana
// that has a half-width form replaced by it (a voiced katakana becomes two
// half-width characters).
QString gNarrowText(const QString &text);
