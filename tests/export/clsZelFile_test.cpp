/*
 * Checks ZEL output at three levels: the bytes of a whole saved file, the fixed-width field
 * encoders, and the conversion of a value's text into its raw count of four hex digits. The file
 * tests rest on one layout: a 256-byte header, 128 bytes for each channel, then for each row 16
 * bytes and 4 more per channel. Their sizes and offsets are worked out from that, so a change in
 * one field's width shifts the offsets after it.
 */
#include "ExportTest.h"

#include "core/KvError.h"
#include "core/modCp932.h"
#include "core/modDateText.h"
#include "export/clsZelFile.h"
#include "export/modZelFields.h"
#include "model/clsCsvLines.h"

namespace {

QByteArray blanks(int n)
{
    return QByteArray(n, ' ');
}

class ZelFile : public ExportTest
{
};

} // namespace

// One channel (code 10, PH-1, depth 1.5, start count 120), comment TEST,
// company ABC, one row: 404 bytes.
TEST_F(ZelFile, TheExampleFileIsWrittenByteForByte)
{
    clsZelFile f;
    f.setComment("TEST");
    f.setCompanyName("ABC");
    clsZelFileCh &ch = f.ChInfo(1);
    ch.setSensorNum(10);
    ch.setSensorName("PH-1");
    ch.setDepth(1.5);
    ch.setStartValue(120);
    clsCsvLines buffer;
    buffer.AddLine2("2024/01/15 10:30,123");
    ASSERT_TRUE(f.SaveToFile(dir.file("x.zel"), buffer));

    // The date field comes twice, each part as two hex digits: year 24 is 18, day 15 is 0F, hour
    // 10 is 0A and minute 30 is 1E. The channel count is the three characters from offset 80.
    QByteArray want = "01" + blanks(6) + "18010F0A1E" + blanks(6) + "18010F0A1E" + blanks(6) + "TEST" + blanks(12) + blanks(8)
                      + blanks(9) + "1" + blanks(6) + blanks(2) + "1" + blanks(5) + "ABC" + blanks(45) + blanks(8) + blanks(48)
                      + blanks(8) + blanks(48) + "MORU00-W";
    // The channel's 128 bytes: the name is padded to 20, the depth is the third of six 8-character
    // reals, and the start count 120 is hex 0078 at offset 80 of the block.
    want += "10" + blanks(6) + "PH-1" + blanks(16) + blanks(4) + "00000000" + "00000000" + "000001.5" + "00000000" + "00000000"
            + "00000000" + "0078" + blanks(4) + "00000000" + blanks(32);
    // 123 is hex 7B: with type code 10 the start count of 120 does not enter the raw value.
    want += "18010F0A1E" + blanks(6) + "007B";
    ASSERT_EQ(want.size(), 404);
    EXPECT_EQ(dir.read("x.zel"), want);
}

// No rows: one record of no date and no values, the zero date in the
// header; the caller's buffer gets the empty row.
TEST_F(ZelFile, AnEmptyBufferGivesOneEmptyRecord)
{
    clsZelFile f;
    f.setChCount(2);
    clsCsvLines buffer;
    ASSERT_TRUE(f.SaveToFile(dir.file("x.zel"), buffer));
    EXPECT_EQ(buffer.Count(), 1);
    const QByteArray bytes = dir.read("x.zel");
    ASSERT_EQ(bytes.size(), 256 + 128 * 2 + 16 + 4 * 2);
    // Hex 63, 0C, 1E, 00, 00 reads 99/12/30 00:00, the zero date 1899/12/30 with a two-digit year.
    EXPECT_EQ(bytes.mid(8, 10), "630C1E0000");
    EXPECT_EQ(bytes.mid(24, 10), "630C1E0000");
    EXPECT_EQ(bytes.mid(64, 10), blanks(9) + "1");
    EXPECT_EQ(bytes.mid(80, 3), "  2");
    // The record starts at 256 + 128 x 2 = 512. Five pairs of 80 stand for no date, and 7FFF in
    // each channel for no value.
    EXPECT_EQ(bytes.mid(512), "8080808080" + blanks(6) + "7FFF7FFF");
}

