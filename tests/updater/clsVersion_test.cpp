/*
 * Feeds tables of strings to the command-line parser, the version parser with its comparison, and
 * the address check, without a window or network. A row holds an input and its expected outcome,
 * and the input is streamed into the failure message because the loops give no other hint which
 * row broke. Where an import is expected to fail, the row ends there, so nothing is laid down
 * about the fields an object holds after a failed Import.
 */
#include "clsCommandLine.h"
#include "clsInet.h"
#include "clsVersion.h"

#include <gtest/gtest.h>

TEST(BriskCommandLine, FieldsAndSwitches)
{
    struct Case
    {
        QString text;
        bool ok, hide, debug;
    };
    const QString base = "Kelvara 1.2.3 https://s/list.txt https://s/dl.html";
    const Case cases[] = {
        {base, true, false, false},
        {base + " /h", true, true, false},
        {base + " /h /d", true, true, true},
        {base + " /d", true, false, true},
        {base + " /H /D", true, false, false},                                 // case-sensitive
        {"Kelvara 1.2.3 https://s/h https://s/dl.html", true, true, false},  // "/h " inside an address
        {"Kelvara 1.2.3 https://s/list https://s/d", true, false, true},     // "/d" at the very end
        {"Kelvara 1.2.3 https://s/list.txt", false, false, false},
        {"Kelvara  1.2.3 https://s/list.txt", true, false, false},           // two blanks: an empty item
        {"", false, false, false},
    };
    // A new object per row, so a switch found in one row cannot carry over into the next.
    for (const Case &c : cases) {
        clsCommandLine cl;
        EXPECT_EQ(cl.Import(c.text), c.ok) << c.text.toStdString();
        if (!c.ok)
            continue;
        EXPECT_EQ(cl.IsHide(), c.hide) << c.text.toStdString();
        EXPECT_EQ(cl.IsDebug(), c.debug) << c.text.toStdString();
    }
    clsCommandLine cl;
    ASSERT_TRUE(cl.Import(base + " /h extra"));
    EXPECT_EQ(cl.Name(), "Kelvara");
    EXPECT_EQ(cl.Ver(), "1.2.3");
    EXPECT_EQ(cl.Url1(), "https://s/list.txt");
    EXPECT_EQ(cl.Url2(), "https://s/dl.html");
    // The same object is imported a second time, so the old fields must be replaced. The two
    // blanks make the items "Kelvara", "", "1.2.3" and the address: the empty one becomes Ver and
    // the fourth becomes Url2.
    ASSERT_TRUE(cl.Import("Kelvara  1.2.3 https://s/list.txt"));
    EXPECT_EQ(cl.Ver(), "");
    EXPECT_EQ(cl.Url2(), "https://s/list.txt");
}

TEST(BriskVersion, ImportAndText)
{
    struct Case
    {
        QString text;
        bool ok;
        qint32 major, minor, revision;
        QString test, display;
    };
    // The display text keeps the number of parts given: "2" has minor and revision 0 but shows as
    // "Ver 2". A fourth part is dropped, and only a letter after the revision is kept as Test. The
    // last three rows sit at the limits of qint32 and just past them.
    const Case cases[] = {
        {"1.2.3b", true, 1, 2, 3, "b", "Ver 1.2.3b"},
        {"2", true, 2, 0, 0, "", "Ver 2"},
        {"", true, 0, 0, 0, "", "Ver "},
        {"1.x.3", true, 1, 0, 3, "", "Ver 1.0.3"},
        {" 1 0 .\t2\n.3.9", true, 10, 2, 3, "", "Ver 10.2.3"},   // blanks inside a part are ignored
        {"-1.+2.3", true, -1, 2, 3, "", "Ver -1.2.3"},
        {"1e3.0x10.007", true, 1, 0, 7, "", "Ver 1.0.7"},        // an exponent or radix prefix ends the number
        {"1.2.3Z", true, 1, 2, 3, "Z", "Ver 1.2.3Z"},
        {"1.2.3-", true, 1, 2, 3, "", "Ver 1.2.3"},
        {"2147483647.-2147483648", true, 2147483647, -2147483648, 0, "", "Ver 2147483647.-2147483648"},
        {"2147483648", false, 0, 0, 0, "", ""},
        {"1.99999999999999999999", false, 0, 0, 0, "", ""},
    };
    for (const Case &c : cases) {
        clsVersion v;
        ASSERT_EQ(v.Import(c.text), c.ok) << c.text.toStdString();
        if (!c.ok)
            continue;
        EXPECT_EQ(v.Major(), c.major) << c.text.toStdString();
        EXPECT_EQ(v.Minor(), c.minor) << c.text.toStdString();
        EXPECT_EQ(v.Revision(), c.revision) << c.text.toStdString();
        EXPECT_EQ(v.Test(), c.test) << c.text.toStdString();
        EXPECT_EQ(v.GetText(), c.display) << c.text.toStdString();
    }
}

TEST(BriskVersion, VersionsCompareByNumbersThenByTheirLetters)
{
    struct Case
    {
        const char *a, *b;
        int result;
    };
    // A plain number ranks above the same number with a letter. Letters compare by character code,
    // so "B" (66) comes before "a" (97), and parts compare as numbers, so 1.10.0 is above 1.9.9.
    const Case cases[] = {
        {"1.2.3", "1.2.3", 0},  {"1.2.4", "1.2.3", 1},  {"1.10.0", "1.9.9", 1}, {"1.2", "1.2.0", 0},
        {"1.2.3", "1.2.3a", 1}, {"1.2.3a", "1.2.3", -1}, {"1.2.3a", "1.2.3b", -1}, {"1.2.3B", "1.2.3a", -1},
        {"2.0.0", "10.0.0", -1}, {"", "0.0.0", 0},
    };
    for (const Case &c : cases) {
        clsVersion a, b;
        ASSERT_TRUE(a.Import(c.a));
        ASSERT_TRUE(b.Import(c.b));
        EXPECT_EQ(a.Compare(b), c.result) << c.a << " vs " << c.b;
    }
}

TEST(BriskAddresses, OnlyHttpsOrLoopbackHttp)
{
    struct Case
    {
        const char *url;
        bool allowed;
    };
    // Scheme and host both count: ftp to the loopback address is refused, and
    // 127.0.0.1.example.com merely starts like the loopback address but is a name under
    // example.com.
    const Case cases[] = {
        {"https://www.kelvara.example/application_version_list.txt", true},
        {"http://127.0.0.1:8000/application_version_list.txt", true},
        {"http://localhost/x", true},
        {"http://[::1]:8080/x", true},
        {"http://www.kelvara.example/list.txt", false},
        {"http://127.0.0.1.example.com/x", false},
        {"file:///etc/passwd", false},
        {"/etc/passwd", false},
        {"ftp://127.0.0.1/x", false},
        {"javascript:alert(1)", false},
        {"", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(gIsAllowedUrl(c.url), c.allowed) << c.url;
}
