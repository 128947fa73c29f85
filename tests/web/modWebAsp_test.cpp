#include "web/modWebAsp.h"

#include <gtest/gtest.h>

TEST(modWebAsp, TestAndSetBit)
{
    EXPECT_EQ(gSetBit(255, 2, false), 251);
    EXPECT_FALSE(gTestBit(251, 2));
    EXPECT_TRUE(gTestBit(251, 5));
    EXPECT_EQ(gSetBit(0, 0, true), 1);
    EXPECT_EQ(gSetBit(1, 0, true), 1);
    EXPECT_EQ(gSetBit(0, 0, false), 0);
    EXPECT_EQ(gSetBit(0, 30, true), 0x40000000);
    EXPECT_TRUE(gTestBit(-1, 30));
    EXPECT_EQ(gSetBit(-1, 30, false), -1 - 0x40000000);   // other bits, the sign bit too, unchanged
}

TEST(modWebAsp, BitNumbersOutsideTheRange)
{
    // bits outside the 32 of the mask weigh nothing; bit 31 is the sign bit
    EXPECT_FALSE(gTestBit(-1, -1));
    EXPECT_EQ(gSetBit(5, -3, true), 5);
    EXPECT_EQ(gSetBit(5, 40, false), 5);
    EXPECT_FALSE(gTestBit(-1, 32));
    EXPECT_TRUE(gTestBit(-1, 31));
    EXPECT_EQ(gSetBit(0, 31, true), qint32(0x80000000u));
}
