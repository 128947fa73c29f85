#include "core/clsIniFile.h"

#include "core/modCp932.h"
#include "core/modGlobals.h"
#include "TestDataDir.h"

#include <QDir>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

namespace {

class IniFile : public ::testing::Test
{
protected:
    void SetUp() override
    {
        gLogDebug.Clear();
        clsIniFile::ClearCache();
    }
    clsIniFile bound(const QString &name, const QString &section)
    {
        clsIniFile ini(dir.file(name));
        ini.setSection(section);
        return ini;
    }
    QStringList debugTexts()
    {
        QStringList out;
        for (int i = 1; i <= gLogDebug.Count(); ++i) {
            gLogDebug.SetCurRow(i);
            EXPECT_EQ(gLogDebug.CurLineErrNum(), "001");
            out << gLogDebug.CurLineText();
        }
        return out;
    }
    TestDataDir dir;
};

} // namespace

TEST_F(IniFile, ReadsWhatWindowsProfileFilesHold)
{
    dir.writeCp932("s.ini",
                   "; comment=not a key\r\n"
                   "top=before any section\r\n"
                   "[General]\r\n"
                   "Name = Sensor A  \r\n"
                   "Quoted=\"  spaced  \"\r\n"
                   "Single='x'\r\n"
                   "Mismatch=\"abc'\r\n"
                   "OneQuote=\"\r\n"
                   "Empty=\r\n"
                   "dup=first\r\n"
                   "DUP=second\r\n"
                   "\t Indented \t=\tv\r\n"
                   "NoEquals line\r\n"
                   ";Commented=1\r\n"
                   "Key With Space=ok\r\n"
                   "Eq=a=b\r\n"
                   "[general]\r\n"
                   "Name=second section\r\n"
                   "Other=only here\r\n"
                   "  [ 最終フォルダ ]  \n"
                   "日本語キー=センサ表\n"
                   "[Empty section]\r");
    struct Case { const char *section, *key, *expected; };
    const Case cases[] = {
        {"General", "Name", "Sensor A"},
        {"GENERAL", "name", "Sensor A"},          // names ignore case
        {" General ", " Name ", "Sensor A"},      // and blanks around them
        {"General", "Quoted", "  spaced  "},      // matching quotes go
        {"General", "Single", "x"},
        {"General", "Mismatch", "\"abc'"},        // others stay
        {"General", "OneQuote", "\""},
        {"General", "Empty", ""},                 // present but empty: not the default
        {"General", "dup", "first"},              // first key of a name wins
        {"General", "Indented", "v"},
        {"General", "NoEquals line", "DEF"},      // lines without "=" never match
        {"General", "Commented", "DEF"},
        {"General", ";Commented", "DEF"},         // nor do comments
        {"General", "Key With Space", "ok"},
        {"General", "Eq", "a=b"},
        {"General", "Other", "DEF"},              // first section of a name wins
        {"最終フォルダ", "日本語キー", "センサ表"},
        {"Empty section", "x", "DEF"},
        {"", "top", "DEF"},                       // lines before any section never match
        {"Missing", "Name", "DEF"},
        {"General", "Missing", "DEF"},
    };
    clsIniFile ini(dir.file("s.ini"));
    for (const Case &c : cases) {
        ini.setSection(c.section);
        EXPECT_EQ(ini.ReadStr(c.key, "DEF"), QString(c.expected)) << c.section << "/" << c.key;
    }
    EXPECT_TRUE(ini.SectionExists("general"));
    EXPECT_TRUE(ini.SectionExists("最終フォルダ"));
    EXPECT_TRUE(ini.SectionExists("Empty section"));
    EXPECT_FALSE(ini.SectionExists("Missing"));
    EXPECT_FALSE(clsIniFile(dir.file("none.ini")).SectionExists("General"));
}

TEST_F(IniFile, WritesReplaceInPlaceAndAppendWhereWindowsDoes)
{
    dir.write("w.ini",
              "; settings\n"
              "[A]\n"
              "x=1\n"
              "; note\n"
              "y = 2\n"
              "\n"
              "\n"
              "[B]\n"
              "z=3\n"
              "junk line\n");
    clsIniFile ini = bound("w.ini", "A");
    ASSERT_TRUE(ini.WriteStr("X", "9"));          // in place, keeping the key's spelling
    ASSERT_TRUE(ini.WriteStr("new", "n"));        // after the last key line, before the blanks
    ASSERT_TRUE(ini.WriteStr("Y", " spaced "));
    ini.setSection("b");
    ASSERT_TRUE(ini.WriteStr("added", "4"));      // after z, before the line without "="
    ini.setSection("新しい");
    ASSERT_TRUE(ini.WriteStr("k", "値"));         // a new section at the end of the file
    EXPECT_EQ(dir.read("w.ini"), gToCp932("; settings\r\n"
                                          "[A]\r\n"
                                          "x=9\r\n"
                                          "; note\r\n"
                                          "y= spaced \r\n"
                                          "new=n\r\n"
                                          "\r\n"
                                          "\r\n"
                                          "[B]\r\n"
                                          "z=3\r\n"
                                          "added=4\r\n"
                                          "junk line\r\n"
                                          "[新しい]\r\n"
                                          "k=値\r\n"));
    ini.setSection("A");
    EXPECT_EQ(ini.ReadStr("y", ""), "spaced");
}

