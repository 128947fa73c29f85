#include "core/clsSlabPool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

namespace {

constexpr std::size_t kSize = 40;

struct Live
{
    unsigned char *p;
    std::size_t size;
    unsigned char mark;
};

void fill(const Live &l)
{
    std::memset(l.p, l.mark, l.size);
}

bool intact(const Live &l)
{
    return std::all_of(l.p, l.p + l.size, [&](unsigned char c) { return c == l.mark; });
}

} // namespace

// Places taken across many blocks, given back in a shuffled order and
// taken again (with a few of a larger size among them) are aligned, never
// overlap and keep what was written into them.
TEST(SlabPool, PlacesTakenAndGivenInAnyOrderNeverOverlap)
{
    clsSlabPool pool(kSize);
    std::vector<Live> live;
    unsigned char mark = 1;
    const auto take = [&](std::size_t size) {
        Live l{static_cast<unsigned char *>(pool.Take(size)), size, mark++};
        if (mark == 0)
            mark = 1;
        ASSERT_EQ(reinterpret_cast<std::uintptr_t>(l.p) % alignof(std::max_align_t), 0u);
        fill(l);
        live.push_back(l);
    };
    for (int i = 0; i < 300; ++i)
        take(i % 50 == 7 ? kSize * 3 : kSize);
    std::mt19937 random(56);
    std::shuffle(live.begin(), live.end(), random);
    for (int i = 0; i < 200; ++i) {
        pool.Give(live.back().p, live.back().size);
        live.pop_back();
    }
    for (int i = 0; i < 250; ++i)
        take(i % 60 == 3 ? kSize + 1 : kSize);

    std::sort(live.begin(), live.end(), [](const Live &a, const Live &b) { return a.p < b.p; });
    for (size_t i = 0; i < live.size(); ++i) {
        EXPECT_TRUE(intact(live[i])) << i;
        if (i + 1 < live.size()) {
            EXPECT_LE(live[i].p + live[i].size, live[i + 1].p) << i;
        }
    }
    for (const Live &l : live)
        pool.Give(l.p, l.size);
}
