#include "model/modSensorFactory.h"

#include "model/clsSensorBase.h"
#include "model/clsSensors.h"

#include <QSet>

#include <gtest/gtest.h>

TEST(SensorTypes, EachCodeNamesOneTypeAndItsIds)
{
    QSet<qint32> numbers;
    QSet<QString> codes;
    for (const SensorTypeInfo &t : gSensorTypes()) {
        const QString code = QString::fromLatin1(t.Code);
        numbers.insert(t.Type);
        codes.insert(code);
        EXPECT_EQ(gSensorTypeInfo(t.Type), &t) << t.Type;
        EXPECT_EQ(gSensorTypeInfoOfId(code + "0417"), &t) << t.Type;
        EXPECT_TRUE(clsSensorBase::IsValidSensorID(code + "0417")) << t.Type;
        EXPECT_EQ(clsSensors::PrefixToSensorType(clsSensors::SensorTypeToPrefix(t.Type) + "0001"), t.Type);
    }
    EXPECT_EQ(numbers.size(), 12);
    EXPECT_EQ(codes.size(), 12);
    EXPECT_EQ(gSensorTypeInfo(0), nullptr);
    EXPECT_EQ(gSensorTypeInfoOfId(u"K"), nullptr);
}

TEST(SensorTypes, OnlyATypeWithADescriptorCanBeRegistered)
{
    const auto maker = [] { return std::unique_ptr<clsSensor>(); };
    EXPECT_FALSE(gRegisterSensorType(12, maker));
    EXPECT_FALSE(gIsSensorTypeRegistered(12));
    EXPECT_TRUE(gRegisterSensorType(6, maker));
    EXPECT_TRUE(gIsSensorTypeRegistered(6));
    gUnregisterSensorType(6);
}