TEST_F(IniFile, LineBreaksInAValueAreStoredAsTildePercent)
{
    clsIniFile ini = bound("m.ini", "Memo");
    ASSERT_TRUE(ini.WriteStr("Text", "a\r\nb\nc\rd"));
    EXPECT_EQ(dir.read("m.ini"), "[Memo]\r\nText=a~%b~%c~%d\r\n");
    EXPECT_EQ(ini.ReadStr("Text", ""), "a~%b~%c~%d");
}

TEST_F(IniFile, MissingFileEmptyValuesAndOldKeys)
{
    clsIniFile ini = bound("new.ini", "S");
    EXPECT_EQ(ini.ReadStr("k", "def"), "def");
    // A default loses its trailing blanks, as the profile functions return
    // it; blanks inside and in front stay.
    EXPECT_EQ(ini.ReadStr("k", "default  "), "default");
    EXPECT_EQ(ini.ReadStr("k", " a b \t"), " a b");
    EXPECT_EQ(ini.ReadStr("k", "   "), "");
    ASSERT_TRUE(ini.WriteStr("k", ""));
    EXPECT_EQ(dir.read("new.ini"), "[S]\r\nk=\r\n");
    EXPECT_EQ(ini.ReadStr("k", "def"), "");

    struct Case { const char *oldValue, *newValue, *expected; };
    const Case cases[] = {
        {"old", "new", "new"},
        {"old", "", "old"},       // new key present but empty
        {"old", nullptr, "old"},  // new key missing
        {"", "", "def"},
        {nullptr, nullptr, "def"},
    };
    int n = 0;
    for (const Case &c : cases) {
        ini.setSection(QString("Case%1").arg(++n));
        if (c.oldValue) {
            EXPECT_TRUE(ini.WriteStr("YScaleDev1", c.oldValue));
        }
        if (c.newValue) {
            EXPECT_TRUE(ini.WriteStr("YScaleDiv1", c.newValue));
        }
        EXPECT_EQ(ini.ReadStrFromOldKey("YScaleDev1", "YScaleDiv1", "def"), QString(c.expected)) << n;
    }
}

TEST_F(IniFile, LongValuesAreReadWhole)
{
    const QString ascii(1500, u'x');
    QString japanese;
    for (int i = 0; i < 750; ++i)
        japanese += u'表';   // 1500 bytes in CP932
    clsIniFile ini = bound("long.ini", "S");
    ASSERT_TRUE(ini.WriteStr("a", ascii));
    ASSERT_TRUE(ini.WriteStr("j", japanese));
    clsIniFile::ClearCache();
    EXPECT_EQ(ini.ReadStr("a", ""), ascii);
    EXPECT_EQ(ini.ReadStr("j", ""), japanese);
    // and a write of another key keeps them whole
    ASSERT_TRUE(ini.WriteStr("b", "1"));
    clsIniFile::ClearCache();
    EXPECT_EQ(ini.ReadStr("j", ""), japanese);
}

TEST_F(IniFile, FailedWriteLogsTwoLinesAndTheObjectStaysUsable)
{
    dir.write("afile", "x");
    clsIniFile ini(dir.file("afile/sub/s.ini"));   // the parent is a file
    ini.setSection("Sec");
    EXPECT_FALSE(ini.WriteStr("Key", "v\r\n2"));
    QStringList lines = debugTexts();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].startsWith("clsIniFile.WriteStr()Err=")) << lines[0].toStdString();
    EXPECT_GT(lines[0].size(), QString("clsIniFile.WriteStr()Err=").size());
    EXPECT_EQ(lines[1], "section=Sec,key=Key,value=v~%2");
    EXPECT_EQ(ini.ReadStr("Key", "def"), "def");

    gLogDebug.Clear();
    clsIniFile missing(dir.file("nofolder/s.ini"));
    missing.setSection("Sec");
    EXPECT_FALSE(missing.WriteStr("Key", "v"));
    EXPECT_EQ(gLogDebug.Count(), 2);

    // usable at once
    ini.setFileName(dir.file("ok.ini"));
    EXPECT_TRUE(ini.WriteStr("Key", "v"));
    EXPECT_EQ(ini.ReadStr("Key", ""), "v");
}

