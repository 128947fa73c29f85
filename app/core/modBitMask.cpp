#include "core/modBitMask.h"

#include "core/KvError.h"

namespace {

// The weight 2^n of bit n as a 32-bit integer: bits 0 to 30. A negative n
// weighs less than one half and rounds to nothing; from 31 on the weight
// does not fit and the caller gets the overflow.
quint32 myBit(qint32 n)
{
    if (n > 30)
        throw KvError(KvMsg::Overflow());
    return n >= 0 ? (quint32(1) << n) : 0u;
}

} // namespace

bool gTestBit(qint32 mask, qint32 n)
{
    return (quint32(mask) & myBit(n)) != 0;
}

qint32 gSetBit(qint32 mask, qint32 n, bool on)
{
    const quint32 m = quint32(mask);
    return qint32(on ? (m | myBit(n)) : (m & ~myBit(n)));
}
