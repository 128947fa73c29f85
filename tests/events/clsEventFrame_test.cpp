/*
 * Checks how an event that runs a program keeps its parameters: read from its own ini file or from
 * the older keys in event.ini, saved, fitted to changed alarm levels and sensors, ordered and
 * copied. Most tests write a file into the data folder, load it with a mode and a level count, and
 * compare the items as one line of text. The level count includes a level that gets no item, so 3
 * levels give items for levels 1 and 2. Mode 2 fills the Zentai list by level, while the Kobetu
 * and BadStatus lists hold items by level and sensor.
 */
#include "alarm/clsAlarmValues.h"
#include "events/clsEventApp.h"
#include "events/clsEvents.h"
#include "model/clsSensors.h"

#include "EventTest.h"

#include <QFile>
#include <QRandomGenerator>

#include <gtest/gtest.h>

namespace {

// The frame on the program kind: blocks, layouts, syncs and copies.
class EventFrameTest : public EventTest
{
protected:
    // Adds the event to gEvents on the first call and hands out the same object afterwards, so a
    // test can change it over several calls. The cast relies on kind 1 being a clsEventApp. Tests
    // that reload the whole list take their events from gEvents.Item() instead, since m_event is
    // not renewed.
    clsEventApp &event()
    {
        if (!m_event)
            m_event = static_cast<clsEventApp *>(gEvents.Add(1, QStringLiteral("ev0001")));
        return *m_event;
    }
    // Gives index:level:sensor:path for each item, so an item with neither sensor nor path reads
    // "1:1::". The last two texts go into one arg() call, which fills both places in one pass and
    // leaves a percent sign in the sensor ID alone.
    static QString items(const clsEventItems &list)
    {
        QStringList out;
        for (const clsEventItem *i : list)
            out << QStringLiteral("%1:%2:%3:%4")
                       .arg(i->Index())
                       .arg(i->Level())
                       .arg(i->SensorID(), static_cast<const clsEventAppItem *>(i)->Path());
        return out.join(' ');
    }
    // The casts here and in setPath() are unchecked, so the item must come from a list of
    // clsEventAppItem.
    static QString path(const clsEventItem &i) { return static_cast<const clsEventAppItem &>(i).Path(); }
    static void setPath(clsEventItem *i, const QString &p) { static_cast<clsEventAppItem *>(i)->setPath(p); }

    clsEventApp *m_event = nullptr;
};

} // namespace

TEST_F(EventFrameTest, ModeTwoWithoutAnyFileStartsFromTheDefaultsAndWritesItsLayout)
{
    writeFile("event.ini", "[EventIndex1]\nEventID=ev0001\n");
    ASSERT_TRUE(event().LoadEventParam(2, 3, &gSensors));
    // Three levels give two items, for levels 1 and 2, with empty paths.
    EXPECT_EQ(items(event().ZentaiParam().Items()), "1:1:: 2:2::");
    EXPECT_TRUE(event().ZentaiParam().IsEnabled());
    EXPECT_FALSE(event().KobetuParam().IsEnabled());
    EXPECT_FALSE(event().BadStatusParam().IsEnabled());

    // The value begins and ends with a quotation mark and has blanks inside, so the reload below
    // shows whether the outer quotes survive writing and reading.
    setPath(event().ZentaiParam().Items().Item(1), R"("/opt/my tool" "an argument")");
    setPath(event().ZentaiParam().Items().Item(2), "/bin/two");
    setPath(&event().KobetuParam().Common(), "/bin/k");
    event().KobetuParam().setIsEnabled(true);
    ASSERT_TRUE(event().SaveEventParam(2, 3));
    const QString f = "event_app_ev0001.ini";
    EXPECT_EQ(dir.keysOf(f, "共通設定"), QStringList({"Name"}));
    // In mode 2 the place in the list gives the level, so a path is written for each item but no
    // level or sensor key.
    EXPECT_EQ(dir.keysOf(f, "Zentai-Items"), QStringList({"Count", "1-Path", "2-Path"}));
    EXPECT_EQ(readIni(f, "Zentai-Items", "2-Path"), "/bin/two");
    EXPECT_EQ(readIni(f, "Kobetu-General", "IsEnabled"), "1");
    EXPECT_EQ(readIni(f, "Kobetu-Common", "Path"), "/bin/k");
    EXPECT_EQ(readIni(f, "BadStatus-General", "IsEnabled"), "0");
    EXPECT_TRUE(dir.readCp932(f).indexOf("[Zentai-Items]") < dir.readCp932(f).indexOf("[BadStatus-Common]"));

    // A second object that is not in gEvents, so what it holds after the load can only have come
    // from the file.
    clsEventApp again;
    again.setEventID("ev0001");
    ASSERT_TRUE(again.LoadEventParam(2, 3, &gSensors));
    EXPECT_EQ(path(*again.ZentaiParam().Items().Item(1)), R"("/opt/my tool" "an argument")");
    EXPECT_EQ(path(*again.ZentaiParam().Items().Item(2)), "/bin/two");
    EXPECT_TRUE(again.KobetuParam().IsEnabled());
    EXPECT_EQ(path(again.KobetuParam().Common()), "/bin/k");
}

