/*
 * Checks packing a data folder into a ZIP file: which entries go in, what is left out, and what
 * remains on disk when it fails. The tests build a small tree in a temporary folder, call
 * gZipFolder and read the result back with libzip instead of the program's own code. The expected
 * entry list is shared, so a change to the sample tree has to be made in both places. Failure
 * tests also look for leftover files and for the single debug line.
 */
#include "core/modGlobals.h"
#include "core/modMain.h"

#include "LookAlikeNames.h"
#include "TestDataDir.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>

#include <functional>
#include <optional>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zip.h>

namespace {

// Every entry of a ZIP file with its content ("" for folders); an empty
// map when the file is not a readable archive.
QMap<QString, QByteArray> myReadZip(const QString &path)
{
    QMap<QString, QByteArray> out;
    int error = 0;
    // ZIP_CHECKCONS adds stricter consistency checks, so a damaged archive is refused here and
    // ends as an empty map.
    zip_t *archive = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (!archive)
        return out;
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        zip_stat_index(archive, i, 0, &st);
        QByteArray data;
        // `st.size` is the uncompressed size, so the whole content fits in one read.
        data.resize(static_cast<qsizetype>(st.size));
        // Folders and empty files have size 0 and need no reading; they keep the empty array.
        if (st.size > 0) {
            zip_file_t *file = zip_fopen_index(archive, i, 0);
            zip_fread(file, data.data(), st.size);
            zip_fclose(file);
        }
        out.insert(QString::fromUtf8(zip_get_name(archive, i, ZIP_FL_ENC_GUESS)), data);
    }
    // Closes the archive without writing anything back.
    zip_discard(archive);
    return out;
}

// Keeps the number and text of the lines after `from`, without the first field.
QStringList myLinesSince(const clsLogs &log, qint32 from)
{
    QStringList out;
    for (qint32 i = from + 1; i <= log.Count(); ++i)
        out << log.Line(i).section(QLatin1Char('\t'), 1);
    return out;
}

// A small data folder: files at two levels, an empty folder, a hidden file
// and a Japanese file name.
void myFillDataFolder(const TestDataDir &dir)
{
    dir.write("data/kelvara.ini", "[オプション設定]\r\n");
    dir.write("data/PH0001/j_data.csv", "2024/01/01 00:00,1,2\r\n");
    dir.write("data/.hidden", "h");
    dir.write(QStringLiteral("data/センサー.txt"), "jp");
    // Made by hand, since an empty folder has no file whose writing would create it.
    QDir().mkpath(dir.file("data/empty"));
}

// Names begin with the zipped folder's own name, and folder entries end with a slash. Tests also
// use the length of this list as the expected number of entries.
const QStringList kTreeEntries = {
    "data/", "data/.hidden", "data/PH0001/", "data/PH0001/j_data.csv", "data/empty/",
    "data/kelvara.ini", QStringLiteral("data/センサー.txt"),
};

TEST(modMainZip, PacksTheFolderAsOneFolderEntryWithItsTree)
{
    TestDataDir dir;
    myFillDataFolder(dir);
    QDir().mkpath(dir.file("out"));
    ASSERT_TRUE(gZipFolder(dir.file("out/backup.zip"), dir.file("data")));

    const QMap<QString, QByteArray> zip = myReadZip(dir.file("out/backup.zip"));
    // Both lists are sorted, so the order of entries inside the archive does not matter.
    QStringList names = zip.keys();
    QStringList expected = kTreeEntries;
    names.sort();
    expected.sort();
    EXPECT_EQ(names, expected);
    EXPECT_EQ(zip.value("data/PH0001/j_data.csv"), "2024/01/01 00:00,1,2\r\n");
    EXPECT_EQ(zip.value("data/kelvara.ini"), dir.read("data/kelvara.ini"));
}

TEST(modMainZip, ReplacesAnExistingReadOnlyFile)
{
    TestDataDir dir;
    myFillDataFolder(dir);
    dir.write("backup.zip", "not a zip at all");
    // The old file may only be read, yet it has to be replaced. The folder is passed with a
    // trailing slash this time, which must not change the number of entries.
    QFile::setPermissions(dir.file("backup.zip"), QFileDevice::ReadOwner);
    ASSERT_TRUE(gZipFolder(dir.file("backup.zip"), dir.file("data/")));
    EXPECT_EQ(myReadZip(dir.file("backup.zip")).size(), kTreeEntries.size());
}

