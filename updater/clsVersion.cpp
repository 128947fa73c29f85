#include "clsVersion.h"

#include <QStringList>

#include <limits>
#include <optional>

namespace {

// The number a part begins with: blanks, tabs and line feeds are ignored
// wherever they stand, then an optional sign and decimal digits; anything
// else ends the number (so an exponent or a radix prefix reads as the digits
// before it). No digit gives 0; nullopt when the number needs more than 32
// bits.
std::optional<qint32> myPartValue(const QString &part)
{
    QString s;
    s.reserve(part.size());
    for (const QChar c : part)
        if (c != u' ' && c != u'\t' && c != u'\n')
            s += c;
    qsizetype i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-')) {
        negative = s[i] == u'-';
        ++i;
    }
    qint64 value = 0;
    for (; i < s.size() && s[i] >= u'0' && s[i] <= u'9'; ++i) {
        value = value * 10 + (s[i].unicode() - u'0');
        if (value > qint64(std::numeric_limits<qint32>::max()) + 1)
            return std::nullopt;
    }
    if (negative)
        value = -value;
    if (value > std::numeric_limits<qint32>::max() || value < std::numeric_limits<qint32>::min())
        return std::nullopt;
    return qint32(value);
}

qint16 mySign(qint64 a, qint64 b)
{
    return a > b ? 1 : (a < b ? -1 : 0);
}

} // namespace

bool clsVersion::Import(const QString &strVer)
{
    m_major = m_minor = m_revision = 0;
    m_hasMajor = m_hasMinor = m_hasRevision = false;
    m_test.clear();
    const QStringList parts = strVer.isEmpty() ? QStringList() : strVer.split(QLatin1Char('.'));
    qint32 *values[] = {&m_major, &m_minor, &m_revision};
    bool *flags[] = {&m_hasMajor, &m_hasMinor, &m_hasRevision};
    for (int i = 0; i < 3 && i < parts.size(); ++i) {
        const std::optional<qint32> v = myPartValue(parts.at(i));
        if (!v)
            return false;
        *values[i] = *v;
        *flags[i] = true;
    }
    if (!strVer.isEmpty()) {
        const QChar last = strVer.back();
        if ((last >= u'a' && last <= u'z') || (last >= u'A' && last <= u'Z'))
            m_test = last;
    }
    return true;
}

qint16 clsVersion::Compare(const clsVersion &other) const
{
    if (const qint16 r = mySign(m_major, other.m_major))
        return r;
    if (const qint16 r = mySign(m_minor, other.m_minor))
        return r;
    if (const qint16 r = mySign(m_revision, other.m_revision))
        return r;
    if (m_test.isEmpty() && other.m_test.isEmpty())
        return 0;
    if (m_test.isEmpty())
        return 1;
    if (other.m_test.isEmpty())
        return -1;
    return mySign(m_test.at(0).unicode(), other.m_test.at(0).unicode());
}

QString clsVersion::GetText() const
{
    QString s = QStringLiteral("Ver ");
    if (m_hasMajor)
        s += QString::number(m_major);
    if (m_hasMinor)
        s += u'.' + QString::number(m_minor);
    if (m_hasRevision)
        s += u'.' + QString::number(m_revision);
    return s + m_test;
}
