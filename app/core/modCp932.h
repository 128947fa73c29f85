#pragma once

// Windows code page 932, the encoding of every text file Kelvara reads or
// writes: encoding, decoding (with undecodable bytes kept through a
// reversible mapping), and lengths and cuts counted in CP932 bytes.

#include <QByteArray>
#include <QString>
#include <QStringView>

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

// The text of an XML file declared Shift_JIS (the web viewer's files): a
// character whose Shift_JIS bytes both Shift_JIS and CP932 read back as that
// character stays, and gToCp932 writes it as those bytes; every other one
// becomes a numeric character reference ("①" -> "&#x2460;"), so that every
// XML reader reads the text as it is here. References stand for the
// characters that only CP932 holds (the NEC and IBM extensions, the user
// area), for those whose CP932 bytes Shift_JIS reads as another character
// ("～" U+FF5E, "－" U+FF0D, "∥" U+2225, "￢" U+FFE2, "￠" U+FFE0, "￡"
// U+FFE1, and "\" and "~", which Shift_JIS reads as "¥" and "‾"), and for
// those that CP932 cannot hold. A character read from its second CP932
// code is written as its Shift_JIS code. What no XML file can hold, an
// undecodable byte kept from a file, a broken surrogate or a control
// character other than TAB, LF and CR, becomes "?"; DEL, which readers of
// Shift_JIS read differently, becomes a reference.
// The markup characters stay: escaping them is the XML writer's.
QString gToShiftJisXmlText(QStringView text);
// Appends the bytes of gToShiftJisXmlText(text) to `out`.
void gAppendShiftJisXml(QByteArray &out, QStringView text);
