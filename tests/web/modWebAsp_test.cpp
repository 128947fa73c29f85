#include "WebOutputTest.h"
#include "LookAlikeNames.h"

#include "core/clsBusyWindow.h"
#include "core/clsLogs.h"
#include "core/modFrmMain.h"
#include "core/modGlobals.h"
#include "core/modIniFileIO.h"
#include "customgraph/clsGraphItems.h"
#include "model/clsSensors.h"
#include "web/modWebAsp.h"
#include "web/modWebSetting.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <sys/stat.h>
#include <unistd.h>

namespace {

const QStringList kWritten{
    "alarm_log.xml",      "data_ks0001.csv",    "data_wl0001.csv",    "graph_g0001.xml",
    "graph_ks0001_1.xml", "graph_ks0001_2.xml", "graph_ks0001_3.xml", "graph_ks0001_4.xml",
    "graph_tp0001_1.xml", "graph_wl0001_1.xml", "last_update.txt",    "lumo.xml",
    "user.config",        "web_title.xml"};

// What the run shows on a window.
class RecordingWindow : public clsBusyWindow
{
public:
    void mySetActiveMode(bool) override {}
    void myProgStart() override { calls << "start"; }
    void myProgSetMsgA(const QString &text) override { calls << "msg " + text; }
    void myProgSetMsgB(const QString &) override {}
    void myProgStop() override { calls << "stop"; }
    void mySetStatusBarText(const QString &text) override { calls << "status " + text; }
    QStringList calls;
};

} // namespace

