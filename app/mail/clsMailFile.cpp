/*
 * Reads a mail file into a list of raw header fields and a decoded body, and converts header texts
 * and dates on request. Load fetches the bytes and Parse splits them at the first empty line; the
 * body is decoded there from its transfer encoding and then its character set. Header values stay
 * as bytes until Header decodes them. Each Parse discards the result of the one before.
 */
#include "mail/clsMailFile.h"

#include "core/clsFileDescriptor.h"

#include <QFile>
#include <QStringDecoder>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace {

// US-ASCII is a subset of UTF-8 and needs no decoder of its own. A missing or unknown character
// set is read as UTF-8 too, so there is always some text to show.
QString myDecodeCharset(const QByteArray &bytes, const QByteArray &charset)
{
    const QByteArray cs = charset.trimmed().toLower();
    if (cs.isEmpty() || cs == "utf-8" || cs == "utf8" || cs == "us-ascii")
        return QString::fromUtf8(bytes);
    QStringDecoder dec(cs.constData());
    if (!dec.isValid())
        return QString::fromUtf8(bytes);
    return dec.decode(bytes);
}

// Undoes the "Q" form of headers and the quoted-printable form of bodies: "=41" gives "A". An
// underscore stands for a blank in headers only. An "=" without two hex digits behind it is kept
// as it is.
QByteArray myDecodeQ(const QByteArray &in, bool header)
{
    QByteArray out;
    for (qsizetype i = 0; i < in.size(); ++i) {
        const char c = in.at(i);
        if (c == '_' && header) {
            out += ' ';
        } else if (c == '=' && i + 2 < in.size()) {
            const QByteArray hex = in.mid(i + 1, 2);
            bool ok = false;
            const int v = hex.toInt(&ok, 16);
            if (ok) {
                out += char(v);
                i += 2;
            } else {
                out += c;
            }
        } else {
            out += c;
        }
    }
    return out;
}

// The value of a parameter ("charset") of a Content-Type value.
QByteArray myParam(const QByteArray &value, const QByteArray &name)
{
    // The name must be passed in lower case, since only the part's side is lowered. From
    // text/plain; charset="utf-8" the result is utf-8 without its quotes; "" means the parameter
    // is absent.
    for (const QByteArray &part : value.split(';')) {
        const qsizetype eq = part.indexOf('=');
        if (eq < 0)
            continue;
        if (part.left(eq).trimmed().toLower() == name) {
            QByteArray v = part.mid(eq + 1).trimmed();
            if (v.size() >= 2 && v.startsWith('"') && v.endsWith('"'))
                v = v.mid(1, v.size() - 2);
            return v;
        }
    }
    return QByteArray();
}

int myMonth(const QString &token)
{
    static const char *names[] = {"jan", "feb", "mar", "apr", "may", "jun",
                                  "jul", "aug", "sep", "oct", "nov", "dec"};
    bool ok = false;
    const int n = token.toInt(&ok);
    // A numeric month is returned unchecked; ParseDate leaves its range to QDate. Names count by
    // their first three letters, so "March" gives 3, and 0 means no month.
    if (ok)
        return n;
    const QString t = token.left(3).toLower();
    for (int i = 0; i < 12; ++i) {
        if (t == QLatin1String(names[i]))
            return i + 1;
    }
    return 0;
}

} // namespace

// Returns "" on success, else the system's or Qt's reason. After a failure the fields still hold
// the mail parsed before.
QString clsMailFile::Load(const QString &path, bool headerOnly)
{
    QByteArray bytes;
    if (headerOnly) {
        // The header ends at the first empty line; read until it is in,
        // a block at a time.
        const clsFileDescriptor fd = clsFileDescriptor::Open(QFile::encodeName(path), O_RDONLY);
        if (!fd.IsOpen())
            return QString::fromLocal8Bit(std::strerror(errno));
        constexpr qsizetype kBlock = 4096;
        for (;;) {
            const qsizetype had = bytes.size();
            bytes.resize(had + kBlock);
            const ssize_t n = ::read(fd.Fd(), bytes.data() + had, size_t(kBlock));
            // A read interrupted by a signal is no failure: the added block is taken off again and
            // the read repeated.
            if (n < 0 && errno == EINTR) {
                bytes.resize(had);
                continue;
            }
            if (n < 0)
                return QString::fromLocal8Bit(std::strerror(errno));
            // Cuts the buffer to the bytes really read, so no unfilled space is searched or
            // parsed.
            bytes.resize(had + n);
            // An end seen in this block (or across its start).
            const qsizetype from = std::max<qsizetype>(0, had - 3);
            // The longest end mark has four bytes, of which up to three may lie in the earlier
            // block; with 4096 bytes read before, the search starts at 4093. At n == 0 the file
            // has ended, and what was read counts as header.
            if (n == 0 || bytes.indexOf("\r\n\r\n", from) >= 0 || bytes.indexOf("\n\n", from) >= 0)
                break;
        }
        Parse(bytes, headerOnly);
        return QString();
    }
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return f.errorString();
    bytes = f.readAll();
    // readAll gives no failure itself, only fewer bytes, so the error state is asked before
    // parsing.
    if (f.error() != QFileDevice::NoError)
        return f.errorString();
    Parse(bytes, headerOnly);
    return QString();
}