TEST_F(IniFile, SecretValuesAreMaskedInTheFailureLine)
{
    clsIniFile::AddSecretKey("ApiToken");
    clsIniFile ini(dir.file("nofolder/mail.ini"));
    ini.setSection("Mail");
    struct Case { const char *key; const char *shown; };
    const Case cases[] = {
        {"SmtpAuthPass", "****"},
        {"password", "****"},
        {"apitoken", "****"},
        {"SmtpAuthUser", "hunter2"},
    };
    for (const Case &c : cases) {
        gLogDebug.Clear();
        EXPECT_FALSE(ini.WriteStr(c.key, "hunter2"));
        ASSERT_EQ(gLogDebug.Count(), 2);
        gLogDebug.SetCurRow(2);
        EXPECT_EQ(gLogDebug.CurLineText(), QString("section=Mail,key=") + c.key + ",value=" + c.shown);
    }
}

TEST_F(IniFile, ObjectsBoundToOneFileSeeEachOthersWrites)
{
    clsIniFile a = bound("shared.ini", "S");
    clsIniFile b = bound("shared.ini", "s");
    ASSERT_TRUE(a.WriteStr("k", "1"));
    EXPECT_EQ(b.ReadStr("K", ""), "1");
    ASSERT_TRUE(b.WriteStr("k", "2"));
    ASSERT_TRUE(b.WriteStr("other", "3"));
    EXPECT_EQ(a.ReadStr("k", ""), "2");
    EXPECT_EQ(a.ReadStr("other", ""), "3");
    // the same file reached by another spelling of its path
    clsIniFile c(dir.path() + "./sub/../shared.ini");
    c.setSection("S");
    EXPECT_EQ(c.ReadStr("k", ""), "2");
}

TEST_F(IniFile, OutsideEditsAreSeen)
{
    clsIniFile ini = bound("o.ini", "S");
    ASSERT_TRUE(ini.WriteStr("k", "1"));
    EXPECT_EQ(ini.ReadStr("k", ""), "1");
    dir.write("o.ini", "[S]\r\nk=2\r\n");      // same size, at once
    EXPECT_EQ(ini.ReadStr("k", ""), "2");
    dir.write("o.ini", "[S]\r\nk=345\r\n");
    EXPECT_EQ(ini.ReadStr("k", ""), "345");
    QFile::remove(dir.file("o.ini"));
    EXPECT_EQ(ini.ReadStr("k", "gone"), "gone");
    // a write after an outside edit keeps that edit's other keys
    dir.write("o.ini", "[S]\r\nkept=yes\r\n");
    ASSERT_TRUE(ini.WriteStr("k", "4"));
    EXPECT_EQ(dir.read("o.ini"), "[S]\r\nkept=yes\r\nk=4\r\n");
}

// The revision stands for the parsed copy: reads and writes of the value a
// key holds keep it; a change (here or outside, at the same size too) gives
// a number never seen before.
TEST_F(IniFile, RevisionChangesWithTheCopyOnly)
{
    clsIniFile ini = bound("r.ini", "S");
    clsIniFile other = bound("q.ini", "S");
    EXPECT_EQ(clsIniFile().Revision(), 0u);
    const quint64 missing = ini.Revision();
    EXPECT_NE(missing, 0u);
    EXPECT_NE(other.Revision(), missing);
    ASSERT_TRUE(ini.WriteStr("k", "1"));
    const quint64 one = ini.Revision();
    EXPECT_NE(one, missing);
    EXPECT_EQ(ini.ReadStr("k", ""), "1");
    ASSERT_TRUE(ini.WriteStr("k", "1"));
    EXPECT_EQ(ini.Revision(), one);
    {
        clsIniBatch batch(ini);
        ASSERT_TRUE(ini.WriteStr("k", "2"));
        EXPECT_NE(ini.Revision(), one);   // written into the copy, not yet to the file
    }
    const quint64 two = ini.Revision();
    dir.write("r.ini", "[S]\r\nk=3\r\n");   // same size, at once
    const quint64 three = ini.Revision();
    EXPECT_NE(three, two);
    EXPECT_NE(three, one);
    clsIniFile::ClearCache();
    EXPECT_NE(ini.Revision(), three);   // a copy read again is a new one
}

TEST_F(IniFile, FailedWriteLeavesTheOldFileWhole)
{
    const QByteArray old = "[S]\r\nk=old\r\n";
    dir.write("a.ini", old);
    clsIniFile ini = bound("a.ini", "S");
    ASSERT_EQ(ini.ReadStr("k", ""), "old");

    // files larger than 64 bytes cannot be written for the length of this block
    struct rlimit saved;
    getrlimit(RLIMIT_FSIZE, &saved);
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    small.rlim_cur = 64;
    setrlimit(RLIMIT_FSIZE, &small);
    const bool written = ini.WriteStr("k", QString(200, u'n'));
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(written);
    EXPECT_EQ(gLogDebug.Count(), 2);
    EXPECT_EQ(dir.read("a.ini"), old);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"a.ini"});
    EXPECT_EQ(ini.ReadStr("k", ""), "old");    // the failed value is not kept in memory
}

