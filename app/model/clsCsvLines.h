#pragma once

// One sensor data file ("j_data.csv") in memory: the row texts in ascending
// order of their date-time text, one row per date-time text. Rows are kept
// as texts and parsed only when needed. The store loads, saves, inserts and
// finds rows; beside it:
// - clsCsvSavedForm: the form the save writes and its recognisers (the
//   date-time parts in the system's form, the scan of a whole file, the
//   rows of a stretch of lines);
// - clsCsvMonthlyBackup: the move of the oldest month into a monthly
//   backup file and its taking back;
// - clsCsvRowMarks: the rows of data files whose place the process has
//   seen, from which a store of a file's end reads a row far back;
// - clsSavedFileCache: the records of the files saved by earlier processes;
// - clsCsvSearch: the searches by halving that callers run on a store.
//
// AddSort keeps the order, merges a row into a stored row of the same
// date-time text (stored non-empty cells win) and, with a backup folder
// set, keeps the store at MaxRows rows by moving the oldest calendar month
// into a monthly backup file (clsCsvMonthlyBackup says which file and
// how). When that file cannot be written no row is dropped: the failure is
// logged, BackupDateTime is the zero date and the move is tried again at
// the next insert.
//
// What a caller reads after each AddSort (and then sets IsBackupExec back
// to false):
// - IsBackupExec false: no size-cap run since the caller last cleared it.
// - IsBackupExec true, BackupDateTime a date: the store went past MaxRows
//   and every row of the month of BackupDateTime (the date-time of the
//   first row moved) went into a backup file in BackupDir and left the
//   store. Report the maximum row count reached and that month's data
//   moved to a backup file.
// - IsBackupExec true, BackupDateTime the zero date: the store went past
//   MaxRows but the backup file could not be written (no date row to start
//   from, all 99 names of the month taken, the file could not be created or
//   written, or the month would have taken every row). NOTHING was removed:
//   the store holds every row (Count above MaxRows), SaveToFile writes them
//   all, and the reason is in the debug log. Report the maximum row count
//   reached and that writing the backup file failed, with the data kept;
//   never that data was deleted. While the backup keeps failing, every
//   later insert of a new row tries the move again and sets IsBackupExec
//   again, so a caller that reports per row reports the failure once per
//   run (a later success within the run is reported as usual).
//
// A month written to a backup file belongs to the store's next save: the
// move is held until SaveToFile has written "j_data.csv". When that save
// fails, or the store is cleared, reloaded or destroyed without one, the
// move is taken back and the rows return to the store, so every reading
// stays in exactly one of the data file or one backup file.
//
// A save after a load of a file in the saved form (clsCsvSavedForm) that
// only added rows after the loaded ones appends those rows to the file,
// with one flush to disk, instead of replacing it: the file ends byte for
// byte as the full save would write it. A file changed on disk since the
// load, or a store whose loaded rows changed, is saved whole. A failed
// append cuts the file back to its loaded length.
//
// A last line that has no line end is the tail of a write that did not
// finish: without a "," it holds no reading (only part of a date-time) and
// is left out; with one its date-time is whole, and the row is kept, but
// the next row of its date-time takes its place (filled in with its cells)
// instead of merging under it, since its last cell may be cut. Either case
// leaves a debug line.
//
// LoadTailFromFile reads only the end of a file that this process loaded
// or saved whole in the saved form and that is unchanged since (same size,
// time and inode), or that an earlier process saved last and that is
// exactly as its record says (clsSavedFileCache: size, times, inode and
// the last row's bytes): the store then holds the file's last rows and
// counts the rows before them. Whatever reads or changes a row before
// those (a search for an older time, an older row added, the size cap, a
// save that is no append) first reads back as far as it needs, so every
// caller sees the rows a whole load gives. When that read meets rows it
// cannot take, or a file that contradicts what was known of it (changed
// meanwhile, another number of rows, marks that are not where they were),
// the store forgets what it knew of the file, drops its record, loads it
// whole and adds again the rows AddSort took since, with a debug line:
// the store then holds what a whole load and the same AddSorts give. An
// import of rows newer than the last thus costs the end of the file.
//
// A whole load of a file in the saved form whose bytes are all ASCII (the
// usual data file) keeps the file's bytes and where each row starts, and
// makes the row texts only when the rows are first read as a list or
// changed: RowText and ChCount read one row from the bytes, and
// LoadedFileBytes hands them on as they are (the data grid keeps them so).

