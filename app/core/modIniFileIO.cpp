#include "core/modIniFileIO.h"

QString gEncodeIniText(const QString &text)
{
    QString s = text;
    return s.replace(QStringLiteral("\r\n"), QStringLiteral("~%"));
}

QString gDecodeIniText(const QString &text)
{
    QString s = text;
    return s.replace(QStringLiteral("~%"), QStringLiteral("\r\n"));
}
