#pragma once

// The size cap's move of a data store's oldest calendar month into a
// monthly backup file, and the taking back of such a move. The store
// (clsCsvLines) decides when a month moves and commits or takes back the
// moves with its save; this class writes the files and holds what each
// move needs to be undone.
//
// A move writes the date rows of the month of the store's first date row
// into "backup-yyyy年mm月-NN.csv" of the backup folder (in the saved form,
// clsCsvSavedForm; NN from 01 to 99): the first file of the month that
// already holds some of the same date-times (left by a run that ended
// between the backup and the data file) takes them, merged by date-time
// (the file's non-empty cells win), else the first free number. The rows
// of the month, and the rows without a date among them, then leave the
// front of the store. A month that would take every row, a month without a
// free name, a file that cannot be written: nothing leaves the store, and
// the reason is in the debug log.
//
// Invariant: until Commit, every row that a move took is held here, and so
// is the file it wrote as it was before (none, or its old bytes). RollBack,
// and the object's end without Commit, give every file touched its old
// state back, newest move first (a month moved twice into one file gets its
// first bytes back), so each reading stays in exactly one of the data file
// or one backup file.

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <vector>

class clsCsvMonthlyBackup
{
public:
    clsCsvMonthlyBackup() = default;
    ~clsCsvMonthlyBackup();
    clsCsvMonthlyBackup(const clsCsvMonthlyBackup &) = delete;
    clsCsvMonthlyBackup &operator=(const clsCsvMonthlyBackup &) = delete;

    // Moves the oldest month at the front of `rows` (a store's rows in
    // order) into its file in `folder` (ending with the separator), as
    // above. The date-time of the month's first date row, or the zero date
    // when nothing moved.
    QDateTime MoveOldestMonth(QStringList &rows, const QString &folder);

    // The moves belong to a save that went through: nothing to take back.
    void Commit() { m_held.clear(); }
    // Takes every move back; with `rows`, the rows the moves took return to
    // its front. False when there was none.
    bool RollBack(QStringList *rows);

    // Moves not committed nor taken back yet.
    qint32 HeldCount() const { return static_cast<qint32>(m_held.size()); }

private:
    // A month moved into a backup file: the file, its bytes before (when
    // the month merged into it) and the rows that left the store.
    struct Held
    {
        QString fileName;
        bool existed = false;
        QByteArray oldBytes;
        QStringList rows;
    };

    static bool myGetStartDateTime(const QStringList &rows, QDateTime &start);
    static QString myMakeFileName(const QString &folder, const QDateTime &start,
                                  const std::vector<QStringView> &monthKeys, bool &merge);
    [[nodiscard]] bool mySaveToFile(QStringList &rows, const QDateTime &start, const QString &fileName, bool merge);

    std::vector<Held> m_held;
};
