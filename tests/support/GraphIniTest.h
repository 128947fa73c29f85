#pragma once

// A test of sensors' graph settings: the sensor folders of SensorDirTest,
// a graph clock stopped at 2024-05-10 14:23 and helpers for graph.ini and
// the messages of the debug log.

#include "SensorDirTest.h"
#include "core/modDateText.h"
#include "graph/modGraph.h"
#include "QStringPrint.h"

#include <QString>
#include <QStringList>

#include <ostream>

class GraphIniTest : public SensorDirTest
{
protected:
    using SensorDirTest::SensorDirTest;

    void SetUp() override
    {
        SensorDirTest::SetUp();
        gSetGraphClock([] { return *gMakeDateTime(2024, 5, 10, 14, 23); });
    }
    void TearDown() override
    {
        gSetGraphClock({});
        SensorDirTest::TearDown();
    }
    void writeGraphIni(const char *id, const QString &text)
    {
        m_dir.writeCp932(QString::fromUtf8(id) + "/graph.ini", text);
        clsIniFile::ClearCache();
    }
    // The message column of each debug log line, oldest first.
    QStringList debugLines() const
    {
        QStringList out;
        for (qint32 i = 1; i <= gLogDebug.Count(); ++i)
            out << gLogDebug.Line(i).section(QLatin1Char('\t'), 2);
        return out;
    }
    // The message column of the newest debug log line.
    QString lastDebugMessage() const { return gLogDebug.Count() ? debugLines().constLast() : QString(); }
};
