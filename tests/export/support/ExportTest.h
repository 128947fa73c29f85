#pragma once

// A test of the exports: a fresh data folder as gDataDir, every sensor
// family registered, an empty register and debug log, no waits between
// retried file opens; sensors made through the register with their
// "j_data.csv" written by the test.

#include "TestDataDir.h"
#include "QStringPrint.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

class clsSensor;

class ExportTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A new sensor of the type in folder "DIR0001" with the name, its
    // display options off.
    clsSensor *addSensor(qint32 type, const QString &name);
    // The number of measuring points of a multi-point sensor.
    static void setPoints(clsSensor &sensor, qint32 count);
    // A data row of the sensor: the date-time text, then each value in the
    // sensor's column of point 1 (or `point`) and that data type.
    static QString rowOf(const clsSensor &sensor, const QString &when, std::initializer_list<std::pair<qint32, QString>> values,
                         qint32 point = 1);
    // The sensor's data file: the rows, each with CR LF, in CP932.
    void writeData(const clsSensor &sensor, const QStringList &rows) const;
    // The texts of the debug log's lines, without number and time.
    static QStringList debugLines();
    // The lines joined with CR LF after each, in CP932.
    static QByteArray crlf(const QStringList &lines);

    TestDataDir dir;
};
