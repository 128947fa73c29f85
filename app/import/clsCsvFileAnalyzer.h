#pragma once

// The check of a raw-value or actual-value CSV file before an import: the
// file list of a folder and the line scan that both import wizards run.
//
// A line is a date-time (double quotes allowed), then values separated by
// commas. The scan skips empty lines, hands every recognised line, its
// date-time written as "yyyy/mm/dd hh:nn", to the caller's row writer and
// stops at the 10th unrecognised line. It builds the analysis text (lines
// end with CR LF): the heading, each unrecognised line under its reason,
// then the result and the data information.
//
// The two kinds differ in the value parser only: raw files take logger
// counts (gDataNama), actual files real numbers (gDataJitu). A value passes
// unless its parser calls it "#ERR".

#include "model/clsCsvLine.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>

class clsCsvFileAnalyzer
{
public:
    enum class Kind { Nama, Jitu };

    static constexpr qint32 MaxBadLines = 10;

    // ---- File list ---------------------------------------------------------
    struct FileEntry
    {
        QString name;
        qint64 size = 0;
        QDateTime modified;
    };
    // "0 KB" for an empty file, else the whole kilobytes plus one as "#,###"
    // and " KB" (1 byte to 1023 bytes: "1 KB", 1024 bytes: "2 KB").
    static QString SizeText(qint64 bytes);
    // The number of a size text, its thousands separators read as such;
    // 0 for a text that holds none.
    static qint32 SizeFromText(const QString &text);
    // The upper-cased name matches prefix & "*" & "*.CSV" (the prefix
    // upper-cased too; "*" any run of characters).
    static bool MatchesPattern(const QString &fileName, const QString &prefix);
    // The files of the folder that match, in ascending order of name.
    static QList<FileEntry> ListCsvFiles(const QString &folder, const QString &prefix);
    // The file's text decoded from CP932; KvError when it cannot be read.
    static QString ReadFileText(const QString &path);

    // ---- Line scan ---------------------------------------------------------
    explicit clsCsvFileAnalyzer(Kind kind) : m_kind(kind) {}

    // Receives a recognised line (date-time normalised) and its number
    // among the recognised lines, from 1.
    using RowWriter = std::function<void(const clsCsvLine &row, qint32 gridRow)>;
    // Called after every line that did not stop the scan, empty lines too.
    using Step = std::function<void()>;

    // The lines of the text (CR LF, LF or CR) as the scan takes them.
    static QStringList SplitLines(const QString &text);
    // Scans the lines; True when the file can be imported (fewer than 10
    // unrecognised lines and at least one recognised one).
    bool AnalyzeLines(const QStringList &lines, const RowWriter &writer, const Step &step = {});
    // "" for a recognised line, else the reason.
    QString CheckLine(const clsCsvLine &row) const;

    // The outcome of the last scan.
    const QString &Log() const { return m_log; }
    qint32 Rows() const { return m_rows; }
    qint32 Bad() const { return m_bad; }
    qint32 Widest() const { return m_widest; }
    QString FirstDateTime() const { return m_first; }
    QString LastDateTime() const { return m_last; }

private:
    bool myValueFails(QStringView text) const;
    void myWriteDataInfo();

    Kind m_kind;
    QString m_log;
    qint32 m_rows = 0;
    qint32 m_bad = 0;
    qint32 m_widest = 0;
    QString m_first;
    QString m_last;
};
