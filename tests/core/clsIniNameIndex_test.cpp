// The name rules and the name index of the settings files, on their own:
// sections and lines are small stand-ins with the fields the index reads.

#include "core/clsIniNameIndex.h"

#include <QString>

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace KvIni;

struct NameCase
{
    const char16_t *a;
    const char16_t *b;
    bool match;
};

TEST(IniNames, NamesThatMatchHashAlikeWhicheverWayTheyAreLowered)
{
    const NameCase cases[] = {
        {u"Key", u"key", true},
        {u" Key\t", u"KEY", true},                 // outer blanks do not count
        {u"Col_12", u"COL_12", true},
        {u"Col_12", u"Col_22", false},
        {u"ab", u"abc", false},
        {u"a b", u"ab", false},                     // inner blanks do
        {u"測定値", u"測定値", true},
        {u"ÄÖÜ", u"äöü", true},                      // lowered character by character
        {u"ＡＢ", u"ａｂ", true},                    // full-width letters
        {u"\u0130x", u"i\u0307x", true},             // a lower case longer than its letter
        {u"\U00010400", u"\U00010428", true},        // a pair of surrogates
        {u"\U00010400", u"\U00010401", false},
        {u"", u" ", true},
    };
    for (const NameCase &c : cases) {
        const QString a = QString::fromUtf16(c.a), b = QString::fromUtf16(c.b);
        SCOPED_TRACE(a.toStdString() + " ~ " + b.toStdString());
        EXPECT_EQ(FoldEq()(a, b), c.match);
        EXPECT_EQ(FoldEq()(b, a), c.match);
        EXPECT_EQ(sameName(trimBlanks(a), trimBlanks(b)), c.match);
        if (c.match) {
            EXPECT_EQ(FoldHash()(a), FoldHash()(b));
            const QStringView ta = trimBlanks(a), tb = trimBlanks(b);
            if (isAscii(ta) && isAscii(tb) && !ta.isEmpty()) {
                EXPECT_EQ(asciiNameSig(ta.utf16(), quint32(ta.size())), asciiNameSig(tb.utf16(), quint32(tb.size())));
            }
        }
    }
}

struct TestSection
{
    QStringView name;
    bool first = false;
    qsizetype begin = 0;
    qsizetype end = 0;
};

TEST(IniNameIndex, ASectionIsFoundAsTheFirstOfItsNameBeforeAndAfterItsTableIsMade)
{
    const QString names[] = {u"Main"_qs, u"Sensor1"_qs, u"MAIN"_qs, u"Sensor2"_qs};
    std::vector<TestSection> sections(1);   // [0]: the lines before the first section
    for (const QString &n : names)
        sections.push_back(TestSection{n, true});
    sections[3].first = false;   // "MAIN" comes after "Main"
    SectionIndex index;
    // The first look-ups go through the sections, later ones through the
    // table made from the marks: the answers are the same.
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        EXPECT_EQ(index.find(u"main", sections), 1);
        EXPECT_EQ(index.find(u" Sensor2 ", sections), 4);
        EXPECT_EQ(index.find(u"Sensor3", sections), -1);
    }
    const QString added = u"sensor3"_qs;
    sections.push_back(TestSection{added, true});
    index.added(added, 5);
    EXPECT_EQ(index.find(u"SENSOR3", sections), 5);
    // A table made at once keeps the first of a name.
    SectionIndex made;
    EXPECT_TRUE(made.emplace(names[0], 1));
    EXPECT_FALSE(made.emplace(names[2], 3));
    EXPECT_EQ(made.find(u"main", sections), 1);
}

struct TestLine
{
    QString own;
    QStringView text;
    qint32 nameFrom = 0;
    qint32 nameLen = 0;
    bool first = false;
    bool ascii = true;
    QStringView name() const { return QStringView(text.utf16() + nameFrom, nameLen); }
};

// A section of `count` keys "K0".."Kn" (key 3 written twice, in another case).
std::vector<TestLine> keyLines(int count)
{
    std::vector<TestLine> lines(size_t(count + 1));
    for (int i = 0; i < count; ++i) {
        TestLine &l = lines[size_t(i)];
        l.own = QStringLiteral("K%1").arg(i);
        l.first = true;
    }
    lines[size_t(count)].own = QStringLiteral("k3");
    for (TestLine &l : lines) {
        l.text = l.own;
        l.nameLen = qint32(l.own.size());
    }
    return lines;
}

TEST(IniNameIndex, AKeyIsFoundAsTheFirstLineOfItsNameInItsSectionAndFollowsInsertedLines)
{
    for (int count : {5, 100}) {   // looked through, and by the table
        SCOPED_TRACE(count);
        std::vector<TestLine> lines = keyLines(count);
        std::vector<TestSection> sections(2);
        sections[0].end = 0;
        sections[1] = TestSection{u"S", true, 0, qsizetype(lines.size())};
        KeyIndex keys;
        EXPECT_EQ(keys.find(1, u"k3", lines, sections), 3);
        EXPECT_EQ(keys.find(1, u" K4 ", lines, sections), 4);
        EXPECT_EQ(keys.find(1, u"K999", lines, sections), -1);
        EXPECT_EQ(keys.find(0, u"k3", lines, sections), -1);   // another section
        // A line put in before the others, then a new key at the end.
        TestLine top;
        top.own = QStringLiteral("Top");
        lines.insert(lines.begin(), top);
        for (TestLine &l : lines) {
            l.text = l.own;
            l.nameLen = qint32(l.own.size());
        }
        lines[0].first = true;
        ++sections[1].end;
        keys.shiftFrom(0);
        keys.emplace(1, 0, lines);
        EXPECT_EQ(keys.find(1, u"K3", lines, sections), 4);
        EXPECT_EQ(keys.find(1, u"top", lines, sections), 0);
    }
}

} // namespace