TEST(ZelFields, EncodingsFollowTheirTables)
{
    // Zeros fill the field after a minus sign. 0.0012345678 gives up its leading zero to keep
    // seven decimals, while 1.23456789 keeps its integer digit and gets six. 123456789.25 loses
    // its leading 1234.
    const struct
    {
        double v;
        const char *field;
    } reals[] = {
        {0.1, "000000.1"}, {0.01, "00000.01"}, {2, "00000002"}, {12.5, "000012.5"}, {0.0012345678, ".0012346"},
        {123456789.25, "56789.25"}, {-1.5, "-00001.5"}, {0, "00000000"},
        // A cut that would lose integer digits writes fewer decimals.
        {1.23456789, "1.234568"}, {-12.34567, "-12.3457"}, {12345678.9, "12345679"}, {-0.5, "-00000.5"},
    };
    for (const auto &r : reals)
        EXPECT_EQ(gZelReal8(r.v), r.field) << r.v;

    EXPECT_EQ(gZelHex4(100), "0064");
    // Negative numbers are 16-bit two's complement: 65536 - 5 = 65531, hex FFFB.
    EXPECT_EQ(gZelHex4(-5), "FFFB");
    EXPECT_EQ(gZelHex4(-32000), "8300");
    // The field ends at the minute, so the 45 seconds are dropped.
    EXPECT_EQ(gZelDate10(*gMakeDateTime(2024, 1, 15, 10, 30, 45)), "18010F0A1E");
    EXPECT_EQ(gZelDate10(QStringLiteral("2000/02/29 23:59")), "00021D173B");
    EXPECT_EQ(gZelDate10(QStringLiteral("2024/05/01")), "1805010000");
    EXPECT_EQ(gZelDate10(QStringLiteral("x")), "8080808080");
    // A count too wide for its field keeps its last digits, so 1000 in three characters reads 000.
    EXPECT_EQ(gZelCount(123, 2), "23");
    EXPECT_EQ(gZelCount(-5, 3), " -5");
    EXPECT_EQ(gZelCount(1000, 3), "000");
    EXPECT_EQ(gZelText("ABCDEFGHIJKLMNOPQRSTU", 20), "ABCDEFGHIJKLMNOPQRST");
    // The 20th byte would be the first half of a double-byte character.
    EXPECT_EQ(gZelText("ABCDEFGHIJKLMNOPQRS漢", 20), gToCp932("ABCDEFGHIJKLMNOPQRS "));
    // Widths count CP932 bytes, not characters: two kanji take four, leaving two blanks.
    EXPECT_EQ(gZelText("漢字", 6), gToCp932("漢字  "));
}

// Halves round to the even number (2.5 gives 2, 3.5 gives 4). Results above 32000, unreadable text
// and a zero divisor give 8000. An empty text, #ERR and exactly 32767 give 7FFF.
TEST(ZelFields, CalcNamaByTypeCode)
{
    clsZelFileCh ch;
    const struct
    {
        qint32 code;
        // Code 40 measures down from startWL: (2 - 1.5) / 0.01 + 10 = 60, hex 3C. Code 70 adds
        // zero: 1.5 / 0.01 + 5 = 155, hex 9B. For code 35 maxDepth is the span: pi / 10 / 0.05 is
        // 6.283, which makes 360 steps, and the start 7 gives 367, hex 16F.
        double coefficient, zero, maxDepth, startWL;
        qint32 start;
        const char *value, *raw;
    } cases[] = {
        {10, 0, 0, 0, 0, 0, "2.5", "0002"},       {10, 0, 0, 0, 0, 0, "3.5", "0004"},
        {10, 0, 0, 0, 0, 0, "-1", "FFFF"},        {10, 0, 0, 0, 0, 0, "32000", "7D00"},
        {10, 0, 0, 0, 0, 0, "32000.6", "8000"},   {10, 0, 0, 0, 0, 0, "-32000", "8300"},
        {10, 0, 0, 0, 0, 0, "32767", "7FFF"},     {10, 0, 0, 0, 0, 0, "32001", "8000"},
        {25, 0.01, 0, 0, 0, 0, "12.34", "04D2"},  {25, 0, 0, 0, 0, 0, "1", "8000"},
        {37, 0.1, 0, 0, 0, 0, "45", "01C2"},      {66, 0.1, 0, 0, 0, 0, "1.5", "000F"},
        {40, 0.01, 0, 0, 0, 0, "1.5", "FF6A"},    {40, 0.01, 0, 0, 2, 10, "1.5", "003C"},
        {70, 0.01, 5, 0, 0, 0, "1.5", "009B"},    {0, 0.01, 0, 0, 0, 0, "-1.5", "FF6A"},
        // (x / 10) / (span x 0.1) / (0.1 x 10 x pi / 180) + start
        {35, 0.1, 0, 0.5, 0, 7, "3.14159265358979", "016F"},
        {35, 0.1, 0, 0, 0, 0, "1", "8000"},
        {10, 0, 0, 0, 0, 0, "OVER_F", "8000"},    {25, 0.01, 0, 0, 0, 0, "#ERR", "7FFF"},
        {70, 0.01, 0, 0, 0, 0, "", "7FFF"},       {70, 0.01, 0, 0, 0, 0, "abc", "8000"},
        {10, 0, 0, 0, 0, 0, "1e300", "8000"},
    };
    for (const auto &c : cases) {
        // One channel serves all cases, so every input is set anew and none carries over.
        ch.setSensorNum(c.code);
        ch.setCoefficient(c.coefficient);
        ch.setZero(c.zero);
        ch.setMaxDepth(c.maxDepth);
        ch.setStartWL(c.startWL);
        ch.setStartValue(c.start);
        EXPECT_EQ(ch.CalcNama(c.value), c.raw) << c.code << " " << c.value;
    }
}

