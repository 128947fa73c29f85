#pragma once

// The web output folder and the bit procedures of the web access masks.
// The folder always ends with "/": set it only through gSetWebDir and read
// it only through gGetWebDir.

#include <QString>

// True when bit n (0 to 30) of the 32-bit mask is set. A negative n tests
// nothing (False); an n above 30 throws KvError (overflow).
bool gTestBit(qint32 mask, qint32 n);
// The mask with bit n set (on) or cleared, the other bits unchanged. A
// negative n changes nothing; an n above 30 throws KvError (overflow).
qint32 gSetBit(qint32 mask, qint32 n, bool on);

void gSetWebDir(const QString &path);
QString gGetWebDir();
