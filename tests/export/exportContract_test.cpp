/*
 * Runs the same typed tests against the CSV, ZEL and TALVEN engines. The fixture points an engine
 * at a fresh output folder and at a recorder of events, fills its item list with sensors whose
 * data files it writes, and the tests then compare the event log, the return code, the error text
 * and the files left behind. ExportExec gives 0 for success, 1 when an item failed and 2 for a
 * cancel.
 */
#include "ExportTest.h"

#include "core/modDateText.h"
#include "export/clsExportEvents.h"
#include "export/clsExport_Csv.h"
#include "export/clsExport_Talv.h"
#include "export/clsExport_Zel.h"
#include "model/clsSensor.h"

#include <QDir>
#include <QFile>

// The run that the three engines share, run through each of them: the
// events and their cadence, a failed read, the error limit and the cancel.

namespace {

class Events : public clsExportEvents
{
public:
    void FileReadStart(clsExportItem &item, clsExportChild &) override { log << "read " + item.FileName(); }
    void ExportStart(clsExportItem &, clsExportChild &, qint32 count) override { log << QString("start %1").arg(count); }
    // The cancel goes back to the engine through the reference. cancelNext stays set, so each
    // later status call would cancel too.
    void ExportStatus(clsExportItem &, clsExportChild &, qint32 count, qint32 index, qint16 &cancel) override
    {
        log << QString("status %1/%2").arg(index).arg(count);
        if (cancelNext)
            cancel = -1;
    }
    QStringList log;
    bool cancelNext = false;
};

// The base class depends on the template parameter, so the typed tests must reach its members
// through this->.
template <class Engine>
class ExportContract : public ExportTest
{
protected:
    void SetUp() override
    {
        ExportTest::SetUp();
        out = dir.path() + "out/";
        QDir().mkpath(out);
        engine.Export().setExportDir(out);
        engine.setEvents(&events);
    }
    // An item of one thermometer (the TALVEN kind of air temperature).
    clsExportItem *addItem(const QString &name, clsSensor *sensor)
    {
        auto item = std::make_unique<clsExportItem>();
        item->SetFileName(name, QString());
        item->Talven().setSensorType(10);
        item->Childs().AddEx(sensor, 1);
        // The list takes over the item; the returned pointer is only for further setup.
        return engine.Export().Items().AddObject(std::move(item));
    }
    clsSensor *thermometer(const QString &name, int rows)
    {
        clsSensor *s = addSensor(6, name);
        QStringList lines;
        // Rows are 600 seconds apart, so no two share a date-time.
        for (int i = 0; i < rows; ++i)
            lines << gDateTimeToText(gMakeDateTime(2024, 5, 1)->addSecs(600 * i)) + ",1.5";
        writeData(*s, lines);
        return s;
    }
    bool written(const QString &name) const { return QFile::exists(out + name); }

    Engine engine;
    Events events;
    QString out;
};

using Engines = ::testing::Types<clsExport_Csv, clsExport_Zel, clsExport_Talv>;
TYPED_TEST_SUITE(ExportContract, Engines);

} // namespace

TYPED_TEST(ExportContract, EventsComeAtEveryHundredthRowAndACancelStopsAtOnce)
{
    clsSensor *big = this->thermometer("B", 250);
    clsSensor *small = this->thermometer("S", 99);
    this->addItem("one", small);
    this->addItem("two", big);
    ASSERT_EQ(this->engine.ExportExec(), 0) << this->engine.GetErrMsg().toStdString();
    // 99 rows bring no status, and 250 rows bring two: none is sent for the last, incomplete
    // hundred.
    EXPECT_EQ(this->events.log, QStringList({"read one", "start 99", "read two", "start 250", "status 100/250", "status 200/250"}));
    EXPECT_TRUE(this->written("one"));

    QFile::remove(this->out + "one");
    this->dir.write("out/two", "old");
    // Item "two" moves to the front, so the cancel at its row 100 comes before "one" is started.
    // That is why "one", deleted above, must still be absent afterwards.
    this->engine.Export().Items().SortUp(2);
    this->events.log.clear();
    this->events.cancelNext = true;
    EXPECT_EQ(this->engine.ExportExec(), 2);
    EXPECT_EQ(this->events.log.last(), "status 100/250");
    // A cancelled item leaves the earlier file of its name as it was.
    EXPECT_EQ(this->dir.read("out/two"), "old");
    EXPECT_FALSE(this->written("one"));
    EXPECT_EQ(this->engine.GetErrMsg(), "");
}

TYPED_TEST(ExportContract, AFailedReadFailsItsItemAndSixStopAfterTheFifth)
{
    // No data file is written for this sensor, which is what makes its read fail.
    clsSensor *missing = this->addSensor(6, "M");
    clsSensor *good = this->thermometer("G", 2);
    this->addItem("bad", missing);
    this->addItem("good", good);
    // One failed item makes the result 1, yet the items after it are still exported.
    EXPECT_EQ(this->engine.ExportExec(), 1);
    EXPECT_EQ(this->engine.GetErrMsg(), "センサ「M」のデータファイル読み込みに失敗しました。\r\n");
    EXPECT_FALSE(this->written("bad"));
    EXPECT_TRUE(this->written("good"));

    this->engine.Export().Items().Clear();
    for (int i = 1; i <= 6; ++i)
        this->addItem(QString::number(i), missing);
    this->events.log.clear();
    EXPECT_EQ(this->engine.ExportExec(), 1);
    // Exactly five read errors also show that the text starts afresh with each run; the first
    // run's error is not in it.
    EXPECT_EQ(this->engine.GetErrMsg(), QString("センサ「M」のデータファイル読み込みに失敗しました。\r\n").repeated(5)
                                             + "エラーの発生回数が多くなったので、処理を中断しました。\r\n");
    EXPECT_EQ(this->events.log, QStringList({"read 1", "read 2", "read 3", "read 4", "read 5"}));
}
