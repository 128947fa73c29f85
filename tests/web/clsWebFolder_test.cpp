#include "WebOutputTest.h"

#include "core/clsAtomicFile.h"

#include "TestDataDir.h"
#include "core/clsLogs.h"
#include "core/modCp932.h"
#include "core/modGlobals.h"
#include "model/clsSensors.h"
#include "web/modWebAsp.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QDateTime>
#include <QMap>
#include <QRegularExpression>

#include <functional>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Every file of a folder with its bytes.
QMap<QString, QByteArray> contents(const QString &dir)
{
    QMap<QString, QByteArray> out;
    for (const QFileInfo &fi : QDir(dir).entryInfoList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot)) {
        QFile f(fi.filePath());
        if (f.open(QIODevice::ReadOnly))
            out.insert(fi.fileName(), f.readAll());
    }
    return out;
}

bool setMode(const QString &path, mode_t mode)
{
    return ::chmod(QFile::encodeName(path).constData(), mode) == 0;
}

} // namespace

class WebFolderTest : public WebOutputTest
{
protected:
    void SetUp() override
    {
        WebOutputTest::SetUp();
        for (const char *name : {"lumo.xml", "web_title.xml", "graph_ks0001_1.xml", "data.csv"})
            elsewhere.write(name, "the user's own file\n");
        before = contents(elsewhere.path());
    }
    // A run after the sensor's name changed: lumo.xml must show it.
    void runAndExpectWritten(const QString &what)
    {
        const QString name = QStringLiteral("名前%1").arg(++renames);
        gSensors.Item("KS0001")->setName(name);
        gLogDebug.Clear();
        gExecWebOutput();
        EXPECT_EQ(contents(elsewhere.path()), before) << what.toStdString();
        EXPECT_TRUE(webFile("lumo.xml").contains(gToCp932("<Name>" + name + "</Name>"))) << what.toStdString();
        EXPECT_FALSE(QFileInfo(web.file("lumo.xml")).isSymLink()) << what.toStdString();
        QStringList temporary;
        for (const QString &f : webFiles()) {
            if (clsAtomicFile::IsTemporaryFileName(f))
                temporary.append(f);
        }
        EXPECT_EQ(temporary, QStringList()) << what.toStdString();
    }

    TestDataDir elsewhere;   // another folder the user can write
    QMap<QString, QByteArray> before;
    int renames = 0;
};

// Whoever can write into the published web folder may put anything in the
// place of the spares' folder between two runs of the program: a link to
// another folder of the user's, a folder that others may write, another
// user's folder. The run writes nothing through it, says so in the debug
// log, and still writes every viewer file.
TEST_F(WebFolderTest, ASparesFolderPutInPlaceBetweenRunsIsNotWrittenThrough)
{
    const QString spares = web.file(".kelvara-spares");
    struct Case
    {
        const char *what;
        std::function<bool()> plant;
        bool rootOnly;
    };
    const Case cases[] = {
        {"a link to another folder", [&] { return QFile::link(QDir::cleanPath(elsewhere.path()), spares); }, false},
        {"a folder others may write, a link inside",
         [&] {
             return QDir().mkpath(spares) && setMode(spares, 0777)
                    && QFile::link(elsewhere.file("lumo.xml"), spares + "/lumo.xml");
         },
         false},
        {"another user's folder",
         [&] {
             return QDir().mkpath(spares) && setMode(spares, 0700)
                    && ::chown(QFile::encodeName(spares).constData(), 65534, 65534) == 0;
         },
         true},
    };
    gExecWebOutput();
    for (const Case &c : cases) {
        if (c.rootOnly && ::geteuid() != 0)
            continue;
        ASSERT_TRUE(QFile::remove(spares) || QDir(spares).removeRecursively()) << c.what;
        ASSERT_TRUE(c.plant()) << c.what;
        runAndExpectWritten(c.what);
        EXPECT_EQ(lines(gLogDebug).filter("gExecWebOutput()SparesRefused=" + spares).size(), 1) << c.what;
    }
}

// Links and a second name of another file put in the place of the run's
// files are replaced, never written through.
TEST_F(WebFolderTest, LinksInThePlaceOfTheFilesAreReplaced)
{
    gExecWebOutput();
    for (const char *name : {"lumo.xml", "data_ks0001.csv", "data_wl0001.csv"})
        ASSERT_TRUE(QFile::remove(web.file(name)));
    ASSERT_TRUE(QFile::link(elsewhere.file("lumo.xml"), web.file("lumo.xml")));
    ASSERT_TRUE(QFile::link(elsewhere.file("data.csv"), web.file("data_ks0001.csv")));
    ASSERT_EQ(::link(QFile::encodeName(elsewhere.file("graph_ks0001_1.xml")).constData(),
                     QFile::encodeName(web.file("data_wl0001.csv")).constData()),
              0);
    for (const char *file : {"KS0001/j_data.csv", "WL0001/j_data.csv"})
        touch(data.file(file), QDateTime::currentDateTime().addSecs(60));
    runAndExpectWritten("links");
    EXPECT_EQ(webFile("data_ks0001.csv"), data.read("KS0001/j_data.csv"));
    EXPECT_EQ(webFile("data_wl0001.csv"), data.read("WL0001/j_data.csv"));
    EXPECT_EQ(gLogDebug.Count(), 0) << gLogDebug.Line(1).toStdString();
}
