#pragma once

// A run of the web output on the fixture data folder of tests/web/data: the
// folder copied into a fresh data folder and loaded as the program loads it
// at start-up, and an empty web folder beside it as WebDir.

#include "DataFolderCopy.h"
#include "TestDataDir.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

class WebOutputTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // tests/web/ followed by the name.
    static QString source(const QString &name);
    // The file names in the web folder, sorted (but for the writer's own
    // private folder of spares).
    QStringList webFiles() const;
    QByteArray webFile(const QString &name) const;
    // The lines of a log in memory without their time: number, TAB, text.
    static QStringList lines(const class clsLogs &log);
    // Sets a file's last-modified time.
    static void touch(const QString &path, const QDateTime &time);

    TestDataDir data;
    TestDataDir web;
};
