/*
 * Sets up and takes down the global state that an automatic import works on, and offers helpers to
 * fill it and read the outcome. SetUp() points the data folder, settings file, folder list and
 * program options at temporary folders, and puts a recording window in place of the main one. A
 * test then enables programs, adds sensors with addSensor() and writes collection data through the
 * fixtures. Afterwards it compares the window's calls, the logs and the stored rows. TearDown()
 * undoes the global changes, since they would otherwise reach the next test.
 */
#pragma once

// The automatic-import tests: a data folder with the sensor folder "現場"
// and borehole tilt meters of the register, the four collection programs'
// folders beside it (every program off until a test enables it), and the
// main window's busy calls recorded.

#include "CollectionFixture.h"
#include "alarm/modAlarm.h"
#include "core/clsBusyWindow.h"
#include "core/clsIniFile.h"
#include "core/modDateText.h"
#include "core/modFrmMain.h"
#include "core/modGlobals.h"
#include "core/modIniFileIO.h"
#include "core/modMyApp.h"
#include "import/clsLinkTm.h"
#include "import/clsLinkTms.h"
#include "import/modAuto.h"
#include "import/modAutoOption.h"
#include "model/clsCsvLines.h"
#include "model/clsFolders.h"
#include "model/clsSensorParts.h"
#include "model/clsSensors.h"
#include "model/modNewId.h"
#include "sensors/tilt_pipestrain/modTiltPipeStrainTypes.h"

#include "TestDataDir.h"
#include "QStringPrint.h"

#include <QDir>

#include <gtest/gtest.h>

// The busy-window calls of a run, in order.
class RecordingWindow : public clsBusyWindow
{
public:
    // The flag is recorded as a number, so switching on gives "active 1" and off "active 0".
    void mySetActiveMode(bool on) override { calls << QStringLiteral("active %1").arg(on); }
    void myProgStart() override { calls << QStringLiteral("start"); }
    void myProgSetMsgA(const QString &t) override { calls << QStringLiteral("A ") + t; }
    void myProgSetMsgB(const QString &t) override { calls << QStringLiteral("B ") + t; }
    void myProgStop() override { calls << QStringLiteral("stop"); }
    void mySetStatusBarText(const QString &t) override { calls << QStringLiteral("status ") + t; }
    void myProgBarStart(qint32 n) override { calls << QStringLiteral("bar %1").arg(n); }
    void myProgBarSetPos(qint32 n) override { calls << QStringLiteral("pos %1").arg(n); }
    QStringList calls;
};

// Makes n data rows ten minutes apart whose first value counts up from 100, so a row can be told
// by its value. From 2024/06/01 09:00, the third row is "2024/06/01 09:20,102,7".
inline QStringList rowsFrom(const QDateTime &first, int n)
{
    QStringList rows;
    for (int i = 0; i < n; ++i)
        rows << gFormatDateTime(gDateAdd(QStringLiteral("n"), 10 * i, first), QStringLiteral("yyyy/mm/dd hh:nn"))
                    + QStringLiteral(",%1,7").arg(100 + i);
    return rows;
}

