/*
 * Checks a key list that binds ini key names to getter and setter pairs of a plain struct, and
 * that drives loading, saving and copying from that single list. The tests share one list covering
 * text, flag, 16-bit and 32-bit integer, date and nested double members. A fixture writes ini text
 * to a file and hands back a reader already set to the section. List order matters throughout, as
 * it fixes both the order of written lines and how far a failed load gets.
 */
#include "core/KvError.h"
#include "core/clsIniFile.h"
#include "core/modDateText.h"
#include "sensors/common/clsSettingKeys.h"

#include "TestDataDir.h"
#include "QStringPrint.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

struct Inner
{
    double d = 1.5;
    double D() const { return d; }
    void setD(double v) { d = v; }
};

// The initial values differ from the fixed defaults in the key list, so a test can tell a kept
// member from one that was given a default.
struct Target
{
    QString text = QStringLiteral("a");
    bool flag = true;
    qint16 small = 3;
    // Above 32767, so a path that narrowed the value to 16 bits would show up.
    qint32 big = 70000;
    QDateTime when = gZeroDate();
    Inner inner;

    QString Text() const { return text; }
    void setText(const QString &v) { text = v; }
    bool Flag() const { return flag; }
    void setFlag(bool v) { flag = v; }
    qint16 Small() const { return small; }
    void setSmall(qint16 v) { small = v; }
    qint32 Big() const { return big; }
    void setBig(qint32 v) { big = v; }
    QDateTime When() const { return when; }
    void setWhen(const QDateTime &v) { when = v; }
};

// A key with std::nullopt leaves the member alone when the file lacks it, while a given value, as
// for Flag and When, is assigned instead. Only keys marked SettingCopy::Yes take part in Copy.
clsSettingKeys<Target> myKeys()
{
    clsSettingKeys<Target> keys;
    keys.Add(QStringLiteral("Text"), &Target::Text, &Target::setText, std::nullopt, SettingCopy::Yes)
        .Add(QStringLiteral("Flag"), &Target::Flag, &Target::setFlag, false)
        .Add(QStringLiteral("Small"), &Target::Small, &Target::setSmall)
        .Add(QStringLiteral("Big"), &Target::Big, &Target::setBig, std::nullopt, SettingCopy::Yes)
        .Add(QStringLiteral("When"), &Target::When, &Target::setWhen, *gMakeDateTime(2000, 1, 2, 3, 4))
        .AddOf(QStringLiteral("D"), [](const Target &t) { return const_cast<Inner *>(&t.inner); }, &Inner::D,
               &Inner::setD, std::nullopt, SettingCopy::Yes);
    return keys;
}

class SettingKeysTest : public ::testing::Test
{
protected:
    void SetUp() override { clsIniFile::ClearCache(); }
    clsIniFile ini(const QString &text)
    {
        m_dir.writeCp932(QStringLiteral("k.ini"), text);
        // The same file name is rewritten within one test, so without this the reader could still
        // see the earlier text.
        clsIniFile::ClearCache();
        clsIniFile f(m_dir.file(QStringLiteral("k.ini")));
        f.setSection(QStringLiteral("S"));
        return f;
    }
    TestDataDir m_dir;
};

} // namespace

TEST_F(SettingKeysTest, MissingKeysTakeTheFixedDefaultOrKeepTheMember)
{
    Target t;
    // The file spells the key in lower case and it still matches Small.
    myKeys().Load(t, ini(QStringLiteral("[S]\r\nsmall=-2\r\n")));
    EXPECT_EQ(t.text, QStringLiteral("a"));
    // The flag starts as true, so false proves that the fixed default was assigned.
    EXPECT_FALSE(t.flag);
    EXPECT_EQ(t.small, -2);
    EXPECT_EQ(t.big, 70000);
    EXPECT_EQ(t.when, *gMakeDateTime(2000, 1, 2, 3, 4));
    EXPECT_EQ(t.inner.d, 1.5);
}

TEST_F(SettingKeysTest, WritesInListOrderAndReadsBack)
{
    Target t;
    t.text = QStringLiteral("x\r\ny");
    t.flag = true;
    t.small = -7;
    t.big = -100000;
    t.when = *gMakeDateTime(2024, 12, 31, 23, 59);
    t.inner.d = 0.0001;
    clsIniFile f = ini(QString());
    EXPECT_TRUE(myKeys().Save(t, f));
    // The line break inside the text is stored as ~% so that the value stays on one line, and
    // loading turns it back.
    EXPECT_EQ(m_dir.readCp932(QStringLiteral("k.ini")),
              QStringLiteral("[S]\r\nText=x~%y\r\nFlag=1\r\nSmall=-7\r\nBig=-100000\r\nWhen=2024/12/31 23:59\r\n"
                             "D=0.0001\r\n"));
    Target back;
    myKeys().Load(back, f);
    EXPECT_EQ(back.text, t.text);
    EXPECT_EQ(back.small, -7);
    EXPECT_EQ(back.big, -100000);
    EXPECT_EQ(back.when, t.when);
    EXPECT_EQ(back.inner.d, 0.0001);
}

TEST_F(SettingKeysTest, ABadTextStopsTheLoadThere)
{
    // Each case fails differently: a word for a flag, a number above the 16-bit limit of 32767, a
    // key present but empty, a text that is no date, and a decimal comma.
    const char *cases[] = {"[S]\r\nFlag=yes\r\n", "[S]\r\nSmall=40000\r\n", "[S]\r\nBig=\r\n",
                           "[S]\r\nWhen=later\r\n", "[S]\r\nD=1,5\r\n"};
    for (const char *c : cases) {
        Target t;
        t.text = QStringLiteral("before");
        // The leading section line is five characters long, so mid(5) drops it and the bad key
        // joins the section that already holds Text.
        const clsIniFile f = ini(QStringLiteral("[S]\r\nText=read\r\n") + QString::fromUtf8(c).mid(5));
        EXPECT_THROW(myKeys().Load(t, f), KvError) << c;
        // Text comes first in the list and keeps its new value after the throw, so a failed load
        // is not rolled back.
        EXPECT_EQ(t.text, QStringLiteral("read")) << c;
    }
}

TEST_F(SettingKeysTest, CopyCarriesTheMarkedMembersOnly)
{
    Target src, dst;
    src.text = QStringLiteral("t");
    src.flag = false;
    src.small = 9;
    src.big = 5;
    src.inner.d = 2.5;
    myKeys().Copy(src, dst);
    EXPECT_EQ(dst.text, QStringLiteral("t"));
    EXPECT_EQ(dst.big, 5);
    EXPECT_EQ(dst.inner.d, 2.5);
    // Flag and Small are not marked for copying, so the target keeps its initial true and 3
    // instead of the source's false and 9.
    EXPECT_TRUE(dst.flag);
    EXPECT_EQ(dst.small, 3);
}

TEST_F(SettingKeysTest, SaveReportsAKeyThatWasNotWritten)
{
    // The folder in this path is not created, so the write fails and Save has to report it through
    // its return value.
    clsIniFile f(m_dir.file(QStringLiteral("missing/k.ini")));
    f.setSection(QStringLiteral("S"));
    EXPECT_FALSE(myKeys().Save(Target{}, f));
}
