#include "core/modCp932.h"

#include <QStringDecoder>

#include <gtest/gtest.h>

#include <iconv.h>
#include <vector>

TEST(Cp932, EncodesKnownBytesAndReplacesWhatItCannotHold)
{
    struct Case { QString text; QByteArray bytes; };
    const Case cases[] = {
        {"abc 123", "abc 123"},
        {"あ", "\x82\xa0"},
        {"センサ", "\x83\x5a\x83\x93\x83\x54"},
        {"ｱ", "\xb1"},                         // half-width katakana: one byte
        {"☆", "\x81\x99"},
        {"表", "\x95\x5c"},                      // trail byte 0x5C
        {"①", "\x87\x40"},                      // NEC special row
        {"a😀b", "a?b"},                         // outside the code page (surrogate pair)
        {"é", "?"},
        {QString(QChar(0xD800)) + "x", "?x"},   // broken surrogate
        {"", ""},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(gToCp932(c.text), c.bytes) << c.text.toStdString();
        EXPECT_EQ(gCp932Length(c.text), c.bytes.size()) << c.text.toStdString();
    }
}

TEST(Cp932, DecodesAndRoundTrips)
{
    const QString jp = "最終フォルダ=C:\\データ\\ ～表示";
    EXPECT_EQ(gFromCp932(gToCp932(jp)), jp);
    EXPECT_EQ(gFromCp932("\x82\xa0\x82\xa2"), "あい");
    // an invalid lead byte and a lead byte cut off at the end become the
    // reserved code point of their byte
    EXPECT_EQ(gFromCp932("a\xa0" "b"), QString("a") + QChar(0xDCA0) + "b");
    EXPECT_EQ(gFromCp932("a\x82"), QString("a") + QChar(0xDC82));
    // ASCII next to double-byte characters, whose trail byte may be ASCII
    EXPECT_EQ(gFromCp932("x\x95\x5c,\xb1" "a\x95\x5c\x95\x5c"), "x表,ｱa表表");
    EXPECT_EQ(gToCp932("x表,ｱa表表"), QByteArray("x\x95\x5c,\xb1" "a\x95\x5c\x95\x5c"));
    // a bad lead byte, then a character whose trail byte is "@"
    EXPECT_EQ(gFromCp932("\x85\x81\x40z"), QString(QChar(0xDC85)) + QChar(0x3000) + "z");
}

TEST(Cp932, BytesThatDoNotDecodeSurviveADecodeAndAnEncode)
{
    const QByteArray cases[] = {
        "a\xa0" "b",                    // no lead byte
        "a\x82",                        // lead byte cut off at the end
        "\x85\x81\x40z",                // unassigned lead, then a character
        "\x82\x0d\x0a",                 // lead byte before a line end
        "\xfd\xfe\xff\x80\xa0",          // bytes that are never characters
        "\x82\xa0\xa0\x82\xa0",          // one bad byte between two characters
    };
    for (const QByteArray &bytes : cases) {
        const QString text = gFromCp932(bytes);
        EXPECT_EQ(gToCp932(text), bytes) << bytes.toHex().toStdString();
        EXPECT_EQ(gCp932Length(text), bytes.size()) << bytes.toHex().toStdString();
    }
    // A kept byte counts as one byte when texts are cut to a length.
    EXPECT_EQ(gCp932Left(gFromCp932("\xa0\xa0" "ab"), 3), gFromCp932("\xa0\xa0" "a"));
    // A real surrogate pair is still a character CP932 cannot hold.
    EXPECT_EQ(gToCp932(QString::fromUtf8("\xf0\x9f\x98\x80")), "?");
}

// Every character of one byte or one pair decodes the same at the start of
// a text and after a byte that does not decode (from where the converter
// carries on with the rest of the run).
TEST(Cp932, EveryCharacterDecodesTheSameWhereverItStands)
{
    int checked = 0;
    for (int lead = 0x80; lead <= 0xFF; ++lead)
        for (int trail = 0x00; trail <= 0xFF; ++trail) {
            const QByteArray one = lead >= 0xA1 && lead <= 0xDF ? QByteArray(1, char(lead))
                                                                : QByteArray({char(lead), char(trail)});
            const QString alone = gFromCp932(one);
            if (alone.size() != 1 || (alone[0].unicode() >= 0xDC00 && alone[0].unicode() <= 0xDCFF))
                continue;
            const QString text = gFromCp932(one + '\x80' + one);
            ASSERT_EQ(text, alone + QChar(0xDC80) + alone) << std::hex << lead << " " << trail;
            ++checked;
        }
    EXPECT_GT(checked, 7000);
}

