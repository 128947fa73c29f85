/*
 * Decides whether a logger CSV file can be imported, and lists the candidate files with their
 * sizes for a folder. A caller reads the file's text, splits it into lines and passes them to the
 * scan, which checks a line, hands a good one to the row writer and adds a bad one to the log. The
 * counters, the log and the first and last date-times are members that a new scan resets, so their
 * values must be taken before the next one. The kind given at construction selects the value
 * parser.
 */
#include "import/clsCsvFileAnalyzer.h"

#include "core/modCp932.h"
#include "core/modMain.h"
#include "core/modNumberText.h"
#include "core/modTextLines.h"
#include "core/modVocabulary.h"
#include "model/clsDataJitu.h"
#include "model/clsDataNama.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {

// Wildcard match of a name with a pattern of literal characters and "*".
bool myWildcard(QStringView name, QStringView pattern)
{
    // starP is the last star met and starN the place in the name where its run of characters
    // currently ends; -1 means no star yet, so a mismatch is final.
    qsizetype n = 0, p = 0, starP = -1, starN = 0;
    while (n < name.size()) {
        // The star is tested before the literal comparison, so a star in the pattern stays a
        // wildcard even when the name has the same character there.
        if (p < pattern.size() && pattern[p] == QLatin1Char('*')) {
            starP = p++;
            starN = n;
        } else if (p < pattern.size() && pattern[p] == name[n]) {
            ++p;
            ++n;
        } else if (starP >= 0) {
            // On a mismatch the last star takes one more character and the rest of the pattern is
            // tried again from there. Earlier stars need no second try.
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    // The name is used up; stars left over match an empty run, while a literal left over makes the
    // match fail.
    while (p < pattern.size() && pattern[p] == QLatin1Char('*'))
        ++p;
    return p == pattern.size();
}

} // namespace

QString clsCsvFileAnalyzer::SizeText(qint64 bytes)
{
    if (bytes <= 0)
        return QStringLiteral("0 KB");
    QString digits = QString::number(bytes / 1024 + 1);
    // Commas go in from the right, so an insertion does not shift the places still to come:
    // 1048576 bytes give 1025, then "1,025 KB"; 1234567 gets its commas at 4 and then at 1.
    for (qsizetype i = digits.size() - 3; i > 0; i -= 3)
        digits.insert(i, QLatin1Char(','));
    return digits + QStringLiteral(" KB");
}

qint32 clsCsvFileAnalyzer::SizeFromText(const QString &text)
{
    QString digits = text;
    digits.remove(QStringLiteral(" KB")).remove(QLatin1Char(','));
    return gTextToLong(digits).value_or(0);
}

bool clsCsvFileAnalyzer::MatchesPattern(const QString &fileName, const QString &prefix)
{
    // Two stars in a row match the same names as one: the prefix "ab" gives "AB**.CSV", which
    // takes "ab.csv" and "AB_01.CSV". A star inside the prefix acts as a wildcard too.
    return myWildcard(fileName.toUpper(), prefix.toUpper() + QStringLiteral("**.CSV"));
}

QList<clsCsvFileAnalyzer::FileEntry> clsCsvFileAnalyzer::ListCsvFiles(const QString &folder, const QString &prefix)
{
    QList<FileEntry> out;
    const QFileInfoList files = QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::NoSort);
    for (const QFileInfo &fi : files) {
        if (!MatchesPattern(fi.fileName(), prefix))
            continue;
        out.append({fi.fileName(), fi.size(), fi.lastModified()});
    }
    // The comparison is case-sensitive by character code, so "B.csv" comes before "a.csv" although
    // the pattern match ignores case.
    std::sort(out.begin(), out.end(), [](const FileEntry &a, const FileEntry &b) { return a.name < b.name; });
    return out;
}

QString clsCsvFileAnalyzer::ReadFileText(const QString &path)
{
    return gFromCp932(gReadFileBytes(path));
}

QStringList clsCsvFileAnalyzer::SplitLines(const QString &text)
{
    return gSplitLines(text);
}