TEST_F(IniFile, BatchWritesTheFileOnceAtTheOutermostEnd)
{
    dir.write("b.ini", "[S]\r\nk=0\r\n");
    clsIniFile ini = bound("b.ini", "S");
    clsIniFile reader = bound("b.ini", "S");
    {
        clsIniBatch outer(ini);
        ASSERT_TRUE(ini.WriteStr("k", "1"));
        {
            clsIniBatch inner(ini);
            ASSERT_TRUE(ini.WriteStr("k2", "2"));
            EXPECT_TRUE(inner.result());
        }
        EXPECT_EQ(dir.read("b.ini"), "[S]\r\nk=0\r\n");   // nothing on disk yet
        EXPECT_EQ(reader.ReadStr("k", ""), "1");          // but every object sees it
        EXPECT_TRUE(outer.result());
    }
    EXPECT_EQ(dir.read("b.ini"), "[S]\r\nk=1\r\nk2=2\r\n");
    EXPECT_EQ(gLogDebug.Count(), 0);
    EXPECT_TRUE(ini.EndBatch());   // unmatched: nothing to do
}

TEST_F(IniFile, BatchOfReadsUsesTheCopyCheckedAtItsStartAndWritesNothing)
{
    dir.write("r.ini", "[S]\r\nk=old\r\n");
    clsIniFile ini = bound("r.ini", "S");
    {
        clsIniBatch batch(ini);
        EXPECT_EQ(ini.ReadStr("k", ""), "old");
        // another program changes the file (other size) during the batch
        dir.write("r.ini", "[S]\r\nk=changed\r\n");
        EXPECT_EQ(ini.ReadStr("k", ""), "old");
        EXPECT_TRUE(batch.result());
    }
    EXPECT_EQ(dir.read("r.ini"), "[S]\r\nk=changed\r\n");   // not written back
    EXPECT_EQ(ini.ReadStr("k", ""), "changed");                  // seen once the batch is over
    EXPECT_EQ(gLogDebug.Count(), 0);
}

TEST_F(IniFile, FailedBatchFailsEveryKey)
{
    clsIniFile ini(dir.file("nofolder/sensor.ini"));
    ini.setSection("S");
    bool ok = true;
    {
        clsIniBatch batch(ini);
        ok &= ini.WriteStr("a", "1");
        ok &= ini.WriteStr("SmtpAuthPass", "secret");
        EXPECT_EQ(gLogDebug.Count(), 0);
        ok &= batch.result();
    }
    EXPECT_FALSE(ok);
    const QStringList lines = debugTexts();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].startsWith("clsIniFile.WriteStr()Err="));
    EXPECT_EQ(lines[1], "section=S,key=SmtpAuthPass,value=****");
    EXPECT_EQ(ini.ReadStr("a", "none"), "none");   // no key of the batch is kept
}

TEST_F(IniFile, UndecodableBytesSurviveAWriteOfAnotherKey)
{
    const QByteArray odd = "[S]\r\nraw=\x80\xff\xa0\r\n";
    dir.write("odd.ini", odd);
    clsIniFile ini = bound("odd.ini", "S");
    ASSERT_TRUE(ini.WriteStr("k", "v"));
    EXPECT_EQ(dir.read("odd.ini"), QByteArray("[S]\r\nraw=\x80\xff\xa0\r\nk=v\r\n"));
}

TEST_F(IniFile, LinesOfCharactersWithTwoCodesKeepTheirBytesAtAWriteOfAnotherKey)
{
    // NEC-selected IBM extensions (ED/EE) and NEC row 13 (87) decode to the
    // characters that the IBM extensions (FA..FC) and row 2 also hold.
    const QByteArray file = "[S]\r\nnec=\xed\x40\xee\xfc\r\nrow13=\x87\x9a\r\n"
                            "both=\x82\xa0\xa0\xed\x40\r\n[T]\r\nx=1\r\n";
    dir.write("two.ini", file);
    clsIniFile ini = bound("two.ini", "S");
    const QString necValue = ini.ReadStr("nec", "");
    EXPECT_EQ(gCp932Length(necValue), 4);
    ini.setSection("T");
    ASSERT_TRUE(ini.WriteStr("x", "2"));
    QByteArray want = file;
    want.replace("x=1", "x=2");
    EXPECT_EQ(dir.read("two.ini"), want);

    // A line that is written gets the one code of each character.
    ini.setSection("S");
    ASSERT_TRUE(ini.WriteStr("nec", necValue));
    EXPECT_TRUE(dir.read("two.ini").contains("nec=" + gToCp932(necValue) + "\r\n"));
    EXPECT_TRUE(dir.read("two.ini").contains("row13=\x87\x9a\r\n"));
}

TEST_F(IniFile, AFileThatIsThereButCannotBeReadSaysWhy)
{
    clsIniFile ini = bound("missing.ini", "S");
    EXPECT_EQ(ini.ReadError(), "");
    ASSERT_TRUE(QDir().mkdir(dir.file("folder.ini")));
    ini.setFileName(dir.file("folder.ini"));
    EXPECT_NE(ini.ReadError(), "");
    EXPECT_EQ(ini.ReadStr("k", "def"), "def");
    dir.write("good.ini", "[S]\r\nk=v\r\n");
    ini.setFileName(dir.file("good.ini"));
    EXPECT_EQ(ini.ReadError(), "");
}

