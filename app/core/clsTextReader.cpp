#include "core/clsTextReader.h"

#include "core/KvError.h"
#include "core/modConvert.h"
#include "core/modTextFileOpen.h"

#include <QFile>
#include <QFileInfo>

namespace {

int s_retryWaitMs = 3000;

KvError notOpen()
{
    return KvError(KvMsg::BadFileNameOrNumber());
}

} // namespace

void clsTextReader::setRetryWaitMs(int ms)
{
    s_retryWaitMs = ms < 0 ? 0 : ms;
}

QString clsTextReader::OpenTextFile(const QString &strFileName)
{
    try {
        m_open = false;
        m_lines.clear();
        m_next = 0;
        return gOpenTextFileWithRetries(
            QStringLiteral("clsTextReader.OpenTextFile"), strFileName, s_retryWaitMs,
            [&]() -> std::optional<TextFileOpenFailure> {
                QFile f(strFileName);
                if (!strFileName.isEmpty() && !QFileInfo(strFileName).isDir() && f.open(QIODevice::ReadOnly)) {
                    const QByteArray bytes = f.readAll();
                    if (f.error() == QFileDevice::NoError) {
                        m_lines = gSplitLines(gFromCp932(bytes));
                        m_open = true;
                        return std::nullopt;
                    }
                    f.close();
                }
                return gDescribeTextFileOpenFailure(strFileName, f.error(), f.errorString(), true);
            });
    } catch (const std::exception &ex) {
        m_open = false;
        m_lines.clear();
        return gErrorDescription(ex);
    }
}

void clsTextReader::CloseTextFile()
{
    if (!m_open)
        throw notOpen();
    m_open = false;
    m_lines.clear();
    m_next = 0;
}

bool clsTextReader::AtEndOfFile() const
{
    if (!m_open)
        throw notOpen();
    return m_next >= m_lines.size();
}

QString clsTextReader::ReadLine()
{
    if (!m_open)
        throw notOpen();
    if (m_next >= m_lines.size())
        throw KvError(QStringLiteral("ファイルの終わりを越えて入力しようとしました。"));
    return m_lines.at(m_next++);
}

QString clsTextReader::ReadAll()
{
    if (!m_open)
        throw notOpen();
    QString out;
    while (m_next < m_lines.size()) {
        out.append(m_lines.at(m_next++));
        out.append(QLatin1String("\r\n"));
    }
    return out;
}

void clsTextReader::ReadToCollection(QStringList &list)
{
    if (!m_open)
        throw notOpen();
    while (m_next < m_lines.size())
        list.append(m_lines.at(m_next++));
}
