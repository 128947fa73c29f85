/*
 * Turns a failed open into a numbered description, and repeats an open attempt, passed in as a
 * callback, until it succeeds, reports the file missing or runs out of tries.
 */
#include "core/modTextFileOpen.h"

#include "core/KvError.h"
#include "core/modGlobals.h"

#include <QFileInfo>
#include <QThread>

TextFileOpenFailure gDescribeTextFileOpenFailure(const QString &path, QFileDevice::FileError error,
                                                 const QString &errorString, bool forReading)
{
    if (path.isEmpty())
        return {52, KvMsg::BadFileNameOrNumber(), false};
    const QFileInfo fi(path);
    // The folder is tested before the file: a missing folder gives 76, which is retried, a missing
    // file 53, which is not.
    if (!QFileInfo(fi.absolutePath()).isDir())
        return {76, KvMsg::PathNotFound(), false};
    // A link whose target is gone fails exists() too; isSymLink() keeps it out of the not-found
    // case, so it is retried.
    if (forReading && !fi.exists() && !fi.isSymLink())
        return {53, KvMsg::FileNotFound(), true};
    if (fi.isDir())
        return {75, KvMsg::PathFileAccess(), false};
    if (error == QFileDevice::PermissionsError)
        return {70, KvMsg::PermissionDenied(), false};
    return {75, KvMsg::PathFileAccess() + u' ' + errorString, false};
}

QString gOpenTextFileWithRetries(const QString &who, const QString &path, int waitMs,
                                 const std::function<std::optional<TextFileOpenFailure>()> &tryOpen,
                                 int maxTries)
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
        // Tested before the sleep, so six tries wait at most five times.
        if (failures >= maxTries)
            return e->description;
        QThread::msleep(ulong(waitMs));
    }
}