// Every pair of bytes from the lead bytes 0x81 to 0xEC (assigned or not) and
// the half-width kana: a write of another key gives each line back as the
// bytes it was read from.
TEST_F(IniFile, EveryCodeOfTheUsualLeadBytesSurvivesAWriteOfAnotherKey)
{
    QByteArray file = "[S]\r\n";
    QByteArray kana = "kana=";
    for (int b = 0xA1; b <= 0xDF; ++b)
        kana += char(b);
    file += kana + "\r\n";
    for (int lead = 0x81; lead <= 0xEC; ++lead) {
        if (lead >= 0xA0 && lead <= 0xDF)
            continue;
        QByteArray line = "k" + QByteArray::number(lead, 16) + "=";
        for (int trail = 0x40; trail <= 0xFC; ++trail)
            if (trail != 0x7F)
                line += char(lead) + QByteArray(1, char(trail));
        file += line + "\r\n";
    }
    dir.write("codes.ini", file);
    clsIniFile ini = bound("codes.ini", "S");
    ASSERT_TRUE(ini.WriteStr("x", "1"));
    const QList<QByteArray> got = dir.read("codes.ini").split('\n');
    const QList<QByteArray> want = (file + "x=1\r\n").split('\n');
    ASSERT_EQ(got.size(), want.size());
    for (qsizetype i = 0; i < got.size(); ++i)
        EXPECT_TRUE(got.at(i) == want.at(i)) << want.at(i).left(4).toStdString();
}

// Names match without their outer blanks and ignoring case, for ASCII and
// for other letters alike (as their lower-case forms compare).
TEST_F(IniFile, NamesMatchIgnoringCaseAndOuterBlanks)
{
    dir.writeCp932("names.ini", QStringLiteral("[センサ情報]\r\nTiltA=1\r\nＡＢＣ=2\r\nΔδД=3\r\n"
                                               "[Link]\r\nlinkKey=7\r\n[Point1]\r\nkey=5\r\n"));
    struct Case { const char *section; const char *key; const char *value; };
    const Case cases[] = {
        {"センサ情報", "tilta", "1"},   {" センサ情報\t", "TILTA ", "1"}, {"センサ情報", "ａｂｃ", "2"},
        {"センサ情報", "δΔд", "3"},    {"センサ情報", "дД", "none"},      {"POINT1", "KEY", "5"},
        {"センサ情報", "tilt", "none"}, {"センサ", "tilta", "none"},      {"Point1", "key2", "none"},
        // The Kelvin sign lowers to an ASCII 'k': the name matches whether
        // the sign falls in the name's first four characters or after them.
        {"POINT1", "\u212AEY", "5"},   {"link", "LINK\u212AEY", "7"},
    };
    for (const Case &c : cases) {
        clsIniFile ini = bound("names.ini", QString::fromUtf8(c.section));
        EXPECT_EQ(ini.ReadStr(QString::fromUtf8(c.key), "none"), QString::fromUtf8(c.value))
            << c.section << " " << c.key;
    }
    // A write through another spelling of a name replaces the key in place.
    clsIniFile ini = bound("names.ini", "point1");
    ASSERT_TRUE(ini.WriteStr("KEY", "6"));
    EXPECT_TRUE(dir.readCp932("names.ini").endsWith("[Point1]\r\nkey=6\r\n"));
}

// A reader tries the line after the key it read last before the index:
// reads in file order, a repeated name, a read again and writes that move
// the lines in between must all still find the first line of the name.
TEST_F(IniFile, ReadsInFileOrderFindTheFirstLineOfEachName)
{
    dir.writeCp932("o.ini",
                   "[S]\r\n"
                   "a=1\r\n"
                   "b=2\r\n"
                   "B=dup\r\n"
                   "c=3\r\n"
                   "[T]\r\n"
                   "a=t1\r\n");
    clsIniFile ini = bound("o.ini", "S");
    clsIniBatch batch(ini);
    struct Step { const char *write, *key, *expected; };
    const Step steps[] = {
        {nullptr, "a", "1"},
        {nullptr, "b", "2"},
        {nullptr, "B", "2"},                 // the next line holds "B" too, but later
        {nullptr, "c", "3"},
        {nullptr, "c", "3"},                 // the same key twice
        {"new", "a", "1"},                   // a key added after c
        {nullptr, "b", "2"},
        {nullptr, "new", "v"},
        {"a", "b", "2"},                     // a rewritten
        {nullptr, "a", "v"},
    };
    for (const Step &s : steps) {
        if (s.write) {
            ASSERT_TRUE(ini.WriteStr(s.write, "v"));
        }
        EXPECT_EQ(ini.ReadStr(s.key, "DEF"), QString(s.expected)) << s.key;
    }
    ini.setSection("T");
    EXPECT_EQ(ini.ReadStr("a", "DEF"), "t1");
    ini.setSection("S");
    EXPECT_EQ(ini.ReadStr("a", "DEF"), "v");
    EXPECT_TRUE(batch.result());
    EXPECT_EQ(dir.readCp932("o.ini"), "[S]\r\na=v\r\nb=2\r\nB=dup\r\nc=3\r\nnew=v\r\n[T]\r\na=t1\r\n");
}

