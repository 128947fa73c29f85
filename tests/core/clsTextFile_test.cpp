/*
 * Checks the text reader and writer against real files in a test folder. The reader is opened,
 * read by line, as a rest or into a list, and closed; ReadBytes instead fetches a whole file and
 * can reuse a buffer handed back earlier. The writer is created, written to and closed, and the
 * target changes only when the close succeeds. Opening reports failure as a returned text, empty
 * meaning success, whereas reading, writing or closing in the wrong state throws KvError. Failed
 * opens are also recorded in the global gLogDebug, whose rows the tests count.
 */
#include "core/clsTextReader.h"
#include "core/clsTextWriter.h"

#include "core/KvError.h"
#include "core/modCp932.h"
#include "core/modTextLines.h"
#include "core/modGlobals.h"
#include "TestDataDir.h"

#include <QDir>
#include <QElapsedTimer>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

namespace {

// The retry waits are static and shared by all readers and writers. They are shortened to 20 ms so
// that retries run quickly, and TearDown sets them to 3000 and 1000 ms so later tests do not
// inherit the short ones.
class TextFile : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The log is global and the tests expect exact row counts, so rows from earlier tests must
        // go first.
        gLogDebug.Clear();
        clsTextReader::setRetryWaitMs(20);
        clsTextWriter::setRetryWaitMs(20);
    }
    void TearDown() override
    {
        clsTextReader::setRetryWaitMs(3000);
        clsTextWriter::setRetryWaitMs(1000);
    }
    TestDataDir dir;
};

// A failed open is reported but does not stop the helper, so use it only for files that should
// open.
QStringList readLines(const QString &path)
{
    clsTextReader r;
    EXPECT_EQ(r.OpenTextFile(path), "");
    QStringList list;
    r.ReadToCollection(list);
    r.CloseTextFile();
    return list;
}

} // namespace

TEST_F(TextFile, ReaderAcceptsEveryLineEnd)
{
    struct Case { QByteArray bytes; QStringList lines; };
    const Case cases[] = {
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\r\nb", {"a", "b"}},                 // last line without a break
        {"a\nb\n", {"a", "b"}},                 // LF only
        {"a\rb", {"a", "b"}},                   // CR only
        {"a\r\n\r\nb", {"a", "", "b"}},         // an empty line in the middle
        {"", {}},
        {gToCp932("センサ,表\r\n"), {"センサ,表"}},
    };
    // A break at the end closes the last line and does not start another, and an empty file gives
    // no line at all, not one empty line.
    for (const Case &c : cases) {
        dir.write("t.txt", c.bytes);
        EXPECT_EQ(readLines(dir.file("t.txt")), c.lines) << c.bytes.toStdString();
    }
}

// The reader takes a file in blocks (of 256 KiB: a MiB is four): a line
// end, a double-byte character or a long line across a block's edge reads
// as from one piece.
TEST_F(TextFile, LinesAcrossReadBlocksReadAsOnePiece)
{
    // A multiple of the reader's block size, so offsets at a multiple of kBlock are block edges as
    // well.
    constexpr int kBlock = 1 << 20;
    const QByteArray kanji = gToCp932(QStringLiteral("表"));
    struct Case { const char *what; QByteArray bytes; };
    // The filler is size - 1 letters and a LF, exactly size bytes, so the tail starts at offset
    // size.
    const auto padTo = [](int size, const QByteArray &tail) {
        return QByteArray(size - 1, 'x') + "\n" + tail;
    };
    const Case cases[] = {
        {"CR LF split by the edge", padTo(kBlock - 1, "a\r") + "\nb\r\n"},
        {"CR alone at the edge", padTo(kBlock - 1, "a\r") + "b"},
        {"double-byte character split", padTo(kBlock - 1, "a") + kanji + "\r\n"},
        {"line longer than a block", QByteArray(3 * kBlock + 5, 'y') + "\r\nz"},
        {"undecodable bytes", QByteArray("\x81\r\n\xA0\xFF,\x82") + padTo(kBlock, "q")},
    };
    for (const Case &c : cases) {
        dir.write("t.txt", c.bytes);
        // The expected lines come from decoding and splitting all the bytes in one go, with no
        // blocks involved.
        const QStringList expected = gSplitLines(gFromCp932(c.bytes));
        const QStringList got = readLines(dir.file("t.txt"));
        EXPECT_EQ(got.size(), expected.size()) << c.what;
        // Compared as a bool so that a mismatch does not print lines of several MiB.
        EXPECT_TRUE(got == expected) << c.what;
    }
}

