#pragma once

// A test of the settings file "kelvara.ini": a data folder of its own with
// gIniFile bound to its settings file, and a configuration folder of its
// own, so that the start-up file is never the user's and never shared with
// a test running in parallel. The debug log starts empty.

#include "TestDataDir.h"
#include "core/clsIniFile.h"
#include "core/clsMainWindowHost.h"
#include "core/modGlobals.h"
#include "core/modMain.h"
#include "core/modMyApp.h"

#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

class SettingsFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_savedXdg = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", m_config.path().toLocal8Bit());
        clsIniFile::ClearCache();
        m_savedDataDir = gGetDataDir();
        gSetDataDir(m_dir.path());
        gIniFile.setFileName(ini());
        gLogDebug.Clear();
    }
    void TearDown() override
    {
        gSetMainWindowHost(nullptr);
        gIniFile.setFileName(QString());
        gSetDataDir(m_savedDataDir);
        clsIniFile::ClearCache();
        gLogDebug.Clear();
        qputenv("XDG_CONFIG_HOME", m_savedXdg);
    }
    QString ini() const { return m_dir.file("kelvara.ini"); }
    void writeIni(const QString &text) const
    {
        m_dir.writeCp932("kelvara.ini", text);
        clsIniFile::ClearCache();
    }
    // The stored text of a key, "<missing>" when it is not there.
    QString value(const QString &section, const QString &key) const
    {
        clsIniFile f(ini());
        f.setSection(section);
        return f.ReadStr(key, "<missing>");
    }
    static QStringList debugLines()
    {
        QStringList out;
        for (qint32 i = 1; i <= gLogDebug.Count(); ++i) {
            gLogDebug.SetCurRow(i);
            out << gLogDebug.CurLineText();
        }
        return out;
    }

    QTemporaryDir m_config;
    QByteArray m_savedXdg;
    TestDataDir m_dir;
    QString m_savedDataDir;
};
