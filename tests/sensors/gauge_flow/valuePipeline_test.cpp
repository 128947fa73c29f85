/*
 * Feeds raw counts to a flow sensor and a water-level sensor and compares the text that ends up in
 * the stored row. The flow sensor turns a count into a head of water, the head into a flow by one
 * of two weir formulas, and the flow into the chosen unit. The level sensor applies one of two
 * linear formulas, and its unit changes labels only. Tables of cases also cover markers,
 * unreadable counts, the limits of raw and stored values and codes without a meaning. A new sensor
 * and store are made for each fed row, so no case depends on the one before it.
 */
#include "model/clsCsvLine.h"
#include "model/clsCsvLines.h"
#include "model/clsSensorParts.h"
#include "sensors/gauge_flow/clsSensor_Flow.h"
#include "sensors/gauge_flow/clsSensor_WaterLevel2.h"

#include "SensorFeed.h"
#include "QStringPrint.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

// One installation, with its lengths in paramUnit. The head is (raw - zero) x coefficient + depth
// - param1, and param2 is the channel width. For kMetres a raw 1000 gives 1000 x 0.0001 + 0.5 -
// 0.3 = 0.3 m.
struct Weir
{
    qint32 paramUnit;
    qint32 zero;
    double coefficient, depth, param1, param2;
};

// Head 0.3 m over a vertex 0.3 m above the bottom of a 1 m channel, in
// metres and in centimetres; head 0.15 m, vertex 0.2 m, channel 0.6 m in
// millimetres.
constexpr Weir kMetres{0, 0, 0.0001, 0.5, 0.3, 1.0};
constexpr Weir kCentimetres{1, 0, 0.01, 50, 30, 100};
// A raw 1200 gives (1200 - 200) x 0.1 + 250 - 200 = 150 mm; a raw -300 gives -50 + 250 - 200 = 0,
// just no head.
constexpr Weir kMillimetres{2, 200, 0.1, 250, 200, 600};

// Two units are involved: w.paramUnit belongs to the lengths of the installation, while unit is
// the code of the flow that gets stored.
void install(clsSensor_Flow &s, const Weir &w, qint32 flowType, qint32 unit)
{
    clsSensorPart *p = s.Parts()->Item(1);
    s.setParamUnit(w.paramUnit);
    s.setFlowType(flowType);
    s.SetUnit(unit);
    p->setZero(w.zero);
    p->setCoefficient(w.coefficient);
    p->setDepth(w.depth);
    p->setParam1(w.param1);
    p->setParam2(w.param2);
}

} // namespace

TEST(WeirFlowPipeline, FlowsOfBothFormulasInEveryUnit)
{
    // The formulas work in m3/min. 4.108081 is divided by 60 for m3/sec (0.07), multiplied by 1000
    // for L/min (4108.08), and both for L/sec (68.47). A head of 3.7 m gives about 2218 m3/min,
    // which fits, but its 2218000 L/min does not. The count 32001 is refused as a raw value,
    // before any formula. With the zero at -2147483647, 100 - zero is past the 32-bit range and is
    // stored as an overflow, not as a wrapped negative head.
    const struct { Weir weir; const char *raw; qint32 flowType, unit; const char *stored; } cases[] = {
        // JIS B 8302: K = 83.3366, Q = 4.108081 m3/min.
        {kMetres, "1000", 0, 0, "0.07"},
        {kMetres, "1000", 0, 1, "4.11"},
        {kMetres, "1000", 0, 10, "68.47"},
        {kMetres, "1000", 0, 11, "4108.08"},
        {kCentimetres, "1000", 0, 11, "4108.08"},
        // Thomson: Q = 4.152613 m3/min.
        {kMetres, "1000", 1, 1, "4.15"},
        {kMetres, "1000", 1, 11, "4152.61"},
        {kCentimetres, "1000", 1, 1, "4.15"},
        // Millimetres, head 0.15 m: JIS K = 83.7020, Q = 0.729397; Thomson Q = 0.734085.
        {kMillimetres, "1200", 0, 1, "0.73"},
        {kMillimetres, "1200", 0, 10, "12.16"},
        {kMillimetres, "1200", 0, 11, "729.40"},
        {kMillimetres, "1200", 1, 10, "12.23"},
        {kMillimetres, "1200", 1, 11, "734.09"},
        // An unknown unit code stores m3/min unconverted.
        {kMetres, "1000", 0, 5, "4.11"},
        // A head of 0 or below is no flow, whatever the formula and unit.
        {kMetres, "-2000", 0, 11, "0.00"},
        {kMillimetres, "-300", 0, 0, "0.00"},
        {kMillimetres, "-300", 1, 11, "0.00"},
        {kMillimetres, "-1000", 1, 11, "0.00"},
        // No formula.
        {kMetres, "1000", 2, 11, "0.00"},
        // Litres per minute soon exceed the value range.
        {Weir{0, 0, 0.001, 1, 0.3, 1.0}, "3000", 1, 11, "OVER_F"},
        // Raw markers and unreadable counts.
        {kMetres, "", 0, 1, ""},
        {kMetres, "OVERF", 0, 1, "OVER_F"},
        {kMetres, "OVER_F", 0, 1, "OVER_F"},
        {kMetres, "#ERR", 0, 1, "#ERR"},
        {kMetres, "32001", 0, 1, "OVER_F"},
        {kMetres, "x1", 0, 1, "#ERR"},
        // The subtraction of the zero runs in 32 bits.
        {Weir{0, -2147483647, 1, 0, 0, 1}, "100", 1, 1, "OVER_F"},
        // An unknown length unit makes the head 0.
        {Weir{7, 0, 0.0001, 0.5, 0.3, 1.0}, "1000", 0, 1, "0.00"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.raw << " formula " << c.flowType << " unit " << c.unit << " lengths "
                                        << c.weir.paramUnit);
        clsSensor_Flow s;
        install(s, c.weir, c.flowType, c.unit);
        clsCsvLines buf;
        const QString raw = QStringLiteral("2024/01/01 00:00,") + QString::fromUtf8(c.raw);
        EXPECT_EQ(gFeedRawRow(s, buf, raw.toUtf8().constData()),
                  QStringLiteral("2024/01/01 00:00,") + QString::fromUtf8(c.stored));
    }
}

