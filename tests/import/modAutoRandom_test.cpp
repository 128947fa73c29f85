// A logger file that grows in pieces cut anywhere (in a row, in a cell,
// between CR and LF), among rows that are no readings: the runs that read
// it on from where the last one stopped store what one run over the whole
// file stores.

#include "AutoImportTest.h"

#include "import/modAuto.h"

#include <QFile>

#include <random>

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
