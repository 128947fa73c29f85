#include "core/clsTextReader.h"

#include "core/KvError.h"
#include "core/modConvert.h"
#include "core/modGlobals.h"

#include <QFile>
#include <QFileInfo>
#include <QThread>

namespace {

int s_retryWaitMs = 3000;

struct OpenFailure
{
    int number;
    QString description;
    bool notFound;
};

OpenFailure describeOpenFailure(const QString &path, const QFile &f)
{
    if (path.isEmpty())
        return {52, QStringLiteral("ファイル名または番号が不正です。"), false};
    const QFileInfo fi(path);
    if (!QFileInfo(fi.absolutePath()).isDir())
        return {76, QStringLiteral("パスが見つかりません。"), false};
    if (!fi.exists() && !fi.isSymLink())
        return {53, QStringLiteral("ファイルが見つかりません。"), true};
    if (fi.isDir())
        return {75, QStringLiteral("パス/ファイル アクセス エラーです。"), false};
    if (f.error() == QFileDevice::PermissionsError)
        return {70, QStringLiteral("書き込みできません。"), false};
    return {75, QStringLiteral("パス/ファイル アクセス エラーです。") + u' ' + f.errorString(), false};
}

KvError notOpen()
{
    return KvError(QStringLiteral("ファイル名または番号が不正です。"));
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
        int failures = 0;
        for (;;) {
            QFile f(strFileName);
            if (!strFileName.isEmpty() && !QFileInfo(strFileName).isDir() && f.open(QIODevice::ReadOnly)) {
                const QByteArray bytes = f.readAll();
                if (f.error() == QFileDevice::NoError) {
                    m_lines = gSplitLines(gFromCp932(bytes));
                    m_open = true;
                    return QString();
                }
                f.close();
            }
            const OpenFailure e = describeOpenFailure(strFileName, f);
            if (e.notFound)
                return e.description;
            gLogDebug.Add(1, QStringLiteral("clsTextReader.OpenTextFile()Err") + QString::number(e.number)
                                 + QStringLiteral(", ") + e.description);
            gLogDebug.Add(1, QStringLiteral("filename=") + strFileName);
            ++failures;
            if (failures > 5)
                return e.description;
            QThread::msleep(ulong(s_retryWaitMs));
        }
    } catch (const std::exception &ex) {
        m_open = false;
        m_lines.clear();
        return QString::fromUtf8(ex.what());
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
