#pragma once

// The outcome of sending one mail: what happened (its kind), the server's
// answer or the cause behind it, and the recipients that were left out,
// each with its reason. The user's message is chosen from the kind, once,
// here.

#include <QList>
#include <QString>

class clsMailResult
{
public:
    enum class Kind {
        Sent,           // the server took the message (Skips may name recipients left out)
        NoServer,       // no sending server set
        BadSetting,     // a setting that cannot be used (Detail says which)
        NoRecipient,    // no address left to send to (Skips say why, when any)
        HostNotFound,   // the server's name does not resolve
        NoAnswer,       // no connection, or the try's deadline passed before the server took the message
        NoEncryption,   // authentication on and the server offers no encryption: no password was sent
        TlsFailed,      // the encrypted connection could not be made (certificate, handshake)
        AuthFailed,     // the server refused the login
        Refused,        // the server refused the sender or the message
        Failed,         // any other failure of the session
        Stopped,        // the program's end cut the session short (or came before it)
        Unexpected,     // an error of the program itself
    };
    enum class SkipKind {
        BadAddress,   // cannot be written as a mail address: not offered to the server
        Refused,      // the server refused it (RCPT)
    };
    struct Skip
    {
        QString address;
        SkipKind kind = SkipKind::BadAddress;
        QString serverText;
    };

    clsMailResult() = default;
    explicit clsMailResult(Kind kind, const QString &detail = QString()) : kind(kind), Detail(detail) {}

    Kind kind = Kind::Failed;
    // The server's last answer, or the cause of a failure; never a secret.
    QString Detail;
    QList<Skip> Skips;

    bool IsSent() const { return kind == Kind::Sent; }
    // Sent to every recipient.
    bool IsComplete() const { return IsSent() && Skips.isEmpty(); }
    // Another try could change the outcome: the message was not taken, not
    // because no recipient was left, nor because the program is ending.
    bool IsWorthRetry() const
    {
        return !IsSent() && kind != Kind::Stopped && !(kind == Kind::NoRecipient && !Skips.isEmpty());
    }

    // The user's message for the kind ("" when sent).
    QString Message() const;
    // The user's message for one recipient left out.
    static QString SkipMessage(const Skip &skip);
    // Every message of the result, the kind's first, CR LF between them.
    QString AllMessages() const;
};