#include "model/clsCsvMonthlyBackup.h"
#include "model/clsCsvSearch.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>

#include <vector>

class clsCsvLine;
class clsExtractData;
class clsSensor;

class clsCsvLines
{
public:
    static constexpr qint32 DefaultMaxRows = 65000;

    clsCsvLines();
    ~clsCsvLines();
    // A copy shares no pending backup: only the store that moved a month
    // commits or takes it back.
    clsCsvLines(const clsCsvLines &other);
    clsCsvLines &operator=(const clsCsvLines &other);

    QString FileName() const { return m_fileName; }
    void setFileName(const QString &v);
    QString BackupDir() const { return m_backupDir; }
    void setBackupDir(const QString &v) { m_backupDir = v; }
    bool IsBackupExec() const { return m_isBackupExec; }
    void setIsBackupExec(bool v) { m_isBackupExec = v; }
    // The date-time of the first row moved by the last size-cap run, or the
    // zero date when that run could not write its backup file (all rows
    // kept; see above). Keeps its value between runs.
    QDateTime BackupDateTime() const { return m_backupDateTime; }
    void setBackupDateTime(const QDateTime &v) { m_backupDateTime = v; }

    // These trap their own errors.
    // Every date-time part in another form is rewritten as
    // "yyyy/mm/dd hh:nn"; when that leaves the rows out of time order they
    // are put in order (stable; rows of one minute are all kept).
    bool LoadFromFile();
    // The same for the lines from byte fromByte of the file on (where an
    // earlier read ended: a line start); the store then holds those rows
    // only and its save never appends. `fd`, when given, is an open
    // descriptor of the file that the lines are read through (left open).
    bool LoadFromFileAt(qint64 fromByte, int fd = -1);
    // The file's last rows when the process knows the rest (see above),
    // else the whole file as LoadFromFile.
    bool LoadTailFromFile();
    // Rows before this one (1-based) are not read yet; 1 for a whole store.
    qint32 FirstLoadedRow() const { return static_cast<qint32>(m_base + 1); }
    // Where a search by halving for a date-time text `key` may start: the
    // first row read, after reading back from the file's end until that
    // row's text is below `key` (every row before it is then below too) or
    // the whole file is read (1). KvError when the file changed meanwhile.
    qint32 SearchStartRow(QStringView key) const;
    // For a store of a file's last rows whose first row is not below
    // `key`: the first row of the file at or after `key` (its number and
    // text), read from the nearest row before it that an earlier read of
    // this file by the process marked, without reading back the rows
    // between. False when no mark serves or the file changed (the caller
    // then reads back).
    bool FindRowFromMark(QStringView key, qint32 &row, QString &text) const;
    bool LoadFromFileEx(const clsSensor &objSensor, const clsExtractData &objExtract);
    [[nodiscard]] bool SaveToFile(qint32 lngSaveNum);

    // These trap no errors (KvError to the caller).
    void AddLine(const clsCsvLine &row);
    void AddLine2(const QString &strLine);
    void AddSort(clsCsvLine &row);
    void Clear();
    void RemoveRow(qint32 lngRow);                         // 1-based
    qint32 Count() const
    {
        return static_cast<qint32>(m_base + m_rows.size() + myUndecodedCount() + m_pending.size());
    }
    qint32 ChCount() const;
    QString RowText(qint32 lngRow) const;                  // 1-based
    void setRowText(qint32 lngRow, const QString &text);
    // True when row lngRow (1-based) is the kept last line of the load that
    // had no line end: a write that may not have finished (see above).
    bool IsTornRow(qint32 lngRow) const;

