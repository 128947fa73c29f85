#pragma once

// The folders and the memo of a logger's SD card. DriveLetter names where
// the card is: a folder (beginning with "/"), the mount point of the card's
// volume that the Options offer (modRemovableVolumes), or a drive letter
// of older settings files, which a setting maps to a folder of this
// machine: key "SdCardFolder" & DriveLetter of "オプション設定" in the
// application settings, by default "/mnt/" & the letter in lower case &
// "/". On the card, the folder named by the logger's serial number holds
// "ﾅﾏ" (raw CSV files), "ｼﾞﾂ" (actual CSV files) and "MEMO.TXT".
//
// The memo opens in the desktop's text viewer: the program of key
// "TextViewer" of "オプション設定", by default "xdg-open", started with the
// memo path as its one argument and no shell.

#include <QString>

class clsSDCard
{
public:
    QString DriveLetter() const { return m_driveLetter; }
    void setDriveLetter(const QString &v) { m_driveLetter = v; }
    QString SerialNum() const { return m_serialNum; }
    void setSerialNum(const QString &v) { m_serialNum = v; }
    QString IsAB() const { return m_isAB; }
    void setIsAB(const QString &v) { m_isAB = v; }

    QString GetNamaFolderPass() const;    // card folder & serial & "/ﾅﾏ/"
    QString GetJituFolderPass() const;    // card folder & serial & "/ｼﾞﾂ/"
    QString GetMemoTxtFileName() const;   // card folder & serial & "/MEMO.TXT"
    // "" when the viewer was started, else the message to show.
    QString OpenMemoTxt() const;

    // False when the serial number could name something outside the card
    // folder ("/", "\", ".." or NUL): such a card has no folders to list.
    bool IsSerialSafe() const;

    // The card folder of a drive letter or folder, ending with "/".
    static QString CardFolder(const QString &driveLetter);

private:
    QString mySerialFolder() const;

    QString m_driveLetter = QStringLiteral("A");
    QString m_serialNum = QStringLiteral("000000");
    QString m_isAB;
};