// CP932 holds some characters under two or three codes (NEC-selected IBM
// extensions, NEC row 13, IBM extensions); each keeps the code it was read
// with, also next to a kept lone byte and when its text is cut or changed.
TEST(Cp932, CharactersWithTwoCodesKeepTheirOwn)
{
    // Codes of one character each.
    const std::vector<std::vector<QByteArray>> groups = {
        {"\xed\x93", "\xfa\xaf"},
        {"\x87\x90", "\x81\xe0"},
        {"\xee\xf9", "\xfa\x54", "\x81\xca"},
        {"\x87\x54", "\xfa\x4a"},
        {"\xee\xef", "\xfa\x40"},
    };
    for (const auto &codes : groups) {
        const QChar base = gFromCp932(codes.front()).at(0);
        for (const QByteArray &bytes : codes) {
            SCOPED_TRACE(bytes.toHex().toStdString());
            const QString text = gFromCp932(bytes);
            EXPECT_EQ(text.at(0), base);
            EXPECT_EQ(gToCp932(text), bytes);
            EXPECT_EQ(gCp932Length(text), 2);
            EXPECT_EQ(gCp932Left(text + "a", 2), text);
            // inside a line that changed around it
            EXPECT_EQ(gToCp932("x" + text + "あ"), "x" + bytes + "\x82\xa0");
            // after a kept lone byte
            const QByteArray after = QByteArray("\x88") + bytes;
            EXPECT_EQ(gToCp932(gFromCp932(after)), after);
        }
        // A character typed anew takes the converter's own code.
        EXPECT_EQ(gFromCp932(gToCp932(QString(base))), QString(base));
    }

    // Every code of the code page comes back as itself.
    int codes = 0;
    for (int lead = 0x81; lead <= 0xFC; ++lead)
        for (int trail = 0x40; trail <= 0xFC; ++trail) {
            QByteArray pair;
            pair.append(char(lead)).append(char(trail));
            const QString text = gFromCp932(pair);
            if (text.isEmpty() || (text[0].unicode() >= 0xDC00 && text[0].unicode() <= 0xDCFF))
                continue;
            ASSERT_EQ(gToCp932(text), pair) << pair.toHex().toStdString();
            ++codes;
        }
    EXPECT_GT(codes, 7000);
}

// A kept lone byte that would make a character with the byte after it (the
// text after it changed) is written as "?", so the next load reads the
// text that was written.
TEST(Cp932, AKeptLoneByteNeverJoinsItsNewNeighbour)
{
    const QString lone = gFromCp932("\x82\x0d");
    ASSERT_EQ(lone, QString(QChar(0xDC82)) + "\r");
    EXPECT_EQ(gToCp932(QString(QChar(0xDC82)) + "あ"), QByteArray("?\x82\xa0"));
    EXPECT_EQ(gToCp932(QString(QChar(0xDC82)) + "z"), QByteArray("\x82z"));   // 82 7A is no character
    EXPECT_EQ(gToCp932(QString(QChar(0xDC82))), QByteArray("\x82"));
}

TEST(Cp932, LeftNeverCutsADoubleByteCharacter)
{
    EXPECT_EQ(gCp932Left("aあい", 1), "a");
    EXPECT_EQ(gCp932Left("aあい", 2), "a");
    EXPECT_EQ(gCp932Left("aあい", 3), "aあ");
    EXPECT_EQ(gCp932Left("aあい", 99), "aあい");
    EXPECT_EQ(gCp932Left("ｱｲｳ", 2), "ｱｲ");
    EXPECT_EQ(gCp932Left("abc", 0), "");
    // A character CP932 cannot hold is the one "?" written for it; U+FEFF
    // is no byte order mark inside a text.
    const QString bom = QString(QChar(0xFEFF)) + "ab";
    EXPECT_EQ(gCp932Left(bom, 2), QString(QChar(0xFEFF)) + "a");
    EXPECT_EQ(gToCp932(gCp932Left(bom, 2)).size(), 2);
    EXPECT_EQ(gCp932Left("éあ", 2), "é");
}

