#pragma once

// A test of the data store (clsCsvLines) in a fresh data folder: saves
// retry at once, and rows are made from date-times; a store's save can be
// killed at one of its steps.

#include "DataDirTest.h"
#include "core/modCp932.h"
#include "core/modDateText.h"
#include "model/clsCsvLine.h"
#include "model/clsCsvLines.h"

#include <QDateTime>
#include <QStringList>

#include <cstring>
#include <functional>
#include <vector>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

class CsvLinesTest : public DataDirTest
{
protected:
    void SetUp() override
    {
        DataDirTest::SetUp();
        clsCsvLines::setSaveRetryWaitMs(0);
    }

    static QStringList rowsOf(const clsCsvLines &s) { return s.Rows(); }

    static void addAll(clsCsvLines &s, const QStringList &rows)
    {
        for (const QString &r : rows)
            s.AddLine2(r);
    }

    static void addSort(clsCsvLines &s, const QString &text)
    {
        clsCsvLine row(text);
        s.AddSort(row);
    }
};

// The same with a store bound to "j_data.csv" of the data folder.
class CsvLinesFileTest : public CsvLinesTest
{
protected:
    void SetUp() override
    {
        CsvLinesTest::SetUp();
        store.setFileName(dir.file("j_data.csv"));
    }

    void writeFile(const QByteArray &bytes) { dir.write("j_data.csv", bytes); }
    QByteArray fileBytes() const { return dir.read("j_data.csv"); }
    // Whether the store holds the rows of its whole load as the file's bytes.
    bool heldAsBytes() const
    {
        QByteArray bytes;
        std::vector<qsizetype> starts;
        return store.LoadedFileBytes(bytes, starts);
    }

    clsCsvLines store;
};

inline QString rowAt(const QDateTime &t, const QString &cells = QStringLiteral("1"))
{
    return gDateTimeToText(t) + QLatin1Char(',') + cells;
}

inline QDateTime at(int y, int mo, int d, int h = 0, int mi = 0)
{
    return *gMakeDateTime(y, mo, d, h, mi);
}

inline const char *g_killAt = nullptr;

inline void killAtStep(const char *step)
{
    if (g_killAt && std::strcmp(step, g_killAt) == 0)
        ::kill(::getpid(), SIGKILL);
}

// Runs `body` in a child process whose save is killed at the step named
// `step` ("data written", ...); true when the child ended by that kill.
inline bool killedAtStep(const char *step, const std::function<void()> &body)
{
    const pid_t pid = ::fork();
    if (pid < 0)
        return false;
    if (pid == 0) {
        g_killAt = step;
        clsCsvLines::setSaveStepHook(&killAtStep);
        body();
        ::_exit(0);
    }
    int status = 0;
    return ::waitpid(pid, &status, 0) == pid && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

// The bytes of a file in the saved form: each row in CP932 and CR LF.
inline QByteArray savedForm(const QStringList &rows)
{
    QByteArray out;
    for (const QString &r : rows)
        out += gToCp932(r) + "\r\n";
    return out;
}
