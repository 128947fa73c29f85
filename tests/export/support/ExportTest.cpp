/*
 * Gives the export tests a known starting state and the means to build sensors and their data.
 * SetUp switches to the test's own data folder before it empties the log and the register, and
 * TearDown undoes this in reverse. Sensors come from the global register, so a pointer from
 * addSensor is good only until the register is cleared.
 */
#include "ExportTest.h"
#include "SensorFamilies.h"

#include "core/clsIniFile.h"
#include "core/clsTextReader.h"
#include "core/clsTextWriter.h"
#include "core/modCp932.h"
#include "core/modGlobals.h"
#include "core/modMyApp.h"
#include "model/clsSensor.h"
#include "model/clsSensors.h"
#include "model/clsCsvLine.h"
#include "model/modSensorFactory.h"
#include "sensors/common/clsSensorMultiDepth.h"
#include "sensors/temperature/clsSensor_Temp2.h"

#include <QFile>

namespace {
void clearRegister()
{
    // The register counts from 1, and removing its first entry moves the rest up until none is
    // left.
    while (gSensors.Count() > 0)
        gSensors.Remove(1);
}
} // namespace

void ExportTest::SetUp()
{
    useDataDirWithEveryFamily(dir.path());
    gLogDebug.Clear();
    clsTextWriter::setRetryWaitMs(0);
    clsTextReader::setRetryWaitMs(0);
    clearRegister();
}

void ExportTest::TearDown()
{
    clearRegister();
    leaveDataDirWithEveryFamily();
}

clsSensor *ExportTest::addSensor(qint32 type, const QString &name)
{
    clsSensor *s = gSensors.Add(type, QStringLiteral("DIR0001"), QString());
    // Add can give null; the caller gets it as it is and must check.
    if (s) {
        s->setName(name);
        s->setIsUseStartValue(false);
        s->setIsUseRuiseki(false);
        s->setIsUseAltitude(false);
    }
    return s;
}

void ExportTest::writeData(const clsSensor &sensor, const QStringList &rows) const
{
    // WriteOnly truncates, so a second call replaces the earlier rows.
    QFile f(sensor.FileNameData());
    if (f.open(QIODevice::WriteOnly))
        f.write(crlf(rows));
}

QStringList ExportTest::debugLines()
{
    QStringList out;
    // Skips the first two tab-separated parts and keeps the rest, tabs included: "3", "10:30" and
    // "Err = 5" give "Err = 5".
    for (qint32 i = 1; i <= gLogDebug.Count(); ++i)
        out.append(gLogDebug.Line(i).section(QLatin1Char('\t'), 2));
    return out;
}

QByteArray ExportTest::crlf(const QStringList &lines)
{
    QByteArray out;
    for (const QString &l : lines)
        out += gToCp932(l) + "\r\n";
    return out;
}

void ExportTest::setPoints(clsSensor &sensor, qint32 count)
{
    // The two multi-point classes are tried in turn. Any other sensor marks the test as failed,
    // but the test runs on.
    if (auto *m = dynamic_cast<clsSensorMultiDepth *>(&sensor))
        m->SetSensorCount(count);
    else if (auto *t = dynamic_cast<clsSensor_Temp2 *>(&sensor))
        t->SetSensorCount(count);
    else
        ADD_FAILURE() << "not a multi-point sensor";
}

QString ExportTest::rowOf(const clsSensor &sensor, const QString &when,
                          std::initializer_list<std::pair<qint32, QString>> values, qint32 point)
{
    clsCsvLine row;
    // The row gets all of the sensor's columns first, so those without a value still hold their
    // place.
    row.setChCount(sensor.Cols());
    row.setDateTimeByText(when);
    for (const auto &[dataType, value] : values)
        row.setItem(sensor.Col(point, dataType), value);
    return row.Line();
}