TEST(ZelFileChannels, ResizeKeepsChannelsAndChInfoChecksItsNumber)
{
    clsZelFile f;
    EXPECT_EQ(f.ChCount(), 1);
    EXPECT_EQ(clsZelFile::MaxChNum(), 256);
    f.setChCount(3);
    for (qint32 i = 1; i <= 3; ++i)
        f.ChInfo(i).setSensorName(QString::number(i));
    f.ChInfo(2).setCol(9);
    f.setChCount(5);
    EXPECT_EQ(f.ChInfo(2).SensorName(), "2");
    EXPECT_EQ(f.ChInfo(2).Col(), 9);
    // A channel added by a resize gets its own number as its column, while channel 2 keeps the 9
    // set before.
    EXPECT_EQ(f.ChInfo(4).Col(), 4);
    EXPECT_EQ(f.ChInfo(5).Col(), 5);
    f.setChCount(2);
    EXPECT_THROW(f.ChInfo(3), KvError);
    EXPECT_THROW(f.ChInfo(0), KvError);
    f.ChInfo(1).setStartValue(40000);
    EXPECT_EQ(f.ChInfo(1).StartValue(), 0);
    f.ChInfo(1).setStartValue(-5);
    EXPECT_EQ(f.ChInfo(1).StartValue(), -5);

    // 300 channels are all written; the count field shows them.
    f.setChCount(300);
    // MaxChNum of 256 does not limit the writing. The row has a date but no values, and still
    // takes 4 bytes for each of the 300 channels.
    const QByteArray bytes = f.Encode({"2024/01/15 10:30"});
    EXPECT_EQ(bytes.size(), 256 + 128 * 300 + 16 + 4 * 300);
    EXPECT_EQ(bytes.mid(80, 3), "300");
    EXPECT_EQ(bytes.mid(256 + 80, 4), "FFFB");
}

// A first row without a date-time, or a path that cannot be written, fails
// and leaves an earlier file whole.
TEST_F(ZelFile, AFailedSaveLeavesTheEarlierFile)
{
    clsZelFile f;
    ASSERT_TRUE(f.SaveToFile(dir.file("x.zel"), QStringList{"2024/01/15 10:30,1"}));
    const QByteArray before = dir.read("x.zel");
    EXPECT_FALSE(f.SaveToFile(dir.file("x.zel"), QStringList{"nodate,1", "2024/01/15 10:30,1"}));
    EXPECT_EQ(dir.read("x.zel"), before);
    // "plain" is a file, so it cannot serve as the folder of x.zel.
    dir.write("plain", "x");
    EXPECT_FALSE(f.SaveToFile(dir.file("plain/x.zel"), QStringList{"2024/01/15 10:30,1"}));
}
