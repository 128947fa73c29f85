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
#include <QList>
#include <QString>

#include <optional>
#include <vector>

class clsSavedFileCache
{
public:
    // A row of the file whose place a search started from: its first
    // byte, its number (1-based) and its date-time text.
    struct Mark
    {
        qint64 offset = 0;
        qint64 row = 0;
        QString key;
    };
    struct Record
    {
        qint64 size = -1;
        qint64 mtimeNs = 0;
        qint64 ctimeNs = 0;
        quint64 inode = 0;
        qint64 rows = 0;
        QByteArray lastRow;   // the bytes of the file's last line, CR LF included
        std::vector<Mark> marks;   // by offset
        // The mark of the saves that only added rows at the file's end since
        // a store last wrote it whole or read it ("" in records of before).
        QByteArray chain;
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
                      const QByteArray &lastRow, const std::vector<Mark> &marks = {},
                      const QByteArray &chain = QByteArray());
    // The record of the file when one is there and the file is still as it
    // describes (size, times, inode); nullopt otherwise (with a debug line
    // when a record was there but does not hold). The caller compares the
    // last row's bytes and calls Reject when they differ. `quiet`: without
    // the debug line (a look that only asks whether the file is as saved).
    static std::optional<Record> Find(const QString &dataFile, bool quiet = false);
    // A record found that the file's bytes contradict (its last row, its
    // row count, its marks): removed, so that no later process trusts it
    // either, with a debug line when there was one (true then).
    static bool Reject(const QString &dataFile, const QString &why);
    // Removes the file's record, if any, without a word (a file saved in a
    // form that is not to be taken from its end).
    static bool Forget(const QString &dataFile);

    // A record of another kind kept the same way (such as where a logger
    // file was last read to), under its key: its fields as stored, when
    // the record holds `count` of them and passes its checks (else
    // nullopt, with a debug line when one was there). The caller checks
    // that the fields still describe the file.
    static void StoreFields(const QString &kind, const QString &key, const QList<QByteArray> &fields);
    static std::optional<QList<QByteArray>> FindFields(const QString &kind, const QString &key, qsizetype count);
    // The same for a record of `minCount` to `count` fields (a kind that
    // gained fields keeps reading the records of before).
    static std::optional<QList<QByteArray>> FindFields(const QString &kind, const QString &key, qsizetype minCount,
                                                       qsizetype count);

    // The path of a record file of its own kind for `key` in the records'
    // folder ("" while the cache is off), for a record too large for the
    // line form above, written and read by its kind's owner.
    static QString RecordFilePath(const QString &kind, const QString &key);

private:
    static QString myRecordPath(const QString &kind, const QString &key);
    static std::optional<QList<QByteArray>> myFindFields(const QString &kind, const QString &key, qsizetype minCount,
                                                         qsizetype count, bool quiet);
};
