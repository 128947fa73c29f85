#include "core/clsSlabPool.h"

#include <new>

void *clsSlabPool::myTakeFromNewBlock()
{
    // The block's first place is handed out, the others join the free list
    // in their order.
    char *block = static_cast<char *>(::operator new(m_size * kPlacesPerBlock));
    for (int i = kPlacesPerBlock - 1; i >= 1; --i) {
        Node *n = reinterpret_cast<Node *>(block + m_size * std::size_t(i));
        n->next = m_free;
        m_free = n;
    }
    return block;
}
