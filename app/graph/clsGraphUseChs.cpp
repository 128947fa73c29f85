/*
 * Appends channels to a graph's list and numbers them from 1.
 */
#include "graph/clsGraphUseChs.h"

#include <memory>

clsGraphUseCh *clsGraphUseChs::Add()
{
    clsGraphUseCh *ch = m_list.Append(std::make_unique<clsGraphUseCh>());
    ch->setIndex(m_list.Count());
    return ch;
}
