#pragma once

// One SMTP session over libcurl: connect (port 465 with TLS from the
// start, any other port with STARTTLS), authenticate when a user is given,
// hand over the envelope and the message. The server's certificate and
// name are always verified, against the system's store or the file named
// by "SmtpCaFile" in section "MailTls" of the data folder's "kelvara.ini".
//
// With a user set, the session requires encryption: a server that offers
// no STARTTLS gets no AUTH (the result says so), except a server on a
// loopback address (127.0.0.0/8, ::1, "localhost"). Without a user,
// STARTTLS is used whenever the server offers it.
//
// A recipient the server refuses is left out and named in the result; the
// others still get the mail. The whole session (connect, greeting, every
// reply, QUIT) has one deadline; when it passes, or when the program's end
// is asked for (gIsQuitRequested), the connection is dropped without
// waiting for anything; a session asked for after that never starts. Nothing of the dialogue is logged, so the
// password appears nowhere.
//
// libcurl waits for some replies inside its own calls (the reply to the
// message's end, the one to QUIT), so the session runs on a helper thread
// of its own while the calling (UI) thread keeps serving its events at
// least every 50 ms, and drops the connection at the deadline itself.
// Nothing but this object's data crosses between the two.

#include "mail/clsMailResult.h"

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

    // Runs the session. While it runs, the calling thread's events are
    // processed (QCoreApplication::processEvents) at least every 50 ms.
    clsMailResult Send() const;

    // The deadline of one session in milliseconds (60000 unless set; 0 or
    // less puts the default back).
    static void setDeadline(int milliseconds);
    static int Deadline();
    // For tests, whose servers all run on 127.0.0.1: treat a loopback
    // server like any other, so that authentication requires encryption.
    static void setLoopbackIsRemote(bool remote);

    // True for a host that names the computer itself.
    static bool IsLoopbackHost(const QString &host);
};
