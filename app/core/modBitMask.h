#pragma once

// Bits of a 32-bit mask, as the web access masks of the sensors and custom
// graphs use them: bit n grants web user group n.

#include <QtGlobal>

// True when bit n (0 to 30) of the mask is set. A negative n tests nothing
// (False); an n above 30 throws KvError (overflow).
bool gTestBit(qint32 mask, qint32 n);
// The mask with bit n set (on) or cleared, the other bits unchanged. A
// negative n changes nothing; an n above 30 throws KvError (overflow).
qint32 gSetBit(qint32 mask, qint32 n, bool on);