// The fixture holds two sensor folders (one unpublished, with the
// extensometer SS0001), a tilt meter with four graph types, a water-level
// gauge shown as elevation with limits, a thermometer named "A&B<1>"
// without a data file, three alert levels, an alarm history with the types
// "099" and "x", and a custom graph with one base line kept off the web.
TEST_F(WebOutputTest, RunWritesEveryFileOfThePublishedItems)
{
    RecordingWindow window;
    gSetBusyMainWindow(&window);
    gExecWebOutput();
    gSetBusyMainWindow(nullptr);
    EXPECT_EQ(window.calls, (QStringList{"status WEB出力処理中・・・", "start", "msg WEB出力：XML情報・・・",
                                         "status ", "stop"}));

    EXPECT_EQ(webFiles(), kWritten);
    for (const QString &name : kWritten) {
        if (name == "last_update.txt" || name.startsWith("data_") || name == "user.config")
            continue;
        QFile expected(source("expected/" + name));
        ASSERT_TRUE(expected.open(QIODevice::ReadOnly)) << name.toStdString();
        EXPECT_EQ(webFile(name), expected.readAll()) << name.toStdString();
    }
    EXPECT_EQ(webFile("data_ks0001.csv"), data.read("KS0001/j_data.csv"));
    EXPECT_EQ(webFile("data_wl0001.csv"), data.read("WL0001/j_data.csv"));
    EXPECT_EQ(webFile("user.config"), data.read("user.config"));
    EXPECT_TRUE(QRegularExpression("^\\d{4}/\\d\\d/\\d\\d \\d\\d:\\d\\d:\\d\\d\\r\\n$")
                    .match(QString::fromLatin1(webFile("last_update.txt")))
                    .hasMatch());

    // The copies carry their sources' times; the user list is not
    // world-readable.
    EXPECT_EQ(QFileInfo(web.file("data_ks0001.csv")).lastModified(),
              QFileInfo(data.file("KS0001/j_data.csv")).lastModified());
    struct stat st{};
    ASSERT_EQ(::stat(QFile::encodeName(web.file("user.config")).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);

    // The water-level gauge still shows elevations after its limits were
    // written as stored.
    EXPECT_TRUE(gSensors.Item("WL0001")->IsUseAltitude());
    EXPECT_EQ(lines(gLogNormal),
              (QStringList{"000\t--- WEB出力処理実行 ---", "000\tWEB出力処理終了。"}));
    EXPECT_EQ(gLogDebug.Count(), 0) << gLogDebug.Line(1).toStdString();
}

// A copy that is not the one the run wrote is replaced by its source
// whatever its time; a copy the run wrote is left alone while it and its
// source stay as they were.
TEST_F(WebOutputTest, DataCopiesAreReplacedUnlessTheyAreTheRunsOwnUnchanged)
{
    gExecWebOutput();
    const QString src = data.file("KS0001/j_data.csv");
    const QString dst = web.file("data_ks0001.csv");
    const QDateTime t0 = QFileInfo(src).lastModified();
    struct Case
    {
        const char *what;
        qint64 targetOffsetSecs;   // the copy's time against the source's
    };
    const Case cases[] = {{"equal times", 0}, {"copy newer", 60}, {"source newer", -60}};
    for (const Case &c : cases) {
        web.write("data_ks0001.csv", "kept\r\n");
        touch(dst, t0.addSecs(c.targetOffsetSecs));
        gExecWebOutput();
        EXPECT_EQ(webFile("data_ks0001.csv"), data.read("KS0001/j_data.csv")) << c.what;
        EXPECT_EQ(QFileInfo(dst).lastModified(), t0) << c.what;
    }
    // A run over an unchanged folder leaves every copy alone and no
    // temporary file behind.
    struct stat before {};
    ASSERT_EQ(::stat(QFile::encodeName(dst).constData(), &before), 0);
    gExecWebOutput();
    struct stat after {};
    ASSERT_EQ(::stat(QFile::encodeName(dst).constData(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_ctim.tv_sec, before.st_ctim.tv_sec);
    EXPECT_EQ(after.st_ctim.tv_nsec, before.st_ctim.tv_nsec);
    EXPECT_EQ(webFiles(), kWritten);
}

TEST_F(WebOutputTest, AMissingOrBareWebFolderWritesNothing)
{
    const QString missing = web.path() + "gone/";
    for (const QString &dir : {missing, QString()}) {
        gLogNormal.Clear();
        gSetWebDir(dir);
        const QString shown = gGetWebDir();
        gExecWebOutput();
        EXPECT_EQ(lines(gLogNormal), (QStringList{"000\t--- WEB出力処理実行 ---",
                                                  "000\tWEB出力フォルダが存在しませんでした。",
                                                  "000\tフォルダ名：" + shown, "000\tWEB出力処理終了。"}));
    }
    EXPECT_FALSE(QFileInfo::exists(missing));
    EXPECT_FALSE(QFileInfo::exists("/lumo.xml"));
    EXPECT_TRUE(webFiles().isEmpty());
    EXPECT_FALSE(gLogNormal.IsErr());
}

// One file that cannot be replaced (a folder stands in its place) costs its
// tries; the rest of the run is written all the same.
TEST_F(WebOutputTest, AFileThatCannotBeWrittenLeavesTheOthers)
{
    ASSERT_TRUE(QDir().mkpath(web.file("lumo.xml")));
    gExecWebOutput();
    EXPECT_EQ(webFiles(), kWritten);
    EXPECT_TRUE(QFileInfo(web.file("lumo.xml")).isDir());
    EXPECT_TRUE(lines(gLogDebug).filter("clsTextWriter.CreateTextFile()Err").size() >= 1);
    EXPECT_FALSE(gLogNormal.IsErr());
    EXPECT_EQ(lines(gLogNormal).last(), "000\tWEB出力処理終了。");
}

// In a folder where nothing can be made, the first file uses its six tries
// and every later file of the run one; each failure is still logged.
TEST_F(WebOutputTest, AnUnwritableFolderCostsSixTriesOnce)
{
    QString dir = web.path() + "ro/";
    ASSERT_TRUE(QDir().mkpath(dir));
    QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    if (::geteuid() == 0)
        dir = "/proc/self/";   // root may write into any folder of its own
    gSetWebDir(dir);
    gExecWebOutput();
    const QStringList opens = lines(gLogDebug).filter("clsTextWriter.CreateTextFile()Err");
    // web_title.xml six times; lumo.xml, alarm_log.xml, six graph files, the
    // custom graph and last_update.txt once each.
    EXPECT_EQ(opens.size(), 6 + 1 + 1 + 6 + 1 + 1);
    EXPECT_EQ(lines(gLogDebug).filter("myCopyFile()Err=").size(), 3);
    EXPECT_TRUE(lines(gLogDebug).contains("001\tfilename=" + data.file("KS0001/j_data.csv") + " -> " + dir
                                          + "data_ks0001.csv"));
    EXPECT_FALSE(gLogNormal.IsErr());
    QFile::setPermissions(web.path() + "ro/", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// Unpublishing keeps what the folder holds; a sensor whose folder is not in
// the list counts as unpublished and says so.
TEST_F(WebOutputTest, UnpublishedItemsKeepTheirOldFiles)
{
    gExecWebOutput();
    const QByteArray oldGraph = webFile("graph_wl0001_1.xml");
    gSensors.Item("WL0001")->setIsWebOutput(false);
    gSensors.Item("TP0001")->setFolderID("DIR0009");
    gCustomGraphs.Item("g0001")->setIsWebOutput(false);
    gLogDebug.Clear();
    gExecWebOutput();
    EXPECT_EQ(webFiles(), kWritten);
    EXPECT_EQ(webFile("graph_wl0001_1.xml"), oldGraph);
    const QString lumo = QString::fromUtf8(webFile("lumo.xml"));
    EXPECT_FALSE(lumo.contains("<Sid>WL0001</Sid>"));
    EXPECT_FALSE(lumo.contains("<Sid>TP0001</Sid>"));
    EXPECT_FALSE(lumo.contains("<custom_graph>"));
    EXPECT_TRUE(lumo.contains("<Sid>KS0001</Sid>"));
    EXPECT_EQ(lines(gLogDebug), (QStringList{"000\tgExecWebOutput()FolderNotListed=TP0001 FolderID=DIR0009"}));
}

// A run that breaks off part-way (a full disk) keeps the last good copy and
// file of each name and leaves no temporary file behind.
TEST_F(WebOutputTest, ABrokenOffRunKeepsTheLastGoodFiles)
{
    gExecWebOutput();
    const QByteArray copy = webFile("data_ks0001.csv");
    const QByteArray lumo = webFile("lumo.xml");
    QFile src(data.file("KS0001/j_data.csv"));
    ASSERT_TRUE(src.open(QIODevice::Append));
    src.write("2026/12/01 04:00,2.5,4.0,1.0,1.0,1.0,1.0\r\n");
    src.close();
    touch(src.fileName(), QFileInfo(src).lastModified().addSecs(60));
    gSensors.Item("KS0001")->setName("改名");
    gLogDebug.Clear();

    gRunWithFileSizeLimit(100, [] {
        gExecWebOutput();
        return true;
    });
    EXPECT_EQ(webFile("data_ks0001.csv"), copy);
    EXPECT_EQ(webFile("lumo.xml"), lumo);
    EXPECT_EQ(webFiles(), kWritten);
    const QStringList debug = lines(gLogDebug);
    EXPECT_TRUE(debug.filter(QRegularExpression("^001\tmyCopyFile\\(\\)Err=.+")).size() == 1) << debug.join("\n").toStdString();
    EXPECT_TRUE(debug.contains("001\tfilename=" + data.file("KS0001/j_data.csv") + " -> " + web.file("data_ks0001.csv")));
    EXPECT_TRUE(debug.filter(QRegularExpression("^001\tmyCreateXml_Lumo\\(\\)Err=.+")).size() == 1);
    EXPECT_TRUE(debug.contains("001\tfilename=" + web.file("lumo.xml")));

    // The next run over a sound disk copies the newer source.
    gExecWebOutput();
    EXPECT_EQ(webFile("data_ks0001.csv"), data.read("KS0001/j_data.csv"));
}

// A run that was killed leaves temporary files beside its targets; the
// next run removes those of its own files and nothing else: a file of the
// user's whose name only looks alike stays.
TEST_F(WebOutputTest, LeftoversOfAKilledRunGoAtTheNextRun)
{
    QStringList kept;
    for (const char *target : {"lumo.xml", "data_ks0001.csv", "summary.csv", "notes.txt", "user.config"})
        kept += gLookAlikeNames(QString::fromLatin1(target));
    for (const QString &name : kept)
        web.write(name, "x");
    for (const char *target : {"lumo.xml", "data_ks0001.csv", "last_update.txt", "user.config"})
        web.write(gKilledSaveName(QString::fromLatin1(target)), "x");
    web.write(gKilledSaveName("other.dat"), "x");
    gExecWebOutput();
    QStringList expected = kWritten;
    expected << kept << gKilledSaveName("other.dat");
    expected.sort();
    EXPECT_EQ(webFiles(), expected);
}
