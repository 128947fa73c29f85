/*
 * Keeps a log as tab-separated lines, oldest first, and moves it between memory and a CP932 file.
 * Add builds lines from a stamp, a number and a text, while AddLine takes a finished line; both
 * drop lines from the front once the row limit is passed. SetCurRow splits one line into
 * m_curFields, which the CurLine getters read, so they show the row as it was when selected. Both
 * saves go through mySaveLog.
 */
#include "core/clsLogs.h"

#include "core/KvError.h"
#include "core/clsAtomicFile.h"
#include "core/modCp932.h"
#include "core/modDateText.h"
#include "core/modNumberText.h"
#include "core/modTextLines.h"

#include <QFile>
#include <QFileInfo>

namespace {

const QString kSeparator = QStringLiteral("☆☆☆☆☆☆☆☆☆☆☆☆☆☆☆☆☆☆☆☆");

// A TAB, or a lone CR or LF, inside one line's text would shift the
// columns of the line (or split it) once the file is read back.
QString cleanPiece(QString piece)
{
    for (QChar &c : piece)
        if (c == u'\t' || c == u'\r' || c == u'\n')
            c = u' ';
    return piece;
}

} // namespace

bool clsLogs::LoadFromFile()
{
    Clear();
    // No name or no file counts as a successful load of an empty log, whereas a file that exists
    // but holds nothing gives False below.
    if (m_fileName.isEmpty() || !QFileInfo::exists(m_fileName))
        return true;
    QFile f(m_fileName);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = f.readAll();
    // Taken before the close, which can reset the error. After a partial read the lines that
    // arrived are still loaded, but the result is False.
    const bool readOk = f.error() == QFileDevice::NoError;
    f.close();
    if (bytes.isEmpty())
        return false;
    const QStringList all = gSplitLines(gFromCp932(bytes));
    // keep the newest MaxRows non-empty lines, as Add does
    QStringList kept;
    // Walking from the end makes the limit drop the oldest lines: with a limit of 2, the lines A,
    // B, an empty one and C give C, B, which the next loop turns back into B, C.
    for (qsizetype i = all.size() - 1; i >= 0 && kept.size() < m_maxRows; --i)
        if (!all.at(i).isEmpty())
            kept.append(all.at(i));
    m_lines.reserve(kept.size());
    for (qsizetype i = kept.size() - 1; i >= 0; --i)
        m_lines.append(kept.at(i));
    // SetCurRow(1) would throw on an empty list.
    if (m_lines.isEmpty())
        return false;
    SetCurRow(1);
    return readOk;
}

bool clsLogs::SaveToFile()
{
    return mySaveLog(m_fileName, false);
}

bool clsLogs::SaveByAppend(const QString &path)
{
    return mySaveLog(path, true);
}

void clsLogs::Add(qint32 lngErrNum, const QString &strLog, const QString &strDateTime)
{
    ++m_addCount;
    QString stamp = strDateTime;
    if (stamp.isEmpty()) {
        const QDateTime now = gNow();
        // The format is compared as well, because a changed one needs a new text even at the same
        // time.
        if (now != m_stampTime || m_stampFormat != m_dateTimeFormat) {
            m_stampText = gFormatDateTime(now, m_dateTimeFormat);
            m_stampTime = now;
            m_stampFormat = m_dateTimeFormat;
        }
        stamp = m_stampText;
    }
    const QString number = gFormatZeroPadded(lngErrNum, 3);
    // An empty text adds no line, yet the call still counts in m_addCount and its number can still
    // set m_isErr.
    if (!strLog.isEmpty()) {
        const QString head = stamp + u'\t' + number + u'\t';
        qsizetype start = 0;
        for (;;) {
            // Only a CR LF pair starts another line: "a", CR LF, "b", LF, "c" gives two lines with
            // the same stamp and number, the second with the text "b c".
            const qsizetype at = strLog.indexOf(QLatin1String("\r\n"), start);
            // The head and the piece made one text at its size, the piece
            // cleaned in place.
            const QStringView piece = QStringView(strLog).mid(start, at < 0 ? strLog.size() - start : at - start);
            QString line;
            line.reserve(head.size() + piece.size());
            line.append(head);
            line.append(piece);
            // Starts after the head, whose TABs separate the fields and must stay.
            for (QChar *c = line.data() + head.size(), *end = line.data() + line.size(); c != end; ++c)
                if (*c == u'\t' || *c == u'\r' || *c == u'\n')
                    *c = u' ';
            m_lines.append(std::move(line));
            if (at < 0)
                break;
            start = at + 2;
        }
        while (m_lines.size() > m_maxRows && !m_lines.isEmpty())
            m_lines.removeFirst();
    }
    // Later calls with number 0 do not reset this, nor does Clear; EnableIsErr does.
    if (lngErrNum != 0)
        m_isErr = true;
}

void clsLogs::AddLine(const QString &line)
{
    ++m_addCount;
    m_lines.append(line);
    while (m_lines.size() > m_maxRows && !m_lines.isEmpty())
        m_lines.removeFirst();
}

QString clsLogs::CleanField(QString text)
{
    return cleanPiece(std::move(text));
}

void clsLogs::Clear()
{
    m_lines.clear();
    m_curRow = 0;
    m_curFields.clear();
}

void clsLogs::Remove(qint32 index)
{
    if (index < 1 || index > m_lines.size())
        return;
    m_lines.removeAt(index - 1);
}

void clsLogs::setMaxRows(qint32 v)
{
    // A negative limit would keep the loop below running on an empty list, so it becomes 0, which
    // empties the log.
    m_maxRows = v < 0 ? 0 : v;
    while (m_lines.size() > m_maxRows)
        m_lines.removeFirst();
}

void clsLogs::SetCurRow(qint32 index)
{
    m_curRow = index;
    if (index < 1 || index > m_lines.size()) {
        // Emptied before the throw, so that the getters do not go on giving the previous row's
        // fields.
        m_curFields.clear();
        throw KvError(KvMsg::IndexOutOfRange());
    }
    m_curFields = m_lines.at(index - 1).split(u'\t');
}

QString clsLogs::CurLineDateTimeByText() const
{
    return m_curFields.value(0);
}

QString clsLogs::CurLineErrNum() const
{
    return m_curFields.value(1);
}

QString clsLogs::CurLineText() const
{
    return m_curFields.value(2);
}

QString clsLogs::CurLineTag1() const
{
    // A line with fewer columns gives an empty text here, as value() does for an index beyond the
    // list.
    return m_curFields.value(3);
}

QString clsLogs::CurLineTag2() const
{
    return m_curFields.value(4);
}

QString clsLogs::Line(qint32 index) const
{
    if (index < 1 || index > m_lines.size())
        return QString();
    return m_lines.at(index - 1);
}

bool clsLogs::mySaveLog(const QString &path, bool append)
{
    if (path.isEmpty())
        return true;
    QByteArray bytes;
    if (append)
        bytes.append(gToCp932(kSeparator)).append("\r\n");
    for (const QString &line : m_lines)
        bytes.append(gToCp932(line)).append("\r\n");

    // The file is replaced as a whole, an append too (the old content
    // followed by the block): a full disk or a kill at any moment leaves
    // the old file, or the old file followed by the whole block, never a
    // torn line.
    if (append && QFileInfo::exists(path)) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return false;
        const QByteArray old = f.readAll();
        // An old file read only in part must not be written back, as the replacement would lose
        // the rest of it.
        if (f.error() != QFileDevice::NoError)
            return false;
        f.close();
        bytes.prepend(old);
    }
    return clsAtomicFile(path).Replace(bytes);
}