    // A stamp of the rows as they are now: it changes with every change of
    // the rows (and on every load or clear) and is never the same for two
    // states of any two stores of the process, so a cache of derived values
    // can tell whether it still describes this store.
    quint64 Revision() const { return m_revision; }

    // The rows in order (row i is Rows().at(i - 1)); also walks them.
    // RowText reads one row without joining the rows AddSort placed between
    // stored rows, so reads between inserts stay cheap; Rows() joins them.
    const QStringList &Rows() const { myLoadHead(); myMergePending(); return m_rows; }

    // While the store holds the rows of a whole load as the file's bytes
    // (see above; nothing changed since): those bytes, each row ended by
    // CR LF, and where rows 1..Count start in them followed by the size.
    // False, and nothing set, once the rows are texts.
    bool LoadedFileBytes(QByteArray &bytes, std::vector<qsizetype> &rowStarts) const;
    // The same with the store's own starts instead of a copy: valid until
    // the store next changes; null, and nothing set, once the rows are texts.
    const std::vector<qsizetype> *LoadedRowStarts(QByteArray &bytes) const;
    // The same, with each row's calendar minute, read from its date-time
    // part as the load checked it: its Julian day times 1440 plus the
    // minute of the day.
    bool LoadedFileBytes(QByteArray &bytes, std::vector<qsizetype> &rowStarts, std::vector<qint64> &rowMinutes) const;
    QStringList::const_iterator begin() const { return Rows().cbegin(); }
    QStringList::const_iterator end() const { return Rows().cend(); }

    // The size cap (65000 rows); tests lower it.
    qint32 MaxRows() const { return m_maxRows; }
    void setMaxRows(qint32 v) { m_maxRows = v; }

    // Wait after a failed save attempt (200 ms); tests shorten it.
    static void setSaveRetryWaitMs(int ms);
    // Forgets what the process knows of every data file, as a new process
    // starts (tests and benchmarks).
    static void ForgetKnownFiles();

    // The mark of the saves that only added rows at the end of the data
    // file since a store last wrote it whole or read it, when the file is
    // now in the state given (size, times in ns, inode) and that is the
    // state a store of this process, or by its record an earlier one, left
    // or found it in; "" otherwise (changed by someone else since, or not
    // known). Two states of one file with the same mark: the later one
    // starts with the earlier one's bytes.
    static QByteArray AppendChain(const QString &fileName, qint64 size, qint64 mtimeNs, qint64 ctimeNs,
                                  quint64 inode);

    // Backup files written for the next save and not committed by one yet.
    qint32 PendingBackupCount() const { return m_backup.HeldCount(); }

    // Whether the next SaveToFile(0) would append to the file (the rows it
    // loaded or last wrote are unchanged in memory, the file as then).
    bool CanAppend() const;

    // Called with a step name at each step of a save ("backup written",
    // "data written" or, when appending, "data appended", then "data
    // committed"); tests stop the process there.
    using SaveStepHook = void (*)(const char *step);
    static void setSaveStepHook(SaveStepHook hook);

private:
    [[nodiscard]] bool mySaveToFileSub(qint32 lngSaveNum);
    [[nodiscard]] bool myAppendToFile(bool &appended);
    void myRowsChangedBefore(qsizetype index);
    void myExecBackup();
    void myRollBackBackups(bool restoreRows);
    void myCheckRow(qint32 lngRow) const;
    void myTouch();
    void myMergePending() const;
    void myClearRows();
    void myLoadHead() const;
    void myReadBackTo(QStringView key) const;
    // One read of the bytes before the rows held; false when they
    // contradict what was known (the caller loads the file whole).
    bool myReadBackOnce(qint64 &chunk, QString &why) const;
    // Rows read back from just before the first row held, starting at byte
    // fromByte of the file: they join the front of the store.
    void myPrependRows(QStringList &&rows, qint64 fromByte) const;
    void myForgetFile() const;
    bool myLoadSavedForm(QByteArray &bytes, std::vector<qsizetype> &starts, std::vector<qint64> &minutes);
    void myDecodeRows() const;
    qsizetype myUndecodedCount() const { return m_rowStarts.empty() ? 0 : qsizetype(m_rowStarts.size()) - 1; }

