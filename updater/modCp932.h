#pragma once

// Decoding of the version list, which is published in code page 932.

#include <QByteArray>
#include <QString>

// The bytes decoded from CP932 (iconv); a byte sequence that does not
// decode gives U+FFFD and decoding goes on after it.
QString gDecodeCp932(const QByteArray &bytes);
