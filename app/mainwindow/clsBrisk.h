#pragma once

// One start of the update checker Brisk, which lies beside the program: it
// is handed the product, the running version and the two addresses on its
// command line, and does the rest by itself. Nothing comes back.

#include <QString>
#include <QStringList>

class clsBrisk
{
public:
    bool IsHide() const { return m_isHide; }
    void setIsHide(bool v) { m_isHide = v; }
    bool IsDebug() const { return m_isDebug; }
    void setIsDebug(bool v) { m_isDebug = v; }

    // The program file, by default "brisk" in the program folder; tests set
    // another ("" puts the default back).
    static void setProgramPath(const QString &path);
    static QString ProgramPath();

    // The fields after the program: product, version, version-list
    // address, download-page address, then "/h" and "/d" as set.
    QStringList Arguments() const;

    // Starts Brisk without waiting for it. A program that cannot be started
    // is logged to the debug log and gives False.
    bool Check();

    // The product's web server: UpdateServer in section "更新確認" of the
    // start-up file in the configuration folder (gGetStartupIniPath),
    // "https://www.kelvara.example" when it is not set. The two addresses
    // are fixed paths on it.
    static QString UpdateServer();
    static QString VersionListUrl();     // server + "/application_version_list.txt"
    static QString DownloadPageUrl();    // server + "/download/kelvara/kelvara.html"

private:
    bool m_isHide = false;
    bool m_isDebug = false;
};
