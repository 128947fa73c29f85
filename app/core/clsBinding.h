#pragma once

// One process-wide binding of an interface to the object that implements it
// (the main window, the owner of the alarm history): the implementer binds
// itself when it loads and unbinds with nullptr when it goes; users ask for
// it and do without while nothing is bound.

template <typename T>
class clsBinding
{
public:
    static void Set(T *object) { s_object = object; }
    static T *Get() { return s_object; }

private:
    static inline T *s_object = nullptr;
};
