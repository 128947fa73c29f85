// Logger files as the automatic import meets them, at random: grown in
// pieces cut anywhere (in a row, in a cell, between CR and LF), written
// anew from an earlier or later time, among lines that are no readings.
// What the runs store is checked against one run over the whole file and
// against the rows each run was shown.

#include "AutoImportTest.h"

#include "core/modDateText.h"
#include "import/modAuto.h"

#include <QFile>

#include <random>
#include <set>

namespace {

QByteArray randomLog(std::mt19937 &random, QDateTime t)
{
    QByteArray out;
    const int lines = 5 + int(random() % 30);
    for (int i = 0; i < lines; ++i) {
        const QByteArray stamp = gFormatDateTime(t, QStringLiteral("yyyy/mm/dd hh:nn")).toLatin1();
        const QByteArray value = QByteArray::number(int(random() % 2000));
        switch (random() % 12) {
        case 0: out += "xx"; break;
        case 1: break;   // an empty line
        case 2: out += stamp.left(14); break;
        case 3: out += "\"" + stamp + "\"," + value + ",7"; break;
        case 4: out += stamp + ","; break;
        case 5: out += stamp + "," + value + ",7,8,9"; break;
        case 6: out += stamp + ",\x82\xa0,7"; break;
        case 7: out += "2024/13/05 00:10," + value + ",7"; break;
        default: out += stamp + "," + value + ",7"; break;
        }
        out += random() % 5 ? "\r\n" : "\n";
        t = t.addSecs(600);
    }
    return out;
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

} // namespace

TEST_F(AutoImportTest, ALoggerFileGrownInRandomPiecesStoresWhatOneRunOverTheWholeFileStores)
{
    corvane.addBlock(QStringLiteral("BL0001"));
    gAutoImportOption.Programs[AutoImportOption::Corvane].Use = true;
    std::mt19937 random(20261218);
    for (int round = 0; round < 25; ++round) {
        SCOPED_TRACE(round);
        const QString grownSerial = QStringLiteral("%1").arg(2 * round + 1, 6, 10, QLatin1Char('0'));
        const QString wholeSerial = QStringLiteral("%1").arg(2 * round + 2, 6, 10, QLatin1Char('0'));
        corvane.addTerminal(QStringLiteral("BL0001"), 2 * round + 1, QString(), grownSerial);
        corvane.addTerminal(QStringLiteral("BL0001"), 2 * round + 2, QString(), wholeSerial);
        const QString grownFile = corvane.terminalDataFile(QStringLiteral("BL0001"), 2 * round + 1, QString());
        const QString wholeFile = corvane.terminalDataFile(QStringLiteral("BL0001"), 2 * round + 2, QString());
        clsSensor *grown = addSensor(QStringLiteral("G%1").arg(round), {grownSerial});
        clsSensor *whole = addSensor(QStringLiteral("W%1").arg(round), {wholeSerial}, false);

        const QByteArray log = randomLog(random, *gMakeDateTime(2024, 6, 1 + round % 20, 0, 0));
        std::vector<qsizetype> cuts;
        for (int i = int(random() % 6); i > 0; --i)
            cuts.push_back(qsizetype(random() % quint32(log.size() + 1)));
        std::sort(cuts.begin(), cuts.end());
        cuts.push_back(log.size());
        for (const qsizetype cut : cuts) {
            writeFile(grownFile, log.left(cut));
            gAutoImportExec();
        }
        writeFile(wholeFile, log);
        grown->setIsAutoImport(false);
        whole->setIsAutoImport(true);
        gAutoImportExec();

        const std::string what = log.toHex(' ').toStdString();
        std::string cutsText;
        for (const qsizetype cut : cuts)
            cutsText += std::to_string(cut) + " ";
        EXPECT_EQ(storedRows(grown).join(QLatin1Char('\n')).toStdString(),
                  storedRows(whole).join(QLatin1Char('\n')).toStdString())
            << what << "\ncut at " << cutsText;
        whole->setIsAutoImport(false);
    }
}

// A logger file that grows (cut anywhere), is now and then written anew
// from some earlier or later time (its memory cleared, a file rotated) and
// holds lines that are no readings: after each run the sensor holds every
// whole row the file has shown that was newer than the import time of its
// run, each once, and the import time is the newest of them.
TEST_F(AutoImportTest, ALoggerFileGrownAndWrittenAnewAtRandomGivesEveryNewerRowOnce)
{
    corvane.addBlock(QStringLiteral("BL0001"));
    gAutoImportOption.Programs[AutoImportOption::Corvane].Use = true;
    std::mt19937 random(20261218);
    for (int round = 0; round < 8; ++round) {
        SCOPED_TRACE(round);
        const QString serial = QStringLiteral("%1").arg(100 + round, 6, 10, QLatin1Char('0'));
        corvane.addTerminal(QStringLiteral("BL0001"), 100 + round, QString(), serial);
        const QString file = corvane.terminalDataFile(QStringLiteral("BL0001"), 100 + round, QString());
        clsSensor *s = addSensor(QStringLiteral("R%1").arg(round), {serial});
        clsLinkTm *link = s->LinkTms()->Item(1);

        QDateTime t(QDate(2024, 6, 1), QTime(0, 0));
        QByteArray full;    // what the logger means to write
        qsizetype len = 0;  // how much of it the file holds
        const auto lines = [&](int n) {
            QByteArray out;
            for (int i = 0; i < n; ++i) {
                if (random() % 6 == 0)
                    out += random() % 2 ? "xx" : "";
                else
                    out += gFormatDateTime(t, QStringLiteral("yyyy/mm/dd hh:nn")).toLatin1() + ","
                           + QByteArray::number(int(random() % 1000)) + ",7";
                out += "\r\n";
                t = t.addSecs(600);
            }
            return out;
        };
        std::set<QString> stored;
        QString lastImport;   // the link's import time as text, "" before the first
        for (int step = 0; step < 40; ++step) {
            const int kind = int(random() % 10);
            if (kind < 7) {
                // Cut anywhere, or (as often) after its last line.
                full += lines(1 + int(random() % 5));
                len = random() % 2 ? full.size() : len + 1 + qsizetype(random() % quint32(full.size() - len));
            } else if (kind < 9) {
                t = t.addSecs(3600 * (qint64(random() % 60) - 30));
                full = lines(1 + int(random() % 60));
                len = random() % 2 ? full.size() : 1 + qsizetype(random() % quint32(full.size()));
            }
            writeFile(file, full.left(len));
            gAutoImportExec();

            // The whole lines the file holds now, and of them the readings
            // newer than the import time of this run.
            const QByteArray shown = full.left(len);
            const qsizetype end = std::max(shown.lastIndexOf('\n'), shown.lastIndexOf('\r')) + 1;
            QString newest = lastImport;
            for (const QByteArray &line : shown.left(end).split('\n')) {
                const QString text = QString::fromLatin1(line).trimmed();
                if (text.size() < 16 || !text.at(0).isDigit())
                    continue;
                const QString key = text.left(16);
                if (key > lastImport) {
                    stored.insert(key);
                    newest = std::max(newest, key);
                }
            }
            lastImport = newest;

            QStringList keys;
            for (const QString &row : storedRows(s))
                keys << row.left(16);
            QStringList expected(stored.begin(), stored.end());
            ASSERT_EQ(keys.join(u' ').toStdString(), expected.join(u' ').toStdString())
                << "step " << step << "\n" << shown.toStdString();
            if (!lastImport.isEmpty()) {
                ASSERT_EQ(gDateTimeToText(link->LastImportDateTime()), lastImport) << "step " << step;
            }
        }
        s->setIsAutoImport(false);
    }
}