// Writes in the file's order, out of it, into a section named twice and
// after a key added to an earlier section moved the later lines: each one
// changes the first line of its name in the first section of its name.
TEST_F(IniFile, WritesInAnyOrderChangeTheFirstLineOfEachName)
{
    dir.writeCp932("w.ini",
                   "[S]\r\n"
                   "a=1\r\n"
                   "b=2\r\n"
                   "B=dup\r\n"
                   "c=3\r\n"
                   "[T]\r\n"
                   "a=t1\r\n"
                   "b=t2\r\n"
                   "[s]\r\n"
                   "c=second\r\n");
    clsIniFile ini = bound("w.ini", "S");
    clsIniBatch batch(ini);
    struct Step { const char *section, *key, *value; };
    const Step steps[] = {
        {"S", "a", "A1"}, {"S", "b", "B1"}, {"S", "B", "B2"},   // the next line holds "B" too, but later
        {"S", "c", "C1"}, {"T", "a", "TA"}, {"s", "new", "N"},  // added to S: T's lines move down
        {"T", "b", "TB"}, {"T", "a", "TA2"}, {"s", "C", "C2"},  // back in S, in another spelling
        {"S", "c", "C2"}, {"U", "x", "1"}, {"T", "b", "TB2"},
    };
    for (const Step &st : steps) {
        ini.setSection(st.section);
        ASSERT_TRUE(ini.WriteStr(st.key, st.value)) << st.key;
    }
    EXPECT_TRUE(batch.result());
    EXPECT_EQ(dir.readCp932("w.ini"), "[S]\r\na=A1\r\nb=B2\r\nB=dup\r\nc=C2\r\nnew=N\r\n[T]\r\na=TA2\r\nb=TB2\r\n"
                                      "[s]\r\nc=second\r\n[U]\r\nx=1\r\n");
}

// A read in file order inside a batch goes on from the line after the one
// read last; that place is not used once the copy changed: lines moved and
// the list grown by another object's writes, the file changed outside
// between batches, the cache emptied.
TEST_F(IniFile, ReadsInOrderTakeEveryChangeOfTheCopy)
{
    dir.write("p.ini", "[S1]\r\nx=1\r\n[S2]\r\na=1\r\nb=2\r\nc=3\r\n");
    clsIniFile ini = bound("p.ini", "S2");
    clsIniFile other = bound("p.ini", "S1");
    {
        clsIniBatch batch(ini);
        EXPECT_EQ(ini.ReadStr("a", ""), "1");
        for (int i = 0; i < 40; ++i)   // every later line moves, and the lines are made anew
            ASSERT_TRUE(other.WriteStr(QStringLiteral("k%1").arg(i), "v"));
        other.setSection("S2");
        ASSERT_TRUE(other.WriteStr("b", "written"));
        EXPECT_EQ(ini.ReadStr("b", ""), "written");
        EXPECT_TRUE(batch.result());
    }
    dir.write("p.ini", "[S2]\r\na=1\r\nb=2\r\nc=outside\r\n");
    {
        clsIniBatch batch(ini);
        EXPECT_EQ(ini.ReadStr("c", ""), "outside");
        EXPECT_TRUE(batch.result());
    }
    {
        clsIniBatch batch(ini);
        EXPECT_EQ(ini.ReadStr("a", ""), "1");
        EXPECT_TRUE(batch.result());
    }
    clsIniFile::ClearCache();
    dir.write("p.ini", "[S2]\r\na=1\r\nb=again\r\n");
    clsIniBatch batch(ini);
    EXPECT_EQ(ini.ReadStr("b", ""), "again");
    EXPECT_EQ(ini.ReadStr("c", "none"), "none");
}

