#pragma once

// What the data file store knew of each data file when it last saved it,
// kept in the user's cache folder (one small record file per data file,
// never beside the data), so that the next process can take a file it
// finds exactly so (size, modification and change time, inode, and the
// bytes of its last row) without reading it whole: it then knows the
// number of rows and that every row is in the form the save writes.
//
// A record is a hint, never the data: a record that cannot be read, is of
// another format, fails its check sum, names another file or describes a
// file that has changed since (by anyone) is ignored with a debug line,
// and the file is loaded whole as without it. Records are written without
// a flush; a torn one fails its check sum.
//
// The cache is off until a folder is set (the program sets the user's
// cache folder at start; tests and benchmarks a folder of their own).

#include <QByteArray>
#include <QString>

#include <optional>

class clsSavedFileCache
{
public:
    struct Record
    {
        qint64 size = -1;
        qint64 mtimeNs = 0;
        qint64 ctimeNs = 0;
        quint64 inode = 0;
        qint64 rows = 0;
        QByteArray lastRow;   // the bytes of the file's last line, CR LF included
    };

    // The folder of the records (ending in "/"); "" switches the cache off.
    static void SetFolder(const QString &folder);
    static QString Folder();
    // The user's cache folder for the records.
    static QString DefaultFolder();

    // Records the file as it is now, after a save that left `rows` rows
    // ending in `lastRow` (with its CR LF); the file's size, time and inode
    // must still be those given (the save's), else nothing is recorded.
    static void Store(const QString &dataFile, qint64 size, qint64 mtimeNs, quint64 inode, qint64 rows,
                      const QByteArray &lastRow);
    // The record of the file when one is there and the file is still as it
    // describes (size, times, inode); nullopt otherwise (with a debug line
    // when a record was there but does not hold). The caller compares the
    // last row's bytes and calls Reject when they differ.
    static std::optional<Record> Find(const QString &dataFile);
    // A record found that the file's bytes contradict: ignored, with a
    // debug line.
    static void Reject(const QString &dataFile, const QString &why);

private:
    static QString myRecordPath(const QString &dataFile);
};
