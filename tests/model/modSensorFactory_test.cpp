/*
 * Checks the table of sensor types and the register of makers that stands on it. Lookups by
 * number, by the code at the front of an ID and by prefix must lead back to the same type, and the
 * trait flags must belong to fixed lists of type numbers. A maker is then refused for number 12
 * and accepted for 6, which the test takes out again.
 */
#include "model/modSensorFactory.h"

#include "model/clsSensorBase.h"
#include "model/clsSensors.h"

#include <QSet>
#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>

TEST(SensorTypes, EachCodeNamesOneTypeAndItsIds)
{
    QSet<qint32> numbers;
    QSet<QString> codes;
    for (const SensorTypeInfo &t : gSensorTypes()) {
        const QString code = QString::fromLatin1(t.Code);
        numbers.insert(t.Type);
        codes.insert(code);
        // Addresses are compared, so a lookup has to return the table's own entry; an equal copy
        // would fail.
        EXPECT_EQ(gSensorTypeInfo(t.Type), &t) << t.Type;
        EXPECT_EQ(gSensorTypeInfoOfId(code + "0417"), &t) << t.Type;
        EXPECT_TRUE(clsSensorBase::IsValidSensorID(code + "0417")) << t.Type;
        EXPECT_EQ(clsSensors::PrefixToSensorType(clsSensors::SensorTypeToPrefix(t.Type) + "0001"), t.Type);
    }
    // A set drops duplicates: two of twelve entries sharing a number or a code would leave 11
    // here.
    EXPECT_EQ(numbers.size(), 12);
    EXPECT_EQ(codes.size(), 12);
    EXPECT_EQ(gSensorTypeInfo(0), nullptr);
    EXPECT_EQ(gSensorTypeInfoOfId(u"K"), nullptr);
}

// The traits that code outside the types asks about, by type number.
TEST(SensorTypes, TheTraitsBelongToTheirTypes)
{
    const struct
    {
        // A pointer to member lets the one loop below read a different flag of the entries for
        // each case.
        bool SensorTypeInfo::*trait;
        const char *name;
        const char *types;
    } traits[] = {
        {&SensorTypeInfo::LimitsAsAltitude, "LimitsAsAltitude", "3"},
        {&SensorTypeInfo::PageTablePerDataType, "PageTablePerDataType", "1 2"},
        {&SensorTypeInfo::IsReCalc, "IsReCalc", "1 2 4 5 10"},
        {&SensorTypeInfo::IsCalibrationWithRawGrid, "IsCalibrationWithRawGrid", "2"},
    };
    for (const auto &t : traits) {
        QList<qint32> types;
        for (const SensorTypeInfo &info : gSensorTypes())
            if (info.*t.trait)
                types << info.Type;
        // Sorted as numbers, so the order of the table does not matter and 10 comes after 5, which
        // sorting the texts would not give.
        std::sort(types.begin(), types.end());
        QStringList texts;
        for (qint32 type : types)
            texts << QString::number(type);
        EXPECT_EQ(texts.join(QLatin1Char(' ')).toStdString(), t.types) << t.name;
    }
}

TEST(SensorTypes, OnlyATypeWithADescriptorCanBeRegistered)
{
    // The maker yields a null pointer, which is enough because no sensor is made here.
    const auto maker = [] { return std::unique_ptr<clsSensor>(); };
    EXPECT_FALSE(gRegisterSensorType(12, maker));
    EXPECT_FALSE(gIsSensorTypeRegistered(12));
    EXPECT_TRUE(gRegisterSensorType(6, maker));
    EXPECT_TRUE(gIsSensorTypeRegistered(6));
    // The register outlives this test, so the null maker must not stay for later tests in the same
    // process.
    gUnregisterSensorType(6);
}
