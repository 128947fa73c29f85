/*
 * Checks typed texts and converts them to narrower or permitted characters. The gCheck functions
 * return an empty string when there is nothing to say, otherwise a Japanese message whose lines
 * are joined with kCrLf. A mail address is first narrowed by gNarrowText and then runs through
 * ordered rules, of which the first to fail supplies the message. gCheckMailAccountPart is
 * separate: its text ends in a question, so the user can keep an unusual address. No state changes
 * between calls; the tables are built once and then only read.
 */
#include "core/modTextCheckTool.h"

#include "core/modCp932.h"
#include "core/modDateText.h"
#include "core/modNumberText.h"
#include "core/modVocabulary.h"

#include <QHash>

#include <cmath>

namespace {

// The ten characters a file name may not hold here.
const QString kFileNameForbidden = QStringLiteral("\\/:,;*?<>|");

// The two overloads let myRangeMessage print both kinds of limit: integers plainly, doubles
// through gDoubleToText.
QString myNumberText(qint32 value)
{
    return QString::number(value);
}

QString myNumberText(double value)
{
    return gDoubleToText(value);
}

template <typename T>
QString myRangeMessage(T minimum, T maximum)
{
    return QStringLiteral("入力された数値が入力範囲を超えています。") + kCrLf + myNumberText(minimum)
        + QStringLiteral("～") + myNumberText(maximum) + QStringLiteral("の範囲で入力してください。");
}

QString myNotNumericMessage()
{
    return QStringLiteral("数値でない文字が入力されている項目があります。") + kCrLf
        + QStringLiteral("内容を確認してください。");
}

QString myTooLongMessage(qint32 maximum)
{
    return QStringLiteral("設定できる文字数をオーバーしています。") + kCrLf + QStringLiteral("半角相当で")
        + QString::number(maximum) + QStringLiteral("文字以内で入力してください。");
}

// Full-width katakana and the marks that have a half-width form, mapped to
// it (voiced and semi-voiced katakana to two half-width characters).
const QHash<char16_t, QString> &myKanaNarrowTable()
{
    // Filled on the first call; C++ runs the initialiser of a local static once, even when several
    // threads arrive together.
    static const QHash<char16_t, QString> table = [] {
        QHash<char16_t, QString> t;
        // Unicode stores the full-width counterpart as the decomposition of each half-width
        // character, so the table is that relation reversed: U+FF76 decomposes to U+30AB, which
        // gives the entry U+30AB -> U+FF76.
        for (char16_t c = 0xFF61; c <= 0xFF9F; ++c) {
            const QChar half(c);
            if (half.decompositionTag() != QChar::Narrow)
                continue;
            const QString full = half.decomposition();
            if (full.size() == 1)
                t.insert(full.at(0).unicode(), QString(half));
        }
        // The spacing voiced marks, beside the combining ones above.
        t.insert(0x309B, QString(QChar(0xFF9E)));
        t.insert(0x309C, QString(QChar(0xFF9F)));
        // Voiced katakana have no single half-width form, so they are put together from the
        // entries made above, which must exist first: U+30AC decomposes to U+30AB and U+3099 and
        // becomes U+FF76 U+FF9E.
        for (char16_t c = 0x30A1; c <= 0x30FA; ++c) {
            const QChar full(c);
            if (full.decompositionTag() != QChar::Canonical)
                continue;
            const QString parts = full.decomposition();
            // A base without a half-width form, such as U+30F0, leaves its voiced form U+30F8 out
            // as well, and gNarrowText then copies both unchanged.
            if (parts.size() != 2 || !t.contains(parts.at(0).unicode()))
                continue;
            if (parts.at(1).unicode() == 0x3099)
                t.insert(c, t.value(parts.at(0).unicode()) + QChar(0xFF9E));
            else if (parts.at(1).unicode() == 0x309A)
                t.insert(c, t.value(parts.at(0).unicode()) + QChar(0xFF9F));
        }
        return t;
    }();
    return table;
}

// ASCII only, by explicit ranges; QChar's own letter and digit tests would also accept letters and
// digits of other scripts.
bool myIsDomainChar(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '-';
}

// The first failing rule's message (without the headline), or "".
QString myMailAddressFault(const QString &address, qint32 maximum)
{
    // Counts UTF-16 units of the narrowed address, so a voiced katakana that was typed as one
    // character counts as two.
    if (address.size() > maximum)
        return myTooLongMessage(maximum);
    const qsizetype atCount = address.count(QLatin1Char('@'));
    if (atCount == 0)
        return QStringLiteral("「@」（アットマーク）が使われていません。");
    if (atCount >= 2)
        return QStringLiteral("「@」（アットマーク）が二つ以上使われています。");
    // Exactly one "@" is left at this point, so the split is unambiguous and neither part contains
    // another.
    const qsizetype at = address.indexOf(QLatin1Char('@'));
    const QString account = address.left(at);
    const QString domain = address.mid(at + 1);
    if (account.isEmpty() || domain.isEmpty())
        return QStringLiteral("アカウント名部（@マークより手前部）もしくはドメイン名部（@マークの後部）がありません。");
    // Dots at the ends of the account part are not refused here; gCheckMailAccountPart asks about
    // those.
    if (domain.startsWith(QLatin1Char('.')) || domain.endsWith(QLatin1Char('.')))
        return QStringLiteral("「.」（ピリオド）がドメイン名部（@マークの後部）の最初もしくは最後に使われています。");
    // Narrowing has already replaced full-width letters, digits and convertible katakana, so what
    // is found here has no narrow form, such as kanji.
    if (gHasZenkaku(address))
        return QStringLiteral("全角文字が使われています。");
    // What is left beyond printable ASCII (half-width katakana, a character
    // outside CP932) cannot be sent in an address; a TAB or another control
    // character counts as a blank.
    for (const QChar c : address) {
        if (c.unicode() > 0x7e)
            return QStringLiteral("半角カナなど、メールアドレスに使えない文字が使われています。");
    }

    // Each character in chars is searched for on its own, so a single "(" is enough to give the
    // message about both brackets. With several forbidden characters, the order of the table
    // decides the message, not their position in the address.
    struct CharRule
    {
        const char *chars;
        QString message;
    };
    static const CharRule charRules[] = {
        {" ", QStringLiteral("使用禁止文字「 」（スペース、空白文字）が使われています。")},
        {")(", QStringLiteral("使用禁止文字「( )」（カッコ）が使われています。")},
        {"><", QStringLiteral("使用禁止文字「< >」（大小記号）が使われています。")},
        {"\\", QStringLiteral("使用禁止文字「\\」（円記号、バックスラッシュ）が使われています。")},
        {",", QStringLiteral("使用禁止文字「,」（カンマ）が使われています。")},
        {":", QStringLiteral("使用禁止文字「:」（コロン）が使われています。")},
        {";", QStringLiteral("使用禁止文字「;」（セミコロン）が使われています。")},
        {"][", QStringLiteral("使用禁止文字「[ ]」（角かっこ）が使われています。")},
        {"\"", QStringLiteral("使用禁止文字「\"」（ダブルクォーテーション）が使われています。")},
    };
    // Control characters borrow the message of the first entry, so the blank rule has to stay at
    // index 0.
    for (const QChar c : address) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return charRules[0].message;
    }
    for (const CharRule &rule : charRules) {
        for (const char *p = rule.chars; *p; ++p) {
            if (address.contains(QLatin1Char(*p)))
                return rule.message;
        }
    }

