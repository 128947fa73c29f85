/*
 * Builds the bytes of an outgoing mail from its fields. ToBytes drives the rest: address and
 * subject texts are first freed of line breaks, then left as ASCII or turned into encoded words,
 * and last folded into header lines by myFold. The encoder separates its words with single blanks,
 * because blanks are the only places where myFold can break a line. The body takes a separate
 * path: line ends made uniform, then UTF-8, then base64.
 */
#include "mail/clsMailMessage.h"

#include <QLocale>
#include <QRandomGenerator>

namespace {

// Replaces character by character, so a CR LF pair becomes two blanks. Without it a line break in
// a name or subject would start a new header line.
QString myOneLine(QString text)
{
    for (QChar &c : text) {
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QLatin1Char('\t'))
            c = QLatin1Char(' ');
    }
    return text;
}

bool myIsPlainAscii(const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() > 0x7e)
            return false;
    }
    // A text that looks like an encoded word is encoded, so that it reads
    // back as typed.
    return !text.contains(QLatin1String("=?"));
}

// Folds a header line before it grows past 76 characters, at the blanks
// between words.
QByteArray myFold(const QByteArray &name, const QByteArray &value)
{
    QByteArray out = name + ": ";
    int lineLen = out.size();
    const QList<QByteArray> words = value.split(' ');
    bool first = true;
    for (const QByteArray &w : words) {
        if (!first) {
            // The 1 is the blank before the word. After "Subject: " and a 60 character word the
            // line has 69; a second such word would make 130, so it goes on a new line of 61. A
            // word too long for any line is left whole.
            if (lineLen + 1 + w.size() > 76) {
                // The blank that opens the new line stands for the one between the words, so
                // unfolding gives the value back unchanged.
                out += "\r\n ";
                lineLen = 1;
            } else {
                out += ' ';
                ++lineLen;
            }
        }
        out += w;
        lineLen += w.size();
        first = false;
    }
    return out + "\r\n";
}

} // namespace

clsMailMessage::Address clsMailMessage::ParseAddress(const QString &text)
{
    Address a;
    // The last "<" counts, so a name may hold one itself: "a<b<c>d" gives the name "a<b" and the
    // address "c", and the "d" is dropped.
    const qsizetype lt = text.lastIndexOf(QLatin1Char('<'));
    if (lt < 0) {
        a.address = text.trimmed();
        return a;
    }
    a.name = text.left(lt).trimmed();
    const qsizetype gt = text.indexOf(QLatin1Char('>'), lt + 1);
    a.address = (gt < 0 ? text.mid(lt + 1) : text.mid(lt + 1, gt - lt - 1)).trimmed();
    return a;
}

QByteArray clsMailMessage::EncodeHeaderText(const QString &raw)
{
    const QString text = myOneLine(raw);
    if (myIsPlainAscii(text))
        return text.toLatin1();
    // Encoded words of at most 36 bytes of UTF-8 each (48 characters of
    // base64, 60 with the markers: "Subject: " and one word make 69),
    // never cutting a character.
    QByteArray out;
    QByteArray chunk;
    // Closes the current encoded word. An empty chunk adds nothing, so the final call is harmless
    // for a text that ended just then.
    auto flush = [&] {
        if (chunk.isEmpty())
            return;
        if (!out.isEmpty())
            out += ' ';
        out += "=?UTF-8?B?" + chunk.toBase64() + "?=";
        chunk.clear();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A surrogate pair is taken as one character of two units, since half of it has no UTF-8
        // form of its own.
        qsizetype n = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QByteArray ch = text.mid(i, n).toUtf8();
        // Checked before adding, so a chunk never exceeds 36 bytes: with characters of 3 bytes,
        // twelve fit and the thirteenth starts a new word.
        if (chunk.size() + ch.size() > 36)
            flush();
        chunk += ch;
        i += n - 1;
    }
    flush();
    return out;
}

QByteArray clsMailMessage::FormatDate(const QDateTime &local)
{
    // The C locale keeps day and month names in English, as mail dates need them, whatever the
    // user's language.
    const QLocale c = QLocale::c();
    const int offset = local.offsetFromUtc() / 60;
    // The sign is written apart, so hours and minutes are split from the absolute value: -210
    // minutes gives "-0330".
    const int a = offset < 0 ? -offset : offset;
    return (c.toString(local, QStringLiteral("ddd, dd MMM yyyy HH:mm:ss ")) + (offset < 0 ? u'-' : u'+')
            + QStringLiteral("%1%2").arg(a / 60, 2, 10, QLatin1Char('0')).arg(a % 60, 2, 10, QLatin1Char('0')))
        .toLatin1();
}

QByteArray clsMailMessage::myAddress(const Address &a)
{
    const QByteArray addr = "<" + myOneLine(a.address).toLatin1() + ">";
    const QString name = myOneLine(a.name).trimmed();
    if (name.isEmpty())
        return addr;
    if (myIsPlainAscii(name)) {
        QString quoted = name;
        // Backslashes are doubled first; the other order would double the ones just put before the
        // quotes.
        quoted.replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char('"'), QLatin1String("\\\""));
        return "\"" + quoted.toLatin1() + "\" " + addr;
    }
    // Encoded words stand without quotes, because mail readers do not decode them inside a quoted
    // string.
    return EncodeHeaderText(name) + " " + addr;
}

QByteArray clsMailMessage::myAddressList(const QList<Address> &list) const
{
    QByteArray out;
    for (const Address &a : list) {
        // The blank after the comma also gives myFold a place to break a long list.
        if (!out.isEmpty())
            out += ", ";
        out += myAddress(a);
    }
    return out;
}

QByteArray clsMailMessage::ToBytes() const
{
    // Taken once, so that "Date:" and the Message-ID carry the same moment.
    const QDateTime when = Date.isValid() ? Date : QDateTime::currentDateTime();
    QByteArray out;
    out += myFold("From", myAddress(From));
    if (!To.isEmpty())
        out += myFold("To", myAddressList(To));
    if (!Cc.isEmpty())
        out += myFold("Cc", myAddressList(Cc));
    out += myFold("Subject", EncodeHeaderText(Subject));
    out += "Date: " + FormatDate(when) + "\r\n";
    // ParseAddress also copes with a From.address in the "Name<address>" form. The domain is what
    // follows the first "@"; without one a fixed word takes its place.
    const QString domain = ParseAddress(From.address).address.section(QLatin1Char('@'), 1);
    out += "Message-ID: <" + QByteArray::number(when.toMSecsSinceEpoch()) + "."
        + QByteArray::number(QRandomGenerator::global()->generate64(), 36) + "@"
        + (domain.isEmpty() ? QByteArray("kelvara") : domain.toLatin1()) + ">\r\n";
    out += "MIME-Version: 1.0\r\n";
    out += "Content-Type: text/plain; charset=UTF-8\r\n";
    out += "Content-Transfer-Encoding: base64\r\n";
    out += "\r\n";
    // The body with CR LF line ends, then in lines of 76 characters.
    QString body = Body;
    // CR LF is reduced before lone CRs, or each pair would count as two line ends. "a\r\nb\rc"
    // becomes "a\nb\nc", and then each LF becomes CR LF.
    body.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    body.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    const QByteArray b64 = body.toUtf8().toBase64();
    // An empty body writes no line here, and the message ends with the empty line after the
    // headers.
    for (qsizetype i = 0; i < b64.size(); i += 76)
        out += b64.mid(i, 76) + "\r\n";
    return out;
}
