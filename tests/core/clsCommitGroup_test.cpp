#include "core/clsCommitGroup.h"

#include "TestDataDir.h"
#include "core/clsAtomicFile.h"
#include "core/clsIniFile.h"
#include "core/modGlobals.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

QStringList entries(const TestDataDir &dir)
{
    QStringList e = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    e.sort();
    return e;
}

QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

} // namespace

// A settings file written inside a group: reads see the new value at once,
// the file keeps its old bytes until Commit, and a second write of the same
// file in the group replaces the first temporary file. The temporary file
// is named as a save's leftover, so a kill before Commit leaves nothing
// that is read as settings. Its permissions are the old file's.
TEST(CommitGroup, SettingsWrittenInAGroupReachTheFileAtCommitOnly)
{
    clsIniFile::ClearCache();
    TestDataDir dir;
    const QString path = dir.file(QStringLiteral("sensor.ini"));
    writeFile(path, "[A]\r\nK=1\r\n");
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    clsIniFile ini(path);
    ini.setSection(QStringLiteral("A"));
    {
        clsCommitGroup group;
        {
            clsCommitGroup::Use use(group);
            EXPECT_EQ(clsCommitGroup::Active(), &group);
            EXPECT_TRUE(ini.WriteStr(QStringLiteral("K"), QStringLiteral("2")));
        }
        EXPECT_EQ(clsCommitGroup::Active(), nullptr);
        // A later write of a file waiting in the group joins it too.
        EXPECT_TRUE(ini.WriteStr(QStringLiteral("L"), QStringLiteral("3")));
        EXPECT_EQ(ini.ReadStr(QStringLiteral("K"), QString()), QStringLiteral("2"));
        EXPECT_EQ(bytesOf(path), QByteArray("[A]\r\nK=1\r\n"));
        const QStringList files = entries(dir);
        ASSERT_EQ(files.size(), 2);
        const QString temp = QFileInfo(group.PendingTemp(path)).fileName();
        EXPECT_TRUE(files.contains(temp));
        EXPECT_TRUE(clsAtomicFile::IsTemporaryFileName(temp));
        EXPECT_EQ(QFileInfo(group.PendingTemp(path)).permissions(), QFileInfo(path).permissions());

        EXPECT_TRUE(group.Commit());
        EXPECT_TRUE(group.IsEmpty());
    }
    EXPECT_EQ(bytesOf(path), QByteArray("[A]\r\nK=2\r\nL=3\r\n"));
    EXPECT_EQ(entries(dir), QStringList({QStringLiteral("sensor.ini")}));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    clsIniFile::ClearCache();
    EXPECT_EQ(ini.ReadStr(QStringLiteral("L"), QString()), QStringLiteral("3"));
}

// A group that goes without Commit, or whose flush fails, renames nothing,
// leaves no temporary file and drops the cached copy, so the next read sees
// the file as it is; a failed flush also runs the undos, newest first.
TEST(CommitGroup, AGroupNotCommittedOrNotFlushedChangesNoFile)
{
    clsIniFile::ClearCache();
    TestDataDir dir;
    const QString path = dir.file(QStringLiteral("sensor.ini"));
    writeFile(path, "[A]\r\nK=1\r\n");
    clsIniFile ini(path);
    ini.setSection(QStringLiteral("A"));
    {
        clsCommitGroup group;
        clsCommitGroup::Use use(group);
        EXPECT_TRUE(ini.WriteStr(QStringLiteral("K"), QStringLiteral("2")));
    }
    EXPECT_EQ(bytesOf(path), QByteArray("[A]\r\nK=1\r\n"));
    EXPECT_EQ(entries(dir), QStringList({QStringLiteral("sensor.ini")}));
    EXPECT_EQ(ini.ReadStr(QStringLiteral("K"), QString()), QStringLiteral("1"));

    QStringList undone;
    {
        clsCommitGroup group;
        {
            clsCommitGroup::Use use(group);
            EXPECT_TRUE(ini.WriteStr(QStringLiteral("K"), QStringLiteral("3")));
        }
        group.AddSync(path);
        group.AddUndo([&] { undone << QStringLiteral("first"); });
        group.AddUndo([&] { undone << QStringLiteral("second"); });
        clsCommitGroup::setFailFlushForTest(true);
        EXPECT_FALSE(group.Commit());
        clsCommitGroup::setFailFlushForTest(false);
    }
    EXPECT_EQ(undone, QStringList({QStringLiteral("second"), QStringLiteral("first")}));
    EXPECT_EQ(bytesOf(path), QByteArray("[A]\r\nK=1\r\n"));
    EXPECT_EQ(entries(dir), QStringList({QStringLiteral("sensor.ini")}));
    EXPECT_EQ(ini.ReadStr(QStringLiteral("K"), QString()), QStringLiteral("1"));
}

// A temporary file left by a killed group is removed by the next save of
// its target, grouped or not.
TEST(CommitGroup, ALeftoverTemporaryFileGoesWithTheNextSave)
{
    clsIniFile::ClearCache();
    TestDataDir dir;
    const QString path = dir.file(QStringLiteral("sensor.ini"));
    writeFile(path, "[A]\r\nK=1\r\n");
    writeFile(path + QStringLiteral(".kelvara-aB3xYz.tmp"), "[A]\r\nK=half");
    clsIniFile ini(path);
    ini.setSection(QStringLiteral("A"));
    EXPECT_EQ(ini.ReadStr(QStringLiteral("K"), QString()), QStringLiteral("1"));
    clsCommitGroup group;
    {
        clsCommitGroup::Use use(group);
        EXPECT_TRUE(ini.WriteStr(QStringLiteral("K"), QStringLiteral("2")));
    }
    EXPECT_TRUE(group.Commit());
    EXPECT_EQ(entries(dir), QStringList({QStringLiteral("sensor.ini")}));
    EXPECT_EQ(bytesOf(path), QByteArray("[A]\r\nK=2\r\n"));
}
