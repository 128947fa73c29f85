#include "core/clsIndexedNames.h"

#include <gtest/gtest.h>

TEST(IndexedNames, EveryNumberGetsItsNameAndAKeptNameStaysInPlace)
{
    clsIndexedNames names(u"SensorNum");
    const QString &third = names(3);
    EXPECT_EQ(third, "SensorNum3");
    EXPECT_EQ(names(0), "SensorNum0");
    EXPECT_EQ(names(1000), "SensorNum1000");
    // Growing the kept names moves none of them: the same characters again.
    EXPECT_EQ(third, "SensorNum3");
    EXPECT_EQ(names(3).constData(), third.constData());
    // Numbers that are not kept still get their name.
    EXPECT_EQ(names(-1), "SensorNum-1");
    EXPECT_EQ(names(clsIndexedNames::kMaxKept + 1),
              "SensorNum" + QString::number(clsIndexedNames::kMaxKept + 1));
    EXPECT_EQ(names(qint64(1) << 40), "SensorNum1099511627776");
}