TEST_F(EventFrameTest, ListItemsAreTakenOnlyWhenComplete)
{
    setUpAlarm(1, 3);
    clsSensor *a = addSensor("A");
    const QString id = a->SensorID();
    // Of the five Kobetu entries two survive. Entry 2 has level 3, which is beyond the highest
    // item level of 2, entry 3 has no sensor and entry 4 no path. Entry 5 has no level key and is
    // taken as level 1, so it moves in front of entry 1 and the two are numbered anew.
    writeFile("event_app_ev0001.ini", QStringLiteral("[共通設定]\nName=通報\n[Kobetu-Items]\nCount=5\n"
                                                     "1-Level=2\n1-SensorID=%1\n1-Path=/bin/two\n"
                                                     "2-Level=3\n2-SensorID=%1\n2-Path=/bin/three\n"
                                                     "3-Level=1\n3-SensorID=\n3-Path=/bin/none\n"
                                                     "4-Level=1\n4-SensorID=%1\n4-Path=\n"
                                                     "5-SensorID=%1\n5-Path=/bin/one\n"
                                                     "[BadStatus-Items]\nCount=1\n1-Level=5\n1-SensorID=%1\n1-Path=/bin/bad\n")
                                          .arg(id));
    ASSERT_TRUE(event().LoadEventParam(1, 3, &gSensors));
    EXPECT_EQ(event().Name(), "通報");
    EXPECT_EQ(items(event().KobetuParam().Items()), QStringLiteral("1:1:%1:/bin/one 2:2:%1:/bin/two").arg(id));
    // The level 5 in the file does not drop a BadStatus item as it would a Kobetu one: it comes
    // back as level 1.
    EXPECT_EQ(items(event().BadStatusParam().Items()), QStringLiteral("1:1:%1:/bin/bad").arg(id));
}

