/*
 * Resets and copies the state every kind shares, handing the payload to the kind's virtual
 * members.
 */
#include "events/clsEventItem.h"

void clsEventItem::Clear()
{
    m_level = 1;
    m_sensorId.clear();
    ClearPayload();
}

void clsEventItem::CopyToMe(const clsEventItem &objSrc)
{
    m_index = objSrc.m_index;
    m_level = objSrc.m_level;
    m_sensorId = objSrc.m_sensorId;
    CopyPayload(objSrc);
}
