/*
 * Holds the web output settings in globals and moves them between there and their section of
 * gIniFile. gReadIni and gWriteIni handle the whole file inside gTrapSettings and one clsIniBatch,
 * the options first and the web part second. The web functions therefore set their own section
 * before touching a key.
 */
#include "web/modWebSetting.h"

#include "core/clsIniFile.h"
#include "core/modGlobals.h"
#include "core/modIniFileIO.h"
#include "core/modIniKeys.h"
#include "core/modIniValue.h"
#include "core/modNumberText.h"

// The defaults of the settings file hold until the first read, so that a
// write before it stores valid settings.
bool gIsWebOutput = false;
QString gWebTitle = QStringLiteral("WEB監視システム");
bool gIsUseDelayNotice = false;
qint16 gDelayNoticeTime = 1470;
std::array<QString, 6> gWebUserGroupName = {
    QStringLiteral("グループ 1"), QStringLiteral("グループ 2"), QStringLiteral("グループ 3"),
    QStringLiteral("グループ 4"), QStringLiteral("グループ 5"), QStringLiteral("グループ 6"),
};

namespace {

QString myDefaultWebDir()
{
    return gHomeFolder(QStringLiteral("inetpub/wwwroot/tavel/App_Data"));
}

QString s_webDir = myDefaultWebDir();

const QString kSecWeb = QStringLiteral("WEB出力設定");
const QString kIniFileName = QStringLiteral("IniFileName");

QString myGroupKey(int i)
{
    return QStringLiteral("WebUserGroupName") + QString::number(i);
}

} // namespace

void gSetWebDir(const QString &path)
{
    // "/srv/web" becomes "/srv/web/"; a path that ends with the slash stays as it is. File names
    // are joined to the folder with no separator added.
    s_webDir = path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/');
}

QString gGetWebDir()
{
    return s_webDir;
}

void gReadWebSetting()
{
    clsIniFile &ini = gIniFile;
    ini.setSection(kSecWeb);
    // The defaults given here repeat the initial values of the globals above; change both
    // together.
    gIsWebOutput = gReadIniValue(ini, u"IsWebOutput", gIniTextToFlag, u"0");
    gSetWebDir(ini.ReadStr(QStringLiteral("WebDir"), myDefaultWebDir()));
    gWebTitle = gReadIniValue(ini, u"WebTitle", gIniTextToText, u"WEB監視システム");
    gIsUseDelayNotice = gReadIniValue(ini, u"IsUseDelayNotice", gIniTextToFlag, u"0");
    gDelayNoticeTime = gReadIniValue(ini, u"DelayNoticeTime", gIniTextToInt, u"1470");
    // Keys count from 0 but the default names from 1: WebUserGroupName0 falls back to "グループ 1".
    for (int i = 0; i < 6; ++i)
        gWebUserGroupName[size_t(i)] = ini.ReadStr(myGroupKey(i), QStringLiteral("グループ ") + QString::number(i + 1));
}

bool gWriteWebSetting()
{
    clsIniFile &ini = gIniFile;
    ini.setSection(kSecWeb);
    bool ok = true;
    // `&=` and not `&&`, so the later keys are still written after one has failed.
    ok &= ini.WriteStr(QStringLiteral("IsWebOutput"), gBoolToText(gIsWebOutput));
    ok &= ini.WriteStr(QStringLiteral("WebDir"), gGetWebDir());
    // The title may hold line breaks, so it is encoded to fit an ini value; the group names below
    // go in as they are.
    ok &= ini.WriteStr(QStringLiteral("WebTitle"), gEncodeIniText(gWebTitle));
    ok &= ini.WriteStr(QStringLiteral("IsUseDelayNotice"), gBoolToText(gIsUseDelayNotice));
    ok &= ini.WriteStr(QStringLiteral("DelayNoticeTime"), QString::number(gDelayNoticeTime));
    for (int i = 0; i < 6; ++i)
        ok &= ini.WriteStr(myGroupKey(i), gWebUserGroupName[size_t(i)]);
    return ok;
}

bool gReadIni()
{
    return gTrapSettings(QStringLiteral("gReadIni() Err = "), kIniFileName, gIniFile.FileName(), false, [] {
        clsIniBatch batch(gIniFile);
        gReadOptionSetting();
        gReadWebSetting();
        return true;
    });
}

bool gWriteIni()
{
    return gTrapSettings(QStringLiteral("gWriteIni() Err = "), kIniFileName, gIniFile.FileName(), false, [] {
        clsIniBatch batch(gIniFile);
        bool ok = gWriteOptionSetting();
        ok &= gWriteWebSetting();
        // Asked last, once both parts have gone through the batch, so that a failure of the batch
        // itself also makes the result False.
        ok &= batch.result();
        return ok;
    });
}