// A data folder with one sensor folder "現場" and borehole tilt meters of
// the register; the four programs' folders beside it, every program off
// until a test enables it.
class AutoImportTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The cache is emptied before the data folder changes, so no file content kept by an
        // earlier test is taken for this one's.
        clsIniFile::ClearCache();
        gSetDataDir(data.path());
        gIniFile.setFileName(data.file(QStringLiteral("kelvara.ini")));
        gLogDebug.Clear();
        gLogNormal.Clear();
        gLogNormal.EnableIsErr();
        gRegisterTiltPipeStrainTypes();
        // addSensor() puts its sensors into this folder by the same ID, so the two have to agree.
        clsFolder *f = gFolders.Add(QStringLiteral("DIR0001"));
        f->setName(QStringLiteral("現場"));
        // The options are global and keep what the last test left, so each program gets all three
        // fields anew: off, its own fixture folder, and the zero date in place of an earlier
        // update stamp.
        gAutoImportOption.Programs[AutoImportOption::Corvane].Use = false;
        gAutoImportOption.Programs[AutoImportOption::Halvix].Use = false;
        gAutoImportOption.Programs[AutoImportOption::Cvn2].Use = false;
        gAutoImportOption.Programs[AutoImportOption::Pmr].Use = false;
        gAutoImportOption.Programs[AutoImportOption::Corvane].Dir = corvane.dir();
        gAutoImportOption.Programs[AutoImportOption::Halvix].Dir = halvix.dir();
        gAutoImportOption.Programs[AutoImportOption::Cvn2].Dir = cvn2.dir();
        gAutoImportOption.Programs[AutoImportOption::Pmr].Dir = pmr.dir();
        gAutoImportOption.Programs[AutoImportOption::Corvane].LastUpdate = gZeroDate();
        gAutoImportOption.Programs[AutoImportOption::Halvix].LastUpdate = gZeroDate();
        gAutoImportOption.Programs[AutoImportOption::Cvn2].LastUpdate = gZeroDate();
        gAutoImportOption.Programs[AutoImportOption::Pmr].LastUpdate = gZeroDate();
        // Only the address is handed over; the window stays a member of the fixture.
        gSetBusyMainWindow(&window);
        gIsAutoImported = false;
    }
    void TearDown() override
    {
        // Must happen before the fixture is destroyed, or the global pointer would outlive the
        // window.
        gSetBusyMainWindow(nullptr);
        // The lists count from 1 and close up on removal, so taking the first until none is left
        // empties them. Sensors go before the folder they were added to.
        while (gSensors.Count() > 0)
            gSensors.Remove(1);
        while (gFolders.Count() > 0)
            gFolders.Remove(1);
        gAutoImportOption.Programs[AutoImportOption::Corvane].Use = false;
        gAutoImportOption.Programs[AutoImportOption::Halvix].Use = false;
        gAutoImportOption.Programs[AutoImportOption::Cvn2].Use = false;
        gAutoImportOption.Programs[AutoImportOption::Pmr].Use = false;
        gSetDataDir(QString());
        gIniFile.setFileName(QString());
        // SetUp() does not touch the ID clock or the retry wait; these two lines undo what a
        // single test may have set.
        gSetNewIdClock({});
        clsCsvLines::setSaveRetryWaitMs(200);
    }

    // A tilt meter taking part, with one link per serial number, logger
    // channel 1 to point 1.
    clsSensor *addSensor(const QString &name, const QStringList &serials, bool autoImport = true)
    {
        clsSensor *s = gSensors.Add(2, QStringLiteral("DIR0001"), QString());
        EXPECT_TRUE(s);
        s->setName(name);
        s->setIsAutoImport(autoImport);
        for (const QString &serial : serials) {
            clsLinkTm *link = s->LinkTms()->Add();
            // Every link maps its channel 1 to the same point, so two serial numbers give two
            // links that both feed point 1.
            link->setLinkSerialNum(serial);
            link->LinkChs().Add(1)->setLinkChNum(1);
        }
        return s;
    }
    static QStringList logTexts()
    {
        QStringList out;
        for (qint32 i = 1; i <= gLogNormal.Count(); ++i) {
            const QString line = gLogNormal.Line(i);
            // Cuts the line at its tabs: the first field is dropped, the second becomes a plain
            // number and the rest stays whole, later tabs included. A line "x", "03", "done" gives
            // "3 done".
            out << QString::number(line.section(QLatin1Char('\t'), 1, 1).toInt()) + QLatin1Char(' ')
                       + line.section(QLatin1Char('\t'), 2);
        }
        return out;
    }
    // Whether a line of the debug log holds the text.
    static bool debugHas(const QString &text)
    {
        for (qint32 i = 1; i <= gLogDebug.Count(); ++i) {
            if (gLogDebug.Line(i).contains(text))
                return true;
        }
        return false;
    }
    static QStringList storedRows(const clsSensor *s)
    {
        // Reads the sensor's data file into a new buffer, so the rows are those on disk and not
        // those a sensor holds in memory.
        clsCsvLines buf;
        buf.setFileName(s->FileNameData());
        EXPECT_TRUE(buf.LoadFromFile());
        return buf.Rows();
    }

    TestDataDir data;
    // Has to stand before the four fixtures: members are built in the order declared, and each
    // fixture asks this one for its path. It is apart from the data folder, so program files and
    // sensor files don't mix.
    TestDataDir root;
    CollectionFixture corvane{root.file(QStringLiteral("Corvane"))};
    CollectionFixture halvix{root.file(QStringLiteral("Halvix"))};
    CollectionFixture cvn2{root.file(QStringLiteral("Corvane2"))};
    CollectionFixture pmr{root.file(QStringLiteral("Pemrose"))};
    RecordingWindow window;
    const QDateTime t0{QDate(2024, 6, 1), QTime(9, 0)};
};

