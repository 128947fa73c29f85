#include "core/clsIniFile.h"
#include "core/modGlobals.h"
#include "core/modMyApp.h"
#include "model/clsSensor.h"
#include "model/clsSensorBase.h"
#include "model/clsSensors.h"
#include "model/modSensorFactory.h"
#include "sensors/extensometer_groundtilt/modExtensometerGroundTiltTypes.h"
#include "sensors/gauge_flow/modGaugeFlowTypes.h"
#include "sensors/rain_waterlevel/modRainWaterLevelTypes.h"
#include "sensors/soilmoisture_generic/modSoilMoistureGenericTypes.h"
#include "sensors/temperature/modTemperatureTypes.h"
#include "sensors/tilt_pipestrain/modTiltPipeStrainTypes.h"

#include "TestDataDir.h"
#include "QStringPrint.h"

#include <QDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <typeinfo>

namespace {

struct TypeRow
{
    qint32 type;
    const char *prefix;
    const char *typeName;
};

void PrintTo(const TypeRow &r, std::ostream *os) { *os << r.prefix; }

// Every sensor type, with the registration of its family below.
const TypeRow kTypes[] = {
    {1, "PH", "パイプ歪計"},
    {2, "KS", "孔内傾斜計"},
    {3, "WL", "孔内水位計"},
    {4, "SS", "伸縮計"},
    {5, "RA", "雨量計"},
    {6, "TP", "温度計"},
    {7, "T2", "孔内温度計"},
    {8, "FL", "流量計"},
    {9, "W2", "水位計"},
    {10, "JK", "地盤傾斜計"},
    {11, "SM", "土壌水分計"},
    {99, "AY", "汎用センサ"},
};

void registerAllFamilies()
{
    gRegisterTiltPipeStrainTypes();
    gRegisterExtensometerGroundTiltTypes();
    gRegisterGaugeFlowTypes();
    gRegisterRainWaterLevelTypes();
    gRegisterTemperatureTypes();
    gRegisterSoilMoistureGenericTypes();
}

class AllSensorTypes : public ::testing::TestWithParam<TypeRow>
{
protected:
    void SetUp() override
    {
        gSetDataDir(m_dir.path());
        clsIniFile::ClearCache();
        gLogDebug.Clear();
        registerAllFamilies();
        while (gSensors.Count() > 0)
            gSensors.Remove(1);
    }
    void TearDown() override
    {
        while (gSensors.Count() > 0)
            gSensors.Remove(1);
        for (const TypeRow &r : kTypes)
            gUnregisterSensorType(r.type);
        gSetDataDir(QString());
    }

    TestDataDir m_dir;
};

} // namespace

// Each type: created by the register with an ID of its prefix, named through
// the interface, copied into a sensor of the same class, saved and read back
// by a second register.
TEST_P(AllSensorTypes, CreateCopySaveAndLoadThroughTheRegister)
{
    const TypeRow &row = GetParam();
    const QString typeName = QString::fromUtf8(row.typeName);
    clsSensor *s = gSensors.Add(row.type, QStringLiteral("DIR0001"), QString());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->SensorType(), row.type);
    EXPECT_TRUE(s->SensorID().startsWith(QString::fromLatin1(row.prefix))) << s->SensorID().toStdString();
    EXPECT_TRUE(clsSensorBase::IsValidSensorID(s->SensorID()));
    EXPECT_TRUE(QDir(s->DataDir()).exists());
    EXPECT_EQ(s->SensorTypeName(), typeName);
    s->setName(QStringLiteral("N-1"));
    EXPECT_EQ(s->NameWithType(), QStringLiteral("（") + typeName + QStringLiteral("）N-1"));

    std::unique_ptr<clsSensor> copy = gCreateSensorOfSameType(*s);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(typeid(*copy), typeid(*s));
    EXPECT_EQ(copy->SensorID(), QString());
    s->setMemo(QStringLiteral("memo"));
    s->setFigureNum(4);
    ASSERT_TRUE(gCopySensorSettings(*s, *copy));
    EXPECT_EQ(copy->Name(), QStringLiteral("N-1"));
    EXPECT_EQ(copy->Memo(), QStringLiteral("memo"));
    EXPECT_EQ(copy->FigureNum(), 4);
    EXPECT_EQ(copy->NameWithType(), s->NameWithType());
    EXPECT_EQ(copy->SensorID(), QString());

    ASSERT_TRUE(s->SaveSensorParameter());
    ASSERT_TRUE(gSensors.SaveSensorList());
    const QString id = s->SensorID();
    clsIniFile::ClearCache();
    clsSensors again;
    ASSERT_TRUE(again.LoadSensorList());
    clsSensor *back = again.Item(id);
    ASSERT_NE(back, nullptr);
    ASSERT_TRUE(back->LoadSensorParameter());
    EXPECT_EQ(back->SensorType(), row.type);
    EXPECT_EQ(back->NameWithType(), s->NameWithType());
    EXPECT_EQ(back->Memo(), QStringLiteral("memo"));
    EXPECT_EQ(gLogDebug.Count(), 0);
}

INSTANTIATE_TEST_SUITE_P(EveryType, AllSensorTypes, ::testing::ValuesIn(kTypes),
                         [](const ::testing::TestParamInfo<TypeRow> &info) { return std::string(info.param.prefix); });

// Every type that has a descriptor also has a class once the families are
// registered; the table above lists each one.
TEST(AllSensorTypesTable, CoversEveryRegisteredType)
{
    registerAllFamilies();
    for (const SensorTypeInfo &t : gSensorTypes()) {
        if (!gIsSensorTypeRegistered(t.Type))
            continue;
        const bool listed = std::any_of(std::begin(kTypes), std::end(kTypes), [&](const TypeRow &r) {
            return r.type == t.Type && QString::fromLatin1(r.prefix) == QString::fromLatin1(t.Code);
        });
        EXPECT_TRUE(listed) << t.Code;
    }
    for (const TypeRow &r : kTypes)
        gUnregisterSensorType(r.type);
}
