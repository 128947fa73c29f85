/*
 * Turns a card's drive letter and serial number into the paths of its folders and memo, and hands
 * the memo to a viewer. Each path is joined as text from CardFolder and the serial at the moment
 * of the call; nothing is kept between calls. The getters do not check the serial, so a caller
 * asks IsSerialSafe before using a path; OpenMemoTxt asks it itself.
 */
#include "import/clsSDCard.h"

#include "core/clsIniFile.h"
#include "core/modGlobals.h"
#include "core/modMain.h"

#include <QProcess>
#include <QStandardPaths>

namespace {

const QString kSecOption = QStringLiteral("オプション設定");

QString myReadOption(const QString &key, const QString &defaultValue)
{
    // An exception while reading gives the default, so callers have no failure case to handle.
    try {
        gIniFile.setSection(kSecOption);
        return gIniFile.ReadStr(key, defaultValue);
    } catch (...) {
        return defaultValue;
    }
}

} // namespace

QString clsSDCard::CardFolder(const QString &driveLetter)
{
    if (driveLetter.startsWith(QLatin1Char('/')))
        return gAddTrailingBackslash(driveLetter);
    // For "E" the key is "SdCardFolderE", the letter's case kept, and the fallback "/mnt/e/".
    const QString fallback = QStringLiteral("/mnt/") + driveLetter.toLower() + QLatin1Char('/');
    return gAddTrailingBackslash(myReadOption(QStringLiteral("SdCardFolder") + driveLetter, fallback));
}

bool clsSDCard::IsSerialSafe() const
{
    return !m_serialNum.isEmpty() && gIsSafeNamePart(m_serialNum);
}

QString clsSDCard::mySerialFolder() const
{
    return CardFolder(m_driveLetter) + m_serialNum + QLatin1Char('/');
}

QString clsSDCard::GetNamaFolderPass() const
{
    return mySerialFolder() + QStringLiteral("ﾅﾏ/");
}

QString clsSDCard::GetJituFolderPass() const
{
    return mySerialFolder() + QStringLiteral("ｼﾞﾂ/");
}

QString clsSDCard::GetMemoTxtFileName() const
{
    return mySerialFolder() + QStringLiteral("MEMO.TXT");
}

QString clsSDCard::OpenMemoTxt() const
{
    const QString memo = GetMemoTxtFileName();
    // The serial is tested first, so an unsafe one is never looked up on disk.
    if (!IsSerialSafe() || !gFileExists(memo))
        return QStringLiteral("ファイル「") + memo + QStringLiteral("」が見つかりませんでした。");
    const QString viewer = myReadOption(QStringLiteral("TextViewer"), QStringLiteral("xdg-open"));
    // A bare name is searched for in PATH; one with a "/" is used as given.
    const QString program = viewer.contains(QLatin1Char('/')) ? viewer : QStandardPaths::findExecutable(viewer);
    if (program.isEmpty() || !gFileExists(program) || !QProcess::startDetached(program, {memo}))
        return QStringLiteral("メモ帳がインストールされていません。");
    return QString();
}
