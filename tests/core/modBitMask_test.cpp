#include "core/KvError.h"
#include "core/modBitMask.h"

#include <gtest/gtest.h>

TEST(modBitMask, TestAndSetBit)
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

TEST(modBitMask, BitNumbersOutsideTheRange)
{
    // a negative bit weighs nothing
    EXPECT_FALSE(gTestBit(-1, -1));
    EXPECT_EQ(gSetBit(5, -3, true), 5);
    EXPECT_EQ(gSetBit(5, -1, false), 5);
    // from bit 31 on the weight overflows and the caller gets the error
    for (qint32 bit : {31, 32, 40}) {
        EXPECT_THROW(gTestBit(-1, bit), KvError) << bit;
        EXPECT_THROW(gSetBit(0, bit, true), KvError) << bit;
    }
}
