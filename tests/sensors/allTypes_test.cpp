#include "core/clsIniFile.h"
#include "core/modCp932.h"
#include "core/modGlobals.h"
#include "core/modMyApp.h"
#include "core/modNumberText.h"
#include "core/modTextLines.h"
#include "graph/clsGraphChild.h"
#include "model/clsCsvLines.h"
#include "model/clsSensor.h"
#include "model/clsSensorBase.h"
#include "model/clsSensors.h"
#include "model/modSensorFactory.h"

#include "SensorFeed.h"
#include "SensorFamilies.h"
#include "TestDataDir.h"
#include "QStringPrint.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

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
    // The stored row of a new sensor fed kRawRow.
    const char *fedRow;
};

// One raw row for every type: a count, a negative one, one beyond a
// 16-bit count and a text that is no count.
const char *const kRawRow = "2024/04/01 00:00,1000,-200,32001,abc";

void PrintTo(const TypeRow &r, std::ostream *os) { *os << r.prefix; }

// Every sensor type, with the registration of its family below.
const TypeRow kTypes[] = {
    {1, "PH", "パイプ歪計", "2024/04/01 00:00,1000,0,0"},
    {2, "KS", "孔内傾斜計", "2024/04/01 00:00,0.0,0.0,0.0"},
    {3, "WL", "孔内水位計", "2024/04/01 00:00,-1000.00"},
    {4, "SS", "伸縮計", "2024/04/01 00:00,100.00,0.00,0.00"},
    {5, "RA", "雨量計", "2024/04/01 00:00,500.00,500.00,500.00,500.00,500.00"},
    {6, "TP", "温度計", "2024/04/01 00:00,1000.0"},
    {7, "T2", "孔内温度計", "2024/04/01 00:00,1000.0"},
    {8, "FL", "流量計", "2024/04/01 00:00,OVER_F"},
    {9, "W2", "水位計", "2024/04/01 00:00,1000.00"},
    {10, "JK", "地盤傾斜計", "2024/04/01 00:00,1000.0,0.0,0.0"},
    {11, "SM", "土壌水分計", "2024/04/01 00:00,69.0"},
    {99, "AY", "汎用センサ", "2024/04/01 00:00,1000.00"},
};

// ---- Each type's expected files -------------------------------------------------
// Kept beside this test in data/<code>/:
//   new-sensor.ini    "sensor.ini" of a new sensor, every key in its order;
//   new-graph.ini     "graph.ini" with the defaults of every built-in graph;
//   altered-*.ini     the files written back after reading the altered
//                     new files (gAltered);
//   copied-sensor.ini "sensor.ini" of a new sensor after the settings copy
//                     from the altered one.
QString goldenPath(const TypeRow &r, const char *name)
{
    return qEnvironmentVariable("KELVARA_SOURCE_DIR") + QStringLiteral("/tests/sensors/data/")
           + QString::fromLatin1(r.prefix) + QLatin1Char('/') + QString::fromLatin1(name);
}

QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        ADD_FAILURE() << "cannot read " << path.toStdString();
    return f.readAll();
}

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// A file of a sensor's folder, byte for byte as the type's expected one.
void expectGolden(const TypeRow &r, const char *name, const QString &path)
{
    const QByteArray actual = fileBytes(path);
    EXPECT_EQ(gFromCp932(actual), gFromCp932(fileBytes(goldenPath(r, name)))) << name;
    EXPECT_EQ(actual, fileBytes(goldenPath(r, name))) << name;
}

// The text of a settings file with every stored setting given another value
// of its kind, so that a key read into the wrong member, or not read at
// all, shows in the file written back: flags ("Is..." keys, "...Flag")
// turn round, numbers grow by one (a full mask loses its last bit), times
// become 2024/05/06 07:08, time units h, d and m rotate, texts get an "X";
// a point count becomes 3, the other counts, the last line, the monitored
// values and the links stay as they are.
QString gAltered(const QString &text)
{
    static const QRegularExpression dateTime(QStringLiteral("^\\d{4}/\\d\\d/\\d\\d \\d\\d:\\d\\d$"));
    static const QRegularExpression date(QStringLiteral("^\\d{4}/\\d\\d/\\d\\d$"));
    static const QRegularExpression whole(QStringLiteral("^-?\\d+$"));
    QString out;
    QString section;
    for (const QString &line : gSplitLines(text)) {
        if (line.isEmpty())
            continue;
        if (line.startsWith(u'[')) {
            section = line.mid(1, line.size() - 2);
            out += line + QStringLiteral("\r\n");
            continue;
        }
        const QString key = line.section(u'=', 0, 0);
        QString v = line.mid(key.size() + 1);
        const bool kept = section == u"LastLine" || section == u"AlarmValuesSetting" || section == u"LinkSetting"
                          || (key.endsWith(u"Count") && key != u"SensorCount");
        if (kept) {
        } else if (key == u"SensorCount") {
            v = QStringLiteral("3");
        } else if ((key == u"Unit" || key == u"XTimeUnit") && (v == u"h" || v == u"d" || v == u"m")) {
            v = v == u"h" ? QStringLiteral("d") : v == u"d" ? QStringLiteral("m") : QStringLiteral("h");
        } else if (dateTime.match(v).hasMatch()) {
            v = QStringLiteral("2024/05/06 07:08");
        } else if (date.match(v).hasMatch()) {
            v = QStringLiteral("2024/05/06");
        } else if (key.startsWith(u"Is") || key.contains(u"-Is") || key.endsWith(u"Flag") || key.endsWith(u"IsDateOnly")) {
            v = v == u"0" ? QStringLiteral("1") : QStringLiteral("0");
        } else if (whole.match(v).hasMatch()) {
            v = v == u"255" ? QStringLiteral("254") : QString::number(v.toLongLong() + 1);
        } else if (const auto d = gTextToDouble(v)) {
            v = gDoubleToText(*d + 1);
        } else {
            v += QLatin1Char('X');
        }
        out += key + QLatin1Char('=') + v + QStringLiteral("\r\n");
    }
    return out;
}

