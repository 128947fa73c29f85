#pragma once

// A test of the collection programs' folders: a fresh temporary root for
// the program folders, no parsed INI file left over, an empty debug log,
// and the real clock and wait for block IDs again afterwards.

#include "CollectionFixture.h"
#include "TestDataDir.h"
#include "core/clsIniFile.h"
#include "core/modGlobals.h"
#include "import/clsBlocks.h"
#include "model/modNewId.h"

#include <QStringList>

#include <gtest/gtest.h>

class CollectionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        clsIniFile::ClearCache();
        gLogDebug.Clear();
    }
    void TearDown() override
    {
        gSetNewIdClock({});
        clsBlocks::setIdWait({});
    }

    // The texts of the debug log's lines, without number and time.
    static QStringList debugLines()
    {
        QStringList out;
        for (qint32 i = 1; i <= gLogDebug.Count(); ++i)
            out.append(gLogDebug.Line(i).section(QLatin1Char('\t'), 2));
        return out;
    }

    TestDataDir root;
};
