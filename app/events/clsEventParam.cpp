/*
 * Builds a block from one maker and deep-copies blocks.
 */
#include "events/clsEventParam.h"

clsEventParam::clsEventParam(const clsEventItems::Maker &maker) : m_common(maker()), m_items(maker) {}

void clsEventParam::CopyToMe(const clsEventParam &objSrc)
{
    m_isEnabled = objSrc.m_isEnabled;
    m_common->CopyToMe(*objSrc.m_common);
    // objSrc must be another block, since this clear would empty its list before the loop.
    m_items.Clear();
    for (const clsEventItem *src : objSrc.m_items) {
        clsEventItem *item = m_items.Add(src->Level(), src->SensorID(), nullptr);
        item->CopyToMe(*src);
    }
}