TEST_F(TextFile, BytesReadWholeBlockByBlockIntoTheMemoryOfAFormerReadNoLongerHeld)
{
    const auto fileOf = [](int size, char fill) {
        QByteArray bytes(size, fill);
        bytes[size / 3] = '\n';
        return bytes;
    };
    const QByteArray first = fileOf(3 << 20, 'a');
    dir.write("a.csv", first);
    QByteArray bytes;
    qsizetype seen = 0;
    ASSERT_EQ(clsTextReader::ReadBytes(dir.file("a.csv"), bytes,
                                       [&](const char *data, qsizetype from, qsizetype to) {
                                           // Each range must start where the last one ended. The
                                           // pointer is to the start of the buffer, not of the new
                                           // part, hence data + from.
                                           EXPECT_EQ(from, seen);
                                           EXPECT_EQ(QByteArray(data + from, to - from), first.mid(from, to - from));
                                           seen = to;
                                       }),
              "");
    // Equality here shows that the final block was reported as well.
    EXPECT_EQ(seen, first.size());
    EXPECT_EQ(bytes, first);

    // Given back as its last copy: the next read of a file about its size
    // takes its memory.
    const char *memory = bytes.constData();
    clsTextReader::GiveBackBuffer(bytes);
    EXPECT_TRUE(bytes.isEmpty());
    // It is 100 bytes shorter than the first file, so the former buffer is large enough. The equal
    // address below proves that it was reused.
    const QByteArray second = fileOf((3 << 20) - 100, 'b');
    dir.write("b.csv", second);
    QByteArray again;
    ASSERT_EQ(clsTextReader::ReadBytes(dir.file("b.csv"), again), "");
    EXPECT_EQ(again, second);
    EXPECT_EQ(again.constData(), memory);

    // A buffer someone else still holds is never read into, and a much
    // smaller file does not take a large buffer.
    const QByteArray held = again;
    clsTextReader::GiveBackBuffer(again);
    QByteArray third;
    ASSERT_EQ(clsTextReader::ReadBytes(dir.file("a.csv"), third), "");
    EXPECT_NE(third.constData(), memory);
    EXPECT_EQ(held, second);
    clsTextReader::GiveBackBuffer(third);
    // The buffer just given back holds 3 MiB and this file needs 1 MiB. A capacity below 2 MiB
    // shows that the large one was not handed out.
    dir.write("c.csv", fileOf(1 << 20, 'c'));
    QByteArray small;
    ASSERT_EQ(clsTextReader::ReadBytes(dir.file("c.csv"), small), "");
    EXPECT_EQ(small, fileOf(1 << 20, 'c'));
    EXPECT_LT(small.capacity(), 2 << 20);
}

