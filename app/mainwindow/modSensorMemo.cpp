/*
 * Reads and writes a memo file as one block, turning CP932 bytes into text and back. Failures come
 * back as False with the file object's error text; strError is left as it was on success.
 */
#include "mainwindow/modSensorMemo.h"

#include "core/clsAtomicFile.h"
#include "core/modCp932.h"
#include "core/modVocabulary.h"

#include <QFile>
#include <QFileInfo>

bool gReadSensorMemo(const QString &strFileName, QString &strText, QString &strError)
{
    // Cleared first, so a failed read does not leave the previous memo in strText.
    strText.clear();
    if (!QFileInfo::exists(strFileName))
        return true;
    QFile f(strFileName);
    if (!f.open(QIODevice::ReadOnly)) {
        strError = f.errorString();
        return false;
    }
    const QByteArray bytes = f.readAll();
    // readAll has no failure result of its own, so the error state is asked afterwards.
    if (f.error() != QFileDevice::NoError) {
        strError = f.errorString();
        return false;
    }
    strText = gFromCp932(bytes);
    return true;
}

bool gWriteSensorMemo(const QString &strFileName, const QString &strText, QString &strError)
{
    QString text = strText;
    // Line ends are first brought to a lone LF and only then widened: "a\r\nb\rc\n" becomes
    // "a\r\nb\r\nc\r\n". Widening at once would double the CR of the ends that are already CR LF.
    text.replace(kCrLf, QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    text.replace(QLatin1Char('\n'), kCrLf);
    clsAtomicFile file(strFileName);
    bool failedAtOpen = false;
    if (!file.Replace(gToCp932(text), &failedAtOpen)) {
        Q_UNUSED(failedAtOpen);
        strError = file.ErrorString();
        return false;
    }
    return true;
}

QString gSensorMemoHint()
{
    return QStringLiteral("\r\n　　ここには、このセンサに関する\r\n　　メモを自由に記入してください");
}
