#pragma once

// One log (operation or debug) in memory: tab-separated lines, newest last,
// at most MaxRows of them, loaded from and saved to one CP932 text file.

#include <QDateTime>
#include <QString>
#include <QStringList>

class clsLogs
{
public:
    QString FileName() const { return m_fileName; }
    void setFileName(const QString &v) { m_fileName = v; }

    bool LoadFromFile();
    [[nodiscard]] bool SaveToFile();
    [[nodiscard]] bool SaveByAppend(const QString &path);
    void Add(qint32 lngErrNum, const QString &strLog, const QString &strDateTime = QString());
    // Appends a line made by the caller as it stands, then drops the oldest
    // lines beyond MaxRows (a log of a format of its own, such as the alarm
    // history, keeps its lines here).
    void AddLine(const QString &line);
    // The text with every TAB, CR and LF made a blank, so that it stays one
    // field of one line.
    static QString CleanField(QString text);
    void Clear();
    void Remove(qint32 index);           // 1-based; out of range is ignored
    qint32 MaxRows() const { return m_maxRows; }
    void setMaxRows(qint32 v);
    QString DateTimeFormat() const { return m_dateTimeFormat; }
    void setDateTimeFormat(const QString &v) { m_dateTimeFormat = v; }
    qint32 Count() const { return m_lines.size(); }
    void SetCurRow(qint32 index);        // 1-based; out of range throws KvError
    qint32 CurRow() const { return m_curRow; }
    QString CurLineDateTimeByText() const;
    QString CurLineErrNum() const;
    QString CurLineText() const;
    QString CurLineTag1() const;
    QString CurLineTag2() const;
    bool IsErr() const { return m_isErr; }
    void EnableIsErr() { m_isErr = false; }

    // The raw line (1-based), for the log window and tests.
    QString Line(qint32 index) const;
    // How many times Add or AddLine was called since the start (Clear and
    // the row limit do not count back): a caller tells by it whether a step
    // of its work logged anything.
    quint64 AddCount() const { return m_addCount; }

private:
    [[nodiscard]] bool mySaveLog(const QString &path, bool append);

    QStringList m_lines;
    QString m_fileName;
    qint32 m_maxRows = 1000;
    QString m_dateTimeFormat = "yyyy/mm/dd hh:nn:ss";
    qint32 m_curRow = 0;
    QStringList m_curFields;
    bool m_isErr = false;
    quint64 m_addCount = 0;
    // The stamp text of the last second a line was added in, with the
    // format it was made with: lines of one second share it.
    QDateTime m_stampTime;
    QString m_stampFormat;
    QString m_stampText;
};
