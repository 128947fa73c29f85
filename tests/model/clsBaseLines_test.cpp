/*
 * Exercises a graph's list of base lines: adding and removing, loading from and saving to an ini
 * section, and sorting by value. The tests share a fixture that owns a data folder and hands out
 * graph.ini opened at section Graph1, so loads and saves work on a real file whose text can be
 * compared. Lines are addressed from 1.
 */
#include "model/clsBaseLines.h"

#include "TestDataDir.h"
#include "core/KvError.h"
#include "core/clsIniFile.h"

#include <vector>

#include <gtest/gtest.h>

namespace {

class BaseLinesTest : public ::testing::Test
{
protected:
    // The cache is static and so outlives a test; clearing it keeps ini text from being carried
    // into the next one.
    void SetUp() override { clsIniFile::ClearCache(); }

    // A null text, the default, leaves graph.ini as it stands, or absent; an empty but non-null
    // one would write an empty file.
    clsIniFile ini(const QString &text = QString())
    {
        if (!text.isNull())
            dir.writeCp932("graph.ini", text);
        clsIniFile f(dir.file("graph.ini"));
        f.setSection("Graph1");
        return f;
    }

    static std::vector<double> values(const clsBaseLines &l)
    {
        std::vector<double> out;
        for (const clsBaseLine *b : l)
            out.push_back(b->Value());
        return out;
    }

    TestDataDir dir;
};

TEST_F(BaseLinesTest, AddGivesNumberedGreenWebLines)
{
    clsBaseLines l;
    clsBaseLine *first = l.Add();
    l.Add();
    clsBaseLine *third = l.Add();
    EXPECT_EQ(first->Name(), "基準線 1");
    EXPECT_EQ(third->Name(), "基準線 3");
    EXPECT_EQ(third->Color(), 65280);
    EXPECT_TRUE(third->IsWebOutput());
    EXPECT_EQ(third->Value(), 0);

    // 0 and 4 lie just outside 1..3: removing them changes nothing, and Item gives a null pointer
    // for them.
    l.Remove(0);
    l.Remove(4);
    EXPECT_EQ(l.Count(), 3);
    EXPECT_EQ(l.Item(4), nullptr);
    EXPECT_EQ(l.Item(0), nullptr);
    // The later lines move down but keep their names, so the Add below makes a second 基準線 3.
    l.Remove(1);
    EXPECT_EQ(l.Item(1)->Name(), "基準線 2");
    // A new line is numbered by the new count, not by the names present.
    EXPECT_EQ(l.Add()->Name(), "基準線 3");
}

TEST_F(BaseLinesTest, LoadFillsDefaultsOfMissingKeys)
{
    clsBaseLines l;
    clsIniFile none = ini("[Graph1]\r\n");
    // This line must be gone after the load, which replaces the list; the absent BaseLineCount
    // counts as 0.
    l.Add();
    l.LoadList(none);
    EXPECT_EQ(l.Count(), 0);

    clsIniFile two = ini("[Graph1]\r\nBaseLineCount=2\r\nBaseLine2-Value=-3.5\r\nBaseLine2-IsWebOutput=0\r\n");
    l.LoadList(two);
    ASSERT_EQ(l.Count(), 2);
    EXPECT_EQ(l.Item(1)->Name(), "基準線 1");
    EXPECT_EQ(l.Item(1)->Value(), 0);
    EXPECT_EQ(l.Item(1)->Color(), 65280);
    EXPECT_TRUE(l.Item(1)->IsWebOutput());
    EXPECT_EQ(l.Item(2)->Name(), "基準線 2");
    EXPECT_EQ(l.Item(2)->Value(), -3.5);
    EXPECT_FALSE(l.Item(2)->IsWebOutput());
}

TEST_F(BaseLinesTest, SaveWritesKeysInOrderAndLeavesHigherOnes)
{
    clsBaseLines l;
    for (double v : {12.5, -3.0, 0.0001}) {
        clsBaseLine *b = l.Add();
        b->setValue(v);
    }
    l.Item(2)->setName("警戒");
    l.Item(2)->setColor(255);
    l.Item(3)->setIsWebOutput(false);
    clsIniFile f = ini();
    ASSERT_TRUE(l.SaveList(f));
    EXPECT_EQ(dir.readCp932("graph.ini"),
              "[Graph1]\r\nBaseLineCount=3\r\n"
              "BaseLine1-Name=基準線 1\r\nBaseLine1-Value=12.5\r\nBaseLine1-Color=65280\r\nBaseLine1-IsWebOutput=1\r\n"
              "BaseLine2-Name=警戒\r\nBaseLine2-Value=-3\r\nBaseLine2-Color=255\r\nBaseLine2-IsWebOutput=1\r\n"
              "BaseLine3-Name=基準線 3\r\nBaseLine3-Value=0.0001\r\nBaseLine3-Color=65280\r\nBaseLine3-IsWebOutput=0\r\n");

    // Saving the one line left rewrites the count but leaves the BaseLine3 keys in the file. The
    // load goes by the count, so they do not come back as lines.
    l.Remove(3);
    l.Remove(2);
    ASSERT_TRUE(l.SaveList(f));
    const QString text = dir.readCp932("graph.ini");
    EXPECT_TRUE(text.contains("BaseLineCount=1\r\n"));
    EXPECT_TRUE(text.contains("BaseLine3-Value=0.0001")) << text.toStdString();

    clsBaseLines back;
    back.LoadList(f);
    ASSERT_EQ(back.Count(), 1);
    EXPECT_EQ(back.Item(1)->Value(), 12.5);
}

TEST_F(BaseLinesTest, BadStoredTextStopsTheLoadKeepingEarlierLines)
{
    const struct { const char *text; int kept; } cases[] = {
        {"BaseLineCount=x\r\n", 0},
        {"BaseLineCount=3\r\nBaseLine2-Value=abc\r\n", 2},
        {"BaseLineCount=2\r\nBaseLine1-Color=green\r\n", 1},
        {"BaseLineCount=2\r\nBaseLine2-IsWebOutput=yes\r\n", 2},
        {"BaseLineCount=2000000000\r\n", 0},   // no graph holds that many
    };
    for (const auto &c : cases) {
        clsIniFile f = ini(QStringLiteral("[Graph1]\r\n") + QString::fromUtf8(c.text));
        clsBaseLines l;
        EXPECT_THROW(l.LoadList(f), KvError) << c.text;
        EXPECT_EQ(l.Count(), c.kept) << c.text;
    }
}

TEST_F(BaseLinesTest, SortIsStableInBothDirections)
{
    clsBaseLines l;
    for (double v : {5.0, 10.0, 5.0, 20.0})
        l.Add()->setValue(v);
    // Names tell the two lines of value 5 apart. a stays before b in the descending order too,
    // which is therefore not the ascending one reversed.
    l.Item(1)->setName("a");
    l.Item(3)->setName("b");

    l.Sort(-1);
    EXPECT_EQ(values(l), (std::vector<double>{20, 10, 5, 5}));
    EXPECT_EQ(l.Item(3)->Name(), "a");
    EXPECT_EQ(l.Item(4)->Name(), "b");

    l.Sort(1);
    EXPECT_EQ(values(l), (std::vector<double>{5, 5, 10, 20}));
    EXPECT_EQ(l.Item(1)->Name(), "a");
    EXPECT_EQ(l.Item(2)->Name(), "b");
}

} // namespace
