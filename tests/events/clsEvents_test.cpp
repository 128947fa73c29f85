/*
 * Checks the list of events as a whole: loading, saving, adding, removing and moving. The file
 * event.ini holds the count and one numbered section for each place, while the parameters of an
 * event lie in a file of its own, named after its kind and ID. A bad list stops the load and keeps
 * the events read so far, but an event whose own file cannot be read is merely left out. New IDs
 * are made from the clock, which the tests replace to get known numbers.
 */
#include "core/modGlobals.h"
#include "events/clsEventApp.h"
#include "events/clsEvents.h"
#include "events/modEventKinds.h"
#include "model/clsSensors.h"

#include "EventTest.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

class EventsTest : public EventTest
{
protected:
    bool load(qint32 mode = 1, qint32 levels = 3) { return gEvents.LoadEventList(mode, levels, gSensors); }
    bool save(qint32 mode = 1, qint32 levels = 3) { return gEvents.SaveEventList(mode, levels); }
    // Gives index:ID:kind for each event, so renumbering and order are checked together.
    QStringList ids() const
    {
        QStringList out;
        for (const clsEvent *e : gEvents)
            out << QStringLiteral("%1:%2:%3").arg(e->Index()).arg(e->EventID()).arg(e->EventType());
        return out;
    }
};

} // namespace

TEST_F(EventsTest, AMissingListLoadsEmpty)
{
    EXPECT_TRUE(load());
    EXPECT_EQ(gEvents.Count(), 0);
}

TEST_F(EventsTest, TheListRoundTripsAndKeepsStaleSections)
{
    gEvents.Add(1, QStringLiteral("ev0001"))->setName(QStringLiteral("一つ目"));
    gEvents.Add(1, QStringLiteral("ev0002"));
    gEvents.Add(1, QStringLiteral("ev0003"));
    ASSERT_TRUE(save());
    EXPECT_TRUE(QFile::exists(dir.file("event_app_ev0002.ini")));

    gEvents.Remove(2);
    EXPECT_FALSE(QFile::exists(dir.file("event_app_ev0002.ini")));   // deleted at once
    EXPECT_EQ(ids(), QStringList({"1:ev0001:1", "2:ev0003:1"}));
    ASSERT_TRUE(save());
    EXPECT_EQ(readIni("event.ini", "EventList", "ListCount"), "2");
    EXPECT_EQ(readIni("event.ini", "EventIndex2", "EventID"), "ev0003");
    // The second save writes two sections and leaves the third from the first save in place. The
    // ListCount of 2 keeps the load from reading it.
    EXPECT_EQ(readIni("event.ini", "EventIndex3", "EventID"), "ev0003");   // stale, unread

    ASSERT_TRUE(load());
    EXPECT_EQ(ids(), QStringList({"1:ev0001:1", "2:ev0003:1"}));
    EXPECT_EQ(gEvents.Item(1)->Name(), "一つ目");
    // This event was never given a name and comes back with the default one.
    EXPECT_EQ(gEvents.Item(2)->Name(), "外部プログラムの実行");
}

