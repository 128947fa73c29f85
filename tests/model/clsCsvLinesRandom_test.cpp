// Data files made of random pieces (date-times whole, cut and in other
// forms, cells, blanks, quotes, CP932 characters whole and cut, CR and LF in
// any mix): a load and a save give a file that loads as the same rows and
// saves again as the same bytes, and a read of its end alone gives the rows
// a whole read gives.
//
// A store edited as the imports edit it, at random: rows of random times
// (most after the last, some among the stored ones, some on a stored time)
// added by AddSort, saved now and then (an append where it can be), and
// taken up again by a load of the file's end as the next run does. After
// every save the file holds what a whole save of the rows writes, and a
// whole load and a load of the end give the rows a plain model of the
// merge gives.

#include "model/clsCsvLine.h"
#include "model/clsCsvLines.h"
#include "model/clsSavedFileCache.h"

#include "core/modDateText.h"

#include "RandomPieces.h"
#include "TestDataDir.h"

#include <QDir>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <random>

namespace {

const char *const kPieces[] = {
    "2026/12/01 10:00", "2026/12/01 10:00", "2026/12/01 09:59", "2026/12/02 00:00", "2026/1/2 3:04",
    "2026-12-01 10:00:00", "2026/12/01", "10:00", "2026/13/01 10:00", "2026/12/01 10:0",
    ",", ",", ",", "1.5", "-2", "", " ", "\"", "x", "\x82\xa0", "\x82", "\r\n", "\r\n", "\n", "\r"};

std::string rowsOf(const clsCsvLines &s)
{
    return s.Rows().join(QLatin1Char('\n')).toStdString();
}

// The rows by date-time text, each with its cells: a row of a stored time
// fills the stored row's empty cells, and its other cells give way.
class MergeModel
{
public:
    void add(const QString &key, const QStringList &cells)
    {
        QStringList &have = m_rows[key];
        while (have.size() < cells.size())
            have << QString();
        for (qsizetype i = 0; i < cells.size(); ++i)
            if (have[i].isEmpty())
                have[i] = cells[i];
    }
    QByteArray bytes() const
    {
        QByteArray out;
        for (const auto &[key, cells] : m_rows)
            out += (key + QLatin1Char(',') + cells.join(QLatin1Char(','))).toLatin1() + "\r\n";
        return out.isEmpty() ? QByteArray("\r\n") : out;
    }
    std::string rows() const
    {
        QStringList out;
        for (const auto &[key, cells] : m_rows)
            out << key + QLatin1Char(',') + cells.join(QLatin1Char(','));
        return out.join(QLatin1Char('\n')).toStdString();
    }

private:
    std::map<QString, QStringList> m_rows;
};

TEST(CsvLinesRandom, ALoadAndASaveSettleAtOnceAndTheEndAloneReadsAsTheWhole)
{
    clsCsvLines::setSaveRetryWaitMs(0);
    TestDataDir dir;
    const QString path = dir.file(QStringLiteral("j_data.csv"));
    std::mt19937 random(20261218);
    for (int round = 0; round < 400; ++round) {
        const QByteArray bytes = gRandomPieces(random, kPieces, 79);
        dir.write(QStringLiteral("j_data.csv"), bytes);
        const std::string what = bytes.toHex(' ').toStdString();
        clsCsvLines first;
        first.setFileName(path);
        ASSERT_TRUE(first.LoadFromFile()) << what;
        const std::string rows = rowsOf(first);
        ASSERT_TRUE(first.SaveToFile(0)) << what;
        const QByteArray saved = dir.read(QStringLiteral("j_data.csv"));

        clsCsvLines second;
        second.setFileName(path);
        ASSERT_TRUE(second.LoadFromFile()) << what;
        ASSERT_EQ(rowsOf(second), rows) << what;
        ASSERT_TRUE(second.SaveToFile(0)) << what;
        ASSERT_EQ(dir.read(QStringLiteral("j_data.csv")).toHex(' ').toStdString(), saved.toHex(' ').toStdString()) << what;

        clsCsvLines tail;
        tail.setFileName(path);
        ASSERT_TRUE(tail.LoadTailFromFile()) << what;
        ASSERT_EQ(tail.Count(), second.Count()) << what;
        ASSERT_EQ(rowsOf(tail), rows) << what;
    }
}

TEST(CsvLinesRandomEdits, SavesAppendOrRewriteAsAWholeSaveWouldAndEveryLoadGivesTheMergedRows)
{
    clsCsvLines::setSaveRetryWaitMs(0);
    TestDataDir dir;
    TestDataDir cache;
    clsSavedFileCache::SetFolder(cache.path());
    const struct CacheOff
    {
        ~CacheOff() { clsSavedFileCache::SetFolder(QString()); }
    } cacheOff;
    std::mt19937 random(20261218);
    const QDateTime t0(QDate(2024, 6, 1), QTime(0, 0));
    for (int round = 0; round < 30; ++round) {
        SCOPED_TRACE(round);
        const QString name = QStringLiteral("j_data%1.csv").arg(round);
        const QString path = dir.file(name);
        MergeModel model;
        auto store = std::make_unique<clsCsvLines>();
        store->setFileName(path);
        int last = 0;   // minutes after t0 of the latest row
        for (int step = 0; step < 120; ++step) {
            const int kind = int(random() % 20);
            if (kind < 15) {
                // Mostly after the last row; else among the stored ones.
                const int minutes = kind < 11 ? last + 1 + int(random() % 30) : int(random() % (last + 1));
                last = std::max(last, minutes);
                const QString key = gFormatDateTime(t0.addSecs(60 * minutes), QStringLiteral("yyyy/mm/dd hh:nn"));
                QStringList cells;
                for (int c = int(random() % 3); c >= 0; --c)
                    cells << (random() % 4 ? QString::number(int(random() % 1000)) : QString());
                clsCsvLine row(key + QLatin1Char(',') + cells.join(QLatin1Char(',')));
                store->AddSort(row);
                model.add(key, cells);
            } else if (kind < 18) {
                ASSERT_TRUE(store->SaveToFile(0));
                ASSERT_EQ(dir.read(name).toStdString(), model.bytes().toStdString()) << "step " << step;
                clsCsvLines whole;
                whole.setFileName(path);
                ASSERT_TRUE(whole.LoadFromFile());
                ASSERT_EQ(rowsOf(whole), model.rows()) << "step " << step;
            } else {
                // The next run: the rows saved so far, read from the end;
                // every other time in a new process, which knows the file
                // by the record of its last save.
                ASSERT_TRUE(store->SaveToFile(0));
                if (step % 2)
                    clsCsvLines::ForgetKnownFiles();
                store = std::make_unique<clsCsvLines>();
                store->setFileName(path);
                ASSERT_TRUE(store->LoadTailFromFile());
                ASSERT_EQ(store->Count(), qint32(model.bytes().count("\r\n")) - (model.rows().empty() ? 1 : 0));
            }
        }
        ASSERT_TRUE(store->SaveToFile(0));
        ASSERT_EQ(dir.read(name).toStdString(), model.bytes().toStdString());
        clsCsvLines tail;
        tail.setFileName(path);
        ASSERT_TRUE(tail.LoadTailFromFile());
        ASSERT_EQ(rowsOf(tail), model.rows());
    }
}

// The same with a size cap: months move to backup files as the store
// fills, and the rows of the data file and of every backup file together
// are the model's rows, each once.
TEST(CsvLinesRandomEdits, WithACapTheDataFileAndTheBackupsTogetherHoldEveryRowOnce)
{
    clsCsvLines::setSaveRetryWaitMs(0);
    std::mt19937 random(20261218);
    const QDateTime t0(QDate(2024, 1, 1), QTime(0, 0));
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE(round);
        TestDataDir dir, backups;
        const QString path = dir.file(QStringLiteral("j_data.csv"));
        const auto open = [&] {
            auto s = std::make_unique<clsCsvLines>();
            s->setFileName(path);
            s->setBackupDir(backups.path());
            s->setMaxRows(12 + int(random() % 20));
            return s;
        };
        MergeModel model;
        auto store = open();
        int last = 0, first = 0;   // hours after t0 of the latest row and of the store's first
        for (int step = 0; step < 300; ++step) {
            const int kind = int(random() % 20);
            if (kind < 16) {
                // Mostly after the last row, by hours to days; else among the
                // rows still in the store.
                const int hours = kind < 13 ? last + 1 + int(random() % 72)
                                            : first + int(random() % quint32(std::max(1, last - first + 1)));
                last = std::max(last, hours);
                const QString key = gFormatDateTime(t0.addSecs(3600 * qint64(hours)), QStringLiteral("yyyy/mm/dd hh:nn"));
                const QString cell = QString::number(int(random() % 1000));
                clsCsvLine row(key + QLatin1Char(',') + cell);
                store->AddSort(row);
                store->setIsBackupExec(false);
                model.add(key, {cell});
            } else {
                ASSERT_TRUE(store->SaveToFile(0));
                if (kind >= 18)
                    store = open();   // the next run
                ASSERT_TRUE(kind < 18 || store->LoadTailFromFile());
            }
            if (store->Count() > 0) {
                const QDateTime f = clsCsvLine(store->RowText(1)).DateTime();
                first = int(t0.secsTo(f) / 3600);
            }
        }
        ASSERT_TRUE(store->SaveToFile(0));
        store.reset();

        std::map<QString, QString> all;
        QStringList files = QDir(backups.path()).entryList({QStringLiteral("backup-*.csv")}, QDir::Files, QDir::Name);
        QByteArray bytes = dir.read(QStringLiteral("j_data.csv"));
        for (const QString &name : files)
            bytes += backups.read(name);
        for (const QByteArray &line : bytes.split('\n')) {
            const QString text = QString::fromLatin1(line).trimmed();
            if (text.isEmpty())
                continue;
            const QString key = text.section(QLatin1Char(','), 0, 0);
            ASSERT_TRUE(all.emplace(key, text).second) << "twice: " << text.toStdString();
        }
        QStringList rows;
        for (const auto &[key, text] : all)
            rows << text;
        ASSERT_EQ(rows.join(QLatin1Char('\n')).toStdString(), model.rows()) << files.join(QLatin1Char(' ')).toStdString();
        EXPECT_FALSE(files.isEmpty());
    }
}

} // namespace
