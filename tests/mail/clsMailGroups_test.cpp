/*
 * Checks how mail groups are read from mail_group.ini, edited in memory and written back. The load
 * and save tests start from raw CP932 text or from groups built in code, then read single keys
 * through a separate reader, so the file itself is judged and not only the objects. New group ids
 * come from a clock, which the fixture replaces with a fixed time to make them predictable. The
 * last test works on address lists alone and touches no file.
 */
#include "mail/clsMailGroups.h"

#include "MailTestBase.h"

namespace {

class clsMailGroupsTest : public MailTestBase
{
protected:
    void SetUp() override
    {
        MailTestBase::SetUp();
        // The lambda reads m_now when an id is made, not when it is installed, so a test moves the
        // clock by assigning m_now.
        clsMailGroups::setClock([this] { return m_now; });
    }
    void TearDown() override
    {
        // The installed lambda holds a pointer to this fixture and would outlive it if it stayed
        // set.
        clsMailGroups::setClock({});
        MailTestBase::TearDown();
    }
    QString stored(const QString &section, const QString &key) const
    {
        // The default text tells a key that is absent from one that is stored empty.
        clsIniFile ini(m_data.file("mail_group.ini"));
        ini.setSection(section);
        return ini.ReadStr(key, "<missing>");
    }
    QTime m_now = QTime(0, 0, 12, 340);   // 1234 hundredths
};

TEST_F(clsMailGroupsTest, MissingFileIsAnEmptyList)
{
    clsMailGroups groups;
    EXPECT_TRUE(groups.LoadMailGroups());
    EXPECT_EQ(groups.Count(), 0);
}

TEST_F(clsMailGroupsTest, LoadFillsMissingIdsAndNamesAndDropsIncompleteEntries)
{
    // Group 1 lacks an id and group 2 lacks a name. Entry 1 has no name and entry 4 no address, so
    // only entries 2 and 3 are complete.
    m_data.writeCp932("mail_group.ini",
                      "[MailGroups]\r\nListCount=2\r\n"
                      "[MailGroup-1]\r\nGroupName=本社\r\nAddressListCount=4\r\n"
                      "Name1=\r\nMailAddress1=dropped@example.com\r\n"
                      "Name2=山田\r\nMailAddress2=y@example.com\r\nHeaderType2=cc\r\n"
                      "Name3=佐藤\r\nMailAddress3=s@example.com\r\nHeaderType3=BCC\r\n"
                      "Name4=鈴木\r\nMailAddress4=\r\n"
                      "[MailGroup-2]\r\nGroupID=mg0007\r\n");
    clsMailGroups groups;
    ASSERT_TRUE(groups.LoadMailGroups());
    ASSERT_EQ(groups.Count(), 2);
    EXPECT_EQ(groups.Item(1)->GroupID(), "mg1234");
    EXPECT_EQ(groups.Item(2)->GroupName(), "Group-2");
    const clsMailItems &items = groups.Item(1)->MailItems();
    ASSERT_EQ(items.Count(), 2);
    EXPECT_EQ(items.Item(1)->ToText(), "山田<y@example.com>");
    // The lower-case cc in the file is not taken as CC and falls back to TO, while the upper-case
    // BCC is kept.
    EXPECT_EQ(items.Item(1)->HeaderType(), "TO");
    EXPECT_EQ(items.Item(2)->HeaderType(), "BCC");

    // Saving closes the gaps: entries 2 and 3 become 1 and 2, and the count falls from 4 to 2.
    ASSERT_TRUE(groups.SaveMailGroups());
    EXPECT_EQ(stored("MailGroup-1", "GroupID"), "mg1234");
    EXPECT_EQ(stored("MailGroup-1", "AddressListCount"), "2");
    EXPECT_EQ(stored("MailGroup-1", "Name1"), "山田");
    EXPECT_EQ(stored("MailGroup-1", "HeaderType1"), "TO");
    EXPECT_EQ(stored("MailGroup-1", "MailAddress2"), "s@example.com");
    EXPECT_EQ(stored("MailGroup-1", "Name4"), "鈴木");   // beyond the count, left unread
    EXPECT_EQ(stored("MailGroup-2", "GroupName"), "Group-2");
}

TEST_F(clsMailGroupsTest, SaveWritesKeysInOrder)
{
    clsMailGroups groups;
    clsMailGroup *g = groups.Add("A", "mg0001");
    g->MailItems().Add("n", "a@example.com")->setHeaderType("CC");
    ASSERT_TRUE(groups.SaveMailGroups());
    EXPECT_EQ(m_data.keysOf("mail_group.ini", "MailGroups"), QStringList{"ListCount"});
    EXPECT_EQ(m_data.keysOf("mail_group.ini", "MailGroup-1"),
              (QStringList{"GroupID", "GroupName", "AddressListCount", "Name1", "MailAddress1", "HeaderType1"}));
    EXPECT_EQ(stored("MailGroup-1", "HeaderType1"), "CC");
}

TEST_F(clsMailGroupsTest, DamagedFilesFailTheLoadKeepingWhatWasRead)
{
    // The second id of the first case differs from the first only in case, so that group is
    // refused and one remains. A count that is no number stops before any group; a negative
    // address count stops after its group was added.
    const struct
    {
        QString file;
        qint32 groupsRead;
    } cases[] = {
        {"[MailGroups]\r\nListCount=2\r\n[MailGroup-1]\r\nGroupID=mg0001\r\n[MailGroup-2]\r\nGroupID=MG0001\r\n", 1},
        {"[MailGroups]\r\nListCount=x\r\n", 0},
        {"[MailGroups]\r\nListCount=1\r\n[MailGroup-1]\r\nGroupID=mg0001\r\nAddressListCount=-1\r\n", 1},
    };
    for (const auto &c : cases) {
        m_data.writeCp932("mail_group.ini", c.file);
        clsIniFile::ClearCache();
        clsMailGroups groups;
        m_debugFrom = gLogDebug.Count();
        EXPECT_FALSE(groups.LoadMailGroups()) << c.file.toStdString();
        EXPECT_EQ(groups.Count(), c.groupsRead);
        ASSERT_FALSE(debug().isEmpty());
        EXPECT_TRUE(debug().last().startsWith("001\tclsMailGroups.LoadMailGroups() Err = ")) << debug().last().toStdString();
    }
}

TEST_F(clsMailGroupsTest, IdsAreUniqueFoundIgnoringCaseAndSurviveMoves)
{
    clsMailGroups groups;
    // Both ids are asked for at the same clock time: the first takes 1234, the second finds it
    // used and takes the next number.
    clsMailGroup *a = groups.Add("A", "");
    clsMailGroup *b = groups.Add("B", "");
    EXPECT_EQ(a->GroupID(), "mg1234");
    EXPECT_EQ(b->GroupID(), "mg1235");
    EXPECT_EQ(groups.Add("C", "MG1234"), nullptr);
    EXPECT_EQ(groups.Count(), 2);
    m_now = QTime(0, 1, 39, 990);   // 9999 hundredths: the next one wraps
    groups.Add("D", "mg9999");
    EXPECT_EQ(groups.Add("E", "")->GroupID(), "mg0000");

    // A, B, D, E becomes B, A, D, E and then B, A, E, D. The later moves past either end and the
    // removal of position 9 change nothing.
    groups.SortDown(1);
    groups.SortUp(4);
    EXPECT_EQ(groups.Item(2), a);
    EXPECT_EQ(groups.Item("MG1234"), a);
    EXPECT_EQ(groups.Item(1), b);
    // Lookup by name minds case, unlike lookup by id.
    EXPECT_EQ(groups.ItemEx("b"), nullptr);
    EXPECT_EQ(groups.ItemEx("B"), b);
    groups.SortUp(1);
    groups.SortDown(4);
    groups.Remove(9);
    EXPECT_EQ(groups.Count(), 4);
    groups.Remove("mg1235");
    EXPECT_EQ(groups.Item("mg1235"), nullptr);
    EXPECT_EQ(groups.Item(1), a);
}

TEST_F(clsMailGroupsTest, TabListTakesTheWindowInThreePasses)
{
    clsMailItems items;
    items.Add("A", "a@example.com");
    items.Add("C", "c@example.com")->setHeaderType("BCC");
    items.Add("B", "b@example.com");
    // The arguments are the first position and the number of positions. The window is cut from the
    // whole list before the entries are sorted into TO, CC and BCC, so (2, 1) holds only C, and
    // both markers appear even when the window is empty.
    EXPECT_EQ(items.GetTabList(1, 20), "A<a@example.com>\tB<b@example.com>\tcc\tbcc\tC<c@example.com>");
    EXPECT_EQ(items.GetTabList(4, 20), "cc\tbcc");
    EXPECT_EQ(items.GetTabList(2, 1), "cc\tbcc\tC<c@example.com>");
    items.Item(1)->setHeaderType("CC");
    // A tab separates the entries of the result, so tab, CR and LF each become a space there; the
    // stored name stays as it was.
    items.Item(1)->setName("A\tx\r\ny");
    EXPECT_EQ(items.GetTabList(1, 2), "cc\tA x  y<a@example.com>\tbcc\tC<c@example.com>");
    EXPECT_EQ(items.Item(1)->Name(), "A\tx\r\ny");

    clsMailItems many;
    for (int i = 1; i <= 25; ++i)
        many.Add(QString::number(i), QStringLiteral("m%1@example.com").arg(i));
    const QStringList first = many.GetTabList(1, 20).split('\t');
    const QStringList rest = many.GetTabList(21, 20).split('\t');
    // Twenty addresses and the two markers.
    EXPECT_EQ(first.size(), 22);
    EXPECT_EQ(first.first(), "1<m1@example.com>");
    EXPECT_EQ(first.at(19), "20<m20@example.com>");
    EXPECT_EQ(rest, (QStringList{"21<m21@example.com>", "22<m22@example.com>", "23<m23@example.com>",
                                 "24<m24@example.com>", "25<m25@example.com>", "cc", "bcc"}));
}

} // namespace
