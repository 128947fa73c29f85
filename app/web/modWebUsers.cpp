/*
 * Loads and saves the web users as a small XML text, read by searching for tags and not with an
 * XML parser. myLoadUserList hands one position to successive myGetXmlValue calls, each going on
 * where the last one ended. That makes the order of elements matter: mySaveUserList writes Name,
 * Pass, Group and Memo in the order in which they are read.
 */
#include "web/modWebUsers.h"

#include "core/KvError.h"
#include "core/clsTextReader.h"
#include "core/clsTextWriter.h"
#include "core/modCp932.h"
#include "core/modGlobals.h"
#include "core/modMain.h"
#include "core/modMyApp.h"
#include "web/modWebXml.h"

#include <exception>

QString gWebUserFileName()
{
    return gPathJoin(gGetDataDir(), QStringLiteral("user.config"));
}

QString myGetXmlValue(qint32 &intPos, const QString &strName, const QString &strText)
{
    const QString startTag = u'<' + strName + u'>';
    const QString endTag = QStringLiteral("</") + strName + u'>';
    // From 1-based to 0-based; a position of 0 or less searches from the start.
    const qsizetype from = qMax<qsizetype>(intPos - 1, 0);
    const qsizetype start = strText.indexOf(startTag, from, Qt::CaseSensitive);
    if (start < 0)
        return QString();
    const qsizetype end = strText.indexOf(endTag, start, Qt::CaseSensitive);
    if (end < 0)
        return QString();
    const qsizetype valueStart = start + startTag.size();
    const QString value = end >= valueStart ? strText.mid(valueStart, end - valueStart) : QString();
    // In "<Name>ab</Name>" the end tag is found at 8 and is 7 long, so the position becomes 16,
    // just past the 15 characters when counted from 1.
    intPos = qint32(end + endTag.size() + 1);
    // Unescaped only after the value is cut out, so an escaped "<" in it is never taken for a tag.
    return gXmlUnescape(value);
}

QList<WebUser> myLoadUserList(const QString &strFileName)
{
    QList<WebUser> users;
    if (!gFileExists(strFileName))
        return users;
    clsTextReader reader;
    if (!reader.OpenTextFile(strFileName).isEmpty())
        return users;
    try {
        const QString text = reader.ReadAll();
        reader.CloseTextFile();
        qint32 pos = 1;
        for (int i = 0; i < kWebUserLoadMax; ++i) {
            WebUser u;
            u.Name = myGetXmlValue(pos, QStringLiteral("Name"), text);
            // A missing element and an empty one both give "". The user is appended only at the
            // end of the pass, so one cut short here is dropped.
            if (u.Name.isEmpty())
                break;
            u.Pass = myGetXmlValue(pos, QStringLiteral("Pass"), text);
            if (u.Pass.isEmpty())
                break;
            const QString group = myGetXmlValue(pos, QStringLiteral("Group"), text);
            if (group.isEmpty())
                break;
            bool ok = false;
            const int g = group.trimmed().toInt(&ok);
            // " 3 " gives 3, while "7" and "x" give 0 and the user is kept.
            u.Group = ok && g >= 0 && g <= 5 ? qint16(g) : qint16(0);
            u.Memo = myGetXmlValue(pos, QStringLiteral("Memo"), text);
            users.append(u);
        }
    } catch (const std::exception &ex) {
        // The error may come before or after the close above, so the state is asked first.
        if (reader.IsOpened())
            reader.CloseTextFile();
        gLogDebug.Add(1, QStringLiteral("myLoadUserList()Err=") + gErrorDescription(ex));
        gLogDebug.Add(1, QStringLiteral("filename=") + strFileName);
    }
    return users;
}

QString mySaveUserList(const QString &strFileName, const QList<WebUser> &users, bool *created)
{
    if (created)
        *created = false;
    clsTextWriter writer;
    // Set before the file is created, as it will hold passwords in plain form.
    writer.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const QString openErr = writer.CreateTextFile(strFileName);
    if (!openErr.isEmpty())
        return openErr;
    // Stays true even if the writing below fails, so a caller can tell that from a file that could
    // not be created.
    if (created)
        *created = true;
    try {
        QString out = gXmlDeclaration() + QStringLiteral("\r\n<users>\r\n");
        const QString indent(8, u' ');
        for (const WebUser &u : users) {
            out += QStringLiteral("    <user>\r\n");
            // gXmlElement escapes the value and ends the line itself.
            out += indent + gXmlElement(QStringLiteral("Name"), u.Name);
            out += indent + gXmlElement(QStringLiteral("Pass"), u.Pass);
            out += indent + gXmlElement(QStringLiteral("Group"), QString::number(u.Group));
            out += indent + gXmlElement(QStringLiteral("Memo"), u.Memo);
            out += QStringLiteral("    </user>\r\n");
        }
        out += QStringLiteral("</users>");
        // Declared Shift_JIS: what only CP932 holds goes as references.
        writer.WriteLine(gToShiftJisXmlText(out));
        // Closed inside the try, so that an exception from the close is logged and returned like
        // one from the write.
        writer.CloseTextFile();
        return QString();
    } catch (const std::exception &ex) {
        // The writer drops what it wrote: the old file stays whole.
        const QString err = gErrorDescription(ex);
        gLogDebug.Add(1, QStringLiteral("mySaveUserList()Err=") + err);
        gLogDebug.Add(1, QStringLiteral("filename=") + strFileName);
        return err;
    }
}
