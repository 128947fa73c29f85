/*
 * Keeps the data folder in one file-local string and builds each sub-folder path from it on
 * request, so gSetDataDir must run first: until then the paths come out relative, such as
 * "MailSend/".
 */
#include "core/modMyApp.h"

#include "core/KvError.h"
#include "core/modMain.h"

namespace {

// The data folder; set only through gSetDataDir.
QString gDataDir;

} // namespace

void gSetDataDir(const QString &path)
{
    gDataDir = gAddTrailingBackslash(path);
}

QString gGetDataDir()
{
    return gDataDir;
}

QString gGetMailSendDir()
{
    return gGetDataDir() + QStringLiteral("MailSend/");
}

QString gGetExportProfileDir(qint32 kind)
{
    switch (kind) {
    case 0:
        return gGetDataDir() + QStringLiteral("ExportProfileCSV/");
    case 1:
        return gGetDataDir() + QStringLiteral("ExportProfileZEL/");
    case 2:
        return gGetDataDir() + QStringLiteral("ExportProfileTALV/");
    default:
        return QString();
    }
}

QString gGetDecimalFormat(qint32 decimals)
{
    if (decimals < 0)
        throw KvError(QStringLiteral("Invalid procedure call or argument"));
    // Zero is taken apart because the general form below would leave a bare point, "0.".
    if (decimals == 0)
        return QStringLiteral("0");
    return QStringLiteral("0.") + QString(decimals, QLatin1Char('0'));
}