TEST(modMainZip, LeavesOutItselfAndEverythingBehindSymbolicLinks)
{
    TestDataDir dir;
    myFillDataFolder(dir);
    dir.write("outside/secret.txt", "secret");
    // an old archive inside the folder that is zipped, where the new one goes
    dir.write("data/backup.zip", "old");
    // Three kinds of link: to a folder, to a file and to nothing. Each must be skipped, without an
    // entry and without making the whole run fail.
    ASSERT_EQ(::symlink(dir.file("outside").toUtf8().constData(),
                        dir.file("data/linkdir").toUtf8().constData()), 0);
    ASSERT_EQ(::symlink(dir.file("outside/secret.txt").toUtf8().constData(),
                        dir.file("data/linkfile").toUtf8().constData()), 0);
    ASSERT_EQ(::symlink(dir.file("nowhere").toUtf8().constData(),
                        dir.file("data/broken").toUtf8().constData()), 0);
    // Opening a pipe for reading normally blocks until someone writes to it, so it has to be
    // recognised by its type and not opened.
    ASSERT_EQ(::mkfifo(dir.file("data/pipe").toUtf8().constData(), 0600), 0);

    // The archive is written into the very folder being packed, so neither the old archive nor the
    // one in progress may show up among the entries.
    ASSERT_TRUE(gZipFolder(dir.file("data/backup.zip"), dir.file("data")));
    QStringList names = myReadZip(dir.file("data/backup.zip")).keys();
    QStringList expected = kTreeEntries;
    names.sort();
    expected.sort();
    EXPECT_EQ(names, expected);
    EXPECT_TRUE(QFileInfo(dir.file("outside/secret.txt")).isFile());
}

TEST(modMainZip, EmptyFolderStillGivesItsFolderEntry)
{
    TestDataDir dir;
    QDir().mkpath(dir.file("data"));
    ASSERT_TRUE(gZipFolder(dir.file("a.zip"), dir.file("data")));
    EXPECT_EQ(myReadZip(dir.file("a.zip")).keys(), QStringList{"data/"});
}

TEST(modMainZip, FailuresLogOneLineAndLeaveNoArchive)
{
    TestDataDir dir;
    myFillDataFolder(dir);
    const struct
    {
        QString zip, folder;
    } cases[] = {
        {dir.file("missing/backup.zip"), dir.file("data")},   // folder of the archive missing
        {dir.file("backup.zip"), dir.file("nodata")},          // folder to zip missing
        {dir.file("backup.zip"), dir.file("data/kelvara.ini")},  // not a folder
        {dir.file("data/PH0001"), dir.file("data")},           // archive path is a folder
    };
    for (const auto &c : cases) {
        // Taken anew for each case, so that exactly one line per failure can be demanded.
        const qint32 before = gLogDebug.Count();
        EXPECT_FALSE(gZipFolder(c.zip, c.folder)) << c.zip.toStdString();
        const QStringList lines = myLinesSince(gLogDebug, before);
        ASSERT_EQ(lines.size(), 1) << c.zip.toStdString();
        EXPECT_TRUE(lines[0].startsWith("001\tgZipFolder()Err ")) << lines[0].toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(dir.file("missing/backup.zip")));
    EXPECT_FALSE(QFileInfo::exists(dir.file("backup.zip")));
    // The last case names an existing folder as the archive; that folder and its data must
    // survive.
    EXPECT_TRUE(QFileInfo(dir.file("data/PH0001/j_data.csv")).isFile());
}

