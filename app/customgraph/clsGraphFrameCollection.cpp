/*
 * Holds pages with a loaded and a changed flag each, addressed by positions from 1 that are turned
 * into vector offsets from 0. The read functions go through myEntry, so an index out of range
 * gives null or false.
 */
#include "customgraph/clsGraphFrameCollection.h"

#include "graph/clsGraphFrame.h"

// Defined here, where clsGraphFrame is complete, because the unique_ptr members need its full type
// to delete a page.
clsGraphFrameCollection::clsGraphFrameCollection() = default;
clsGraphFrameCollection::~clsGraphFrameCollection() = default;

const clsGraphFrameCollection::Entry *clsGraphFrameCollection::myEntry(qint32 index) const
{
    if (index < 1 || index > Count())
        return nullptr;
    return &m_entries[size_t(index - 1)];
}

clsGraphFrame *clsGraphFrameCollection::Item(qint32 index) const
{
    const Entry *e = myEntry(index);
    // The collection keeps ownership; the pointer dies with Clear().
    return e ? e->frame.get() : nullptr;
}

bool clsGraphFrameCollection::IsLoaded(qint32 index) const
{
    const Entry *e = myEntry(index);
    return e && e->loaded;
}

bool clsGraphFrameCollection::IsChanged(qint32 index) const
{
    const Entry *e = myEntry(index);
    return e && e->changed;
}

void clsGraphFrameCollection::Append(std::unique_ptr<clsGraphFrame> frame, bool bLoaded)
{
    m_entries.push_back(Entry{std::move(frame), bLoaded, false});
}

void clsGraphFrameCollection::SetChanged(qint32 index)
{
    if (index >= 1 && index <= Count())
        m_entries[size_t(index - 1)].changed = true;
}

void clsGraphFrameCollection::Clear()
{
    m_entries.clear();
}