TEST(WeirFlowPipeline, InstallationsTheFormulaCannotTakeStoreOverflow)
{
    // Each row uses a raw 1000, so the head is 0.1 + depth - param1. The first has 0.3 m and fails
    // on the width of 0; the second has -0.1 m and ends as no flow before the width matters. The
    // JIS formula divides by the width and by the root of the vertex height, hence the overflow
    // for 0 or less.
    const struct { double param1, param2, depth; qint32 flowType; const char *stored; } cases[] = {
        {0.3, 0, 0.5, 0, "OVER_F"},     // no channel width
        {0.3, 0, 0.1, 0, "0.00"},       // ... but no head, no formula
        {0, 1, 0.2, 0, "OVER_F"},       // vertex at the bottom
        {-0.1, 1, 0.2, 0, "OVER_F"},    // vertex below the bottom
        {-0.1, 1, 0.1, 1, "4.15"},      // Thomson does not use the vertex height (head 0.3 m)
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.param1) + " " + std::to_string(c.param2));
        clsSensor_Flow s;
        install(s, Weir{0, 0, 0.0001, c.depth, c.param1, c.param2}, c.flowType, 1);
        EXPECT_EQ(s.ConvertNama(QStringLiteral("1000")), QString::fromUtf8(c.stored));
    }
}

TEST(WeirFlowPipeline, UnitsHeadersAndLengths)
{
    clsSensor_Flow s;
    EXPECT_EQ(s.SensorType(), 8);
    EXPECT_EQ(s.SensorTypeName(), QStringLiteral("流量計"));
    EXPECT_EQ(s.FigureNum(), 2);
    EXPECT_EQ(s.NameColor(), 16744448);
    // Codes without a unit, such as 2 and 5, give an empty text, and the header then keeps its
    // empty brackets.
    const struct { qint32 code; const char *unit; } units[] = {
        {0, "立方M/sec"}, {1, "立方M/min"}, {10, "L/sec"}, {11, "L/min"}, {5, ""}, {2, ""}};
    for (const auto &u : units) {
        s.SetUnit(u.code);
        EXPECT_EQ(s.Unit(1), QString::fromUtf8(u.unit));
        EXPECT_EQ(s.HeaderName(1, 1, false), QStringLiteral("測定値\r\n(") + QString::fromUtf8(u.unit) + QStringLiteral(")"));
    }
    // The sensor has one data type, so a second one has neither unit nor header.
    EXPECT_EQ(s.Unit(2), QString());
    EXPECT_EQ(s.HeaderName(0, 1, false), QStringLiteral("流量計"));
    EXPECT_EQ(s.HeaderName(1, 2, false), QString());

    // Codes 0, 1 and 2 are m, cm and mm. The same code on both sides returns the value itself, and
    // an unknown code on either side gives 0, which is why the weir with length unit 7 above has
    // no flow.
    const struct { qint32 from, to; double value, expected; } lengths[] = {
        {0, 1, 1.5, 150}, {0, 2, 1.5, 1500}, {1, 0, 30, 0.3}, {1, 2, 3, 30},
        {2, 0, 150, 0.15}, {2, 1, 150, 15}, {2, 2, 7, 7}, {3, 0, 7, 0}, {0, -1, 7, 0}};
    for (const auto &l : lengths)
        EXPECT_DOUBLE_EQ(clsSensor_Flow::ConvertLength(l.value, l.from, l.to), l.expected) << l.from << "->" << l.to;
}

