// The row recalculation of the multi-depth types on the real data grid:
// the speeds of an edited row are computed from the rows the grid shows and
// written back into the grid, and a save keeps every other row as stored.

#include "TestDataDir.h"
#include "core/modDateText.h"
#include "core/modMyApp.h"
#include "model/clsSensorMoveSpeed.h"
#include "model/widgets/clsDataGrid.h"
#include "sensors/tilt_pipestrain/clsSensor_PipeHizumi.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

TEST(GridRecalc, EditedRowGetsItsSpeedsFromTheGridAndIsSavedAlone)
{
    TestDataDir dir;
    gSetDataDir(dir.path());
    clsSensor_PipeHizumi p;
    p.setSensorID(QStringLiteral("PH0001"));
    p.SetSensorCount(2);
    p.MoveSpeed1()->setUnit(QStringLiteral("h"));
    p.setBaseTime(*gMakeDateTime(2024, 1, 1, 0, 0));
    ASSERT_TRUE(p.CreateDataDir());
    const QByteArray rows[] = {"2024/01/01 09:00,100,10,0,0,0,0", "2024/01/01 10:00,125,7,,,,",
                               "2024/01/01 10:30,90,9,1,2,3,4"};
    {
        QFile f(p.FileNameData());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        for (const QByteArray &r : rows)
            f.write(r + "\r\n");
    }
    clsDataGrid grid;
    ASSERT_TRUE(grid.LoadFromSensorDataFile(p));
    grid.setTextMatrix(2, 1, QStringLiteral("130"));
    clsSensor &asSensor = p;
    asSensor.GridReCalcLine(grid.Model(), 2);
    EXPECT_EQ(grid.CsvLine(2), QStringLiteral("2024/01/01 10:00,130,7,30,-3,30,-3"));

    ASSERT_TRUE(grid.SaveToSensorDataFile(p));
    QFile f(p.FileNameData());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), rows[0] + "\r\n" + "2024/01/01 10:00,130,7,30,-3,30,-3\r\n" + rows[2] + "\r\n");
}

} // namespace