    if (!domain.contains(QLatin1Char('.')))
        return QStringLiteral("ドメイン名（@マークの後部）に「.」（ピリオド）が含まれていません。");
    // The split keeps empty parts. Dots at either end were refused above, so an empty label can
    // only come from two dots in a row: "a..b" gives "a", "" and "b".
    const QStringList labels = domain.split(QLatin1Char('.'));
    for (const QString &label : labels) {
        if (label.isEmpty())
            return QStringLiteral("ドメイン名部（@マークの後部）に連続したピリオドがあります。");
        if (label.startsWith(QLatin1Char('-')))
            return QStringLiteral("ドメイン名（@マークの後部）の先頭に「-」（ハイフン）が使われています。");
        for (const QChar c : label) {
            if (!myIsDomainChar(c))
                return QStringLiteral("ドメイン名（@マークの後部）に英数字と「-」（ハイフン）以外の文字が使われています。");
        }
    }
    return QString();
}

} // namespace

// Full-width ASCII lies at a fixed distance from plain ASCII: U+FF21 minus 0xFEE0 is 0x41, "A".
// The ideographic space becomes a blank, katakana go through the table, and anything else is
// copied unit by unit, which keeps surrogate pairs whole. The result can be longer than the input,
// so the reserved size is only a starting point.
QString gNarrowText(const QString &text)
{
    const QHash<char16_t, QString> &kana = myKanaNarrowTable();
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u >= 0xFF01 && u <= 0xFF5E)
            out.append(QChar(char16_t(u - 0xFEE0)));
        else if (u == 0x3000)
            out.append(QLatin1Char(' '));
        else if (const auto it = kana.constFind(u); it != kana.constEnd())
            out.append(it.value());
        else
            out.append(c);
    }
    return out;
}

// The numeric test comes first so that a missing value afterwards can only mean a number beyond 32
// bits, which gets the range message. Limits are inclusive and apply to the rounded value: with a
// maximum of 10, "10.5" rounds to 10 and passes, while "10.6" becomes 11 and fails.
QString gCheckLongRange(const QString &text, qint32 minimum, qint32 maximum)
{
    if (!gIsNumeric(text))
        return myNotNumericMessage();
    const std::optional<qint32> value = gTextToLong(text);
    if (!value || *value < minimum || *value > maximum)
        return myRangeMessage(minimum, maximum);
    return QString();
}

