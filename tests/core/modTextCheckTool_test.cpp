/*
 * Checks the input tests that return a message for the user, where an empty text means that the
 * input passed. The expected Japanese messages are spelled out here, line breaks included, with
 * small helpers filling in limits and prefixes. Mail addresses are the largest part: they are
 * first narrowed to half-width characters, then judged by rules in a fixed order, and the first
 * broken rule gives the message. Doubtful account names are a separate question that does not make
 * the address invalid. The last tests cover the character helpers for width, blanks and file
 * names.
 */
#include "core/modTextCheckTool.h"

#include <gtest/gtest.h>

namespace {

const QString kNotNumeric = QStringLiteral("数値でない文字が入力されている項目があります。\r\n内容を確認してください。");

// Takes the limits as texts, so that each row states how a limit must be written, such as "1E+300"
// for a double.
QString myRange(const QString &from, const QString &to)
{
    return QStringLiteral("入力された数値が入力範囲を超えています。\r\n") + from + QStringLiteral("～") + to
        + QStringLiteral("の範囲で入力してください。");
}

QString myTooLong(int maximum)
{
    return QStringLiteral("設定できる文字数をオーバーしています。\r\n半角相当で") + QString::number(maximum)
        + QStringLiteral("文字以内で入力してください。");
}

TEST(modTextCheckTool, WholeNumbersAreRoundedBeforeTheirRangeIsChecked)
{
    // The text is converted as by gTextToLong, so a half goes to the even number before the
    // limits, both included, are applied. A number too large for 32 bits is still a number: it
    // gets the range message even when the range is the widest possible. The row with "61" writes
    // its message in full, which also checks myRange.
    const struct
    {
        QString text;
        qint32 min, max;
        QString expected;
    } cases[] = {
        {"1.5", 1, 10, ""},                     // rounds to 2
        {"0.5", 1, 10, myRange("1", "10")},     // rounds to 0 (half to even)
        {"2.5", 3, 10, myRange("3", "10")},     // 2.5 -> 2
        {"3.5", 4, 4, ""},                      // 3.5 -> 4
        {"1", 1, 10, ""},
        {"10", 1, 10, ""},
        {" -5 ", -10, -1, ""},
        {"1e1", 1, 10, ""},
        {"61", 1, 60, QStringLiteral("入力された数値が入力範囲を超えています。\r\n1～60の範囲で入力してください。")},
        {"99999999999", -2147483647 - 1, 2147483647, myRange("-2147483648", "2147483647")},
        {"", 1, 10, kNotNumeric},
        {"abc", 1, 10, kNotNumeric},
        {"1.2.3", 1, 10, kNotNumeric},
    };
    for (const auto &c : cases)
        EXPECT_EQ(gCheckLongRange(c.text, c.min, c.max), c.expected) << c.text.toStdString();
}

TEST(modTextCheckTool, DecimalNumbersAreCheckedAgainstTheirRange)
{
    // Nothing is rounded here, so 1.0001 is already outside 0 to 1. A numeric text too large for a
    // double, such as "1e400", gets the range message and not the one for texts that are no
    // numbers.
    const struct
    {
        QString text;
        double min, max;
        QString expected;
    } cases[] = {
        {"0.5", 0, 1, ""},
        {"1", 0, 1, ""},
        {"1.0001", 0, 1, myRange("0", "1")},
        {"-99999.5", -99999, 99999, myRange("-99999", "99999")},
        {"101", 0.5, 100, myRange("0.5", "100")},
        {"1e400", 0, 1e300, myRange("0", "1E+300")},
        {"", 0, 1, kNotNumeric},
        {"x1", 0, 1, kNotNumeric},
    };
    for (const auto &c : cases)
        EXPECT_EQ(gCheckDoubleRange(c.text, c.min, c.max), c.expected) << c.text.toStdString();
}

TEST(modTextCheckTool, DatesAndTimesOfTheReadFormsPassAndOthersGetTheMessage)
{
    const QString bad = QStringLiteral("日付・時刻の形式でない文字が入力されている項目があります。\r\n内容を確認してください。");
    for (const char *ok : {"2024/3/5", "2024-03-05 12:30", "2024/03/05 12:30:15", "12:30", "7:05:09"})
        EXPECT_EQ(gCheckDateText(ok), "") << ok;
    // The right form is not enough: month 13, February 30 and hour 25 are refused too. An empty
    // text gets this same message.
    for (const char *no : {"", "abc", "2024/13/01", "2024/02/30", "25:00"})
        EXPECT_EQ(gCheckDateText(no), bad) << no;
}

TEST(modTextCheckTool, TextLengthCountsCp932Bytes)
{
    // A kanji takes two bytes, so two of them just fill the limit of 4 and a third makes 6. The
    // limit itself is still allowed.
    EXPECT_EQ(gCheckTextLength(QStringLiteral("漢字"), 4), "");
    EXPECT_EQ(gCheckTextLength(QStringLiteral("漢字字"), 4), myTooLong(4));
    EXPECT_EQ(gCheckTextLength("abcd", 4), "");
    EXPECT_EQ(gCheckTextLength("abcde", 4), myTooLong(4));
    EXPECT_EQ(gCheckTextLength(QStringLiteral("ｱｲｳｴ"), 4), "");   // half-width katakana: 1 byte each
    EXPECT_EQ(gCheckTextLength("   ", 4), "");                       // blanks are not ""
    EXPECT_EQ(gCheckTextLength("", 4),
              QStringLiteral("設定内容が入力されていません。\r\n設定を入力してください。"));
}

// Each refusal of an address starts with this line, the length message included.
QString myBadAddress(const QString &message)
{
    return QStringLiteral("メールアドレスが不正です。\r\n") + message;
}

TEST(modTextCheckTool, MailAddressRulesInOrder)
{
    // Several rows break more than one rule to fix the order. "@a b" lacks its account name and
    // holds a space, and the missing part is reported; "abc@.exa_mple.jp" reports its leading
    // period before its underscore. Narrowing comes before the character rules: hiragana has no
    // narrow form and counts as full-width, katakana turns into half-width kana and gets the other
    // message of rule 6, and a wide space becomes an ordinary one and breaks rule 7.
    const struct
    {
        QString address;
        int rule;
        QString message;
    } cases[] = {
        {"abcdef@x.jp", 1, myTooLong(10)},
        {"abc.example.jp", 2, QStringLiteral("「@」（アットマーク）が使われていません。")},
        {"a@b@c.jp", 3, QStringLiteral("「@」（アットマーク）が二つ以上使われています。")},
        {"@example.jp", 4, QStringLiteral("アカウント名部（@マークより手前部）もしくはドメイン名部（@マークの後部）がありません。")},
        {"abc@", 4, QStringLiteral("アカウント名部（@マークより手前部）もしくはドメイン名部（@マークの後部）がありません。")},
        {"@a b", 4, QStringLiteral("アカウント名部（@マークより手前部）もしくはドメイン名部（@マークの後部）がありません。")},
        {"abc@.exa_mple.jp", 5, QStringLiteral("「.」（ピリオド）がドメイン名部（@マークの後部）の最初もしくは最後に使われています。")},
        {"abc@example.jp.", 5, QStringLiteral("「.」（ピリオド）がドメイン名部（@マークの後部）の最初もしくは最後に使われています。")},
        {QStringLiteral("山田@example.jp"), 6, QStringLiteral("全角文字が使われています。")},
        {QStringLiteral("やまだ@ex ample.jp"), 6, QStringLiteral("全角文字が使われています。")},
        // what narrowing leaves beyond printable ASCII cannot be sent
        {QStringLiteral("ヤマダ@example.jp"), 6, QStringLiteral("半角カナなど、メールアドレスに使えない文字が使われています。")},
        {QStringLiteral("ﾔﾏﾀﾞ@ex ample.jp"), 6, QStringLiteral("半角カナなど、メールアドレスに使えない文字が使われています。")},
        {QStringLiteral("é@example.jp"), 6, QStringLiteral("半角カナなど、メールアドレスに使えない文字が使われています。")},
        {"ab\tc@example.jp", 7, QStringLiteral("使用禁止文字「 」（スペース、空白文字）が使われています。")},
        {"abc@example.jp\r\nX", 7, QStringLiteral("使用禁止文字「 」（スペース、空白文字）が使われています。")},
        {"ab c@example.jp", 7, QStringLiteral("使用禁止文字「 」（スペース、空白文字）が使われています。")},
        {QStringLiteral("ab　c@example.jp"), 7, QStringLiteral("使用禁止文字「 」（スペース、空白文字）が使われています。")},
        {"ab)c@example.jp", 8, QStringLiteral("使用禁止文字「( )」（カッコ）が使われています。")},
        {"abc@exam(ple.jp", 8, QStringLiteral("使用禁止文字「( )」（カッコ）が使われています。")},
        {"ab>c@example.jp", 9, QStringLiteral("使用禁止文字「< >」（大小記号）が使われています。")},
        {"ab<c@example.jp", 9, QStringLiteral("使用禁止文字「< >」（大小記号）が使われています。")},
        {"ab\\c@example.jp", 10, QStringLiteral("使用禁止文字「\\」（円記号、バックスラッシュ）が使われています。")},
        {"ab,c@example.jp", 11, QStringLiteral("使用禁止文字「,」（カンマ）が使われています。")},
        {"ab:c@example.jp", 12, QStringLiteral("使用禁止文字「:」（コロン）が使われています。")},
        {"ab;c@example.jp", 13, QStringLiteral("使用禁止文字「;」（セミコロン）が使われています。")},
        {"ab]c@example.jp", 14, QStringLiteral("使用禁止文字「[ ]」（角かっこ）が使われています。")},
        {"ab[c@example.jp", 14, QStringLiteral("使用禁止文字「[ ]」（角かっこ）が使われています。")},
        {"ab\"c@example.jp", 15, QStringLiteral("使用禁止文字「\"」（ダブルクォーテーション）が使われています。")},
        {"abc@localhost", 16, QStringLiteral("ドメイン名（@マークの後部）に「.」（ピリオド）が含まれていません。")},
        {"abc@example..jp", 17, QStringLiteral("ドメイン名部（@マークの後部）に連続したピリオドがあります。")},
        {"abc@-example.jp", 18, QStringLiteral("ドメイン名（@マークの後部）の先頭に「-」（ハイフン）が使われています。")},
        {"abc@example.-jp", 18, QStringLiteral("ドメイン名（@マークの後部）の先頭に「-」（ハイフン）が使われています。")},
        {"abc@exa_mple.jp", 19, QStringLiteral("ドメイン名（@マークの後部）に英数字と「-」（ハイフン）以外の文字が使われています。")},
        {"abc@example.j!p", 19, QStringLiteral("ドメイン名（@マークの後部）に英数字と「-」（ハイフン）以外の文字が使われています。")},
        // labels are checked one by one: the first label's fault comes first
        {"abc@ex_ample..jp", 19, QStringLiteral("ドメイン名（@マークの後部）に英数字と「-」（ハイフン）以外の文字が使われています。")},
        {"abc@example..-jp", 17, QStringLiteral("ドメイン名部（@マークの後部）に連続したピリオドがあります。")},
    };
    for (const auto &c : cases) {
        // The address for rule 1 has 11 characters, one more than the limit of 10; the other rows
        // get a limit they cannot reach, so that their own rule decides. The rule number has no
        // other use than this and the failure text.
        const int maximum = c.rule == 1 ? 10 : 256;
        EXPECT_EQ(gCheckMailAddress(c.address, maximum), myBadAddress(c.message))
            << "rule " << c.rule << ": " << c.address.toStdString();
    }
}

TEST(modTextCheckTool, MailAddressAccepted)
{
    for (const QString &ok : {
             QStringLiteral("yamada@example.jp"),
             QStringLiteral("ｙａｍａｄａ＠ｅｘａｍｐｌｅ．ｊｐ"),   // full-width, narrowed form valid
             QStringLiteral("abc.@example.jp"),                     // account-part periods pass here
             QStringLiteral(".a..b@example.jp"),
             QStringLiteral("a!#$%&'*+/=?^_`{|}~@ex-ample.co.jp"),
         }) {
        const QString result = gCheckMailAddress(ok, 256);
        EXPECT_EQ(result, "") << ok.toStdString() << " -> " << result.toStdString();
    }
    // the length limit counts the narrowed characters
    EXPECT_EQ(gCheckMailAddress(QStringLiteral("ａ@ｂ.ｊｐ"), 6), "");
    // Narrowed, the address has six characters and just fits above. Counted as typed, its four
    // wide letters would make ten bytes in CP932.
    EXPECT_EQ(gCheckMailAddress(QStringLiteral("ａ@ｂ.ｊｐ"), 5), myBadAddress(myTooLong(5)));
}

TEST(modTextCheckTool, MailAccountPartQuestion)
{
    const QString tail = QStringLiteral(
        "\r\n\r\n一部の携帯電話などで使われている書式ですが、標準のメールアドレスの\r\n"
        "書式から外れているため推奨できない書式です。\r\n\r\n"
        "※メール不達などのトラブルの原因となる可能性があります。\r\n\r\n"
        "このまま適用してもよろしいですか？");
    const QString edge = QStringLiteral("「.」（ピリオド）がアカウント名部（@マークより手前部）の最初もしくは最後に使われています。");
    const QString doubled = QStringLiteral("「.」（ピリオド）が連続して使われています。");
    // The result is a question to put to the user, and an empty text means there is nothing to
    // ask. Periods at either end are looked for before doubled ones, so ".a..b" gets the first
    // message though it has both. Wide letters are narrowed here as well, otherwise the full-width
    // "＠" and "．" would not be recognised.
    EXPECT_EQ(gCheckMailAccountPart("abc.@example.jp"), edge + tail);
    EXPECT_EQ(gCheckMailAccountPart(".abc@example.jp"), edge + tail);
    EXPECT_EQ(gCheckMailAccountPart(QStringLiteral("ａｂｃ．＠ｅｘａｍｐｌｅ．ｊｐ")), edge + tail);
    EXPECT_EQ(gCheckMailAccountPart(".a..b@example.jp"), edge + tail);
    EXPECT_EQ(gCheckMailAccountPart("a..b@example.jp"), doubled + tail);
    EXPECT_EQ(gCheckMailAccountPart("a.b@example.jp"), "");
    EXPECT_EQ(gCheckMailAccountPart("ab@example.jp"), "");
}

TEST(modTextCheckTool, ZenkakuAndBlank)
{
    EXPECT_FALSE(gHasZenkaku(""));
    EXPECT_FALSE(gHasZenkaku("abc 123"));
    EXPECT_FALSE(gHasZenkaku(QStringLiteral("ｱｲｳﾞ")));
    // One wide character is enough, and wide letters and the wide space count like kana;
    // half-width katakana do not.
    EXPECT_TRUE(gHasZenkaku(QStringLiteral("aあ")));
    EXPECT_TRUE(gHasZenkaku(QStringLiteral("ａ")));
    EXPECT_TRUE(gHasZenkaku(QStringLiteral("　")));
    EXPECT_FALSE(gHasZenkaku(QStringLiteral("a\U0001F600")));   // outside CP932: one "?"

    EXPECT_TRUE(gIsBlankText(""));
    EXPECT_TRUE(gIsBlankText("   "));
    EXPECT_TRUE(gIsBlankText(QStringLiteral("　　")));
    // A text is blank when it is empty or made of one kind of space, narrow or wide. A mixture of
    // both is not, and neither is a tab.
    EXPECT_FALSE(gIsBlankText(QStringLiteral(" 　")));
    EXPECT_FALSE(gIsBlankText("\t"));
    EXPECT_FALSE(gIsBlankText(" a "));
}

TEST(modTextCheckTool, FileNameCharacters)
{
    const QString message = QStringLiteral(
        "ファイル名に使えない文字が混じっています。\r\n次の文字はファイル名に使えません。\r\n\r\n\\/:,;*?<>|");
    const QString forbidden = QStringLiteral("\\/:,;*?<>|");
    // Each character is tried on its own; a single name with all of them would still be refused if
    // only one were recognised.
    for (const QChar c : forbidden)
        EXPECT_EQ(gCheckFileName(QString("ab") + c + "c"), message) << QString(c).toStdString();
    // An empty name holds no forbidden character and passes, so this function does not tell
    // whether a name was entered.
    EXPECT_EQ(gCheckFileName(""), "");
    EXPECT_EQ(gCheckFileName(QStringLiteral("測点 A.b-c_(1)")), "");

    EXPECT_EQ(gReplaceFileNameChars("a/b:c", "_"), "a_b_c");
    // Ten forbidden characters give ten replacements: each is replaced on its own and runs are not
    // joined. The replacement may also be longer than one character, as below.
    EXPECT_EQ(gReplaceFileNameChars(forbidden, "_"), "__________");
    EXPECT_EQ(gReplaceFileNameChars("a*b", "--"), "a--b");
    EXPECT_EQ(gReplaceFileNameChars("", "_"), "");
    EXPECT_EQ(gReplaceFileNameChars(QStringLiteral("グラフ1"), "_"), QStringLiteral("グラフ1"));
}

TEST(modTextCheckTool, WideLettersAndKanaBecomeTheirNarrowFormsAndKanjiStay)
{
    EXPECT_EQ(gNarrowText(QStringLiteral("ＡＢＣｘｙｚ０１９！＠．～")), "ABCxyz019!@.~");
    EXPECT_EQ(gNarrowText(QStringLiteral("　")), " ");
    // Voiced kana become two characters, the letter and its mark, so these six wide characters
    // turn into nine and the text can grow.
    EXPECT_EQ(gNarrowText(QStringLiteral("アガパヴッー")), QStringLiteral("ｱｶﾞﾊﾟｳﾞｯｰ"));
    EXPECT_EQ(gNarrowText(QStringLiteral("「」、。・")), QStringLiteral("｢｣､｡･"));
    EXPECT_EQ(gNarrowText(QStringLiteral("あ山")), QStringLiteral("あ山"));
}

} // namespace