bool clsCsvFileAnalyzer::myValueFails(QStringView text) const
{
    // The parser object keeps its outcome, so Text() has meaning here only after AnalyzeText has
    // run on the same value. A value it rejects with another text than "#ERR" still passes.
    if (m_kind == Kind::Nama)
        return !gDataNama.AnalyzeText(text) && gDataNama.Text() == QLatin1String("#ERR");
    return !gDataJitu.AnalyzeText(text) && gDataJitu.Text() == QLatin1String("#ERR");
}

QString clsCsvFileAnalyzer::CheckLine(const clsCsvLine &row) const
{
    // The date-time is judged first; a line that fails here never has its values parsed, and the
    // log gives one reason per line.
    if (row.ChCount() < 0 || !row.DateTimePartIsDate())
        return QStringLiteral("１列目を日付・時刻として認識できません。");
    const qint32 n = row.ChCount();
    if (n < 1)
        return QStringLiteral("データ列がありません。");
    // Values count from 1 because item 0 is the date-time field. The first failing value ends the
    // check.
    for (qint32 k = 1; k <= n; ++k)
        if (myValueFails(row.ItemView(k)))
            return QStringLiteral("数値として認識できないデータがあります。");
    return QString();
}

bool clsCsvFileAnalyzer::AnalyzeLines(const QStringList &lines, const RowWriter &writer, const Step &step)
{
    m_log = QStringLiteral("－－解析結果－－") + kCrLf + kCrLf;
    m_rows = m_bad = m_widest = 0;
    m_first.clear();
    m_last.clear();
    // One row object serves the whole scan, so a writer that wants to keep a line must copy it
    // during the call.
    clsCsvLine row;
    for (const QString &piece : lines) {
        if (!piece.isEmpty()) {
            row.setLine(piece);
            const QString reason = CheckLine(row);
            if (reason.isEmpty()) {
                // Normalising comes before the date-time is read, so the first and last texts and
                // the writer's row share one format.
                row.DateTimePartFormat();
                ++m_rows;
                if (m_rows == 1)
                    m_first = row.DateTimeByText();
                // First and last follow the order of the file, not of time; in an unsorted file
                // they need not be the earliest and latest.
                m_last = row.DateTimeByText();
                if (writer)
                    writer(row, m_rows);
                m_widest = std::max(m_widest, row.ChCount());
            } else {
                m_log += reason + kCrLf + row.Line() + kCrLf;
                // The tenth bad line leaves the loop before the step call, so a progress count
                // stays short of the total then.
                if (++m_bad >= MaxBadLines)
                    break;
            }
        }
        if (step)
            step();
    }
    // Nine bad lines and one good one pass; ten bad lines, or a file of empty lines alone, fail.
    // Rows already given to the writer are not taken back on failure.
    if (m_bad < MaxBadLines && m_rows >= 1) {
        if (m_bad == 0)
            m_log += QStringLiteral("問題はありませんでした。") + kCrLf + kCrLf;
        else
            m_log += kCrLf + QStringLiteral("認識できない行が") + QString::number(m_bad) + QStringLiteral("行ありました。") +
                     kCrLf + QStringLiteral("認識できなかった行はインポートされません。") + kCrLf + kCrLf;
        myWriteDataInfo();
        return true;
    }
    m_log += kCrLf +
             QStringLiteral("全てのデータが認識できなかったか、もしくは認識できない行が10行以上あったので解析を中断しました。") +
             kCrLf + QStringLiteral("ファイルの形式が対応していない可能性が考えられます。") + kCrLf + kCrLf;
    return false;
}

void clsCsvFileAnalyzer::myWriteDataInfo()
{
    m_log += kCrLf + QStringLiteral("－－データ情報－－") + kCrLf + kCrLf;
    m_log += QStringLiteral("観測期間：") + m_first + QStringLiteral(" ～ ") + m_last + kCrLf;
    m_log += QStringLiteral("データ数：") + QString::number(m_rows) + kCrLf;
    m_log += QStringLiteral("測定点数：") + QString::number(m_widest) + kCrLf + kCrLf;
}
