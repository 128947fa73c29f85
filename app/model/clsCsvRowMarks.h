#pragma once

// The rows of data files whose place in the file this process has seen,
// for the stores that hold only a file's end (clsCsvLines after
// LoadTailFromFile). Every 32nd row that a store reads from a file's end or
// reads back is marked (its first byte, its number and its date-time part),
// so that a search far back reads a few rows from the nearest mark below
// instead of every row after it. The marks the latest searches started from
// (a few) go into the record of the file's save (clsSavedFileCache), so
// that the next process searches from them too; Adopt takes them back.
// The stretches last read from a mark are kept (four), since the searches
// of one import read the same stretch for each new row.
//
// Invariant: the marks of a file are in ascending order of their bytes,
// and so of their numbers and date-time parts, and hold for the file of
// the inode they were made for: FindRow never reads from a mark of another
// inode nor past the rows read, and a kept stretch serves only the file at
// the very size, time and inode it was read at. The marks hold while the
// file only grows by the process's own appends; what else changes the
// file (a whole save or load, a failed append) forgets them.

#include "model/clsSavedFileCache.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>
#include <vector>

class clsCsvRowMarks
{
public:
    // A row's first byte, its number (1-based) and its date-time part: a
    // mark is what the record of a save keeps of it.
    using Mark = clsSavedFileCache::Mark;
    // A store of a file's end: the file as it was read, the byte where the
    // rows read start and the number of rows before them.
    struct Tail
    {
        qint64 size = -1;
        qint64 mtimeNs = 0;
        quint64 inode = 0;
        qint64 tailByte = 0;
        qsizetype base = 0;
        qint64 ctimeNs = 0;
    };

    // Marks rows of the file of `inode`: rows[0] begins at byte `offset`
    // and is row `firstRow`; `starts`, when given, holds where each row
    // starts after `offset` (else each row is its CP932 bytes and CR LF).
    // False, with nothing marked, when a mark at the byte of one of the rows
    // names another row (the rows' numbers or the marks are wrong).
    [[nodiscard]] static bool MarkRows(const QString &file, quint64 inode, const QStringList &rows, qint64 offset,
                         qsizetype firstRow, const std::vector<qsizetype> *starts = nullptr);
    // The marks of a record of the file's save, in place of those known:
    // those that lie before the rows read (byte `before`, rows up to
    // `lastRow`) and keep the order, in the form of a date-time part.
    static void Adopt(const QString &file, quint64 inode, std::vector<Mark> marks, qint64 before, qsizetype lastRow);
    // The marks the latest searches of the file started from, oldest first.
    static std::vector<Mark> Used(const QString &file, quint64 inode);
    // A search for `key` read back as far as it needed: the mark below the
    // key that it made is where the next search for about that time starts.
    static void UseMarkBelow(const QString &file, quint64 inode, QStringView key);

    // For a store of the file's end whose first row read is not below
    // `key` (a date-time part in the form): the first row at or after
    // `key` (its number, and its text unless it is the first row read,
    // row tail.base + 1, whose text the store has), read from the nearest
    // mark below it without reading back the rows between. False when no
    // mark serves or the file is no longer as read (fileAsRead, asked at
    // most once and only before bytes are read from the file); false with
    // `contradicted` set when the bytes read contradict the marks (no row
    // of the mark's date-time at its byte, a line that is no row of the
    // form, another number of rows before the ones read).
    static bool FindRow(const QString &file, const Tail &tail, QStringView key, const std::function<bool()> &fileAsRead,
                        qint32 &row, QString &text, bool *contradicted = nullptr);

    // Forgets the file's marks; ForgetAll those of every file and the kept
    // stretches.
    static void Forget(const QString &file);
    static void ForgetAll();
};
