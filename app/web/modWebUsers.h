#pragma once

// The web user list "user.config" of the data folder: the users whom the
// web viewer lets in, each with a password, a user group (0 to 5) and a
// memo. The viewer reads the passwords as they were entered, so they stay
// so in the file; the file is readable by its owner only.

#include <QList>
#include <QString>

struct WebUser
{
    QString Name;
    QString Pass;
    qint16 Group = 0;
    QString Memo;
};

// Users read from a file at most; the user page adds up to 50.
inline constexpr int kWebUserLoadMax = 99;
inline constexpr int kWebUserEntryMax = 50;

// "user.config" in the data folder.
QString gWebUserFileName();

// The next element `strName` of the text from position intPos (1-based):
// the text between "<name>" and the following "</name>", unescaped, with
// intPos moved past the end tag; "" with intPos unchanged when either tag
// is missing. Names match case-sensitively.
QString myGetXmlValue(qint32 &intPos, const QString &strName, const QString &strText);

// The users of the file, in file order: Name, Pass and Group in sequence
// (the first empty one ends the list), then an optional Memo; a Group that
// is not a number from 0 to 5 reads 0; at most kWebUserLoadMax users. A
// missing or unopenable file gives none (the reader logs the open). An
// error while reading keeps the users read so far and adds
// "myLoadUserList()Err=" and "filename=" to the debug log (number 1).
QList<WebUser> myLoadUserList(const QString &strFileName);

// Writes the file whole, owner-only (0600). Unless the file cannot be
// created (the text writer tries and logs that itself: *created is then
// false), a failure adds "mySaveUserList()Err=" and "filename=" to the debug
// log (number 1). Returns "" on success, else the error description.
QString mySaveUserList(const QString &strFileName, const QList<WebUser> &users, bool *created = nullptr);
