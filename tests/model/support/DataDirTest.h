#pragma once

// A test with a fresh data folder as gDataDir, an empty debug log, no
// parsed INI file left over from another test, and the system clock for
// new IDs again afterwards.

#include "TestDataDir.h"
#include "core/clsIniFile.h"
#include "core/modGlobals.h"
#include "core/modMyApp.h"
#include "model/modNewId.h"

#include <QStringList>

#include <gtest/gtest.h>

class DataDirTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        clsIniFile::ClearCache();
        gSetDataDir(dir.path());
        gLogDebug.Clear();
    }
    void TearDown() override { gSetNewIdClock({}); }

    // The texts of the debug log's lines, without number and time.
    static QStringList debugLines()
    {
        QStringList out;
        for (qint32 i = 1; i <= gLogDebug.Count(); ++i)
            out.append(gLogDebug.Line(i).section(QLatin1Char('\t'), 2));
        return out;
    }

    // A key of an INI file in the data folder as the file now holds it.
    QString readIni(const QString &file, const QString &section, const QString &key) const
    {
        clsIniFile::ClearCache();
        clsIniFile ini(dir.file(file));
        ini.setSection(section);
        return ini.ReadStr(key, QStringLiteral("<missing>"));
    }

    TestDataDir dir;
};
