#include "model/clsCsvMonthlyBackup.h"

#include "core/KvError.h"
#include "core/clsAtomicFile.h"
#include "core/modCp932.h"
#include "core/modDateText.h"
#include "core/modGlobals.h"
#include "core/modMain.h"
#include "core/modNumberText.h"
#include "core/modTextLines.h"
#include "model/clsCsvLine.h"
#include "model/clsCsvSavedForm.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <algorithm>

// The debug lines name the store's steps, where a reader of the log looks
// for them.

namespace {

using Form = clsCsvSavedForm;

// The rows of the oldest month at the front of the store: `end` rows leave
// it (the month's rows and the rows without a date among them), `written`
// are the month's date rows. False when the month would take every row.
bool gatherMonth(const QStringList &rows, const QDateTime &first, qsizetype &end, QList<qsizetype> &written)
{
    const QDate start = first.date();
    const QString monthKey = gFormatDateTime(first, QStringLiteral("yyyy/mm"));
    clsCsvLine row;
    for (end = 0; end < rows.size(); ++end) {
        const QString &line = rows.at(end);
        const QStringView part = Form::DateTimePart(line);
        bool isDate = false;
        bool sameMonth = false;
        if (Form::IsDateTime(part)) {
            isDate = true;
            sameMonth = part.left(7) == monthKey;
        } else {
            row.setLine(line);
            isDate = row.DateTimePartIsDate();
            if (isDate) {
                const QDate d = row.DateTime().date();
                sameMonth = d.year() == start.year() && d.month() == start.month();
            }
        }
        if (isDate && !sameMonth)
            return true;
        if (isDate)
            written.append(end);
    }
    return false;
}

// Whether a backup file holds a row of one of the (ascending) date-times.
bool fileSharesDateTimes(const QString &fileName, const std::vector<QStringView> &keys)
{
    const QStringList lines = gSplitLines(gFromCp932(gReadFileBytes(fileName)));
    for (const QString &line : lines) {
        if (!line.isEmpty() && std::binary_search(keys.cbegin(), keys.cend(), Form::DateTimePart(line)))
            return true;
    }
    return false;
}

} // namespace

clsCsvMonthlyBackup::~clsCsvMonthlyBackup()
{
    RollBack(nullptr);
}

QDateTime clsCsvMonthlyBackup::MoveOldestMonth(QStringList &rows, const QString &folder)
{
    QDateTime start;
    if (!myGetStartDateTime(rows, start))
        return gZeroDate();
    std::vector<QStringView> keys;
    qsizetype end = 0;
    QList<qsizetype> written;
    gatherMonth(rows, start, end, written);
    keys.reserve(size_t(written.size()));
    for (qsizetype i : std::as_const(written))
        keys.push_back(Form::DateTimePart(rows.at(i)));
    bool merge = false;
    const QString name = myMakeFileName(folder, start, keys, merge);
    if (!name.isEmpty() && mySaveToFile(rows, start, name, merge))
        return start;
    return gZeroDate();
}

bool clsCsvMonthlyBackup::myGetStartDateTime(const QStringList &rows, QDateTime &start)
{
    clsCsvLine row;
    for (const QString &line : rows) {
        const QStringView part = Form::DateTimePart(line);
        try {
            if (Form::IsDateTime(part)) {
                QDateTime when;
                if (clsCsvLine::ParseDateTimeText(part, when)) {
                    start = when;
                    return true;
                }
                continue;
            }
            row.setLine(line);
            if (row.DateTimePartIsDate()) {
                start = row.DateTime();
                return true;
            }
        } catch (const std::exception &e) {
            gLogDebug.Add(1, QStringLiteral("clsCsvLines.myExecBackup_GetStartDateTime()Err=") + gErrorDescription(e));
            return false;
        }
    }
    gLogDebug.Add(1, QStringLiteral("clsCsvLines.myExecBackup_GetStartDateTime()NotFound"));
    return false;
}

