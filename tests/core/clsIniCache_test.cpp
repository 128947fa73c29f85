// The process-wide copies of the settings files on their own: one entry a
// file, a copy that follows the file, revisions never given twice, and the
// entries the cache must keep.

#include "core/clsIniCache.h"

#include "core/modGlobals.h"
#include "TestDataDir.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <ctime>

namespace {

class IniCache : public ::testing::Test
{
protected:
    void SetUp() override
    {
        clsIniCache::Clear();
        gLogDebug.Clear();
    }
    void TearDown() override { clsIniCache::Clear(); }
    std::shared_ptr<clsIniCache::Entry> loaded(const QString &name)
    {
        auto e = clsIniCache::EntryFor(dir.file(name));
        clsIniCache::Validate(*e);
        return e;
    }
    // The key's value in section "S" of the copy.
    static QString value(const clsIniCache::Entry &e, QStringView key)
    {
        const int si = e.doc.index.find(u"S", e.doc.sections);
        const qsizetype li = si < 0 ? -1 : e.doc.FindKey(si, key);
        return li < 0 ? QStringLiteral("<none>") : e.doc.lines[size_t(li)].value().toString();
    }
    TestDataDir dir;
};

TEST_F(IniCache, EveryPathOfAFileAsTheProgramMakesItGivesItsOneEntry)
{
    const QString path = dir.file("a.ini");
    const auto e = clsIniCache::EntryFor(path);
    const QString folder = QFileInfo(path).absolutePath();
    EXPECT_EQ(clsIniCache::EntryFor(folder + "/./a.ini"), e);
    EXPECT_EQ(clsIniCache::EntryFor(folder + "//a.ini"), e);
    EXPECT_EQ(clsIniCache::EntryFor(folder + "/x/../a.ini"), e);
    const QString old = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(folder));
    EXPECT_EQ(clsIniCache::EntryFor("a.ini"), e);
    QDir::setCurrent(old);
    EXPECT_NE(clsIniCache::EntryFor(dir.file("b.ini")), e);
}

TEST_F(IniCache, TheCopyFollowsTheFileAndEachChangeHasANewRevision)
{
    dir.write("a.ini", "[S]\r\nk=1\r\n");
    const auto e = loaded("a.ini");
    EXPECT_EQ(value(*e, u"k"), "1");
    const quint64 first = e->revision;
    clsIniCache::Validate(*e);
    EXPECT_EQ(e->revision, first);   // nothing changed: the same copy

    // Another size, with a time stamp too recent to tell a later change by
    // (a little ahead of the clock, so that it stays recent).
    dir.write("a.ini", "[S]\r\nk=22\r\n");
    const QByteArray path = QFile::encodeName(dir.file("a.ini"));
    struct timespec recent[2];
    ASSERT_EQ(::clock_gettime(CLOCK_REALTIME, &recent[1]), 0);
    recent[1].tv_sec += 60;
    recent[0] = recent[1];
    ASSERT_EQ(::utimensat(AT_FDCWD, path.constData(), recent, 0), 0);
    clsIniCache::Validate(*e);
    EXPECT_EQ(value(*e, u"k"), "22");
    const quint64 second = e->revision;
    EXPECT_NE(second, first);
    ASSERT_TRUE(e->racy);

    // The same size, time stamp and file: only its bytes tell.
    {
        QFile f(dir.file("a.ini"));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.seek(7));
        ASSERT_EQ(f.write("33"), 2);
    }
    ASSERT_EQ(::utimensat(AT_FDCWD, path.constData(), recent, 0), 0);
    clsIniCache::Validate(*e);
    EXPECT_EQ(value(*e, u"k"), "33");
    EXPECT_NE(e->revision, second);
    EXPECT_NE(e->revision, first);

    // Gone: an empty copy.
    QFile::remove(dir.file("a.ini"));
    clsIniCache::Validate(*e);
    EXPECT_EQ(value(*e, u"k"), "<none>");
}

TEST_F(IniCache, AFlushWritesTheCopyAndAFailedOneDropsItForTheFile)
{
    dir.write("a.ini", "[S]\r\nk=1\r\n");
    const auto e = loaded("a.ini");
    ASSERT_TRUE(e->doc.SetValue("S", "k", "2"));
    clsIniCache::BumpRevision(*e);
    QString error;
    ASSERT_TRUE(clsIniCache::Flush(e, error));
    EXPECT_EQ(dir.read("a.ini"), QByteArray("[S]\r\nk=2\r\n"));

    const auto lost = clsIniCache::EntryFor(dir.file("no/such/folder/b.ini"));
    clsIniCache::Validate(*lost);
    ASSERT_TRUE(lost->doc.SetValue("S", "k", "1"));
    EXPECT_FALSE(clsIniCache::Flush(lost, error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(lost->loaded);   // the next use reads what is there
    clsIniCache::Validate(*lost);
    EXPECT_EQ(value(*lost, u"k"), "<none>");
}

TEST_F(IniCache, AnEntryWithABatchOpenOrWritesNotOnDiskIsKeptWhenTheCacheLetsGo)
{
    dir.write("a.ini", "[S]\r\nk=1\r\n");
    const auto open = loaded("a.ini");
    ++open->batchDepth;
    const auto dirty = loaded("b.ini");
    dirty->dirty = true;
    const auto idle = loaded("c.ini");
    clsIniCache::Clear();
    EXPECT_EQ(clsIniCache::EntryFor(dir.file("a.ini")), open);
    EXPECT_EQ(clsIniCache::EntryFor(dir.file("b.ini")), dirty);
    EXPECT_NE(clsIniCache::EntryFor(dir.file("c.ini")), idle);
    EXPECT_FALSE(idle->inCache);
    --open->batchDepth;
    dirty->dirty = false;
}

} // namespace
