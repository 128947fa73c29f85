#pragma once

// Memory for many small objects of one size that come and go in numbers (a
// sensor's points, monitored values, logger channels): handed out from
// blocks of 64 places and taken back into a list of free places, which the
// next objects of that size take first. A block is never given back to the
// system. An object is used by one thread at a time: a class keeps its own
// pool as a thread_local (KV_LOADER_THREAD_LOCAL), and a place given back
// on another thread than it was taken on joins that thread's free list.

#include "core/clsIndexedNames.h"

#include <cstddef>

class clsSlabPool
{
public:
    // Places of `size` bytes (the class's sizeof), aligned for any object.
    constexpr explicit clsSlabPool(std::size_t size) : m_size((size + kAlign - 1) / kAlign * kAlign) {}
    clsSlabPool(const clsSlabPool &) = delete;
    clsSlabPool &operator=(const clsSlabPool &) = delete;

    // A place for an object of `size` bytes: an object of another size (a
    // class derived from the pool's) takes the global operator new.
    void *Take(std::size_t size)
    {
        if (fits(size)) [[likely]] {
            if (Node *n = m_free) [[likely]] {
                m_free = n->next;
                return n;
            }
            return myTakeFromNewBlock();
        }
        return ::operator new(size);
    }
    // Gives back a place that Take gave for `size` bytes.
    void Give(void *p, std::size_t size)
    {
        if (fits(size)) [[likely]] {
            Node *n = static_cast<Node *>(p);
            n->next = m_free;
            m_free = n;
            return;
        }
        ::operator delete(p);
    }

private:
    static constexpr std::size_t kAlign = alignof(std::max_align_t);
    static constexpr int kPlacesPerBlock = 64;
    struct Node
    {
        Node *next;
    };
    bool fits(std::size_t size) const { return (size + kAlign - 1) / kAlign * kAlign == m_size; }
    void *myTakeFromNewBlock();
    std::size_t m_size;
    Node *m_free = nullptr;
};

// Defines the operator new and delete that Class declares
// (static void *operator new(std::size_t); static void operator
// delete(void *, std::size_t)) on a pool of its own for each thread. Used
// once, at namespace scope, in the class's source file.
#define KV_SLAB_POOLED(Class)                                                   \
    namespace {                                                                  \
    KV_LOADER_THREAD_LOCAL constinit clsSlabPool g##Class##Pool(sizeof(Class));  \
    }                                                                            \
    void *Class::operator new(std::size_t size) { return g##Class##Pool.Take(size); } \
    void Class::operator delete(void *p, std::size_t size) { g##Class##Pool.Give(p, size); }
