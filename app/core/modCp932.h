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
