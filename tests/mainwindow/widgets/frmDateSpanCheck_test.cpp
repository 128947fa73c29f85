/*
 * Runs the date span check dialog over sensors whose data files the tests write themselves, and
 * compares the complete report text. The fixture registers the sensor types and sets the data
 * directory before a test adds sensors, since each sensor's file name comes from the sensor once
 * it is in the global register. A click on cmdCheck does the work and txtLog is read straight
 * afterwards. Because the report is compared as one string, the order of sensors, the order of
 * intervals and the closing line are all fixed by it.
 */
#include "mainwindow/widgets/frmDateSpanCheck.h"

#include "core/clsIniFile.h"
#include "core/modMyApp.h"
#include "mainwindow/modAllSensorTypes.h"
#include "model/clsFolders.h"
#include "model/clsSensors.h"

#include "ModalDriver.h"
#include "TestDataDir.h"

#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

class DateSpanCheckTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        clsIniFile::ClearCache();
        gRegisterAllSensorTypes();
        gSetDataDir(data.path());
    }

    void TearDown() override
    {
        // The register is global and outlives the fixture, so it is emptied by hand. Removing item
        // 1 until the count is 0 avoids an index that shifts under the loop.
        while (gSensors.Count() > 0)
            gSensors.Remove(1);
        clsIniFile::ClearCache();
    }

    // Registers a sensor of type 2, saves its parameters and writes rows as its data file. A null
    // array leaves the data file alone, while an empty but non-null one would truncate it to zero
    // bytes.
    clsSensor *addSensor(const QString &name, const QByteArray &rows)
    {
        clsSensor *s = gSensors.Add(2, QString(), QString());
        s->setName(name);
        s->SaveSensorParameter();
        if (!rows.isNull()) {
            QFile f(s->FileNameData());
            EXPECT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(rows);
        }
        return s;
    }

    TestDataDir data;
};

TEST_F(DateSpanCheckTest, ReportsIntervalsUnreadableRowsAndFailuresPerSensor)
{
    // Every 10 minutes with one row missing, then a repeated time.
    QByteArray regular;
    // The times 01:00, 01:10, 01:20, 01:40, 01:50 and 01:50 give the steps 10, 10, 20, 10 and 0,
    // hence one 0, three 10s and one 20 in the report.
    for (int m : {0, 10, 20, 40, 50, 50})
        regular += QStringLiteral("2024/03/01 01:%1,1,2\r\n").arg(m, 2, 10, QLatin1Char('0')).toLatin1();
    clsSensor *a = addSensor(QStringLiteral("A"), regular);
    // The third row's date is unreadable; empty rows are skipped; the
    // times may go backwards.
    clsSensor *b = addSensor(QStringLiteral("B"), "2024/03/01 00:00,1\r\n2024/03/01 00:05,1\r\nxx,1\r\n\r\n"
                                                  "2024/03/01 00:30,1\r\n2024/03/01 00:20,1\r\n");
    clsSensor *missing = addSensor(QStringLiteral("C"), QByteArray());
    QFile::remove(missing->FileNameData());
    clsSensor *folder = addSensor(QStringLiteral("D"), QByteArray());
    QFile::remove(folder->FileNameData());
    QDir().mkdir(folder->FileNameData());

    frmDateSpanCheck dlg;
    dlg.show();
    dlg.findChild<QPushButton *>(QStringLiteral("cmdCheck"))->click();
    const QString report = dlg.findChild<QPlainTextEdit *>(QStringLiteral("txtLog"))->toPlainText();
    // Intervals come in ascending order, negative ones first. For B the unreadable third row is
    // numbered 00002, counting from 0, and it breaks the chain: no 25 minute step from 00:05 to
    // 00:30 is reported. A missing file leaves just the sensor's heading, whereas a folder in its
    // place adds the read failure line.
    const QString want = QStringLiteral("◆:") + a->NameWithType() + QStringLiteral("\n"
                                                                               "\t0分間隔 = 1個\n"
                                                                               "\t10分間隔 = 3個\n"
                                                                               "\t20分間隔 = 1個\n"
                                                                               "◆:")
                         + b->NameWithType() + QStringLiteral("\n"
                                                              "\t00002：日付データ認識不可\n"
                                                              "\t-10分間隔 = 1個\n"
                                                              "\t5分間隔 = 1個\n"
                                                              "◆:")
                         + missing->NameWithType() + QStringLiteral("\n◆:") + folder->NameWithType()
                         + QStringLiteral("\n\tファイルの読み込み失敗！\n－－－終了－－－\n");
    EXPECT_EQ(report, want);

    // Run again: the report starts over.
    dlg.findChild<QPushButton *>(QStringLiteral("cmdCheck"))->click();
    EXPECT_EQ(dlg.findChild<QPlainTextEdit *>(QStringLiteral("txtLog"))->toPlainText(), want);
}

TEST_F(DateSpanCheckTest, NoSensorsGivesOnlyTheEndLine)
{
    frmDateSpanCheck dlg;
    dlg.findChild<QPushButton *>(QStringLiteral("cmdCheck"))->click();
    EXPECT_EQ(dlg.findChild<QPlainTextEdit *>(QStringLiteral("txtLog"))->toPlainText(),
              QStringLiteral("－－－終了－－－\n"));
}

} // namespace