TEST_F(EventFrameTest, ValuesThatDoNotConvertFailTheLoad)
{
    struct Case
    {
        qint32 mode;
        const char *file;
    };
    // Each row pairs a bad value with a mode in which that key is read. The last count is a number
    // that fits a qint32 and fails the load all the same.
    const Case cases[] = {
        {2, "[Kobetu-General]\nIsEnabled=vielleicht\n"},
        {1, "[Kobetu-Items]\nCount=1\n1-Level=hoch\n1-SensorID=KS0001\n1-Path=/bin/x\n"},
        {0, "[BadStatus-Items]\nCount=1.5.\n"},
        {1, "[Kobetu-Items]\nCount=99999999\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        // Emptied for each row, as the check below expects exactly one line from this load.
        gLogDebug.Clear();
        writeFile("event_app_ev0001.ini", QString::fromUtf8(c.file));
        EXPECT_FALSE(event().LoadEventParam(c.mode, 3, &gSensors));
        // An assertion and not an expectation, because first() must not be called on an empty
        // list.
        ASSERT_EQ(debugLines().size(), 1);
        EXPECT_TRUE(debugLines().first().startsWith("clsEventApp.myLoadFromNewIni() Err = "));
    }
}

TEST_F(EventFrameTest, AFileOfModeTwoReadInModeZeroGivesEmptyListsAndKeepsItsSections)
{
    writeFile("event_app_ev0001.ini", "[共通設定]\nName=x\n[Zentai-Items]\nCount=2\n1-Path=/bin/z\n");
    ASSERT_TRUE(event().LoadEventParam(0, 3, &gSensors));
    EXPECT_EQ(event().ZentaiParam().Items().Count(), 0);
    EXPECT_EQ(event().KobetuParam().Items().Count(), 0);
    // The save writes the lists of mode 0, with a Kobetu count of 0, and leaves the Zentai section
    // of the other mode as it was.
    ASSERT_TRUE(event().SaveEventParam(0, 3));
    EXPECT_EQ(readIni("event_app_ev0001.ini", "Zentai-Items", "1-Path"), "/bin/z");
    EXPECT_EQ(readIni("event_app_ev0001.ini", "Kobetu-Items", "Count"), "0");
}

TEST_F(EventFrameTest, TheOldLayoutIsReadInModeTwoAndMigratedByTheNextSave)
{
    // In the old layout the parameters stand in event.ini itself and there is no EventID.
    // ParamCount promises four, but three levels allow two items, so AppPath-3 is not taken. The
    // flags come once as a word and once as a digit.
    writeFile("event.ini", "[EventList]\nListCount=1\n[EventIndex1]\nEventType=1\nParamCount=4\nEventName=旧式\n"
                           "AppPath-1=/bin/one\nAppPath-2=/bin/two\nAppPath-3=/bin/never\n"
                           "IsEnabled-sng=True\nAppPath-sng=/bin/sng\nIsEnabled-bad=0\nAppPath-bad=/bin/bad\n");
    ASSERT_TRUE(gEvents.LoadEventList(2, 3, gSensors));
    auto *e = static_cast<clsEventApp *>(gEvents.Item(1));
    ASSERT_TRUE(e);
    EXPECT_EQ(e->Name(), "旧式");
    EXPECT_EQ(items(e->ZentaiParam().Items()), "1:1::/bin/one 2:2::/bin/two");
    EXPECT_TRUE(e->KobetuParam().IsEnabled());
    EXPECT_EQ(path(e->KobetuParam().Common()), "/bin/sng");
    EXPECT_FALSE(e->BadStatusParam().IsEnabled());
    EXPECT_EQ(path(e->BadStatusParam().Common()), "/bin/bad");

    ASSERT_TRUE(gEvents.SaveEventList(2, 3));
    // The ID was made up by the load, as the file has none. It is copied here because the reload
    // below renews the list, after which e is no longer used.
    const QString id = e->EventID();
    EXPECT_EQ(readIni("event.ini", "EventIndex1", "EventID"), id);
    EXPECT_EQ(readIni("event_app_" + id + ".ini", "Zentai-Items", "1-Path"), "/bin/one");
    // From now on the own file counts: a change to the old keys is not read.
    writeFile("event_app_" + id + ".ini", "[共通設定]\nName=新式\n");
    ASSERT_TRUE(gEvents.LoadEventList(2, 3, gSensors));
    EXPECT_EQ(gEvents.Item(1)->Name(), "新式");
    // The migration adds the EventID and the own file but does not remove the old keys.
    EXPECT_EQ(readIni("event.ini", "EventIndex1", "AppPath-1"), "/bin/one");

    // Without an EventID there is no own file to prefer, so the old keys are read again and the
    // flag does not convert. The test accepts either a failed load or a list without the event,
    // and then looks for the logged error.
    writeFile("event.ini", "[EventList]\nListCount=1\n[EventIndex1]\nParamCount=1\nIsEnabled-bad=ja\n");
    EXPECT_FALSE(gEvents.LoadEventList(2, 3, gSensors) && gEvents.Count() == 1);
    EXPECT_TRUE(debugLines().join('\n').contains("clsEventApp.myLoadFromOldIni() Err = "));
}

TEST_F(EventFrameTest, LevelAndSensorSyncsDropWhatNoLongerFits)
{
    setUpAlarm(1, 4);
    clsSensor *a = addSensor("A");
    clsSensor *b = addSensor("B");
    event().Init(2, 4);
    // The Kobetu list starts with three items: sensor A at levels 1 and 3, then B at level 1.
    for (qint32 level : {1, 3})
        setPath(event().KobetuParam().Items().Add(level, a->SensorID(), &gSensors), "/bin/a");
    setPath(event().KobetuParam().Items().Add(1, b->SensorID(), &gSensors), "/bin/b");
    setPath(event().BadStatusParam().Items().Add(1, b->SensorID(), &gSensors), "/bin/b");
    setPath(event().BadStatusParam().Items().Add(1, "KS9999", &gSensors), "/bin/gone");

    event().SyncToAlarmLevels(3);
    EXPECT_EQ(items(event().ZentaiParam().Items()), "1:1:: 2:2::");
    // Three levels leave no room for the item of A at level 3; the two at level 1 stay.
    EXPECT_EQ(event().KobetuParam().Items().Count(), 2);
    event().SyncToAlarmLevels(4);
    // Going back to four levels adds an empty Zentai item for level 3. The dropped Kobetu item
    // does not return, as the check after the sensor sync shows.
    EXPECT_EQ(items(event().ZentaiParam().Items()), "1:1:: 2:2:: 3:3::");

    b->AlarmValues()->Clear();   // its last monitored value deleted
    // B is still registered but has no monitored value left, which is enough to drop its items
    // from both lists. KS9999 goes because it is not registered. The Zentai items name no sensor
    // and stay.
    event().SyncToSensors(gSensors);
    EXPECT_EQ(items(event().KobetuParam().Items()), QStringLiteral("1:1:%1:/bin/a").arg(a->SensorID()));
    EXPECT_EQ(event().BadStatusParam().Items().Count(), 0);
    EXPECT_EQ(event().ZentaiParam().Items().Count(), 3);
}

TEST_F(EventFrameTest, ItemsStandInLevelAndRegisterOrder)
{
    clsSensor *b = addSensor("B");
    clsSensor *a = addSensor("A");   // register order: B, A
    clsEventItems &list = event().KobetuParam().Items();
    list.Add(1, a->SensorID(), &gSensors);
    list.Add(1, b->SensorID(), &gSensors);
    list.Add(1, "KS9999", &gSensors);   // not registered: after the registered
    list.Add(2, a->SensorID(), &gSensors);
    // The same sensor and level a second time makes a second item; it does not replace the first.
    list.Add(1, a->SensorID(), nullptr);   // without a register: last of its level
    EXPECT_EQ(items(list), QStringLiteral("1:1:%1: 2:1:%2: 3:1:KS9999: 4:1:%2: 5:2:%2:").arg(b->SensorID(), a->SensorID()));
}

TEST_F(EventFrameTest, LoadingManyItemsAtOnceOrdersThemAsInsertingOneByOne)
{
    QList<clsSensor *> sensors;
    for (int i = 0; i < 6; ++i)
        sensors << addSensor(QString::number(i));
    // Moves sensor 4 before sensor 3, giving 0 1 2 4 3 5, so that sorting by ID instead of by
    // place in the register would show.
    gSensors.SortUp(sensors[4]->SensorID());   // the register is not in ID order
    // The fixed seed makes the 20 rounds the same in every run.
    QRandomGenerator rng(7);
    for (int round = 0; round < 20; ++round) {
        clsEventItems one([] { return std::make_unique<clsEventAppItem>(); });
        clsEventItems all([] { return std::make_unique<clsEventAppItem>(); });
        std::vector<std::unique_ptr<clsEventItem>> batch;
        // False in rounds 0, 4, 8, 12 and 16, which then order their items without a register.
        const bool withRegister = round % 4 != 0;
        // Three levels and eight sensors make 24 pairs, so 30 items must contain equal ones. The
        // running number kept as the path tells these apart and shows whether both ways leave them
        // in the same order.
        for (int k = 0; k < 30; ++k) {
            const qint32 level = 1 + qint32(rng.bounded(3));
            const int s = int(rng.bounded(8));   // 6 and 7: not registered
            const QString id = s < 6 ? sensors[s]->SensorID() : QStringLiteral("KS99%1").arg(s);
            const QString p = QString::number(k);
            setPath(one.Add(level, id, withRegister ? &gSensors : nullptr), p);
            auto item = all.MakeItem();
            item->setLevel(level);
            item->setSensorID(id);
            setPath(item.get(), p);
            batch.push_back(std::move(item));
        }
        // The batch is moved into the list, so the items belong to it from here on.
        all.AddAll(std::move(batch), withRegister ? &gSensors : nullptr);
        ASSERT_EQ(items(all), items(one)) << round;
    }
}

TEST_F(EventFrameTest, ACopyKeepsTheOrderAndEverySettingButTheIndex)
{
    clsSensor *b = addSensor("B");
    clsSensor *a = addSensor("A");
    event().Init(1, 3);
    event().setName("元");
    setPath(event().KobetuParam().Items().Add(1, b->SensorID(), &gSensors), "/bin/b");
    setPath(event().KobetuParam().Items().Add(1, a->SensorID(), &gSensors), "/bin/a");
    event().BadStatusParam().setIsEnabled(true);
    setPath(&event().BadStatusParam().Common(), "/bin/common");
    // The index is the event's place in a list. The copy stands in none, so it must come out as 0
    // and not as 5.
    event().setIndex(5);

    clsEventApp copy;
    // No register is passed, so the order of the copied items has to come from the source itself.
    copy.CopyToMe(event());
    EXPECT_EQ(copy.Index(), 0);
    EXPECT_EQ(copy.EventID(), "ev0001");
    EXPECT_EQ(copy.Name(), "元");
    EXPECT_EQ(items(copy.KobetuParam().Items()), items(event().KobetuParam().Items()));
    EXPECT_TRUE(copy.BadStatusParam().IsEnabled());
    EXPECT_EQ(path(copy.BadStatusParam().Common()), "/bin/common");
}