TEST(WaterLevelPipeline, BothFormulasAndTheValueRange)
{
    // Type 0 is startJitu + (raw - startNama) x coefficient: 12.5 + (1200 - 1000) x 0.01 = 14.50.
    // The others are depth + (raw - zero) x coefficient: 3.2 + (1050 - 50) x 0.001 = 4.20. The
    // limits of -99999 and 99999 are still stored; one step further is an overflow.
    const struct {
        qint32 calcType; double startJitu; qint32 startNama; double depth; qint32 zero; double coefficient;
        const char *raw; const char *stored;
    } cases[] = {
        {0, 12.5, 1000, 0, 0, 0.01, "1200", "14.50"},
        {0, 12.5, 1000, 0, 0, 0.01, "1000", "12.50"},
        {0, 2, 500, 0, 0, 0.01, "300", "0.00"},      // below the initial raw value the level drops
        {1, 0, 0, 3.2, 50, 0.001, "1050", "4.20"},
        {1, 0, 0, 3.2, 50, 0.001, "50", "3.20"},
        {7, 0, 0, 3.2, 50, 0.001, "1050", "4.20"},    // every other type is the sensor-position formula
        {0, 99999, 0, 0, 0, 1, "0", "99999.00"},
        {0, -99999, 0, 0, 0, 1, "0", "-99999.00"},
        {0, 99999, 0, 0, 0, 1, "1", "OVER_F"},
        {1, 0, 0, -99999, 0, 1, "-1", "OVER_F"},
        {0, 0, -2147483647, 0, 0, 1, "100", "OVER_F"}, // 32-bit subtraction
        {0, 0, 0, 0, 0, 1, "", ""},
        {0, 0, 0, 0, 0, 1, "OVERF", "OVER_F"},
        {0, 0, 0, 0, 0, 1, "32001", "OVER_F"},
        {0, 0, 0, 0, 0, 1, "abc", "#ERR"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.raw) + " type " + std::to_string(c.calcType));
        clsSensor_WaterLevel2 s;
        s.setWLCalcType(c.calcType);
        clsSensorPart *p = s.Parts()->Item(1);
        p->setStartJitu(c.startJitu);
        p->setStartNama(c.startNama);
        p->setDepth(c.depth);
        p->setZero(c.zero);
        p->setCoefficient(c.coefficient);
        clsCsvLines buf;
        const QString raw = QStringLiteral("2024/01/01 00:00,") + QString::fromUtf8(c.raw);
        EXPECT_EQ(gFeedRawRow(s, buf, raw.toUtf8().constData()),
                  QStringLiteral("2024/01/01 00:00,") + QString::fromUtf8(c.stored));
    }
}

TEST(WaterLevelPipeline, TheUnitOnlyRelabels)
{
    clsSensor_WaterLevel2 s;
    EXPECT_EQ(s.SensorType(), 9);
    EXPECT_EQ(s.SensorTypeName(), QStringLiteral("水位計"));
    EXPECT_EQ(s.NameColor(), 16744448);
    clsCsvLines buf;
    clsCsvLine row(QStringLiteral("2024/01/01 00:00,1.234"));
    // AddByJitu takes an actual value, so no formula runs; it rounds 1.234 to two decimals and
    // writes the result back into the caller's row.
    s.AddByJitu(buf, row, nullptr);
    EXPECT_EQ(row.Line(), QStringLiteral("2024/01/01 00:00,1.23"));
    EXPECT_EQ(s.HeaderName(1, 1, false), QStringLiteral("測定値\r\n(M)"));
    s.SetUnit(2);
    EXPECT_EQ(s.HeaderName(1, 1, false), QStringLiteral("測定値\r\n(mm)"));
    // The stored number stays 1.23 after the change from M to mm; it is not multiplied by 1000.
    EXPECT_EQ(buf.RowText(1), QStringLiteral("2024/01/01 00:00,1.23"));
    EXPECT_EQ(s.GetLastLine(true), QStringLiteral("2024/01/01 00:00,1.23"));
    s.SetUnit(1);
    EXPECT_EQ(s.Unit(1), QStringLiteral("cm"));
    s.SetUnit(5);
    EXPECT_EQ(s.HeaderName(1, 1, false), QStringLiteral("測定値\r\n()"));
    EXPECT_EQ(s.HeaderName(0, 1, false), QStringLiteral("水位計"));
}