TEST_F(EventsTest, BadListsFailTheLoadAndKeepWhatWasRead)
{
    struct Case
    {
        const char *name;
        const char *file;
        qint32 kept;
    };
    // The last column is the number of events read before the bad entry. In the second row the
    // first event has no kind, which is allowed, so 1 remains; of two events with the same ID the
    // first stays.
    const Case cases[] = {
        {"count not a number", "[EventList]\nListCount=zwei\n", 0},
        {"kind not a number", "[EventList]\nListCount=2\n[EventIndex1]\nEventID=ev0001\n[EventIndex2]\nEventType=x\n", 1},
        {"kind not registered", "[EventList]\nListCount=1\n[EventIndex1]\nEventType=7\n", 0},
        {"duplicate ID", "[EventList]\nListCount=2\n[EventIndex1]\nEventID=ev0005\n[EventIndex2]\nEventID=ev0005\n", 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        gLogDebug.Clear();
        writeFile("event.ini", QString::fromUtf8(c.file));
        EXPECT_FALSE(load());
        // The rows share gEvents, and a row that keeps 0 follows one that kept 1, so each load
        // must first drop what the list held.
        EXPECT_EQ(gEvents.Count(), c.kept);
        ASSERT_EQ(debugLines().size(), 1);
        EXPECT_TRUE(debugLines().first().startsWith("clsEvents.LoadEventList() Err = ")) << debugLines().first().toStdString();
    }
}

TEST_F(EventsTest, AMissingKindIsAProgramAndAMissingIdIsNewUntilSaved)
{
    writeFile("event.ini", "[EventList]\nListCount=1\n[EventIndex1]\nParamCount=3\n");
    ASSERT_TRUE(load());
    EXPECT_EQ(ids(), QStringList({"1:ev1234:1"}));
    gEvents.setClock([] { return QTime(0, 0, 55, 550); });   // n = 5555
    // The made-up ID was not saved, so a second load makes a new one from the changed clock: 55.55
    // seconds give 5555.
    ASSERT_TRUE(load());
    EXPECT_EQ(ids(), QStringList({"1:ev5555:1"}));   // not in the file yet
    ASSERT_TRUE(save());
    // This clock alone would give ev0100. The ID stays ev5555 because the save has written it to
    // the file.
    gEvents.setClock([] { return QTime(0, 0, 1, 0); });
    ASSERT_TRUE(load());
    EXPECT_EQ(ids(), QStringList({"1:ev5555:1"}));
    EXPECT_EQ(readIni("event.ini", "EventIndex1", "ParamCount"), "3");   // old keys stay
}

TEST_F(EventsTest, NewIdsComeFromTheClockAndPassOverTakenOnes)
{
    struct Case
    {
        QTime clock;
        QStringList taken;   // "ev...": in the list; "file:ev...": a parameter file
        const char *expected;
    };
    // The number is the time since midnight in hundredths of a second, modulo 10000: 12.34 s gives
    // 1234. A taken number is passed over by counting on, and after 9999 comes 0000. A parameter
    // file of another kind also makes its ID taken.
    const Case cases[] = {
        {QTime(0, 0, 12, 340), {}, "ev1234"},
        {QTime(0, 0, 12, 340), {"ev1234", "ev1235"}, "ev1236"},
        {QTime(0, 0, 12, 345), {}, "ev1234"},   // 1234.5 goes to the even neighbour
        {QTime(0, 0, 12, 355), {}, "ev1236"},   // 1235.5 too
        {QTime(1, 0, 0, 0), {}, "ev0000"},      // 360000 mod 10000
        {QTime(0, 1, 39, 990), {"ev9999"}, "ev0000"},
        {QTime(0, 0, 12, 340), {"file:ev1234", "ev1235"}, "ev1236"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.expected);
        gEvents.Clear();
        // Parameter files left by the row before would count as taken IDs, so the folder is made
        // anew along with the empty list.
        QDir(dir.path()).removeRecursively();
        QDir().mkpath(dir.path());
        for (const QString &t : c.taken) {
            if (t.startsWith("file:"))
                dir.write("event_phe_" + t.mid(5) + ".ini", "");
            else
                gEvents.Add(1, t);
        }
        // Captured by value, because gEvents keeps the function beyond this round of the loop.
        const QTime clock = c.clock;
        gEvents.setClock([clock] { return clock; });
        const clsEvent *e = gEvents.Add(1, QString());
        ASSERT_TRUE(e);
        EXPECT_EQ(e->EventID(), c.expected);
        EXPECT_EQ(e->Index(), gEvents.Count());
    }
}

TEST_F(EventsTest, AnIdThatCouldNameAnotherFileIsReplaced)
{
    writeFile("event.ini", "[EventList]\nListCount=2\n[EventIndex1]\nEventID=../../etc/x\n[EventIndex2]\nEventID=ev0002\n");
    ASSERT_TRUE(load());
    // The ID becomes part of a file name, so one with path separators is not used. The event
    // itself stays, with a new ID from the clock.
    EXPECT_EQ(ids(), QStringList({"1:ev1234:1", "2:ev0002:1"}));
    EXPECT_TRUE(debugLines().join("\n").contains("../../etc/x"));
    // An ID asked for by name is not moved on to the next free number as an empty one would be;
    // the call gives null.
    EXPECT_EQ(gEvents.Add(1, QStringLiteral("ev0002")), nullptr);   // taken: nothing added
    EXPECT_EQ(gEvents.Count(), 2);
}

TEST_F(EventsTest, AnEventThatCannotReadItsParametersIsLeftOutAndNamed)
{
    writeFile("event.ini", "[EventList]\nListCount=2\n[EventIndex1]\nEventID=ev0001\n[EventIndex2]\nEventID=ev0002\n");
    writeFile("event_app_ev0001.ini", "[共通設定]\nName=壊れた\n[Kobetu-Items]\nCount=many\n");
    ASSERT_TRUE(load());
    // The load succeeds without the first event, and the second moves up to index 1. The file of
    // the event left out is not deleted.
    EXPECT_EQ(ids(), QStringList({"1:ev0002:1"}));
    EXPECT_TRUE(QFile::exists(dir.file("event_app_ev0001.ini")));
    EXPECT_TRUE(debugLines().first().startsWith("clsEventApp.myLoadFromNewIni() Err = "));
    ASSERT_EQ(gLogNormal.Count(), 1);
    const QString line = gLogNormal.Line(1);
    // The name was read before the bad count, so the line can give both the name and the file.
    EXPECT_TRUE(line.contains("壊れた") && line.contains("event_app_ev0001.ini")) << line.toStdString();
}

TEST_F(EventsTest, ASaveReportsAFileThatCouldNotBeWritten)
{
    gEvents.Add(1, QStringLiteral("ev0001"));
    gEvents.Add(1, QStringLiteral("ev0002"));
    // A folder with the name of the parameter file makes writing that file fail.
    QDir(dir.path()).mkdir("event_app_ev0002.ini");   // a folder in the way
    EXPECT_FALSE(save());
    EXPECT_TRUE(QFile::exists(dir.file("event_app_ev0001.ini")));
    // The failure does not end the save: the other parameter file and event.ini are still written,
    // and the result is false.
    EXPECT_EQ(readIni("event.ini", "EventIndex2", "EventID"), "ev0002");
    EXPECT_TRUE(debugLines().last().startsWith("clsEvents.SaveEventList() Err = "));
    EXPECT_TRUE(debugLines().last().contains("event_app_ev0002.ini"));
}

TEST_F(EventsTest, MovesRenumberAndIgnoreTheEnds)
{
    for (const char *id : {"ev0001", "ev0002", "ev0003"})
        gEvents.Add(1, id);
    // Places count from 1, so these four calls ask for the first to go up, the last to go down,
    // and places that do not exist. None of them may change the list.
    gEvents.SortUp(1);
    gEvents.SortDown(3);
    gEvents.SortUp(9);
    gEvents.Remove(0);
    EXPECT_EQ(ids(), QStringList({"1:ev0001:1", "2:ev0002:1", "3:ev0003:1"}));
    gEvents.SortUp(3);
    EXPECT_EQ(ids(), QStringList({"1:ev0001:1", "2:ev0003:1", "3:ev0002:1"}));
    gEvents.SortDown(1);
    EXPECT_EQ(ids(), QStringList({"1:ev0003:1", "2:ev0001:1", "3:ev0002:1"}));
    EXPECT_EQ(gEvents.Item(4), nullptr);
}
