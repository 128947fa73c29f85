/*
 * Joins each name to the temporary folder's path and moves bytes or CP932 text through the file
 * there. The text calls only convert, then go through write and read, so both kinds fail alike: a
 * file that cannot be opened is left unwritten, or reads as empty. The size limit at the end is
 * separate and holds for the whole process while its callback runs.
 */
#include "TestDataDir.h"

#include "core/modCp932.h"
#include "core/modTextLines.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <csignal>
#include <sys/resource.h>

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
    // A name may hold folders, as "DIR/sensor.ini" does; QFile would not create them.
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

QStringList TestDataDir::keysOf(const QString &name, const QString &section) const
{
    QStringList keys;
    bool in = false;
    // For section "A", "[A]" starts the collecting and any other "[" line ends it; "k=1=2" gives
    // "k".
    for (const QString &line : gSplitLines(readCp932(name))) {
        if (line.startsWith(u'['))
            in = line == u'[' + section + u']';
        else if (in && line.contains(u'='))
            keys << line.section(u'=', 0, 0);
    }
    return keys;
}

bool gRunWithFileSizeLimit(qint64 bytes, const std::function<bool()> &body)
{
    struct rlimit saved {};
    if (getrlimit(RLIMIT_FSIZE, &saved) != 0)
        return body();
    // By default SIGXFSZ ends the process; ignored, it leaves the write to fail with an error that
    // body can meet.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    // Only the soft limit drops: a lowered hard limit could not be raised again without
    // privileges.
    small.rlim_cur = rlim_t(bytes);
    setrlimit(RLIMIT_FSIZE, &small);
    const bool result = body();
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    return result;
}