TEST_F(TextFile, ReadLineReadAllAndTheEnd)
{
    dir.write("t.txt", "one\r\ntwo");
    clsTextReader r;
    ASSERT_EQ(r.OpenTextFile(dir.file("t.txt")), "");
    EXPECT_TRUE(r.IsOpened());
    EXPECT_FALSE(r.AtEndOfFile());
    EXPECT_EQ(r.ReadLine(), "one");
    // ReadAll returns only what is left after ReadLine, and ends it with CR LF even though the
    // file has no final break.
    EXPECT_EQ(r.ReadAll(), "two\r\n");
    EXPECT_TRUE(r.AtEndOfFile());
    // At the end ReadLine throws, whereas ReadAll gives an empty text and ReadToCollection adds
    // nothing.
    EXPECT_THROW(r.ReadLine(), KvError);
    EXPECT_EQ(r.ReadAll(), "");
    QStringList list{"kept"};
    r.ReadToCollection(list);
    EXPECT_EQ(list, QStringList{"kept"});   // appended to, never cleared
    r.CloseTextFile();
    EXPECT_FALSE(r.IsOpened());
    EXPECT_THROW(r.CloseTextFile(), KvError);
    EXPECT_THROW(r.ReadLine(), KvError);

    dir.write("empty.txt", "");
    ASSERT_EQ(r.OpenTextFile(dir.file("empty.txt")), "");
    EXPECT_TRUE(r.AtEndOfFile());
    EXPECT_EQ(r.ReadAll(), "");
    r.CloseTextFile();
    EXPECT_TRUE(gLogDebug.Count() == 0);
}

TEST_F(TextFile, MissingFileInAnExistingFolderFailsAtOnceWithoutALog)
{
    clsTextReader r;
    QElapsedTimer t;
    t.start();
    const QString err = r.OpenTextFile(dir.file("nothere.txt"));
    EXPECT_EQ(err, "ファイルが見つかりません。");
    // Less than a single retry wait, so no retry can have taken place.
    EXPECT_LT(t.elapsed(), 20);
    EXPECT_FALSE(r.IsOpened());
    EXPECT_EQ(gLogDebug.Count(), 0);
}

TEST_F(TextFile, OpenFailuresAreTriedSixTimes)
{
    const QString path = dir.file("nofolder/x.txt");
    {
        clsTextReader r;
        QElapsedTimer t;
        t.start();
        const QString err = r.OpenTextFile(path);
        // Six tries have five waits between them, at least 100 ms in all.
        EXPECT_GE(t.elapsed(), 5 * 20);
        EXPECT_FALSE(err.isEmpty());
        EXPECT_FALSE(r.IsOpened());
        // Each of the six tries logs two rows, the error on the odd row and the file name on the
        // even one.
        ASSERT_EQ(gLogDebug.Count(), 12);
        for (int i = 1; i <= 12; i += 2) {
            gLogDebug.SetCurRow(i);
            EXPECT_EQ(gLogDebug.CurLineErrNum(), "001");
            EXPECT_TRUE(gLogDebug.CurLineText().startsWith("clsTextReader.OpenTextFile()Err"));
            EXPECT_TRUE(gLogDebug.CurLineText().endsWith(", " + err)) << gLogDebug.CurLineText().toStdString();
            gLogDebug.SetCurRow(i + 1);
            EXPECT_EQ(gLogDebug.CurLineText(), "filename=" + path);
        }
    }
    gLogDebug.Clear();
    {
        clsTextWriter w;
        const QString err = w.CreateTextFile(path);
        EXPECT_FALSE(err.isEmpty());
        EXPECT_FALSE(w.IsOpened());
        ASSERT_EQ(gLogDebug.Count(), 12);
        gLogDebug.SetCurRow(1);
        EXPECT_TRUE(gLogDebug.CurLineText().startsWith("clsTextWriter.CreateTextFile()Err"));
        EXPECT_TRUE(gLogDebug.CurLineText().endsWith(", " + err));
        gLogDebug.SetCurRow(12);
        EXPECT_EQ(gLogDebug.CurLineText(), "filename=" + path);
    }
    // a folder in place of the file is retried too
    gLogDebug.Clear();
    dir.write("adir/inner.txt", "x");
    clsTextReader r;
    EXPECT_FALSE(r.OpenTextFile(dir.file("adir")).isEmpty());
    EXPECT_EQ(gLogDebug.Count(), 12);
}

