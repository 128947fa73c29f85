#pragma once

// How the section and key names of a settings file match, as the profile
// functions match them: without their outer blanks (spaces and tabs) and
// ignoring case, as their lower-case forms compare. The parsed document
// (clsIniDocument.h), its name index (clsIniNameIndex.h) and clsIniFile
// itself match names only through these.
//
// Invariant: FoldHash gives one hash to every two names that FoldEq
// matches, whichever way it takes (an ASCII name as it stands, a name
// lowered character by character, or one lowered as a whole), and
// asciiNameSig gives one signature to every two ASCII names that match.
// The tables of the index rely on both.

#include <QChar>
#include <QString>
#include <QStringView>
#include <QVarLengthArray>

#include <cstring>

namespace KvIni {

// The characters [from, from + n) of a view, known to lie within it.
inline QStringView within(QStringView s, qsizetype from, qsizetype n)
{
    return QStringView(s.utf16() + from, n);
}

inline bool isBlank(char16_t c)
{
    return c == u' ' || c == u'\t';
}

inline bool isBlank(QChar c)
{
    return isBlank(c.unicode());
}

inline QStringView trimBlanks(QStringView s)
{
    const char16_t *p = s.utf16();
    qsizetype b = 0, e = s.size();
    while (b < e && isBlank(p[b]))
        ++b;
    while (e > b && isBlank(p[e - 1]))
        --e;
    return within(s, b, e - b);
}

inline QString fold(QStringView name)
{
    return trimBlanks(name).toString().toLower();
}

// Section and key names are matched as the profile functions match them:
// without their outer blanks, ignoring case (as the lower-case forms
// compare). Each character is lowered on its own, without a lowered copy
// of the name; only a name with a character whose lower case is longer
// or that is a surrogate pair half takes the lowered copy.
inline bool lowersAlone(char16_t c)
{
    return c < 0x80 || (c != 0x130 && !QChar::isSurrogate(c));
}

inline char16_t lowerUnit(char16_t c)
{
    if (c < 0x80)
        return (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c;
    return QChar::toLower(c);
}

inline bool lowersByUnit(QStringView s)
{
    for (const QChar c : s)
        if (!lowersAlone(c.unicode()))
            return false;
    return true;
}

// The hash of a name, four characters to a step, is made of its lowered characters with bit 5 set in
// each: for ASCII that is the same for both cases of a letter, so an ASCII
// name needs no lowering (other characters that then hash alike are told
// apart by the comparison).
constexpr quint64 kCaseBits = 0x0020002000200020ULL;

struct FoldMix
{
    quint64 h;
    void word(quint64 w)
    {
        h = (h ^ w) * 0x9E3779B97F4A7C15ULL;
        h ^= h >> 32;
    }
    size_t done()
    {
        h ^= h >> 33;
        h *= 0xFF51AFD7ED558CCDULL;
        h ^= h >> 33;
        return size_t(h);
    }
    static size_t of(const char16_t *p, qsizetype n)
    {
        FoldMix m{quint64(n)};
        qsizetype i = 0;
        for (; i + 4 <= n; i += 4) {
            quint64 w;
            std::memcpy(&w, p + i, sizeof w);
            m.word(w | kCaseBits);
        }
        quint64 w = 0;
        std::memcpy(&w, p + i, size_t(n - i) * sizeof(char16_t));
        m.word(w | kCaseBits);
        return m.done();
    }
};

struct FoldHash
{
    using is_transparent = void;
    // A function of the lowered name alone, so that every two names that
    // match give the same hash whichever path makes it.
    size_t operator()(QStringView s) const { return ofTrimmed(trimBlanksView(s)); }
    // The same for a name without outer blanks.
    static size_t ofTrimmed(QStringView s)
    {
        const char16_t *p = s.utf16();
        const qsizetype n = s.size();
        FoldMix m{quint64(n)};
        qsizetype i = 0;
        quint64 any = 0;   // every character's bits: ASCII while no lane has 0xFF80
        for (; i + 4 <= n; i += 4) {
            quint64 w;
            std::memcpy(&w, p + i, sizeof w);
            any |= w;
            m.word(w | kCaseBits);
        }
        quint64 w = 0;
        switch (n - i) {
        case 3:
            w = quint64(p[i + 2]) << 32;
            [[fallthrough]];
        case 2: {
            quint32 x;
            std::memcpy(&x, p + i, sizeof x);
            w |= x;
            break;
        }
        case 1:
            w = p[i];
            break;
        default:
            break;
        }
        any |= w;
        if (!(any & 0xFF80FF80FF80FF80ULL)) {   // the usual all-ASCII name
            m.word(w | kCaseBits);
            return m.done();
        }
        if (!lowersByUnit(s)) {
            const QString l = s.toString().toLower();
            return FoldMix::of(reinterpret_cast<const char16_t *>(l.utf16()), l.size());
        }
        QVarLengthArray<char16_t, 64> lowered(n);
        for (qsizetype k = 0; k < n; ++k)
            lowered[k] = lowerUnit(p[k]);
        return FoldMix::of(lowered.constData(), n);
    }
    size_t operator()(const QString &s) const { return (*this)(QStringView(s)); }
    static QStringView trimBlanksView(QStringView s)
    {
        qsizetype b = 0, e = s.size();
        while (b < e && (s[b] == u' ' || s[b] == u'\t'))
            ++b;
        while (e > b && (s[e - 1] == u' ' || s[e - 1] == u'\t'))
            --e;
        return within(s, b, e - b);
    }
};

struct FoldEq
{
    using is_transparent = void;
    bool operator()(QStringView a, QStringView b) const
    {
        if (a.size() == b.size()
            && std::memcmp(a.utf16(), b.utf16(), size_t(a.size()) * sizeof(char16_t)) == 0)
            return true;
        a = FoldHash::trimBlanksView(a);
        b = FoldHash::trimBlanksView(b);
        if (a.size() == b.size()
            && std::memcmp(a.utf16(), b.utf16(), size_t(a.size()) * sizeof(char16_t)) == 0)
            return true;
        if (a.size() == b.size()) {
            qsizetype i = 0;
            for (; i < a.size(); ++i) {
                const char16_t x = a[i].unicode();
                const char16_t y = b[i].unicode();
                if (x == y && lowersAlone(x))
                    continue;
                if (!lowersAlone(x) || !lowersAlone(y))
                    break;
                if (lowerUnit(x) != lowerUnit(y))
                    return false;
            }
            if (i == a.size())
                return true;
        } else if (lowersByUnit(a) && lowersByUnit(b)) {
            return false;
        }
        return a.toString().toLower() == b.toString().toLower();
    }
    bool operator()(const QString &a, const QString &b) const { return (*this)(QStringView(a), QStringView(b)); }
    bool operator()(QStringView a, const QString &b) const { return (*this)(a, QStringView(b)); }
    bool operator()(const QString &a, QStringView b) const { return (*this)(QStringView(a), b); }
};

inline bool isAscii(QStringView s)
{
    for (const QChar c : s)
        if (c.unicode() >= 0x80)
            return false;
    return true;
}


// An ASCII name's last two characters, its first (each with bit 5 set) and
// its length in one number: two names that match have the same, since the
// two cases of an ASCII letter differ in that bit alone, and numbered names
// ("Col_12", "Col_22") differ. Never 0 (a name has a first character).
inline quint32 asciiNameSig(const char16_t *p, quint32 len)
{
    quint32 ends;   // the last two characters, at bits 0 and 16
    if (len > 1)
        std::memcpy(&ends, p + len - 2, sizeof ends);
    else
        ends = quint32(p[0]) << 16;
    return (ends | 0x00200020u) ^ len << 7 ^ quint32(p[0] | 0x20u) << 24;
}

// The bit of a signature in a 256-bit filter of the signatures seen.
inline quint32 sigSlot(quint32 sig)
{
    return (sig * 0x9E3779B1u) >> 24;
}

// Whether two texts of n characters hold the same characters: four to a
// step, the last four (overlapping the step before) at once.
[[gnu::always_inline]] inline bool sameUnits(const char16_t *x, const char16_t *y, qsizetype n)
{
    const auto four = [](const char16_t *p) {
        quint64 u;
        std::memcpy(&u, p, sizeof u);
        return u;
    };
    if (n < 4) {
        for (qsizetype i = 0; i < n; ++i)
            if (x[i] != y[i])
                return false;
        return true;
    }
    for (qsizetype i = 0; i + 4 < n; i += 4)
        if (four(x + i) != four(y + i))
            return false;
    return four(x + n - 4) == four(y + n - 4);
}

// Two names that match: the same characters (the usual case, told at
// once), else as FoldEq matches them.
inline bool sameName(QStringView a, QStringView b)
{
    const qsizetype n = a.size();
    if (n == b.size() && sameUnits(a.utf16(), b.utf16(), n))
        return true;
    return FoldEq()(a, b);
}

} // namespace KvIni
