#pragma once

// The mail library: the three calls the account object makes.
//
// SendMail(server, mail, saveDir)
//   server      the sending server and its login (clsSmtpTransport: host,
//               port, user, password, method); the envelope is made here.
//   mail        the message with its recipients by kind (To, Cc, Bcc).
//   Each recipient's address is narrowed (full-width letters and signs to
//   ASCII); one that still cannot be sent is left out and named in the
//   result, the others go in one session. A mail the server took is kept
//   as "<time>-<n>.eml" in saveDir (none when ""), byte for byte as it
//   went (so its "Bcc:" recipients are not in it); a copy that cannot be
//   written leaves the send a success and adds a debug-log line.
//
// SortMail(folder, key, option, filter, reserved)
//   The names (without folder) of the ".eml" files of a folder, sorted by
//   "Date" (then name) or "Subject" (then name); option 0 ascending, any
//   other descending. A filter "From:=<address>" keeps the mails from that
//   address (any case). Reads the headers only. Gives a QStringList, or a
//   QString with the failure.
//
// ReadMail(file, fields, reserved)
//   For the fields "subject:to:from:date:" the list "Subject: " & subject,
//   "To: " & recipients, "From: " & sender, "Date: " & date, "Body: " &
//   body, all decoded. Gives a QStringList, or a QString with the failure.

#include "mail/clsMailFile.h"
#include "mail/clsMailMessage.h"
#include "mail/clsMailResult.h"
#include "mail/clsSmtpTransport.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <optional>
#include <vector>

clsMailResult SendMail(clsSmtpTransport server, clsMailMessage mail, const QString &saveDir);
QVariant SortMail(const QString &strDir, const QString &strKey, qint32 intOption, const QString &strFilter,
                  qint32 reserved);
QVariant ReadMail(const QString &strFileName, const QString &strFields, const QString &reserved);

// As SortMail, with what a listing shows of each mail listed as the sort
// read it from the header (so that a listing reads each file once). ""
// on success, else the failure; a missing folder lists nothing.
struct SortedMail
{
    QString name;
    QString subject;                  // decoded
    bool hasDate = false;             // a "Date:" line is there
    QString dateValue;                // its value
    std::optional<QDateTime> date;    // converted, nullopt when it does not
};
QString SortMailHeaders(const QString &strDir, const QString &strKey, qint32 intOption, const QString &strFilter,
                        std::vector<SortedMail> &mails);
// What a listing shows of one mail file (its name without folder), read
// from its header alone, as SortMailHeaders reads each: "" on success,
// else why it could not be read.
QString ReadMailHeader(const QString &strFileName, SortedMail &mail);

// The address rules of the library: printable ASCII, one "@" with a part
// before it and a domain of labels after it, none of the characters that
// end an address in a header.
bool gIsSendableAddress(const QString &address);