// A section of a few keys and one of many (told apart by another way at
// the parse) find the first line of each name in any order of reads, and
// after a key is added.
TEST_F(IniFile, SectionsSmallAndLargeFindTheFirstLineOfEachNameInAnyOrder)
{
    // A name in Japanese among them makes the section one of other names.
    for (const bool japanese : {false, true})
    for (const int keys : {5, 23, 24, 25, 60, 70}) {
        QString text = QStringLiteral("[S]\r\n");
        if (japanese)
            text += QStringLiteral("測点=j\r\n");
        for (int i = 0; i < keys; ++i)
            text += QStringLiteral("k%1=%1\r\n").arg(i);
        text += QStringLiteral(" K0 =dup\r\nk%1=dup\r\n[T]\r\nk0=t\r\n").arg(keys - 1);
        const QString name = QStringLiteral("many%1%2.ini").arg(keys).arg(japanese ? "j" : "");
        dir.writeCp932(name, text);
        for (const bool write : {false, true}) {
            clsIniFile::ClearCache();
            clsIniFile ini = bound(name, "S");
            if (write) {
                ASSERT_TRUE(ini.WriteStr("added", "a"));
            }
            for (int i = keys - 1; i >= 0; --i)   // against the file's order
                EXPECT_EQ(ini.ReadStr(QStringLiteral("K%1").arg(i), "DEF"), QString::number(i)) << keys << " " << i;
            EXPECT_EQ(ini.ReadStr("added", "DEF"), write ? "a" : "DEF") << keys;
            // In the file's order, on to the repeated names after the last.
            for (int i = 0; i < keys; ++i)
                EXPECT_EQ(ini.ReadStr(QStringLiteral("k%1").arg(i), "DEF"), QString::number(i)) << keys << " " << i;
            EXPECT_EQ(ini.ReadStr("k0", "DEF"), "0") << keys;
            EXPECT_EQ(ini.ReadStr(QStringLiteral("K%1").arg(keys - 1), "DEF"), QString::number(keys - 1)) << keys;
            ini.setSection("T");
            EXPECT_EQ(ini.ReadStr("k0", "DEF"), "t") << keys;
        }
    }
}

// Key and section names that look alike at the parse (same length, same
// first and last two characters, any case) are still told apart by all
// their characters: each read finds the first line or section of its own
// name, and a repeat of one of them, later or in another spelling, is never
// the one found, in either order of reads.
TEST_F(IniFile, NamesAlikeAtTheirEndsAreToldApart)
{
    dir.writeCp932("alike.ini",
                   "[S]\r\n"
                   "Pa10=1\r\n"
                   "Pb10=2\r\n"
                   "PA10=dup of Pa10\r\n"
                   "pB10=dup of Pb10\r\n"
                   "Px10=3\r\n"
                   "Pa10 =dup again\r\n"
                   "[s]\r\n"
                   "Px10=second section\r\n"
                   "[T]\r\n"
                   "pb10=t\r\n"
                   "[Tab1]\r\n"
                   "k=ta1\r\n"
                   "[Tcb1]\r\n"
                   "k=tb1\r\n"
                   "[TAB1]\r\n"
                   "k=dup of Tab1\r\n"
                   "n=only in the repeat\r\n");
    struct Case { const char *section, *key, *expected; };
    const Case cases[] = {
        {"S", "PB10", "2"},  {"S", "pa10", "1"},  {"S", "Px10", "3"},   {"S", "Py10", "DEF"},
        {"tAb1", "k", "ta1"}, {"S", "Pa10", "1"},  {"TCB1", "k", "tb1"},  {"S", "Pb10", "2"},
        {"T", "PB10", "t"},  {"Tab1", "n", "DEF"}, {"S", "px10", "3"},   {"Tdb1", "k", "DEF"},
    };
    for (const bool inOrder : {true, false}) {
        clsIniFile::ClearCache();
        clsIniFile ini(dir.file("alike.ini"));
        clsIniBatch batch(ini);
        for (size_t k = 0; k < std::size(cases); ++k) {
            const Case &c = cases[inOrder ? k : std::size(cases) - 1 - k];
            ini.setSection(c.section);
            EXPECT_EQ(ini.ReadStr(c.key, "DEF"), QString(c.expected)) << c.section << "/" << c.key;
        }
        EXPECT_TRUE(ini.SectionExists("tab1"));
        EXPECT_FALSE(ini.SectionExists("Tdb1"));
    }
}

// The parse scans the file in blocks of bytes: shifted by 0 to 140 bytes,
// every line end (CR LF split between two blocks, CR alone, LF alone, the
// end of the file with and without a line end), every '=' and every
// Japanese character falls on each side of a block's edge once; every key
// reads the same, and a write of another key writes every line back as it
// was (with CR LF ends).
TEST_F(IniFile, EveryLineReadsTheSameWhereverTheScanBlocksFall)
{
    const QString tail = QStringLiteral("0123456789abcdefghijklmnopqrstuvwxyzABCD");
    for (int pad = 0; pad <= 140; ++pad) {
        const QString padding(pad, u'x');
        const QString lastEnd = pad % 2 ? QStringLiteral("\r\n") : QString();
        dir.writeCp932("shift.ini", "[S]\r\npad=" + padding + "\r\nName=測点メモ" + padding.left(pad % 7)
                                        + "\r\n Key With Blank = spaced \r\nA=1\rB=2\nC=" + tail
                                        + "=more\r\n[T]\r\nLast=end" + lastEnd);
        clsIniFile::ClearCache();
        clsIniFile ini(dir.file("shift.ini"));
        struct Case { const char *section, *key; QString expected; };
        const Case cases[] = {
            {"S", "pad", padding},
            {"S", "Name", QStringLiteral("測点メモ") + padding.left(pad % 7)},
            {"S", "Key With Blank", "spaced"},
            {"S", "A", "1"},
            {"S", "B", "2"},
            {"S", "C", tail + "=more"},
            {"T", "Last", "end"},
        };
        for (const Case &c : cases) {
            ini.setSection(c.section);
            ASSERT_EQ(ini.ReadStr(c.key, "DEF"), c.expected) << pad << " " << c.section << "/" << c.key;
        }
        ini.setSection("T");
        ASSERT_TRUE(ini.WriteStr("Added", "1"));
        ASSERT_EQ(dir.readCp932("shift.ini"), "[S]\r\npad=" + padding + "\r\nName=測点メモ" + padding.left(pad % 7)
                                                  + "\r\n Key With Blank = spaced \r\nA=1\r\nB=2\r\nC=" + tail
                                                  + "=more\r\n[T]\r\nLast=end\r\nAdded=1\r\n")
            << pad;
    }
}