TEST_F(TextFile, WriterWritesCp932WithCrLf)
{
    // The old content is longer than the first line written, so any of it left over would show.
    dir.write("out.txt", "old content that is longer");
    clsTextWriter w;
    ASSERT_EQ(w.CreateTextFile(dir.file("out.txt")), "");
    EXPECT_TRUE(w.IsOpened());
    w.WriteText("日付,");
    w.WriteLine("値");
    w.WriteLine("");
    // The emoji is two UTF-16 units but has no CP932 form, and must come out as one question mark,
    // not two.
    w.WriteLine("a😀");
    w.CloseTextFile();
    EXPECT_FALSE(w.IsOpened());
    EXPECT_EQ(dir.read("out.txt"), gToCp932("日付,値\r\n\r\na?\r\n"));
    EXPECT_THROW(w.CloseTextFile(), KvError);
    EXPECT_THROW(w.WriteLine("x"), KvError);
    EXPECT_EQ(gLogDebug.Count(), 0);

    // the object can be used again
    ASSERT_EQ(w.CreateTextFile(dir.file("out.txt")), "");
    w.CloseTextFile();
    // Creating and closing without a write still replaces the former content, here with an empty
    // file.
    EXPECT_EQ(dir.read("out.txt"), "");
}

TEST_F(TextFile, UnfinishedWriteLeavesTheOldFileWhole)
{
    dir.write("data.csv", "old\r\n");
    {
        clsTextWriter w;
        ASSERT_EQ(w.CreateTextFile(dir.file("data.csv")), "");
        w.WriteLine("new, half written");
        // destroyed without CloseTextFile, as when the caller's code throws
    }
    EXPECT_EQ(dir.read("data.csv"), "old\r\n");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"data.csv"});
}

namespace {

// Files larger than `bytes` cannot be written while this object lives.
class FileSizeLimit
{
public:
    // Exceeding the limit raises SIGXFSZ, which by default ends the process. Ignored, it lets the
    // write fail with an error instead, so it is set before the limit. Only the soft limit is
    // lowered, because the hard one could not be raised again without privileges. Both settings
    // hold for the whole process, so keep the object's scope short.
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_saved);
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit small = m_saved;
        small.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &small);
    }
    ~FileSizeLimit()
    {
        // The limit goes back first, so the default signal action never meets the small limit.
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_handler);
    }

private:
    struct rlimit m_saved;
    void (*m_handler)(int);
};

} // namespace

TEST_F(TextFile, AWriteThatFailsIsReportedAndLeavesTheOldFileWhole)
{
    dir.write("data.csv", "old\r\n");
    const QString line(49, u'x');
    {
        // the failure shows at close
        clsTextWriter w;
        bool threw = false;
        {
            FileSizeLimit limit(1000);
            ASSERT_EQ(w.CreateTextFile(dir.file("data.csv")), "");
            // 30 lines of 51 bytes make 1530, beyond the limit of 1000. These calls stand outside
            // the try, so the writer has to hold the text back until the close.
            for (int i = 0; i < 30; ++i)
                w.WriteLine(line);
            try {
                w.CloseTextFile();
            } catch (const KvError &) {
                threw = true;
            }
        }
        EXPECT_TRUE(threw);
        // A close that throws still leaves the writer closed.
        EXPECT_FALSE(w.IsOpened());
    }
    EXPECT_EQ(dir.read("data.csv"), "old\r\n");
    {
        // the failure shows in a write; the caller's error path closes quietly
        clsTextWriter w;
        bool threw = false;
        {
            FileSizeLimit limit(1000);
            ASSERT_EQ(w.CreateTextFile(dir.file("data.csv")), "");
            try {
                // About 153,000 bytes, enough to make the failure appear in WriteLine itself.
                for (int i = 0; i < 3000; ++i)
                    w.WriteLine(line);
            } catch (const KvError &) {
                threw = true;
                // The failed write may or may not have closed the writer. If it is still open,
                // closing it must not throw a second time, or the caller's error handling would be
                // broken off.
                if (w.IsOpened()) {
                    EXPECT_NO_THROW(w.CloseTextFile());
                }
            }
        }
        EXPECT_TRUE(threw);
        EXPECT_FALSE(w.IsOpened());
    }
    EXPECT_EQ(dir.read("data.csv"), "old\r\n");
    // Hidden files are included, so neither failure may leave a partly written file beside the old
    // one.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"data.csv"});
}
