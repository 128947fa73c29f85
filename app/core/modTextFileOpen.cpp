#include "core/modTextFileOpen.h"

#include "core/modGlobals.h"

#include <QFileDevice>
#include <QFileInfo>
#include <QThread>

TextFileOpenFailure gDescribeTextFileOpenFailure(const QString &path, const QFileDevice &file,
                                                 bool forReading)
{
    if (path.isEmpty())
        return {52, QStringLiteral("ファイル名または番号が不正です。"), false};
    const QFileInfo fi(path);
    if (!QFileInfo(fi.absolutePath()).isDir())
        return {76, QStringLiteral("パスが見つかりません。"), false};
    if (forReading && !fi.exists() && !fi.isSymLink())
        return {53, QStringLiteral("ファイルが見つかりません。"), true};
    if (fi.isDir())
        return {75, QStringLiteral("パス/ファイル アクセス エラーです。"), false};
    if (file.error() == QFileDevice::PermissionsError)
        return {70, QStringLiteral("書き込みできません。"), false};
    return {75, QStringLiteral("パス/ファイル アクセス エラーです。") + u' ' + file.errorString(), false};
}

QString gOpenTextFileWithRetries(const QString &who, const QString &path, int waitMs,
                                 const std::function<std::optional<TextFileOpenFailure>()> &tryOpen)
{
    int failures = 0;
    for (;;) {
        const std::optional<TextFileOpenFailure> e = tryOpen();
        if (!e)
            return QString();
        if (e->notFound)
            return e->description;
        gLogDebug.Add(1, who + QStringLiteral("()Err") + QString::number(e->number) + QStringLiteral(", ")
                             + e->description);
        gLogDebug.Add(1, QStringLiteral("filename=") + path);
        ++failures;
        if (failures > 5)
            return e->description;
        QThread::msleep(ulong(waitMs));
    }
}
