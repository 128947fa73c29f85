// The parsed settings file on its own: its lines and sections, the marks
// every read relies on, the bytes written back and where a write goes.

#include "core/clsIniDocument.h"

#include "core/modCp932.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {

using KvIni::clsIniDocument;

// The section numbers and line ranges, "name:begin-end" (the lines before
// the first section as ":0-n").
QStringList layout(const clsIniDocument &doc)
{
    QStringList out;
    for (const KvIni::IniSection &s : doc.sections)
        out << s.name.toString() + QStringLiteral(":%1-%2").arg(s.begin).arg(s.end);
    return out;
}

TEST(IniDocument, ALineNobodyWroteIsWrittenBackAsItsBytes)
{
    const QByteArray cases[] = {
        "",
        "k=v\r\n",
        "; a note\r\n\r\nbefore=1\r\n[A]\r\nk = \"quoted\" \r\n  [ B ]  \r\nno equals sign\r\n=no name\r\n",
        gToCp932(QStringLiteral("[測定]\r\n名前=ｶﾅ・漢字\r\n")),
        // NEC and IBM extensions, a user-defined character and bytes that do not decode
        QByteArray("[x]\r\na=\x87\x40\xed\x40\xfa\x40\xf0\x40\r\nb=\x81\r\nc=\xff\xfe\r\n"),
    };
    for (const QByteArray &bytes : cases) {
        SCOPED_TRACE(bytes.toStdString());
        EXPECT_EQ(clsIniDocument::Parse(bytes).Serialize(), bytes);
    }
    // Any line end is read; CR LF is written.
    EXPECT_EQ(clsIniDocument::Parse("[A]\nk=1\rj=2").Serialize(), QByteArray("[A]\r\nk=1\r\nj=2\r\n"));
}

TEST(IniDocument, SectionsCoverEveryLineAndTheFirstOfEachNameIsMarked)
{
    const clsIniDocument doc = clsIniDocument::Parse("top=0\r\n[A]\r\nk=1\r\nK =2\r\n[b]\r\n[a]\r\nk=3\r\n; end\r\n");
    EXPECT_EQ(layout(doc), (QStringList{":0-1", "A:1-4", "b:4-5", "a:5-8"}));
    EXPECT_TRUE(doc.sections[1].first);
    EXPECT_TRUE(doc.sections[2].first);
    EXPECT_FALSE(doc.sections[3].first);   // "a" after "A"
    EXPECT_TRUE(doc.lines[2].first);
    EXPECT_FALSE(doc.lines[3].first);      // "K" after "k" in its section
    EXPECT_TRUE(doc.lines[6].first);       // the same name in another section
    EXPECT_EQ(doc.lines[3].name(), u"K");
    EXPECT_EQ(doc.lines[3].value(), u"2");
    EXPECT_EQ(doc.index.find(u"a", doc.sections), 1);
    EXPECT_EQ(doc.FindKey(1, u"k"), 2);
    EXPECT_EQ(doc.FindKey(0, u"TOP"), 0);
    EXPECT_EQ(doc.FindKey(2, u"k"), -1);
}

TEST(IniDocument, AWriteReplacesInPlaceOrAddsAfterTheLastKeyOfItsSectionOrAtTheEnd)
{
    clsIniDocument doc = clsIniDocument::Parse("[A]\r\nk=1\r\n; note\r\n\r\n[B]\r\nx=\x87\x40\r\n");
    const quint64 sections = doc.generation;
    EXPECT_FALSE(doc.SetValue(QStringLiteral("a"), QStringLiteral("K"), QStringLiteral("1")));   // reads so already
    EXPECT_TRUE(doc.SetValue(QStringLiteral("A"), QStringLiteral("k"), QStringLiteral("2")));
    EXPECT_TRUE(doc.SetValue(QStringLiteral("A"), QStringLiteral(" new "), QStringLiteral("n")));
    EXPECT_EQ(doc.generation, sections);   // no section came or went
    EXPECT_TRUE(doc.SetValue(QStringLiteral(" C "), QStringLiteral("c"), QStringLiteral("3")));
    EXPECT_NE(doc.generation, sections);
    EXPECT_EQ(doc.Serialize(), QByteArray("[A]\r\nk=2\r\nnew=n\r\n; note\r\n\r\n[B]\r\nx=\x87\x40\r\n[C]\r\nc=3\r\n"));
    EXPECT_EQ(layout(doc), (QStringList{":0-0", "A:0-5", "B:5-7", "C:7-9"}));
    // The index follows the lines that moved and the ones added.
    EXPECT_EQ(doc.FindKey(1, u"NEW"), 2);
    EXPECT_EQ(doc.FindKey(2, u"x"), 6);
    EXPECT_EQ(doc.index.find(u"c", doc.sections), 3);
    EXPECT_EQ(doc.lines[2].value(), u"n");
}

} // namespace
