// The automatic import against what happens to its files between runs: a
// data file edited by a spreadsheet or an editor, restored from a copy, its
// saved-file record out of step with it, a logger file rewritten in place.
// Each change is made by a separate process (a shell and its tools) and
// judged against a fresh whole-file import of the same data file: a second
// sensor of the same logger whose data file is a copy of the changed one,
// which nothing of this process knows.

#include "AutoImportTest.h"
#include "core/modMain.h"
#include "model/clsSavedFileCache.h"
#include "model/clsSensorMoveSpeed.h"

#include <QFileInfo>
#include <QProcess>

#include <cctype>
#include <string>

namespace {

constexpr int kRows = 160;   // about a day: a move-speed search reads back to the file's start
constexpr int kNewRows = 30;

struct WorldAction
{
    const char *name;
    bool restart;         // the next run is a new process (the records stay)
    bool dataFileChange;  // else the logger file brings the new rows itself
    const char *debugLine;   // a line the run must log, or nullptr
};

class AutoImportDataFileTest : public AutoImportTest, public ::testing::WithParamInterface<WorldAction>
{
protected:
    void SetUp() override
    {
        AutoImportTest::SetUp();
        clsCsvLines::setSaveRetryWaitMs(0);
        clsCsvLines::ForgetKnownFiles();
        clsSavedFileCache::SetFolder(cache.path());
    }
    void TearDown() override
    {
        clsSavedFileCache::SetFolder(QString());
        clsCsvLines::ForgetKnownFiles();
        AutoImportTest::TearDown();
    }
    // Runs a shell command with F the tested data file, L the logger file
    // and the extra variables given.
    void sh(const QString &script, const QStringList &env = {})
    {
        QProcess p;
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.insert(QStringLiteral("F"), tested->FileNameData());
        e.insert(QStringLiteral("L"), logger);
        for (const QString &kv : env)
            e.insert(kv.section(u'=', 0, 0), kv.section(u'=', 1));
        p.setProcessEnvironment(e);
        p.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), script});
        ASSERT_TRUE(p.waitForFinished(30000));
        ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    }
    QByteArray dataFile() const { return gReadFileBytes(tested->FileNameData()); }
    // Where row n (1-based) of the tested data file starts.
    qsizetype rowStart(int n) const
    {
        const QByteArray bytes = dataFile();
        qsizetype at = 0;
        for (int i = 1; i < n; ++i)
            at = bytes.indexOf('\n', at) + 1;
        return at;
    }
    void restart()
    {
        clsCsvLines::ForgetKnownFiles();
        for (clsSensor *s : {tested, reference})
            s->LinkTms()->Item(1)->setLinkFileReadPoint(clsLinkTm::ReadPoint());
    }
    void forgeRecordRows(qint64 delta)
    {
        const std::optional<clsSavedFileCache::Record> r = clsSavedFileCache::Find(tested->FileNameData());
        ASSERT_TRUE(r);
        clsSavedFileCache::Store(tested->FileNameData(), r->size, r->mtimeNs, r->inode, r->rows + delta, r->lastRow,
                                 r->marks);
        ASSERT_EQ(clsSavedFileCache::Find(tested->FileNameData())->rows, r->rows + delta);
    }

    TestDataDir cache;
    clsSensor *tested = nullptr;
    clsSensor *reference = nullptr;
    QString logger;
};

} // namespace

