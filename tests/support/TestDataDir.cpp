#include "TestDataDir.h"

#include "core/modConvert.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

TestDataDir::TestDataDir() = default;

QString TestDataDir::path() const
{
    return QDir(m_dir.path()).absolutePath() + "/";
}

QString TestDataDir::file(const QString &name) const
{
    return path() + name;
}

void TestDataDir::write(const QString &name, const QByteArray &bytes) const
{
    const QString p = file(name);
    QDir().mkpath(QFileInfo(p).absolutePath());
    QFile f(p);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
}

QByteArray TestDataDir::read(const QString &name) const
{
    QFile f(file(name));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

void TestDataDir::writeCp932(const QString &name, const QString &text) const
{
    write(name, gToCp932(text));
}

QString TestDataDir::readCp932(const QString &name) const
{
    return gFromCp932(read(name));
}