// Long lines, an '=' far in or just after a line end, Japanese text after
// a long ASCII start, CR-only ends and a last line without one must read as
// short lines do; keys added to an early section move the sections after it
// without losing them.
TEST_F(IniFile, LongLinesAndKeysAddedBeforeLaterSections)
{
    const QString longName = QStringLiteral("AVeryLongKeyNameThatSpansTwoBlocks");
    dir.writeCp932("long.ini",
                   "[First]\r\n"
                   + longName + "  =  a value that is longer than sixteen bytes  \r\n"
                   "k=v\r\n"
                   "novalue\r=after a CR\r\n"
                   "Mixed=0123456789abcdef0123456789 測点メモ\r\n"
                   "[Second]\r"
                   "CrOnly=1\r"
                   "Next=2\r"
                   "[Third]\n"
                   "Last=no line end, longer than a block");
    clsIniFile ini(dir.file("long.ini"));
    struct Case { const char *section; QString key; QString expected; };
    const Case cases[] = {
        {"First", longName, "a value that is longer than sixteen bytes"},
        {"First", "k", "v"},
        {"First", "novalue", "DEF"},           // the '=' after its CR is another line's
        {"First", "", "DEF"},                  // "=after a CR" is a line with no name
        {"First", "Mixed", QStringLiteral("0123456789abcdef0123456789 測点メモ")},
        {"Second", "CrOnly", "1"},
        {"Second", "Next", "2"},
        {"Third", "Last", "no line end, longer than a block"},
    };
    const auto readAll = [&] {
        for (const Case &c : cases) {
            ini.setSection(c.section);
            EXPECT_EQ(ini.ReadStr(c.key, "DEF"), c.expected) << c.section << "/" << c.key.toStdString();
        }
    };
    readAll();
    ini.setSection("First");
    ASSERT_TRUE(ini.WriteStr("Added1", "x"));
    ini.setSection("Second");
    ASSERT_TRUE(ini.WriteStr("Added2", "y"));
    readAll();
    ini.setSection("First");
    EXPECT_EQ(ini.ReadStr("Added1", "DEF"), "x");
    ini.setSection("Second");
    EXPECT_EQ(ini.ReadStr("Added2", "DEF"), "y");
    clsIniFile::ClearCache();   // and so does a fresh parse of what was written
    readAll();
    EXPECT_EQ(dir.readCp932("long.ini"),
              "[First]\r\n"
              + longName + "  =  a value that is longer than sixteen bytes  \r\n"
              "k=v\r\n"
              "novalue\r\n=after a CR\r\n"
              "Mixed=0123456789abcdef0123456789 測点メモ\r\n"
              "Added1=x\r\n"
              "[Second]\r\n"
              "CrOnly=1\r\n"
              "Next=2\r\n"
              "Added2=y\r\n"
              "[Third]\r\n"
              "Last=no line end, longer than a block\r\n");
}

// Lines keep their bytes through a write of another key and of their own:
// a lone byte, and characters CP932 holds under two codes, in names,
// values and lines that match nothing.
TEST_F(IniFile, LinesKeepTheirBytesThroughAWrite)
{
    const QByteArray kept = "[S\xed\x93]\r\n"
                            "k\x87\x90=\x88\xfa\x54\r\n"
                            "\xee\xef\x81\r\n";
    dir.write("b.ini", kept + "n=1\r\n");
    clsIniFile ini(dir.file("b.ini"));
    ini.setSection(gFromCp932("S\xed\x93"));
    EXPECT_EQ(ini.ReadStr(gFromCp932("k\x87\x90"), ""), gFromCp932("\x88\xfa\x54"));
    ASSERT_TRUE(ini.WriteStr("n", "2"));
    EXPECT_EQ(dir.read("b.ini"), kept + "n=2\r\n");
    // The key rewritten with the value it read.
    ASSERT_TRUE(ini.WriteStr(gFromCp932("k\x87\x90"), ini.ReadStr(gFromCp932("k\x87\x90"), "")));
    EXPECT_EQ(dir.read("b.ini"), kept + "n=2\r\n");
}