TEST_P(AutoImportDataFileTest, EveryNewReadingIsImportedAsAWholeLoadWould)
{
    const WorldAction &action = GetParam();
    const QString serial = QStringLiteral("000001");
    corvane.addBlock(QStringLiteral("BL0001"));
    const QStringList loggerRows = rowsFrom(t0, kRows + 3 * kNewRows);
    corvane.addTerminal(QStringLiteral("BL0001"), 1, QString(), serial, loggerRows.mid(0, kRows));
    gAutoImportOption.Programs[AutoImportOption::Corvane].Use = true;
    tested = addSensor(QStringLiteral("K1"), {serial});
    reference = addSensor(QStringLiteral("K2"), {serial});
    for (clsSensor *s : {tested, reference}) {   // each new row looks a day back
        s->MoveSpeed2()->setUnit(QStringLiteral("d"));
        s->MoveSpeed2()->setValue(1);
        s->setBaseTime(t0);
    }
    gAutoImportExec();
    logger = tested->LinkTms()->Item(1)->LinkFileName();
    ASSERT_EQ(storedRows(tested).size(), kRows);
    const auto loggerWith = [&](const QStringList &rows) {
        QByteArray bytes;
        for (const QString &r : rows)
            bytes += r.toLatin1() + "\r\n";
        return bytes;
    };
    const auto growLogger = [&](int from, int to) {
        QFile f(logger);
        ASSERT_TRUE(f.open(QIODevice::Append));
        f.write(loggerWith(loggerRows.mid(from, to - from)));
    };

    const QString name = QString::fromLatin1(action.name);
    // The row of a day before the new ones: a move-speed search reads back past it.
    const int near = kRows - 10;
    if (name == "a row pasted twice by a spreadsheet") {
        sh(QStringLiteral("sed -i '%1p' \"$F\"").arg(near));
    } else if (name == "a time corrected by hand in place, its time put back") {
        // Row near+1 takes the minute of row near: the same size, inode and time.
        const QByteArray part = dataFile().mid(rowStart(near), 16);
        sh(QStringLiteral("cp -p \"$F\" \"$F.ref\" && printf '%s' \"$T\" | dd of=\"$F\" bs=1 seek=\"$AT\" conv=notrunc "
                          "status=none && touch -r \"$F.ref\" \"$F\" && rm \"$F.ref\""),
           {QStringLiteral("T=") + QString::fromLatin1(part), QStringLiteral("AT=%1").arg(rowStart(near + 1))});
    } else if (name == "a line with seconds from another program") {
        const QString line = dataFile().mid(rowStart(near), rowStart(near + 1) - rowStart(near) - 2);
        sh(QStringLiteral("sed -i \"%1a\\\\$T\" \"$F\"").arg(near),
           {QStringLiteral("T=") + line.left(16) + QStringLiteral(":30") + line.mid(16)});
    } else if (name == "a value edited in place, its time put back") {
        const qsizetype at = rowStart(near) + 17;
        const char digit = dataFile().at(at) == '9' ? '8' : '9';
        sh(QStringLiteral("cp -p \"$F\" \"$F.ref\" && printf '%s' \"$T\" | dd of=\"$F\" bs=1 seek=\"$AT\" conv=notrunc "
                          "status=none && touch -r \"$F.ref\" \"$F\" && rm \"$F.ref\""),
           {QStringLiteral("T=") + QChar::fromLatin1(digit), QStringLiteral("AT=%1").arg(at)});
    } else if (name == "an older copy restored with cp -a") {
        sh(QStringLiteral("cp -a \"$F\" \"$F.bak\""));
        growLogger(kRows, kRows + kNewRows);
        gAutoImportExec();
        ASSERT_EQ(storedRows(tested).size(), kRows + kNewRows);
        sh(QStringLiteral("cp -a \"$F.bak\" \"$F\" && rm \"$F.bak\""));
    } else if (name == "a record of one row more") {
        forgeRecordRows(+1);
    } else if (name == "a record of one row fewer") {
        forgeRecordRows(-1);
    } else if (name == "a logger ring buffer rewritten at its size, its time put back") {
        // The oldest rows give way to new ones of the same length, in place.
        const QStringList ring = loggerRows.mid(kRows, kNewRows) + loggerRows.mid(kNewRows, kRows - kNewRows);
        ASSERT_EQ(loggerWith(ring).size(), QFileInfo(logger).size());
        root.write("ring.csv", loggerWith(ring));
        sh(QStringLiteral("cp -p \"$L\" \"$L.ref\" && dd if=\"$R\" of=\"$L\" conv=notrunc status=none "
                          "&& touch -r \"$L.ref\" \"$L\" && rm \"$L.ref\""),
           {QStringLiteral("R=") + root.file("ring.csv")});
    } else {
        FAIL() << "no such action";
    }
    if (action.restart)
        restart();

    // The reference: the changed file as a file no one knows of.
    sh(QStringLiteral("cp \"$F\" \"$C\""), {QStringLiteral("C=") + reference->FileNameData()});
    reference->LinkTms()->Item(1)->setLinkFileReadPoint(clsLinkTm::ReadPoint());
    if (action.dataFileChange)
        growLogger(kRows + kNewRows, kRows + 2 * kNewRows);
    gLogNormal.Clear();
    gLogDebug.Clear();
    gAutoImportExec();

    const QStringList rows = storedRows(tested);
    EXPECT_EQ(rows, storedRows(reference));
    for (const QString &line : logTexts())
        EXPECT_FALSE(line.startsWith(QStringLiteral("1 "))) << line.toStdString();
    // Every reading of the logger is in the data file.
    QStringList times;
    for (const QString &r : rows)
        times << r.left(16);
    const QStringList newRows =
        action.dataFileChange ? loggerRows.mid(kRows + kNewRows, kNewRows) : loggerRows.mid(kRows, kNewRows);
    for (const QString &r : newRows)
        EXPECT_TRUE(times.contains(r.left(16))) << r.toStdString();
    if (action.debugLine) {
        EXPECT_TRUE(debugHas(QString::fromLatin1(action.debugLine)));
    }

    // And the run after that imports as a whole load would too, without a
    // word (the file taken from its end again, or whole while it holds two
    // rows of one minute).
    growLogger(kRows + 2 * kNewRows, kRows + 3 * kNewRows);
    gLogNormal.Clear();
    gAutoImportExec();
    EXPECT_EQ(storedRows(tested), storedRows(reference));
    EXPECT_EQ(storedRows(tested).size(), rows.size() + kNewRows);
    for (const QString &line : logTexts())
        EXPECT_FALSE(line.startsWith(QStringLiteral("1 "))) << line.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    WorldActions, AutoImportDataFileTest,
    ::testing::Values(WorldAction{"a row pasted twice by a spreadsheet", false, true, nullptr},
                      WorldAction{"a row pasted twice by a spreadsheet", true, true, nullptr},
                      WorldAction{"a time corrected by hand in place, its time put back", false, true, nullptr},
                      WorldAction{"a time corrected by hand in place, its time put back", true, true, nullptr},
                      WorldAction{"a line with seconds from another program", true, true, nullptr},
                      WorldAction{"a value edited in place, its time put back", false, true, nullptr},
                      WorldAction{"an older copy restored with cp -a", false, true, nullptr},
                      WorldAction{"an older copy restored with cp -a", true, true, nullptr},
                      WorldAction{"a record of one row more", true, true, "RecordIgnored=row count"},
                      WorldAction{"a record of one row fewer", true, true, "RecordIgnored=row count"},
                      WorldAction{"a logger ring buffer rewritten at its size, its time put back", false, false,
                                  nullptr},
                      WorldAction{"a logger ring buffer rewritten at its size, its time put back", true, false,
                                  nullptr}),
    [](const ::testing::TestParamInfo<WorldAction> &info) {
        std::string n;
        for (const char *c = info.param.name; *c; ++c)
            n += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
        return n + (info.param.restart ? "_after_a_restart" : "");
    });
