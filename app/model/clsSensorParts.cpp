/*
 * Owns the points of one sensor and renumbers them so that Index stays equal to position.
 */
#include "model/clsSensorParts.h"

clsSensorPart *clsSensorParts::Add()
{
    m_stamp.Touch();
    m_parts.push_back(std::make_unique<clsSensorPart>());
    clsSensorPart *p = m_parts.back().get();
    p->setIndex(Count());
    return p;
}

void clsSensorParts::Remove(qint32 varIndex)
{
    m_stamp.Touch();
    if (varIndex < 1 || varIndex > Count())
        return;
    // Erasing shifts the later points down: with point 2 of 3 removed, the old point 3 lies at
    // offset 1 and gets Index 2.
    m_parts.erase(m_parts.begin() + (varIndex - 1));
    for (qint32 i = varIndex - 1; i < Count(); ++i)
        m_parts[size_t(i)]->setIndex(i + 1);
}

void clsSensorParts::Clear()
{
    m_stamp.Touch();
    m_parts.clear();
}

clsSensorPart *clsSensorParts::Item(qint32 varIndex) const
{
    if (varIndex < 1 || varIndex > Count())
        return nullptr;
    return m_parts[size_t(varIndex - 1)].get();
}
