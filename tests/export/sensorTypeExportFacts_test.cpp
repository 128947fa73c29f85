/*
 * Pins, for each sensor type, the facts the exports rely on. A table gives the expected values,
 * and one loop creates a sensor of each type through the fixture and compares its ZEL code, TALVEN
 * kinds and angle factor with its row. A second test follows the angle factor through the unit
 * setting of type 10. A new sensor type needs its own row, since the loop covers only the types
 * listed.
 */
#include "ExportTest.h"

#include "export/clsExportType.h"
#include "export/clsTalvenSensor.h"
#include "model/clsSensor.h"
#include "model/modSensorFactory.h"
#include "sensors/extensometer_groundtilt/clsSensor_JibanKeisya.h"

#include <QStringList>

namespace {

// What the exports ask of a sensor of each type: the ZEL type code its data
// types get (0: the user chooses it), the TALVEN kinds whose sensor lists
// offer it, and whether its values turn into seconds of arc.
struct TypeFacts
{
    qint32 type;
    qint32 zelCode;
    // Kind numbers in rising order with single blanks between, as the loop joins them; empty when
    // no kind offers the type.
    const char *talvenKinds;
    bool angles;
};

const TypeFacts kFacts[] = {
    {1, 10, "0 1", false},  {2, 35, "2 3", false},   {3, 40, "4", false}, {4, 25, "7", false},
    {5, 66, "8 9", false},  {6, 70, "10", false},    {7, 70, "", false},  {8, 90, "", false},
    {9, 90, "", false},     {10, 37, "5 6", true},   {11, 90, "", false}, {99, 0, "", false},
};

class SensorTypeExportFacts : public ExportTest
{
};

} // namespace

TEST_F(SensorTypeExportFacts, EachTypeGivesItsZelCodeItsTalvenKindsAndItsAngleFactor)
{
    for (const TypeFacts &f : kFacts) {
        SCOPED_TRACE(f.type);
        const clsSensor *s = addSensor(f.type, QStringLiteral("S"));
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(clsExportType::ZelSensorNumOf(s), f.zelCode);
        EXPECT_EQ(clsExportType::IsZelSensorNumChosen(s), f.zelCode == 0);
        const SensorTypeInfo *type = gSensorTypeInfo(s->SensorType());
        ASSERT_NE(type, nullptr);
        QStringList kinds;
        // The loop begins at -1 and includes KindCount itself, so a type that accepted either
        // would show up as an extra number.
        for (qint32 k = -1; k <= clsTalvenSensor::KindCount; ++k)
            if (type->IsTalvenKind(k))
                kinds << QString::number(k);
        EXPECT_EQ(kinds.join(QLatin1Char(' ')), QString::fromLatin1(f.talvenKinds));
        EXPECT_EQ(s->SecondsOfArcFactor().has_value(), f.angles);
    }
    // Without a sensor the code is 90, the same as types 8, 9 and 11 get, and the user has no
    // choice.
    EXPECT_EQ(clsExportType::ZelSensorNumOf(nullptr), 90);
    EXPECT_FALSE(clsExportType::IsZelSensorNumChosen(nullptr));
}

TEST_F(SensorTypeExportFacts, AGroundTiltMetersAngleUnitGivesItsFactorToSecondsOfArc)
{
    // The cast is unchecked and relies on type 10 being made as this class. A null result stays
    // null and stops at the assertion.
    auto *jk = static_cast<clsSensor_JibanKeisya *>(addSensor(10, QStringLiteral("JK")));
    ASSERT_NE(jk, nullptr);
    const struct
    {
        qint32 unit;
        // Seconds of arc in one unit: 3600 in a degree, 60 in a minute. Unit numbers outside the
        // table, such as 7 and -1, count as seconds.
        double factor;
    } cases[] = {{0, 3600}, {1, 60}, {2, 1}, {7, 1}, {-1, 1}};
    for (const auto &c : cases) {
        jk->SetUnit(c.unit);
        EXPECT_EQ(jk->SecondsOfArcFactor(), c.factor) << c.unit;
    }
}