QString clsCsvMonthlyBackup::myMakeFileName(const QString &folder, const QDateTime &start,
                                            const std::vector<QStringView> &monthKeys, bool &merge)
{
    // The first file of the month that already holds some of these rows
    // takes them all (a run that ended before its data file was saved left
    // it); else the first free number.
    const QString month = gFormatDateTime(start, QStringLiteral("yyyy年mm月"));
    merge = false;
    for (int n = 1; n <= 99; ++n) {
        const QString name = folder + QStringLiteral("backup-") + month + QLatin1Char('-') + gFormatZeroPadded(n, 2)
                             + QStringLiteral(".csv");
        const QFileInfo info(name);
        if (!info.exists())
            return name;
        if (info.isFile() && fileSharesDateTimes(name, monthKeys)) {
            merge = true;
            return name;
        }
    }
    gLogDebug.Add(1, QStringLiteral("clsCsvLines.myExecBackup_MakeFileName()Err"));
    return QString();
}

bool clsCsvMonthlyBackup::mySaveToFile(QStringList &rows, const QDateTime &start, const QString &fileName, bool merge)
{
    try {
        // Opened first, so that a folder that cannot take the file fails
        // before the month is written (this runs again at every insert
        // while the backup cannot be written).
        clsAtomicFile f(fileName);
        if (!f.Open())
            throw KvError(f.ErrorString());

        qsizetype end = 0;
        QList<qsizetype> written;
        if (!gatherMonth(rows, start, end, written))
            throw KvError(KvMsg::IndexOutOfRange());   // the month would take every row (the file is dropped)

        Held held;
        held.fileName = fileName;
        bool ok = false;
        if (merge) {
            // The rows the file holds and the month's, by date-time; a
            // date-time in both keeps the file's cells and fills its gaps.
            held.existed = true;
            held.oldBytes = gReadFileBytes(fileName);
            QStringList all;
            QHash<QString, qsizetype> byKey;
            for (QString &line : gSplitLines(gFromCp932(held.oldBytes))) {
                if (line.isEmpty())
                    continue;
                byKey.insert(Form::DateTimePart(line).toString(), all.size());
                all.append(std::move(line));
            }
            for (qsizetype i : std::as_const(written)) {
                const QString &line = rows.at(i);
                const auto it = byKey.constFind(Form::DateTimePart(line).toString());
                if (it == byKey.cend()) {
                    all.append(line);
                    continue;
                }
                clsCsvLine stored(all.at(it.value()));
                clsCsvLine row(line);
                if (stored.MergeGapsFrom(row))
                    all[it.value()] = stored.Line();
            }
            std::stable_sort(all.begin(), all.end(), Form::LessByDateTime);
            ok = Form::WriteRows(f, all, all.size(), false, [](qsizetype i) { return i; });
        } else {
            ok = Form::WriteRows(f, rows, written.size(), false, [&written](qsizetype i) { return written.at(i); });
        }
        if (!ok || !f.Commit())
            throw KvError(f.ErrorString());
        held.rows = rows.mid(0, end);
        rows.remove(0, end);            // one range erase
        m_held.push_back(std::move(held));
        return true;
    } catch (const std::exception &e) {
        gLogDebug.Add(1, QStringLiteral("clsCsvLines.myExecBackup_SaveToFile()Err=") + gErrorDescription(e));
        gLogDebug.Add(1, QStringLiteral("filename=") + fileName);
        return false;
    }
}

bool clsCsvMonthlyBackup::RollBack(QStringList *rows)
{
    if (m_held.empty())
        return false;
    // Newest first, so a month moved twice into one file gets its first
    // bytes back.
    for (auto it = m_held.rbegin(); it != m_held.rend(); ++it) {
        bool ok = true;
        if (it->existed)
            ok = clsAtomicFile(it->fileName).Replace(it->oldBytes);
        else
            ok = QFile::remove(it->fileName) || !QFileInfo::exists(it->fileName);
        gLogDebug.Add(1, ok ? QStringLiteral("clsCsvLines.SaveToFile() BackupTakenBack")
                            : QStringLiteral("clsCsvLines.SaveToFile() BackupNotTakenBack"));
        gLogDebug.Add(1, QStringLiteral("filename=") + it->fileName);
        if (rows) {
            it->rows.append(*rows);
            *rows = std::move(it->rows);
        }
    }
    m_held.clear();
    return true;
}
