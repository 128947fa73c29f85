#pragma once

// The mail library: the three calls the account object makes.
//
// SendMail(server, recipients, sender, subject, body, file)
//   server      "host:port" (port 25 when missing).
//   recipients  TAB-separated "Name<address>" entries: those before the
//               marker "cc" go to To, those after it to Cc, those after
//               "bcc" are blind copies. An entry ">#save " & folder names
//               the folder of the sent copy (the last one counts).
//   sender      "Name<address>", optionally followed by TAB "user:password"
//               TAB and the method ("LOGIN", "PLAIN", "CRAM-MD5") for SMTP
//               authentication.
//   file        an attachment; none is supported, so it must be "".
//   Gives "" when the server took the mail, else what failed. A sent mail
//   is kept as "<time>-<n>.eml" in the save folder with a "Bcc:" line; a
//   copy that cannot be written leaves the send a success and adds a
//   debug-log line.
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

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <optional>
#include <vector>

QString SendMail(const QString &strServer, const QString &strTo, const QString &strFrom,
                 const QString &strSubject, const QString &strBody, const QString &strFile);
QVariant SortMail(const QString &strDir, const QString &strKey, qint32 intOption, const QString &strFilter,
                  qint32 reserved);
QVariant ReadMail(const QString &strFileName, const QString &strFields, const QString &reserved);

// As SortMail, with the header of each mail listed as the sort read it
// (so that a listing reads each file once). "" on success, else the
// failure; a missing folder lists nothing.
struct SortedMail
{
    QString name;
    clsMailFile header;
    // Its "Date:" as the date sort read it (dateRead false for the
    // subject sort; date nullopt when it did not convert).
    bool dateRead = false;
    std::optional<QDateTime> date;
};
QString SortMailHeaders(const QString &strDir, const QString &strKey, qint32 intOption, const QString &strFilter,
                        std::vector<SortedMail> &mails);

// The address rules of the library: printable ASCII, one "@" with a part
// before it and a domain of labels after it, none of the characters that
// end an address in a header.
bool gIsSendableAddress(const QString &address);
