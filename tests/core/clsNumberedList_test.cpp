#include "core/clsNumberedList.h"

#include "core/KvError.h"
#include "core/clsIniFile.h"
#include "core/modGlobals.h"
#include "core/modIniValue.h"
#include "TestDataDir.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

class NumberedList : public ::testing::Test
{
protected:
    void SetUp() override { clsIniFile::ClearCache(); }
    clsNumberedList list{QStringLiteral("ThingList"), QStringLiteral("ThingIndex"),
                         {{QStringLiteral("ID"), QString()}, {QStringLiteral("Flag"), QStringLiteral("1")}}};
    TestDataDir dir;
};

} // namespace

// A load that keeps entry 2 and a save of the two it took: the kept one
// follows them with its texts as read (a missing key as its default), and
// the count covers all three.
TEST_F(NumberedList, KeptEntriesAreWrittenBackAfterTheLoadedOnes)
{
    dir.write("list.ini", "[ThingList]\r\nListCount=3\r\n"
                          "[ThingIndex1]\r\nID=a1\r\nFlag=0\r\n"
                          "[ThingIndex2]\r\nID=..\\bad\r\n"
                          "[ThingIndex3]\r\nID=a3\r\nFlag=1\r\n");
    QStringList taken;
    {
        clsIniFile ini(dir.file("list.ini"));
        const qint32 count = list.ReadCount(ini, u"0", gIniTextToLong);
        ASSERT_EQ(count, 3);
        for (qint32 i = 1; i <= count; ++i) {
            list.SelectEntry(ini, i);
            const QString id = ini.ReadStr("ID", QString());
            if (id.startsWith('.'))
                list.Keep(ini);
            else
                taken << id;
        }
    }
    ASSERT_EQ(taken, (QStringList{"a1", "a3"}));
    ASSERT_EQ(list.KeptCount(), 1);
    EXPECT_EQ(list.KeptText(0, 0), "..\\bad");
    EXPECT_EQ(list.KeptText(0, 1), "1");

    clsIniFile::ClearCache();
    {
        clsIniFile ini(dir.file("out.ini"));
        clsIniBatch batch(ini);
        bool ok = list.WriteCount(ini, qint32(taken.size()));
        for (qint32 i = 1; i <= taken.size(); ++i) {
            list.SelectEntry(ini, i);
            ok = ini.WriteStr("ID", taken[i - 1]) && ok;
        }
        ok = list.WriteKept(ini, qint32(taken.size())) && ok;
        EXPECT_TRUE(batch.result() && ok);
    }
    EXPECT_EQ(dir.read("out.ini"), QByteArray("[ThingList]\r\nListCount=3\r\n"
                                              "[ThingIndex1]\r\nID=a1\r\n"
                                              "[ThingIndex2]\r\nID=a3\r\n"
                                              "[ThingIndex3]\r\nID=..\\bad\r\nFlag=1\r\n"));

    list.ClearKept();
    EXPECT_EQ(list.KeptCount(), 0);
}

// The count's text goes through the list's own check; a missing key reads
// as the default text, a text that is no number fails the load.
TEST_F(NumberedList, TheCountIsCheckedByTheListsOwnRule)
{
    dir.write("list.ini", "[ThingList]\r\nListCount=12\r\n[OtherList]\r\nListCount=x\r\n");
    clsIniFile ini(dir.file("list.ini"));
    const auto upTo10 = [](QStringView text) { return gIniTextToCount(text, 0, 10); };
    EXPECT_THROW(list.ReadCount(ini, u"0", upTo10), KvError);
    EXPECT_EQ(list.ReadCount(ini, u"0", gIniTextToLong), 12);

    const clsNumberedList missing(QStringLiteral("NoList"), QStringLiteral("NoIndex"));
    EXPECT_EQ(missing.ReadCount(ini, u"2", gIniTextToLong), 2);
    EXPECT_EQ(ini.Section(), "NoList");

    const clsNumberedList other(QStringLiteral("OtherList"), QStringLiteral("OtherIndex"));
    EXPECT_THROW(other.ReadCount(ini, u"0", gIniTextToLong), KvError);
}

// A whole load: each entry's section selected in turn inside one batch;
// whatever fails ends it with the caller's line, the entries before it taken.
TEST_F(NumberedList, ALoadTakesTheEntriesInTurnAndAnyFailureEndsItWithOneLine)
{
    gLogDebug.Clear();
    dir.write("list.ini", "[ThingList]\r\nListCount=3\r\n"
                          "[ThingIndex1]\r\nID=a1\r\n[ThingIndex2]\r\nID=a2\r\n[ThingIndex3]\r\nID=a3\r\n");
    const auto upTo10 = [](QStringView text) { return gIniTextToCount(text, 0, 10); };
    QStringList taken;
    const auto take = [&](clsIniFile &ini, qint32 i) {
        const QString id = ini.ReadStr("ID", QString());
        if (id == "a3")
            throw KvError(QStringLiteral("bad entry"));
        taken << QString::number(i) + ini.Section() + id;
        list.Keep(ini);
    };
    EXPECT_FALSE(list.Load(dir.file("list.ini"), "clsThings.Load()", u"0", upTo10, take));
    EXPECT_EQ(taken, (QStringList{"1ThingIndex1a1", "2ThingIndex2a2"}));
    ASSERT_EQ(gLogDebug.Count(), 1);
    EXPECT_TRUE(gLogDebug.Line(1).endsWith("clsThings.Load() Err = bad entry")) << gLogDebug.Line(1).toStdString();

    // A new load starts with nothing kept; a count beyond the rule takes nothing.
    EXPECT_EQ(list.KeptCount(), 2);
    dir.write("list.ini", "[ThingList]\r\nListCount=11\r\n");
    taken.clear();
    EXPECT_FALSE(list.Load(dir.file("list.ini"), "clsThings.Load()", u"0", upTo10, take));
    EXPECT_TRUE(taken.isEmpty());
    EXPECT_EQ(list.KeptCount(), 0);
    EXPECT_EQ(gLogDebug.Count(), 2);

    // A file that is there but cannot be read (a folder of that name).
    ASSERT_TRUE(QDir().mkpath(dir.file("folder.ini")));
    EXPECT_FALSE(list.Load(dir.file("folder.ini"), "clsThings.Load()", u"0", upTo10, take));
    EXPECT_EQ(gLogDebug.Count(), 3);
    // No file: an empty list.
    EXPECT_TRUE(list.Load(dir.file("none.ini"), "clsThings.Load()", u"0", upTo10, take));
    EXPECT_TRUE(taken.isEmpty());
}
