#pragma once

// A test of sensors' settings files: a fresh data folder as gDataDir with a
// folder for each of the given sensor IDs, an empty debug log and no parsed
// INI file left over from another test.

#include "TestDataDir.h"
#include "core/clsIniFile.h"
#include "core/modGlobals.h"
#include "core/modMyApp.h"

#include <QDir>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

class SensorDirTest : public ::testing::Test
{
protected:
    explicit SensorDirTest(QStringList ids) : m_ids(std::move(ids)) {}

    void SetUp() override
    {
        gSetDataDir(m_dir.path());
        gLogDebug.Clear();
        clsIniFile::ClearCache();
        for (const QString &id : m_ids)
            QDir(m_dir.path()).mkdir(id);
    }
    void TearDown() override { gSetDataDir(QString()); }

    // A sensor of class T with that SensorID.
    template <class T>
    std::unique_ptr<T> make(const char *id) const
    {
        auto s = std::make_unique<T>();
        s->setSensorID(QString::fromUtf8(id));
        return s;
    }
    QString iniText(const char *id) const { return m_dir.readCp932(QString::fromUtf8(id) + "/sensor.ini"); }
    void writeIni(const char *id, const QString &text) const
    {
        m_dir.writeCp932(QString::fromUtf8(id) + "/sensor.ini", text);
        clsIniFile::ClearCache();
    }
    QString lastDebug() const { return gLogDebug.Count() ? gLogDebug.Line(gLogDebug.Count()) : QString(); }

    TestDataDir m_dir;

private:
    QStringList m_ids;
};
