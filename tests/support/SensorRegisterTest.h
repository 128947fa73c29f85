#pragma once

// A test of a pair of sensor types made through the register: a fresh data
// folder as gDataDir, no parsed INI file left over, an empty debug log and
// the pair's types registered, unregistered again at the end.

#include "TestDataDir.h"
#include "core/clsIniFile.h"
#include "core/modGlobals.h"
#include "core/modMyApp.h"
#include "model/modSensorFactory.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

class SensorRegisterTest : public ::testing::Test
{
protected:
    SensorRegisterTest(void (*registerTypes)(), std::initializer_list<qint32> typeIds)
        : m_register(registerTypes), m_typeIds(typeIds)
    {
    }

    void SetUp() override
    {
        gSetDataDir(m_dir.path());
        clsIniFile::ClearCache();
        gLogDebug.Clear();
        m_register();
    }
    void TearDown() override
    {
        gSetDataDir(QString());
        for (qint32 id : m_typeIds)
            gUnregisterSensorType(id);
    }

    TestDataDir m_dir;

private:
    void (*m_register)();
    std::vector<qint32> m_typeIds;
};
