/*
 * Range-checks the two numbers of a channel mapping before they are narrowed to 16 bits; the
 * change stamp moves only after the new value was stored.
 */
#include "import/clsLinkCh.h"

#include "core/KvError.h"
#include "core/clsIndexedNames.h"
#include "core/clsSlabPool.h"

#include <limits>

KV_SLAB_POOLED(clsLinkCh)

namespace {

qint16 toInt16(qint32 v)
{
    if (v < std::numeric_limits<qint16>::min() || v > std::numeric_limits<qint16>::max())
        throw KvError(KvMsg::Overflow());
    return static_cast<qint16>(v);
}

} // namespace

void clsLinkCh::setLinkSensNum(qint32 v)
{
    m_linkSensNum = toInt16(v);
    m_stamp.Touch();
}

void clsLinkCh::setLinkChNum(qint32 v)
{
    m_linkChNum = toInt16(v);
    m_stamp.Touch();
}
