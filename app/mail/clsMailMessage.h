#pragma once

// One mail as it goes out: the header lines and a plain UTF-8 body, written
// as an Internet message (CR LF line ends, header words of other than
// ASCII in their "=?UTF-8?B?...?=" form, the body in base64, so that no
// line of it is a lone "." or too long for a server). The texts of the
// headers never hold a line break: CR, LF and TAB become blanks.

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

class clsMailMessage
{
public:
    struct Address
    {
        QString name;
        QString address;
    };

    // "Name<address>" (the address is what stands after the last "<", up to
    // the next ">"; without "<" the whole text, trimmed, is the address).
    static Address ParseAddress(const QString &text);

    Address From;
    QList<Address> To;
    QList<Address> Cc;
    QList<Address> Bcc;
    QString Subject;
    QString Body;
    // The moment of sending, local time with its offset; the current time
    // when left invalid.
    QDateTime Date;

    // The message to send, built once per mail: it draws the mail's
    // Message-ID, so these bytes are also the copy kept of it. No "Bcc:"
    // line; "Date:" is never the first line; every header line with
    // encoded words stays within 76 characters.
    QByteArray ToBytes() const;

    // The header text of the words of `text` ("" stays ""): ASCII as it
    // stands, anything else as encoded words of at most 60 characters, so
    // that a folded line holds one after any header name of this class.
    static QByteArray EncodeHeaderText(const QString &text);
    // "Thu, 01 Jan 2009 21:34:56 +0900".
    static QByteArray FormatDate(const QDateTime &local);

private:
    QByteArray myAddressList(const QList<Address> &list) const;
    static QByteArray myAddress(const Address &a);
};
