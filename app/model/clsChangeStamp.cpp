#include "model/clsChangeStamp.h"

#include <atomic>

namespace {

// One counter for the whole process (this library is loaded once), so
// stamps of objects of every library compare.
std::atomic<quint64> sLast{0};

} // namespace

quint64 clsChangeStamp::Next()
{
    return sLast.fetch_add(1, std::memory_order_relaxed) + 1;
}
