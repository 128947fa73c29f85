#pragma once

// The Options dialog ("環境設定"): the application options of "オプション設定"
// and the web-service flag of "WEB出力設定", the first view of the main
// window and of the custom-graph window, the system backup, the user's
// company name, and the start-up registration. Nothing is stored before OK
// except the start-up entry, which its own button writes at once. OK
// checks the number of backups, sets the option variables, writes the
// sections and hides the dialog; Cancel, Esc and the close box only hide it.

#include "core/FirstViewSetting.h"
#include "core/widgets/clsModalDialog.h"

#include <QString>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class frmOption : public clsModalDialog
{
    Q_OBJECT
public:
    // Loads the dialog from the option variables and the two first-view
    // records.
    explicit frmOption(QWidget *parent = nullptr);

    bool IsTaskTray() const;
    void setIsTaskTray(bool v);
    bool IsGraphShowFirst() const;
    void setIsGraphShowFirst(bool v);
    bool IsBatuDisabled() const;
    void setIsBatuDisabled(bool v);
    bool IsAutoUpdateCheck() const;
    void setIsAutoUpdateCheck(bool v);
    // One capital letter, or the mount point (ending with "/") of a
    // removable volume: entry i < 26 of the drive list is "A" + i, the
    // volumes mounted when the dialog opened follow by label. Set selects
    // the entry of a letter (nothing for any other text that is no folder),
    // or of a mount point, which is added, marked "（未接続）", when no such
    // volume is mounted.
    QString SdCardDrive() const;
    void setSdCardDrive(const QString &v);
    // Set runs the check box's reaction exactly once, also when the value
    // is already shown.
    bool IsWebOutput() const;
    void setIsWebOutput(bool v);
    // "LAST" (entry 0), "DEFAULT" (entry 1), "" when none is selected; set
    // ignores any other text.
    QString FrmMainMode() const;
    void setFrmMainMode(const QString &v);
    QString FrmGraphMode() const;
    void setFrmGraphMode(const QString &v);

    // The records as the dialog holds them (the default items it shows).
    const FirstViewSetting &MainFirstView() const { return m_mainView; }
    const FirstViewSetting &GraphFirstView() const { return m_graphView; }

public Q_SLOTS:
    void cmdOK_Click() override;
    void cmdHelp_Click();
    void cmdFrmMainUseCur_Click();
    void cmdFrmGraphUseCur_Click();
    void cmdRegistStartUp_Click();

private:
    void myInitSdCardDriveCombo();
    void myAddSdCardVolume(const QString &label, const QString &rootPath);
    void myInitModeCombo(QComboBox *combo);
    void mySetWebOutputSilently(bool v);
    void chkIsWebOutput_Click();
    void myModeChanged(QComboBox *combo, QLineEdit *text, QPushButton *button);
    void myShowFrmMainDefault(FirstViewSetting &setting);
    void myShowFrmGraphDefault(FirstViewSetting &setting);
    QString myCheckInput() const;
    static QString myModeOf(const QComboBox *combo);
    static void mySetMode(QComboBox *combo, const QString &v);

    QCheckBox *chkIsTaskTray;
    QCheckBox *chkIsGraphShowFirst;
    QCheckBox *chkIsBatuDisabled;
    QCheckBox *chkIsAutoUpdateCheck;
    QLabel *Label3;
    QComboBox *cmbSdCardDrive;
    QLabel *Label4;
    QCheckBox *chkIsWebOutput;
    QComboBox *cmbFrmMainMode;
    QLineEdit *txtFrmMainDefault;
    QPushButton *cmdFrmMainUseCur;
    QComboBox *cmbFrmGraphMode;
    QLineEdit *txtFrmGraphDefault;
    QPushButton *cmdFrmGraphUseCur;
    QLabel *Label2;
    QLineEdit *txtDataDir;
    QLabel *Label5;
    QLineEdit *txtSysBackDir;
    QLabel *Label6;
    QLineEdit *txtSysBackNums;
    QPushButton *cmdRegistStartUp;
    QLabel *Label1;
    QLineEdit *txtCompanyName;
    QPushButton *cmdOK;
    QPushButton *cmdCancel;
    QPushButton *cmdHelp;

    FirstViewSetting m_mainView;
    FirstViewSetting m_graphView;
};
