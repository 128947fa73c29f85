#pragma once

// Creates (or overwrites) a CP932 text file and writes text into it.
// CreateTextFile traps its errors; the other members throw KvError.

#include <QString>

#include <memory>

class QFile;

class clsTextWriter
{
public:
    clsTextWriter();
    ~clsTextWriter();
    QString CreateTextFile(const QString &strFileName);   // "" on success
    void CloseTextFile();
    bool IsOpened() const;
    void WriteText(const QString &text);
    void WriteLine(const QString &text);                  // text + CR LF

    // Wait between open attempts (1000 ms); tests shorten it.
    static void setRetryWaitMs(int ms);

private:
    std::unique_ptr<QFile> m_file;
};
