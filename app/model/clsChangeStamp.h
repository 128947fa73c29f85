#pragma once

// A number that takes a new value on every change of the object holding it:
// each new value is greater than every value given out before in the
// process (by any stamp), so two reads of an object's stamp that are equal
// mean the object did not change in between. A copy or an assignment takes
// a new value, as the object it belongs to is then another state.
//
// The holder calls Touch in each member that changes what it keeps; a
// reader that caches something made from the object keeps the value it
// made it at and compares.

#include <QtGlobal>

class clsChangeStamp
{
public:
    clsChangeStamp() : m_value(Next()) {}
    clsChangeStamp(const clsChangeStamp &) : m_value(Next()) {}
    clsChangeStamp &operator=(const clsChangeStamp &)
    {
        Touch();
        return *this;
    }

    quint64 Value() const { return m_value; }
    void Touch() { m_value = Next(); }

    // A value never given out before (greater than all of them).
    static quint64 Next();

private:
    quint64 m_value;
};
