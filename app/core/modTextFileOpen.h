#pragma once

// The open-with-retries of the text reader and writer: an open is tried
// up to six times, each failure leaving two debug-log lines, with a plain
// sleep between the attempts.

#include <QFileDevice>
#include <QString>

#include <functional>
#include <optional>

// Why one attempt failed: an error number, its description, and whether the
// file itself is missing from a folder that exists.
struct TextFileOpenFailure
{
    int number = 0;
    QString description;
    bool notFound = false;
};

// The failure of an attempt to open `path`, given the file's error and its
// text. Only a reader (`forReading`) has a not-found failure.
TextFileOpenFailure gDescribeTextFileOpenFailure(const QString &path, QFileDevice::FileError error,
                                                 const QString &errorString, bool forReading);

// Calls `tryOpen` until it gives no failure (then ""), at most `maxTries`
// times (six unless told). After each failure: the debug lines `who`
// "()Err" number ", " description and "filename=" path, then a sleep of
// waitMs before the next try; the last failure's description is the result.
// A not-found failure ends at once, without a log line.
QString gOpenTextFileWithRetries(const QString &who, const QString &path, int waitMs,
                                 const std::function<std::optional<TextFileOpenFailure>()> &tryOpen,
                                 int maxTries = 6);