// Runs `body` as an unprivileged user when the tests run as root (root
// reads every file), in a child process; its result comes back as the
// exit code (nothing when the child could not drop its rights).
std::optional<bool> myRunUnprivileged(const std::function<bool()> &body)
{
    // Without root rights the permission bits already apply, so no child process is needed.
    if (::geteuid() != 0)
        return body();
    const pid_t child = ::fork();
    if (child == 0) {
        // The group has to go first: once the user is changed, the process may no longer change
        // its group. The child ends with `_exit`, so it does not run the exit handlers it
        // inherited from the test program. Code 2 means the rights were not dropped, 1 means true
        // and 0 false.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(2);
        ::_exit(body() ? 1 : 0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child killed by a signal also counts as no result, so a crash is not mistaken for a plain
    // false.
    if (!WIFEXITED(status) || WEXITSTATUS(status) > 1)
        return std::nullopt;
    return WEXITSTATUS(status) == 1;
}

TEST(modMainZip, UnreadableFileIsNeverReportedAsSuccess)
{
    TestDataDir dir;
    myFillDataFolder(dir);
    QDir().mkpath(dir.file("out"));
    const QFileDevice::Permissions open = QFileDevice::ReadOwner | QFileDevice::WriteOwner
        | QFileDevice::ExeOwner | QFileDevice::ReadOther | QFileDevice::ExeOther;
    // Another user must be able to enter these folders, or the run would fail before it reached
    // the unreadable file.
    for (const QString &folder : {dir.path(), dir.file("data"), dir.file("data/PH0001")})
        QFile::setPermissions(folder, open);
    // Writable for others as well, so that a failure cannot come from the target folder.
    QFile::setPermissions(dir.file("out"), open | QFileDevice::WriteOther);
    for (const char *file : {"data/kelvara.ini", "data/.hidden", "data/センサー.txt"})
        QFile::setPermissions(dir.file(file), QFileDevice::ReadOwner | QFileDevice::ReadOther);
    // The only obstacle in the tree: nobody but root can read this file.
    QFile::setPermissions(dir.file("data/PH0001/j_data.csv"), QFileDevice::Permissions());
    QFile::setPermissions(dir.file("data/empty"), open);

    const qint32 before = gLogDebug.Count();
    const QString zip = dir.file("out/backup.zip");
    const QString folder = dir.file("data");
    const std::optional<bool> zipped = myRunUnprivileged([&] { return gZipFolder(zip, folder); });
    ASSERT_TRUE(zipped.has_value());
    EXPECT_FALSE(*zipped);
    EXPECT_FALSE(QFileInfo::exists(zip));
    // Hidden files are listed too, so a forgotten temporary file would be found.
    EXPECT_EQ(QDir(dir.file("out")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList());
    // After a fork the log line is written in the child's memory and is lost with it, so it can be
    // checked only when the body ran in this process.
    if (::geteuid() != 0) {
        const QStringList lines = myLinesSince(gLogDebug, before);
        ASSERT_EQ(lines.size(), 1);
        EXPECT_TRUE(lines[0].startsWith("001\tgZipFolder()Err "));
    }
    QFile::setPermissions(dir.file("data/PH0001/j_data.csv"), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

} // namespace

TEST(modMainZip, OnAFullDiskTheOldArchiveStaysWhole)
{
    TestDataDir dir;
    myFillDataFolder(dir);
    // Data that does not compress, larger than the disk allows.
    QByteArray noise(400000, '\0');
    // A fixed start value gives the same bytes on every run. The unsigned arithmetic wraps around
    // by definition, and the top byte is taken because the low bits of such a generator repeat
    // quickly.
    quint32 x = 12345;
    for (char &c : noise) {
        x = x * 1103515245u + 12345u;
        c = char(x >> 24);
    }
    ASSERT_TRUE(gZipFolder(dir.file("backup.zip"), dir.file("data")));
    // Kept as bytes, so the comparison after the failed run notices any change at all.
    const QByteArray oldArchive = dir.read("backup.zip");
    dir.write("data/PH0001/big.bin", noise);

    // The limit on file size plays the full disk: 400000 bytes that do not compress cannot fit
    // into 200000.
    const bool zipped = gRunWithFileSizeLimit(200000, [&] { return gZipFolder(dir.file("backup.zip"), dir.file("data")); });
    EXPECT_FALSE(zipped);
    EXPECT_EQ(dir.read("backup.zip"), oldArchive);
    // Lists files only, so the data folder does not appear; a partly written archive would.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"backup.zip"});

    // With room again the new archive replaces it.
    ASSERT_TRUE(gZipFolder(dir.file("backup.zip"), dir.file("data")));
    EXPECT_EQ(myReadZip(dir.file("backup.zip")).value("data/PH0001/big.bin"), noise);
}

TEST(modMainZip, TemporaryFilesOfKilledSavesAreLeftOut)
{
    TestDataDir dir;
    myFillDataFolder(dir);
    // The pattern is a file name, ".kelvara-", six letters or digits and ".tmp". The third one
    // below has no finished file beside it and must be left out all the same.
    dir.write("data/PH0001/j_data.csv.kelvara-Q1w2E3.tmp", "half a file");
    dir.write("data/kelvara.ini.kelvara-abcdef.tmp", "half");
    dir.write("data/new.ini.kelvara-xYzwVu.tmp", "first save of a file, killed");
    // Data whose names only look like such files.
    dir.write("data/PH0001/notes.txt", "kept");
    dir.write("data/user.config", "users");
    // Names close to the pattern. They are user data, and a test for temporary files that is too
    // loose would silently drop them from the backup.
    const QStringList kept = gLookAlikeNames("data/PH0001/j_data.csv");
    for (const QString &name : kept)
        dir.write(name, "kept");
    ASSERT_TRUE(gZipFolder(dir.file("backup.zip"), dir.file("data")));
    const QMap<QString, QByteArray> zip = myReadZip(dir.file("backup.zip"));
    EXPECT_FALSE(zip.contains("data/PH0001/j_data.csv.kelvara-Q1w2E3.tmp"));
    EXPECT_FALSE(zip.contains("data/kelvara.ini.kelvara-abcdef.tmp"));
    EXPECT_FALSE(zip.contains("data/new.ini.kelvara-xYzwVu.tmp"));
    EXPECT_EQ(zip.value("data/PH0001/notes.txt"), "kept");
    EXPECT_EQ(zip.value("data/user.config"), "users");
    for (const QString &name : kept)
        EXPECT_EQ(zip.value(name), "kept") << name.toStdString();
    // The sample tree, the two extra files and the look-alikes; the total rules out any entry not
    // checked by name.
    EXPECT_EQ(zip.size(), kTreeEntries.size() + 2 + kept.size());
}
