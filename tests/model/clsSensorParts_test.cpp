/*
 * Pins down a sensor point's starting values, its cumulative depth and label text, and the
 * one-based numbering that its collection keeps up as points come and go.
 */
#include "model/clsSensorParts.h"

#include <gtest/gtest.h>

TEST(clsSensorPart, NewPointAndDepthRuiseki)
{
    clsSensorPart p;
    EXPECT_EQ(p.Index(), 0);
    EXPECT_EQ(p.Depth(), 1.0);
    EXPECT_EQ(p.Coefficient(), 1.0);
    EXPECT_EQ(p.DepthMode(), 0);
    EXPECT_EQ(p.StartJitu(), 0);
    EXPECT_EQ(p.StartNama(), 0);
    EXPECT_EQ(p.Zero(), 0);
    EXPECT_EQ(p.Param1(), 0);
    EXPECT_EQ(p.Param2(), 0);
    EXPECT_EQ(p.Param3(), 0);
    EXPECT_EQ(p.DepthRuiseki(), 1.0);

    p.setDepth(10);
    p.setParam1(0.5);
    // Mode 0 gives the depth itself, mode 1 subtracts Param1 (10 - 0.5), mode 2 subtracts half of
    // it (10 - 0.25), and other modes give 0.
    const struct { qint32 mode; double depth; } cases[] = {{0, 10}, {1, 9.5}, {2, 9.75}, {3, 0}, {-1, 0}};
    for (const auto &c : cases) {
        p.setDepthMode(c.mode);
        EXPECT_EQ(p.DepthRuiseki(), c.depth) << c.mode;
    }
}

TEST(clsSensorPart, DepthLabelsHaveTwoDecimalsPaddedToFiveCharacters)
{
    // The width counts the sign but not the "m", and it is a minimum: longer numbers grow instead
    // of being cut.
    const struct { double depth; const char *label; } cases[] = {
        {1.5, " 1.50m"}, {12.34, "12.34m"}, {0, " 0.00m"}, {99.994, "99.99m"},
        {123.4, "123.40m"}, {1000, "1000.00m"}, {-1.5, "-1.50m"}, {-12.5, "-12.50m"},
        {2.345, " 2.35m"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(clsSensorPart::DepthLabel(c.depth), QString::fromUtf8(c.label)) << c.depth;
}

TEST(clsSensorParts, AddRemoveRenumbers)
{
    clsSensorParts parts;
    clsSensorPart *a = parts.Add();
    parts.Add();
    clsSensorPart *c = parts.Add();
    EXPECT_EQ(a->Index(), 1);
    EXPECT_EQ(c->Index(), 3);
    // Removing the middle point moves the last one from 3 to 2 without replacing the object, so
    // the pointer in c stays usable.
    parts.Remove(2);
    ASSERT_EQ(parts.Count(), 2);
    EXPECT_EQ(parts.Item(2), c);
    EXPECT_EQ(c->Index(), 2);

    // Positions outside 1 to Count are ignored here, not an error.
    parts.Remove(5);
    parts.Remove(0);
    EXPECT_EQ(parts.Count(), 2);
    EXPECT_EQ(parts.Item(0), nullptr);
    EXPECT_EQ(parts.Item(3), nullptr);

    qint32 expected = 1;
    for (clsSensorPart *p : parts)
        EXPECT_EQ(p->Index(), expected++);

    parts.Clear();
    EXPECT_EQ(parts.Count(), 0);
    parts.Clear();
    EXPECT_EQ(parts.Add()->Index(), 1);
}