    // The rows in order, but for the rows AddSort placed between them and
    // has not merged in yet: those wait in m_pending, found by their
    // date-time text (none equal to a text of m_rows) through
    // m_pendingIndex, each with the row of m_rows it goes after, and join
    // m_rows in one pass when the rows are next read, so a backfill costs no
    // shift of the list per row. Until then m_rows changes only by appends
    // and in place.
    struct PendingRow
    {
        qsizetype after;         // the number of rows of m_rows before it
        QString key;             // its date-time text
        QString line;
    };
    mutable QStringList m_rows;
    // Rows not made into texts yet (m_rows then holds none): the file's
    // bytes, with the start of every row and the size last.
    mutable QByteArray m_fileBytes;
    mutable std::vector<qsizetype> m_rowStarts;
    mutable std::vector<qint64> m_rowMinutes;   // per row, with m_rowStarts
    // The months AddSort moved into backup files, until a save commits them.
    clsCsvMonthlyBackup m_backup;
    mutable std::vector<PendingRow> m_pending;
    mutable QHash<QString, qsizetype> m_pendingIndex;   // date-time text -> m_pending position
    // m_pending positions in the order of their places (after, then
    // date-time text), so that a row is read by its number without merging.
    mutable std::vector<qsizetype> m_pendingOrder;
    const QString &myRowRef(qsizetype index) const;     // 0-based, pending rows included
    QString m_fileName;
    QString m_backupDir;
    bool m_isBackupExec = false;
    QDateTime m_backupDateTime;
    qint32 m_maxRows = DefaultMaxRows;
    quint64 m_revision = 0;

    // What the data file holds as far as the store knows: rows
    // [0, m_fileRows) of m_rows as the save writes them and nothing else,
    // at the size, time and inode it had then; -1 when not known.
    mutable qsizetype m_fileRows = -1;
    // A store of the file's last rows: the rows before them (not read) and
    // the byte where the rows read start.
    mutable qsizetype m_base = 0;
    mutable qint64 m_tailByte = 0;
    struct FileStamp
    {
        qint64 size = -1;
        qint64 mtimeNs = 0;
        qint64 ctimeNs = 0;   // a rewrite that puts the time back changes it
        quint64 inode = 0;
        bool operator==(const FileStamp &) const = default;
    };
    FileStamp m_fileStamp;
    // The append chain of the file at m_fileStamp (AppendChain).
    QByteArray m_chain;
    static FileStamp myStampOf(const QString &fileName);
    // The chain of the file at `stamp`: the one known of it (by this
    // process or its record) when the file was in that state, else a new one.
    static QByteArray myChainAt(const QString &fileName, const FileStamp &stamp);
    // The file holds the first `rows` rows as the save writes them; its
    // state is `stamp` when given, else asked by its path. The file is
    // known to later stores (and recorded for later processes) only when
    // those rows are in the saved form; rows before `checkFrom` are.
    void myRememberFile(qsizetype rows, const FileStamp *stamp = nullptr, qsizetype checkFrom = 0);
    // The same for a file of that name at `stamp`, `rows` rows in all,
    // whose last row is `lastRow` (none: no record of the save is kept):
    // what a save remembers of the file it wrote, also once the store is
    // gone (a commit group's rename).
    static void myRememberSaved(const QString &fileName, const FileStamp &stamp, qsizetype rows,
                                const QString *lastRow, const QByteArray &chain);
    // A store of a file's end that met rows it cannot take, or a file that
    // contradicts what was known of it: forgets what it knew (and the
    // file's record), loads the file whole and adds again the rows
    // AddSort took since the end was read. KvError only when the file
    // cannot be read at all.
    void myLoadWholeInstead(const QString &why) const;
    // Forgets what is known of the file and drops its record, with a
    // debug line saying why.
    void myForgetWithLine(const QString &fileName, const QString &why) const;
    // The rows AddSort took while the store held a file's end.
    mutable QStringList m_replay;
    QString m_tornKey;   // date-time text of a kept last line without a line end
};
