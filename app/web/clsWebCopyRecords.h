#pragma once

// What the web output knows of each data copy it wrote: the copy as it
// left it (inode, size, both times) and the source as it was copied from
// (device, inode, size, both times, and the data store's append chain of
// that state). A copy found exactly so is the program's own and holds the
// source's bytes of then; nothing else is taken on trust.
//
// Kept in memory for the process and, per web folder, in one record file
// in the user's cache folder (clsSavedFileCache's), so that the next
// process knows the copies as well. The file is a hint, never the data: it
// is read once per process and folder, and one that cannot be read, fails
// its check sum or names another folder counts as none (every copy is then
// written whole once). It is written without a flush, through a temporary
// file renamed over it, at the end of a run that changed a copy; a run
// that is killed before leaves the records of before, which the copies it
// changed no longer match.

#include <QByteArray>
#include <QHash>
#include <QString>

#include <sys/stat.h>

class clsWebFolder;

class clsWebCopyRecords
{
public:
    struct FileState
    {
        quint64 device = 0;
        quint64 inode = 0;
        qint64 size = -1;
        qint64 mtimeNs = 0;
        qint64 ctimeNs = 0;
        bool operator==(const FileState &) const = default;
    };
    struct Record
    {
        FileState copy;
        FileState source;
        QByteArray chain;   // the source's append chain at `source`; "" unknown
    };

    static FileState StateOf(const struct stat &st);

    // The record of the copy `name` in the folder, or nullptr.
    static const Record *Find(const clsWebFolder &folder, const QByteArray &name);
    static void Set(const clsWebFolder &folder, const QByteArray &name, const Record &record);
    static void Drop(const clsWebFolder &folder, const QByteArray &name);
    // Writes the folder's record file when a record changed since it was
    // read or written.
    static void Save(const clsWebFolder &folder);
    // Forgets the records in memory (as a new process starts); the record
    // files stay.
    static void Forget();

    // The records of one folder, by copy name.
    struct FolderRecords
    {
        QHash<QByteArray, Record> records;
        bool changed = false;   // since read or written
    };

private:
    static FolderRecords &myFolder(const clsWebFolder &folder);
    static void myLoad(const clsWebFolder &folder, FolderRecords &into);
};
