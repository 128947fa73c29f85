#pragma once

// One parameter block of an event ("Zentai", "Kobetu" or "BadStatus"), for
// every event kind: a switch, one common item and an ordered item list,
// all of the kind's item class. Which parts an alarm mode uses:
//   modes 0 and 1: "Kobetu" and "BadStatus" Items (the mail kind also uses
//                  the common items for its texts);
//   mode 2:        "Zentai" Items (one per level rise), "Kobetu" and
//                  "BadStatus" IsEnabled and Common.

#include "events/clsEventItems.h"

class clsEventParam
{
public:
    explicit clsEventParam(const clsEventItems::Maker &maker);
    clsEventParam(const clsEventParam &) = delete;
    clsEventParam &operator=(const clsEventParam &) = delete;

    bool IsEnabled() const { return m_isEnabled; }
    void setIsEnabled(bool v) { m_isEnabled = v; }
    clsEventItem &Common() const { return *m_common; }
    template <class T>
    T &CommonAs() const { return static_cast<T &>(*m_common); }
    clsEventItems &Items() { return m_items; }
    const clsEventItems &Items() const { return m_items; }

    // The switch, the common item, and a copy of every item in the
    // source's order (inserted without a register).
    void CopyToMe(const clsEventParam &objSrc);

private:
    bool m_isEnabled = false;
    std::unique_ptr<clsEventItem> m_common;
    clsEventItems m_items;
};