// The (section, key) -> value pairs of a settings text, in file order.
QList<std::pair<QString, QString>> iniPairs(const QString &text)
{
    QList<std::pair<QString, QString>> out;
    QString section;
    for (const QString &line : gSplitLines(text)) {
        if (line.startsWith(u'['))
            section = line.mid(1, line.size() - 2);
        else if (line.contains(u'='))
            out.append({section + QLatin1Char('/') + line.section(u'=', 0, 0), line.section(u'=', 1)});
    }
    return out;
}

class AllSensorTypes : public ::testing::TestWithParam<TypeRow>
{
protected:
    void SetUp() override
    {
        useDataDirWithEveryFamily(m_dir.path());
        gLogDebug.Clear();
        while (gSensors.Count() > 0)
            gSensors.Remove(1);
    }
    void TearDown() override { leaveDataDirWithEveryFamily(); }

    // A sensor of the row's type made by the register.
    clsSensor *addSensor()
    {
        clsSensor *s = gSensors.Add(GetParam().type, QStringLiteral("DIR0001"), QString());
        EXPECT_NE(s, nullptr);
        return s;
    }
    // Writes the altered new files of the row's type into the sensor's
    // folder and reads its settings from them.
    void loadAltered(clsSensor &s)
    {
        writeBytes(s.DataDir() + QStringLiteral("sensor.ini"),
                   gToCp932(gAltered(gFromCp932(fileBytes(goldenPath(GetParam(), "new-sensor.ini"))))));
        writeBytes(s.DataDir() + QStringLiteral("graph.ini"),
                   gToCp932(gAltered(gFromCp932(fileBytes(goldenPath(GetParam(), "new-graph.ini"))))));
        clsIniFile::ClearCache();
        ASSERT_TRUE(s.LoadSensorParameter());
    }
    // The two sides of a settings copy: a source with the altered settings
    // and a stored row, and a new sensor (nullptr on failure).
    clsSensor *addCopySource()
    {
        clsSensor *src = addSensor();
        if (!src)
            return nullptr;
        loadAltered(*src);
        clsCsvLines buf;
        gFeedRawRow(*src, buf, kRawRow);
        return src;
    }
    // Every built-in graph's defaults read and written back in turn.
    static void roundTripGraphDefaults(clsSensor &s)
    {
        for (qint32 n = 1; n <= s.GraphTypeCount(); ++n) {
            clsGraphChild g;
            EXPECT_TRUE(s.LoadGraphDefault(g, n)) << n;
            EXPECT_TRUE(s.SaveGraphDefault(g, n)) << n;
        }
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
    const char *const raw[] = {kRawRow};
    ASSERT_TRUE(gFeedAndSave(*s, raw));
    EXPECT_EQ(s->GetLastLine(false), QString::fromUtf8(row.fedRow));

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
    EXPECT_EQ(back->GetLastLine(false), QString::fromUtf8(row.fedRow));
    clsCsvLines data;
    data.setFileName(back->FileNameData());
    ASSERT_TRUE(data.LoadFromFile());
    EXPECT_EQ(data.Rows(), QStringList{QString::fromUtf8(row.fedRow)});
    EXPECT_EQ(gLogDebug.Count(), 0);
}

// A new sensor writes every key of its settings and of its graph defaults in
// its order, byte for byte as ever.
TEST_P(AllSensorTypes, NewSensorWritesEveryKeyInOrder)
{
    clsSensor *s = addSensor();
    ASSERT_NE(s, nullptr);
    ASSERT_TRUE(s->SaveSensorParameter());
    expectGolden(GetParam(), "new-sensor.ini", s->DataDir() + QStringLiteral("sensor.ini"));
    roundTripGraphDefaults(*s);
    expectGolden(GetParam(), "new-graph.ini", s->DataDir() + QStringLiteral("graph.ini"));
    EXPECT_EQ(gLogDebug.Count(), 0);
}

// Every stored setting changed in the files is read into its member and
// written back as it was read (keys read under other names or not at all
// come back as the type writes them).
TEST_P(AllSensorTypes, ChangedSettingsComeBackByteForByte)
{
    clsSensor *s = addSensor();
    ASSERT_NE(s, nullptr);
    loadAltered(*s);
    ASSERT_TRUE(s->SaveSensorParameter());
    expectGolden(GetParam(), "altered-sensor.ini", s->DataDir() + QStringLiteral("sensor.ini"));
    roundTripGraphDefaults(*s);
    expectGolden(GetParam(), "altered-graph.ini", s->DataDir() + QStringLiteral("graph.ini"));
    EXPECT_EQ(gLogDebug.Count(), 0);
}

// A save that changed nothing lets the next one only compare its writes:
// the settings copied in after it are all written, byte for byte as a
// sensor saved without that check writes them.
TEST_P(AllSensorTypes, SettingsCopiedAfterAnUnchangedSaveAreAllWritten)
{
    clsSensor *src = addCopySource();
    clsSensor *dst = addSensor();
    ASSERT_TRUE(src && dst);
    ASSERT_TRUE(dst->SaveSensorParameter());
    ASSERT_TRUE(dst->SaveSensorParameter());
    const QByteArray fresh = fileBytes(dst->DataDir() + QStringLiteral("sensor.ini"));
    ASSERT_TRUE(dst->SaveSensorParameter());
    EXPECT_EQ(fileBytes(dst->DataDir() + QStringLiteral("sensor.ini")), fresh);

    ASSERT_TRUE(gCopySensorSettings(*src, *dst));
    ASSERT_TRUE(dst->SaveSensorParameter());
    expectGolden(GetParam(), "copied-sensor.ini", dst->DataDir() + QStringLiteral("sensor.ini"));
    EXPECT_EQ(gLogDebug.Count(), 0);
}

// The settings copy carries the settings: every key of the copy holds the
// source's value, except the sensor's own state (its import and web flags,
// its last tab and its last line), which keeps the new sensor's.
TEST_P(AllSensorTypes, SettingsCopyCarriesTheSettingsOnly)
{
    clsSensor *src = addCopySource();
    clsSensor *dst = addSensor();
    ASSERT_TRUE(src && dst);
    const QString dstId = dst->SensorID();
    ASSERT_TRUE(dst->SaveSensorParameter());
    const QString fresh = gFromCp932(fileBytes(dst->DataDir() + QStringLiteral("sensor.ini")));

    ASSERT_TRUE(gCopySensorSettings(*src, *dst));
    EXPECT_EQ(dst->SensorID(), dstId);
    ASSERT_TRUE(src->SaveSensorParameter());
    ASSERT_TRUE(dst->SaveSensorParameter());
    expectGolden(GetParam(), "copied-sensor.ini", dst->DataDir() + QStringLiteral("sensor.ini"));

    const auto source = iniPairs(gFromCp932(fileBytes(src->DataDir() + QStringLiteral("sensor.ini"))));
    const auto own = iniPairs(fresh);
    const auto copied = iniPairs(gFromCp932(fileBytes(dst->DataDir() + QStringLiteral("sensor.ini"))));
    auto valueIn = [](const QList<std::pair<QString, QString>> &pairs, const QString &key) {
        for (const auto &p : pairs)
            if (p.first == key)
                return std::optional<QString>(p.second);
        return std::optional<QString>();
    };
    static const QRegularExpression ownState(QStringLiteral(
        "^SensorSetting/(IsAutoImport|LastTabIndex|IsWebOutput|WebPermission|WebDataTypePermission_\\d+)$"));
    for (const auto &[key, value] : copied) {
        SCOPED_TRACE(key.toStdString());
        if (key.startsWith(u"LastLine/")) {
            EXPECT_TRUE(value.isEmpty() || value == u"1899/12/30 00:00") << value.toStdString();
        } else if (ownState.match(key).hasMatch()) {
            EXPECT_EQ(value, valueIn(own, key).value_or(QStringLiteral("(none)")));
        } else {
            EXPECT_EQ(value, valueIn(source, key).value_or(QStringLiteral("(none)")));
        }
    }
    EXPECT_EQ(gLogDebug.Count(), 0);
}

INSTANTIATE_TEST_SUITE_P(EveryType, AllSensorTypes, ::testing::ValuesIn(kTypes),
                         [](const ::testing::TestParamInfo<TypeRow> &info) { return std::string(info.param.prefix); });

// Every type that has a descriptor also has a class once the families are
// registered; the table above lists each one.
TEST(AllSensorTypesTable, CoversEveryRegisteredType)
{
    registerEverySensorFamily();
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
