#pragma once

// Opens an existing CP932 text file and reads its lines (CR LF, CR and LF
// end a line). OpenTextFile traps its errors; the others throw KvError.

#include <QString>
#include <QStringList>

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

    // Wait between open attempts (3000 ms); tests shorten it.
    static void setRetryWaitMs(int ms);

private:
    bool m_open = false;
    QStringList m_lines;      // the whole file, split once at open
    qsizetype m_next = 0;
};
