#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>

// A fresh, empty data folder for one test. `path()` ends with "/", as
// gDataDir does; the folder and everything in it go when the object does.
class TestDataDir
{
public:
    TestDataDir();
    QString path() const;                          // with a trailing "/"
    QString file(const QString &name) const;       // path() + name
    void write(const QString &name, const QByteArray &bytes) const;
    QByteArray read(const QString &name) const;
    void writeCp932(const QString &name, const QString &text) const;
    QString readCp932(const QString &name) const;
    // The key names of an INI section of a file, in the order the file
    // holds them (the section name matched exactly).
    QStringList keysOf(const QString &name, const QString &section) const;

private:
    QTemporaryDir m_dir;
};

// Runs `body` with the size of the files the process writes limited to
// `bytes`, so that a write stops part-way as on a full disk; gives its
// result.
bool gRunWithFileSizeLimit(qint64 bytes, const std::function<bool()> &body);