void clsMailFile::Parse(const QByteArray &bytes, bool headerOnly)
{
    m_headers.clear();
    m_body.clear();
    qsizetype pos = 0;
    // The size stands for "no body" until an empty line is found.
    qsizetype bodyStart = bytes.size();
    while (pos < bytes.size()) {
        qsizetype eol = bytes.indexOf('\n', pos);
        if (eol < 0)
            eol = bytes.size();
        QByteArray line = bytes.mid(pos, eol - pos);
        if (line.endsWith('\r'))
            line.chop(1);
        const qsizetype next = eol + 1;
        if (line.isEmpty()) {
            bodyStart = next;
            break;
        }
        // A line that starts with a blank or tab continues the field before it. That character is
        // kept and parts the words: "Subject: a" followed by " b" gives "a b".
        if ((line.at(0) == ' ' || line.at(0) == '\t') && !m_headers.isEmpty()) {
            m_headers.last().second += line;   // unfolded: the line end goes
        } else {
            const qsizetype colon = line.indexOf(':');
            // A line without a colon, or with nothing before it, is not stored as a field.
            if (colon > 0)
                m_headers.append({line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
        }
        pos = next;
    }
    if (headerOnly || bodyStart >= bytes.size())
        return;
    const QByteArray raw = bytes.mid(bodyStart);
    QByteArray cte;
    QByteArray type;
    for (const auto &h : m_headers) {
        // The isEmpty test lets the first non-empty field win when a header occurs more than once.
        if (cte.isEmpty() && h.first.compare("Content-Transfer-Encoding", Qt::CaseInsensitive) == 0)
            cte = h.second.trimmed().toLower();
        if (type.isEmpty() && h.first.compare("Content-Type", Qt::CaseInsensitive) == 0)
            type = h.second;
    }
    QByteArray decoded;
    if (cte == "base64") {
        QByteArray compact = raw;
        compact.replace("\r", "").replace("\n", "").replace(" ", "");
        decoded = QByteArray::fromBase64(compact);
    } else if (cte == "quoted-printable") {
        QByteArray joined = raw;
        // An "=" at a line end is a soft break; both go before decoding, so the parts of the line
        // join up.
        joined.replace("=\r\n", "").replace("=\n", "");
        decoded = myDecodeQ(joined, false);
    } else {
        decoded = raw;
    }
    QString text = myDecodeCharset(decoded, myParam(type, "charset"));
    // Every kind of line end becomes LF first and CR LF afterwards; replacing LF directly would
    // turn an existing CR LF into CR CR LF.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    m_body = text;
}

// Tells an absent field from an empty one, for which Header gives "" alike.
bool clsMailFile::HasHeader(const QString &name) const
{
    const QByteArray n = name.toLatin1();
    for (const auto &h : m_headers) {
        if (h.first.compare(n, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

QString clsMailFile::Header(const QString &name) const
{
    const QByteArray n = name.toLatin1();
    for (const auto &h : m_headers) {
        if (h.first.compare(n, Qt::CaseInsensitive) == 0)
            return DecodeHeaderText(h.second);
    }
    return QString();
}

// Decodes the words of the form =?charset?B or Q?data?= and takes the text around them as UTF-8.
// Each word is decoded by itself with its own character set.
QString clsMailFile::DecodeHeaderText(const QByteArray &raw)
{
    QString out;
    qsizetype pos = 0;
    bool lastWasEncoded = false;
    QString pendingBlank;
    while (pos < raw.size()) {
        const qsizetype start = raw.indexOf("=?", pos);
        qsizetype q1 = start < 0 ? -1 : raw.indexOf('?', start + 2);
        qsizetype q2 = q1 < 0 ? -1 : raw.indexOf('?', q1 + 1);
        // The search starts behind the third "?". Otherwise Q data that begins with "=" would form
        // a false "?=" with it and end the word at once.
        qsizetype end = q2 < 0 ? -1 : raw.indexOf("?=", q2 + 1);
        // The second and third "?" must enclose exactly one letter. If the form does not hold, all
        // the rest is taken as plain text.
        if (start < 0 || q2 != q1 + 2 || end < 0) {
            out += pendingBlank + QString::fromUtf8(raw.mid(pos));
            break;
        }
        const QByteArray between = raw.mid(pos, start - pos);
        // Blanks between two encoded words only separate them and are dropped; other text between
        // them is kept.
        if (!(lastWasEncoded && between.trimmed().isEmpty()))
            out += QString::fromUtf8(between);
        // Cuts off a language mark: "utf-8*ja" gives "utf-8".
        const QByteArray charset = raw.mid(start + 2, q1 - start - 2).split('*').first();
        const char enc = raw.at(q1 + 1);
        const QByteArray payload = raw.mid(q2 + 1, end - q2 - 1);
        QByteArray bytes;
        if (enc == 'B' || enc == 'b')
            bytes = QByteArray::fromBase64(payload);
        else if (enc == 'Q' || enc == 'q')
            bytes = myDecodeQ(payload, true);
        else
            bytes = raw.mid(start, end + 2 - start);
        out += myDecodeCharset(bytes, charset);
        lastWasEncoded = true;
        pos = end + 2;
    }
    return out;
}

std::optional<QDateTime> clsMailFile::ParseDate(const QString &value, QString *why)
{
    auto fail = [&](const QString &reason) -> std::optional<QDateTime> {
        if (why)
            *why = reason;
        return std::nullopt;
    };
    QString v = value;
    v.replace(QLatin1Char('\t'), QLatin1Char(' '));
    const QStringList tokens = v.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // A first token with a comma is the weekday and is skipped, unchecked; day, month, year and
    // time must follow.
    const int k = !tokens.isEmpty() && tokens.first().contains(QLatin1Char(',')) ? 1 : 0;
    if (tokens.size() < k + 4)
        return fail(QStringLiteral("型が一致しません。 (%1)").arg(value.trimmed()));
    bool okDay = false;
    bool okYear = false;
    const int day = tokens.at(k).toInt(&okDay);
    const int month = myMonth(tokens.at(k + 1));
    int year = tokens.at(k + 2).toInt(&okYear);
    // A year of up to two digits is completed: 24 gives 2024, 99 gives 1999.
    if (okYear && tokens.at(k + 2).size() <= 2)
        year += year < 50 ? 2000 : 1900;
    const QStringList hms = tokens.at(k + 3).split(QLatin1Char(':'));
    bool okH = false;
    bool okM = false;
    bool okS = true;
    const int h = hms.value(0).toInt(&okH);
    // value(1) gives "" when the minutes are missing, which then fails the conversion; missing
    // seconds count as 0.
    const int mi = hms.value(1).toInt(&okM);
    const int s = hms.size() > 2 ? hms.at(2).toInt(&okS) : 0;
    const QDate date(year, month, day);
    const QTime time(h, mi, s);
    if (!okDay || !okYear || month == 0 || hms.size() > 3 || !okH || !okM || !okS || !date.isValid()
        || !time.isValid())
        return fail(QStringLiteral("型が一致しません。 (%1)").arg(value.trimmed()));
    // A date without a zone is taken as nine hours ahead of UTC.
    int offsetMinutes = 9 * 60;
    if (tokens.size() > k + 4) {
        const QString zone = tokens.at(k + 4);
        bool ok = false;
        const qint64 n = zone.toLongLong(&ok);
        if (!ok || zone.size() < 2)
            return fail(QStringLiteral("型が一致しません。 (%1)").arg(zone));
        // A zone has at most four digits; a longer number is no zone.
        if (n < -9999 || n > 9999)
            return fail(QStringLiteral("オーバーフローしました。 (%1)").arg(zone));
        const int a = int(n < 0 ? -n : n);
        // The last two digits are minutes, the ones before them hours: "-0330" gives a = 330, so 3
        // * 60 + 30 = 210 and an offset of -210. The sign is applied last so that it covers both
        // parts.
        offsetMinutes = (n < 0 ? -1 : 1) * ((a / 100) * 60 + a % 100);
    }
    // The clock time is first set down as UTC and then moved back by the offset: 09:00 with
    // "+0900" becomes 00:00 UTC.
    return QDateTime(date, time, Qt::UTC).addSecs(-qint64(offsetMinutes) * 60);
}
