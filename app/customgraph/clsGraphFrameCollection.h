#pragma once

// The pages of every custom graph, loaded together so that a sensor's
// graphs can be taken out of all of them before the sensor is deleted. The
// page at position i (from 1) belongs to the custom graph whose Index is i.
// Each page remembers whether it loaded and whether a graph was taken out
// of it since, so that only pages that loaded and changed are written back.

#include <QtGlobal>

#include <memory>
#include <vector>

class clsGraphFrame;

class clsGraphFrameCollection
{
public:
    clsGraphFrameCollection();
    ~clsGraphFrameCollection();
    clsGraphFrameCollection(const clsGraphFrameCollection &) = delete;
    clsGraphFrameCollection &operator=(const clsGraphFrameCollection &) = delete;

    qint32 Count() const { return qint32(m_entries.size()); }
    // nullptr outside 1..Count.
    clsGraphFrame *Item(qint32 index) const;
    bool IsLoaded(qint32 index) const;
    bool IsChanged(qint32 index) const;

    void Append(std::unique_ptr<clsGraphFrame> frame, bool bLoaded);
    void SetChanged(qint32 index);
    void Clear();

private:
    struct Entry
    {
        std::unique_ptr<clsGraphFrame> frame;
        bool loaded = false;
        bool changed = false;
    };
    const Entry *myEntry(qint32 index) const;

    std::vector<Entry> m_entries;
};
