#pragma once

// Opens an existing CP932 text file and reads its lines (CR LF, CR and LF
// end a line). OpenTextFile traps its errors; the others throw KvError.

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

    // Reads the whole file block by block and hands each line, decoded, to
    // `sink` (the lines OpenTextFile would give, in order), without holding
    // the file's bytes or text at once. An attempt that fails after some
    // lines is tried again from the start: `restart` is called before each
    // attempt. "" on success, else the failure as OpenTextFile gives it.
    static QString ReadLines(const QString &strFileName, const std::function<void()> &restart,
                             const std::function<void(QString &&line)> &sink);

    // Wait between open attempts (3000 ms); tests shorten it.
    static void setRetryWaitMs(int ms);

private:
    bool m_open = false;
    QStringList m_lines;      // the whole file, read once at open
    qsizetype m_next = 0;
};
