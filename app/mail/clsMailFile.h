#pragma once

// A mail read back from its file (the sent copies): the header fields with
// their encoded words decoded, and the body decoded by its transfer
// encoding and character set. Reading only the header stops at the first
// empty line, so a listing of many mails reads a few hundred bytes of each.

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

class clsMailFile
{
public:
    // Reads the file; "" on success, else the reason.
    QString Load(const QString &path, bool headerOnly);
    // Takes the message from bytes.
    void Parse(const QByteArray &bytes, bool headerOnly);

    // The first field of that name (any case), decoded and unfolded; ""
    // when there is none.
    QString Header(const QString &name) const;
    bool HasHeader(const QString &name) const;
    // The body as text, CR LF between its lines.
    QString Body() const { return m_body; }

    // Encoded words ("=?charset?B?...?=", "=?charset?Q?...?=") decoded; the
    // blanks between two encoded words go.
    static QString DecodeHeaderText(const QByteArray &raw);

    // The moment of a "Date:" value as UTC. Blanks and TABs separate the
    // tokens; a first token with "," is the weekday; then day, month (name
    // or number), year and time; then the zone "+hhmm" / "-hhmm" (+0900 when
    // missing). nullopt for anything else, with the reason in `why`.
    static std::optional<QDateTime> ParseDate(const QString &value, QString *why = nullptr);

private:
    QList<QPair<QByteArray, QByteArray>> m_headers;   // name, raw unfolded value
    QString m_body;
};