// The text of XML files declared Shift_JIS: what Shift_JIS holds keeps its
// bytes, the rest becomes references.
TEST(ShiftJisXml, KeepsWhatShiftJisHoldsAndWritesTheRestAsReferences)
{
    struct Case { QString text; QByteArray bytes; };
    const Case cases[] = {
        {"地すべり観測 A-1", "\x92\x6e\x82\xb7\x82\xd7\x82\xe8\x8a\xcf\x91\xaa A-1"},
        {"ｾﾝｻ", "\xbe\xdd\xbb"},                           // half-width katakana
        {"表・≒", "\x95\x5c\x81\x45\x81\xe0"},               // JIS X 0208 symbols
        {"<a&b>", "<a&b>"},                                  // the XML writer escapes markup
        // Only in CP932: NEC row 13, an IBM extension, the user area.
        {"①㈱Ⅲ№", "&#x2460;&#x3231;&#x2162;&#x2116;"},
        {"髙橋", "&#x9AD9;\x8b\xb4"},
        {QString(QChar(0xE000)), "&#xE000;"},
        // CP932's bytes that Shift_JIS reads as another character.
        {"～－∥￢￠￡", "&#xFF5E;&#xFF0D;&#x2225;&#xFFE2;&#xFFE0;&#xFFE1;"},
        {"C:\\a~b", "C:&#x5C;a&#x7E;b"},
        // Neither holds them; an XML file holds them all the same.
        {"é😀", "&#xE9;&#x1F600;"},
        // A broken surrogate and a byte kept from a file: no XML can hold them.
        {QString(QChar(0xD800)) + "x" + gFromCp932("\xa0"), "?x?"},
        {"a\x01\tb\x7f\r\n", "a?\tb&#x7F;\r\n"},
        // Read from a second code: written with the Shift_JIS one, or as a
        // reference where Shift_JIS has none.
        {gFromCp932("\x87\x90"), "\x81\xe0"},
        {gFromCp932("\xed\x93"), "&#x5D27;"},
        {gFromCp932("\xee\xf9") + "a", "&#xFFE2;a"},
        {"", ""},
    };
    for (const Case &c : cases) {
        QByteArray out("x");
        gAppendShiftJisXml(out, c.text);
        EXPECT_EQ(out, "x" + c.bytes) << c.text.toStdString();
        EXPECT_EQ(gToCp932(gToShiftJisXmlText(c.text)), c.bytes) << c.text.toStdString();
    }
}

namespace {

// The text of `bytes` as a decoder of Shift_JIS reads it, with the
// references resolved; "" when the bytes do not decode.
QString readAsShiftJis(const QByteArray &bytes, bool icu)
{
    QString text;
    if (icu) {
        QStringDecoder decoder("Shift_JIS");
        text = decoder(bytes);
        if (decoder.hasError())
            return {};
    } else {
        iconv_t cd = iconv_open("UTF-8", "SHIFT_JIS");
        char *in = const_cast<char *>(bytes.constData());
        size_t inLeft = size_t(bytes.size());
        QByteArray utf8(bytes.size() * 4 + 4, '\0');
        char *out = utf8.data();
        size_t outLeft = size_t(utf8.size());
        const bool ok = iconv(cd, &in, &inLeft, &out, &outLeft) != size_t(-1);
        iconv_close(cd);
        if (!ok)
            return {};
        text = QString::fromUtf8(utf8.constData(), out - utf8.constData());
    }
    QString resolved;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype end = text.indexOf(u';', i);
        if (text.mid(i, 3) == "&#x" && end > i) {
            const char32_t ucs = text.mid(i + 3, end - i - 3).toUInt(nullptr, 16);
            resolved += QString::fromUcs4(&ucs, 1);
            i = end;
        } else {
            resolved += text[i];
        }
    }
    return resolved;
}

} // namespace

// Every character of the basic plane comes back as itself from the bytes
// written for it, read by two decoders of Shift_JIS of their own (the C
// library's, the one of XML readers built on libxml2, and ICU's).
TEST(ShiftJisXml, EveryReaderOfShiftJisReadsEveryCharacterBack)
{
    int kept = 0;
    for (char32_t ucs = 0x20; ucs <= 0xFFFD; ++ucs) {
        if (ucs >= 0xD800 && ucs <= 0xDFFF)
            continue;
        const QString c = QString::fromUcs4(&ucs, 1);
        const QByteArray bytes = gToCp932(gToShiftJisXmlText(c));
        if (!bytes.startsWith("&#x"))
            ++kept;
        for (const bool icu : {false, true})
            ASSERT_EQ(readAsShiftJis("<" + bytes + ">", icu), "<" + c + ">")
                << std::hex << quint32(ucs) << (icu ? " ICU" : " iconv");
    }
    EXPECT_GT(kept, 7000);
}
