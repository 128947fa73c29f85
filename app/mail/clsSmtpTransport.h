#pragma once

// One SMTP dialogue over libcurl: connect (port 465 with TLS from the
// start, any other port with STARTTLS whenever the server offers it),
// authenticate when a user is given, hand over the envelope and the
// message. The server's certificate and name are always verified, against
// the system's store or the file named by "SmtpCaFile" in section
// "MailTls" of the data folder's "kelvara.ini". Credentials go unencrypted
// only to a server that offers no STARTTLS. Nothing of the dialogue is
// logged, so the password appears nowhere.

#include <QByteArray>
#include <QString>
#include <QStringList>

class clsSmtpTransport
{
public:
    QString Host;
    int Port = 25;
    QString User;         // empty: no authentication
    QString Password;
    QString AuthWay;      // "LOGIN", "PLAIN" or "CRAM-MD5"
    QString EnvelopeFrom;
    QStringList Recipients;
    QByteArray Message;

    // "" when the server took the mail, else the failure: the texts of an
    // unknown host hold "11001", those of no connection or a time-out
    // "10060"; others say what failed and what the server answered.
    QString Send() const;

    // Time-outs of the connection and of the whole dialogue (30 s and
    // 120 s unless set; 0 or less puts the default back).
    static void setTimeouts(int connectMs, int totalMs);
};
