#pragma once

// Opens an existing CP932 text file and reads its lines (CR LF, CR and LF
// end a line). OpenTextFile traps its errors; the others throw KvError.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

class clsTextReader
{
public:
    QString OpenTextFile(const QString &strFileName);     // "" on success
    void CloseTextFile();
    bool IsOpened() const { return m_open; }
    bool AtEndOfFile() const;
    QString ReadLine();
    QString ReadAll();                                    // each line + CR LF
    void ReadToCollection(QStringList &list);

    // Reads the whole file at once, with the retries of OpenTextFile: ""
    // on success (`bytes` then holds the file), else the failure as
    // OpenTextFile gives it. `onRead`, when set, is called after each block
    // with the buffer and the bytes [from, to) just read, while they are
    // still in the cache; from 0 starts an attempt afresh.
    using ReadBlockHook = std::function<void(const char *data, qsizetype from, qsizetype to)>;
    static QString ReadBytes(const QString &strFileName, QByteArray &bytes, const ReadBlockHook &onRead = {});
    // Takes a large buffer that its holder no longer needs (`bytes` is
    // then empty); when that was its last copy, the next ReadBytes of a
    // file that fills at least half of it reads into that memory, already
    // in place, instead of new memory. One buffer is kept.
    static void GiveBackBuffer(QByteArray &bytes);
    // Hands each line of the bytes, decoded, to `sink`: the lines
    // OpenTextFile gives for a file of these bytes, in order.
    static void SplitLines(const QByteArray &bytes, const std::function<void(QString &&line)> &sink);

    // Wait between open attempts (3000 ms); tests shorten it.
    static void setRetryWaitMs(int ms);

private:
    bool m_open = false;
    QStringList m_lines;      // the whole file, read once at open
    qsizetype m_next = 0;
};