QString gCheckDoubleRange(const QString &text, double minimum, double maximum)
{
    if (!gIsNumeric(text))
        return myNotNumericMessage();
    const std::optional<double> value = gTextToDouble(text);
    // A NaN compares false with both limits and would pass without the isfinite test. Unlike
    // gCheckLongRange nothing is rounded, so "10.5" fails a maximum of 10.
    if (!value || !std::isfinite(*value) || *value < minimum || *value > maximum)
        return myRangeMessage(minimum, maximum);
    return QString();
}

QString gCheckDateText(const QString &text)
{
    if (gIsDateText(text))
        return QString();
    return QStringLiteral("日付・時刻の形式でない文字が入力されている項目があります。") + kCrLf
        + QStringLiteral("内容を確認してください。");
}

// Measured in CP932 bytes, so two kanji use up four of the maximum. Only an empty text counts as
// missing; a single blank is accepted as content.
QString gCheckTextLength(const QString &text, qint32 maximum)
{
    if (text.isEmpty())
        return QStringLiteral("設定内容が入力されていません。") + kCrLf + QStringLiteral("設定を入力してください。");
    if (gCp932Length(text) > maximum)
        return myTooLongMessage(maximum);
    return QString();
}

// Counts UTF-16 units rather than CP932 bytes, so six kanji pass; an empty text passes too.
QString gCheckSerialNumText(const QString &text)
{
    if (text.size() <= 6)
        return QString();
    return QStringLiteral("製造番号は6文字以内で入力してください。") + kCrLf +
           QStringLiteral("内容を確認してください。");
}

// Only the narrowed copy is judged, also for its length; the caller's text stays as typed.
QString gCheckMailAddress(const QString &text, qint32 maximum)
{
    const QString fault = myMailAddressFault(gNarrowText(text), maximum);
    if (fault.isEmpty())
        return QString();
    return QStringLiteral("メールアドレスが不正です。") + kCrLf + fault;
}

// Does not check validity: without an "@" the whole text is taken as the account part, and an
// empty text passes. Two dots in a row are looked for in the whole address, but a dot at either
// end of the account part is reported first.
QString gCheckMailAccountPart(const QString &text)
{
    const QString address = gNarrowText(text);
    const qsizetype at = address.indexOf(QLatin1Char('@'));
    const QString account = at < 0 ? address : address.left(at);
    QString reason;
    if (account.startsWith(QLatin1Char('.')) || account.endsWith(QLatin1Char('.')))
        reason = QStringLiteral("「.」（ピリオド）がアカウント名部（@マークより手前部）の最初もしくは最後に使われています。");
    else if (address.contains(QStringLiteral("..")))
        reason = QStringLiteral("「.」（ピリオド）が連続して使われています。");
    else
        return QString();
    return reason + kCrLf + kCrLf + QStringLiteral("一部の携帯電話などで使われている書式ですが、標準のメールアドレスの")
        + kCrLf + QStringLiteral("書式から外れているため推奨できない書式です。") + kCrLf + kCrLf
        + QStringLiteral("※メール不達などのトラブルの原因となる可能性があります。") + kCrLf + kCrLf
        + QStringLiteral("このまま適用してもよろしいですか？");
}

bool gHasZenkaku(const QString &text)
{
    // Only ASCII and the half-width katakana take one byte in CP932; a
    // character CP932 cannot hold is written as one "?".
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text.at(i).unicode();
        if (u < 0x80 || (u >= 0xFF61 && u <= 0xFF9F))
            continue;
        // A surrogate pair is stepped over as one character and does not count as full-width; in a
        // mail address the test for codes above 0x7e refuses it afterwards.
        if (QChar::isHighSurrogate(u) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            ++i;    // outside CP932
            continue;
        }
        if (gCp932Length(QString(QChar(u))) >= 2)
            return true;
    }
    return false;
}

// True for an empty text or a run of one kind of blank, half-width or full-width. A mixture of the
// two, or a TAB, is not blank here.
bool gIsBlankText(const QString &text)
{
    if (text.isEmpty())
        return true;
    const QChar first = text.at(0);
    if (first != QLatin1Char(' ') && first != QChar(0x3000))
        return false;
    for (const QChar c : text) {
        if (c != first)
            return false;
    }
    return true;
}

// Looks at characters only, so an empty name passes.
QString gCheckFileName(const QString &text)
{
    for (const QChar c : text) {
        if (kFileNameForbidden.contains(c)) {
            return QStringLiteral("ファイル名に使えない文字が混じっています。") + kCrLf
                + QStringLiteral("次の文字はファイル名に使えません。") + kCrLf + kCrLf + kFileNameForbidden;
        }
    }
    return QString();
}

// Every forbidden character is replaced separately: "a/b:c" with "_" gives "a_b_c". An empty
// replacement drops them, and the replacement itself is not checked.
QString gReplaceFileNameChars(const QString &text, const QString &replacement)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (kFileNameForbidden.contains(c))
            out.append(replacement);
        else
            out.append(c);
    }
    return out;
}
