/*
 * Builds a modal settings dialog, fills it from global option variables and two first-view
 * records, and writes the edited values back when OK is accepted. Until then the edits live in the
 * widgets and in m_mainView and m_graphView, which the "use current" buttons change. Signals are
 * connected before loading, so the load itself drives the same reactions as a user's click, and
 * its order matters. The web-output check box governs three other controls, and each mode list
 * governs the text and button below it.
 */
#include "mainwindow/widgets/frmOption.h"

#include "core/clsIniFile.h"
#include "core/modGlobals.h"
#include "core/clsGraphMainHost.h"
#include "core/clsMainWindowHost.h"
#include "core/modAutostart.h"
#include "core/modDateText.h"
#include "core/modIniFileIO.h"
#include "core/modMain.h"
#include "core/modMyApp.h"
#include "core/modTextCheckTool.h"
#include "core/modVocabulary.h"
#include "core/widgets/modFrmShow.h"
#include "core/widgets/modMainForm.h"
#include "core/widgets/clsSaveReport.h"
#include "core/widgets/modPlainMsgBox.h"
#include "core/widgets/modTextCheckToolWidgets.h"
#include "customgraph/clsGraphItems.h"
#include "import/modRemovableVolumes.h"
#include "model/clsFolders.h"
#include "model/clsSensors.h"
#include "web/modWebSetting.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Marker put in the Tag property of chkIsWebOutput to suppress the message box for one run of
// chkIsWebOutput_Click, which clears it again.
const QString kSkip = QStringLiteral("SKIP");
const char *kTagProperty = "Tag";

QCheckBox *myNewCheck(QWidget *parent, const QString &name, const QString &caption)
{
    auto *box = new QCheckBox(caption, parent);
    box->setObjectName(name);
    return box;
}

QLineEdit *myNewText(QWidget *parent, const QString &name, bool readOnly)
{
    auto *text = new QLineEdit(parent);
    text->setObjectName(name);
    text->setReadOnly(readOnly);
    return text;
}

QComboBox *myNewList(QWidget *parent, const QString &name)
{
    auto *combo = new QComboBox(parent);
    combo->setObjectName(name);
    combo->setEditable(false);
    return combo;
}

QGroupBox *myNewFrame(QWidget *parent, const QString &caption)
{
    auto *frame = new QGroupBox(caption, parent);
    return frame;
}

} // namespace

frmOption::frmOption(QWidget *parent) : clsModalDialog(parent)
{
    setObjectName(QStringLiteral("frmOption"));

    // "動作設定"
    QGroupBox *fraAction = myNewFrame(this, QStringLiteral("動作設定"));
    auto *action = new QVBoxLayout(fraAction);
    chkIsTaskTray = myNewCheck(fraAction, QStringLiteral("chkIsTaskTray"), QStringLiteral("最小化時、タスクトレイに格納する"));
    chkIsGraphShowFirst = myNewCheck(fraAction, QStringLiteral("chkIsGraphShowFirst"),
                                     QStringLiteral("起動時にカスタムグラフ管理画面を表示する"));
    chkIsBatuDisabled = myNewCheck(fraAction, QStringLiteral("chkIsBatuDisabled"),
                                   QStringLiteral("［×］ボタンでアプリケーションを終了させない"));
    chkIsAutoUpdateCheck = myNewCheck(fraAction, QStringLiteral("chkIsAutoUpdateCheck"),
                                      QStringLiteral("起動時に最新バージョンの有無を確認"));
    Label3 = gNewLabel(fraAction, QStringLiteral("Label3"), QStringLiteral("SDカードリーダーのドライブ番号"));
    cmbSdCardDrive = myNewList(fraAction, QStringLiteral("cmbSdCardDrive"));
    Label4 = gNewLabel(fraAction, QStringLiteral("Label4"), QStringLiteral("－－その他特殊設定－－"));
    chkIsWebOutput = myNewCheck(fraAction, QStringLiteral("chkIsWebOutput"), QStringLiteral("Tavelモードで使用する"));
    action->addWidget(chkIsTaskTray);
    action->addWidget(chkIsGraphShowFirst);
    action->addWidget(chkIsBatuDisabled);
    action->addWidget(chkIsAutoUpdateCheck);
    auto *drive = new QHBoxLayout;
    drive->addWidget(Label3);
    drive->addWidget(cmbSdCardDrive);
    drive->addStretch();
    action->addLayout(drive);
    action->addWidget(Label4);
    action->addWidget(chkIsWebOutput);

    // The two first views.
    const auto firstViewFrame = [this](const QString &caption, const QString &prefix, QComboBox *&combo,
                                       QLineEdit *&text, QPushButton *&button) {
        // The last three parameters are references to the member pointers, so this one builder
        // fills the members of both frames. Object names are put together from the prefix:
        // "FrmMain" gives cmbFrmMainMode, txtFrmMainDefault and cmdFrmMainUseCur.
        QGroupBox *frame = myNewFrame(this, caption);
        auto *l = new QVBoxLayout(frame);
        combo = myNewList(frame, QStringLiteral("cmb") + prefix + QStringLiteral("Mode"));
        text = myNewText(frame, QStringLiteral("txt") + prefix + QStringLiteral("Default"), true);
        text->setMinimumWidth(320);
        button = gNewButton(frame, QStringLiteral("cmd") + prefix + QStringLiteral("UseCur"),
                            QStringLiteral("↑現在の表示画面を使用する"));
        l->addWidget(combo);
        l->addWidget(text);
        auto *row = new QHBoxLayout;
        row->addStretch();
        row->addWidget(button);
        l->addLayout(row);
        return frame;
    };
    QGroupBox *fraMain = firstViewFrame(QStringLiteral("メイン画面起動時の表示画面"), QStringLiteral("FrmMain"),
                                        cmbFrmMainMode, txtFrmMainDefault, cmdFrmMainUseCur);
    QGroupBox *fraGraph = firstViewFrame(QStringLiteral("カスタムグラフ起動時の表示画面"), QStringLiteral("FrmGraph"),
                                         cmbFrmGraphMode, txtFrmGraphDefault, cmdFrmGraphUseCur);

    // "その他"
    QGroupBox *fraOther = myNewFrame(this, QStringLiteral("その他"));
    auto *other = new QGridLayout(fraOther);
    Label2 = gNewLabel(fraOther, QStringLiteral("Label2"), QStringLiteral("現在のデータフォルダ："));
    txtDataDir = myNewText(fraOther, QStringLiteral("txtDataDir"), true);
    Label5 = gNewLabel(fraOther, QStringLiteral("Label5"), QStringLiteral("システムバックアップ先："));
    txtSysBackDir = myNewText(fraOther, QStringLiteral("txtSysBackDir"), false);
    Label6 = gNewLabel(fraOther, QStringLiteral("Label6"), QStringLiteral("最大ファイル数："));
    txtSysBackNums = myNewText(fraOther, QStringLiteral("txtSysBackNums"), false);
    cmdRegistStartUp = gNewButton(fraOther, QStringLiteral("cmdRegistStartUp"), QStringLiteral("スタートアップへ登録する(&S)"));
    other->addWidget(Label2, 0, 0);
    other->addWidget(txtDataDir, 0, 1);
    other->addWidget(Label5, 1, 0);
    other->addWidget(txtSysBackDir, 1, 1);
    other->addWidget(Label6, 2, 0);
    other->addWidget(txtSysBackNums, 2, 1);
    other->addWidget(cmdRegistStartUp, 3, 1, Qt::AlignRight);

    // "使用者情報"
    QGroupBox *fraUser = myNewFrame(this, QStringLiteral("使用者情報"));
    auto *user = new QHBoxLayout(fraUser);
    Label1 = gNewLabel(fraUser, QStringLiteral("Label1"), QStringLiteral("会社名："));
    txtCompanyName = myNewText(fraUser, QStringLiteral("txtCompanyName"), false);
    user->addWidget(Label1);
    user->addWidget(txtCompanyName, 1);

    cmdOK = myNewOKButton();
    cmdCancel = myNewCancelButton();
    cmdHelp = gNewButton(this, QStringLiteral("cmdHelp"), QStringLiteral("ヘルプ(&H)"));

    auto *left = new QVBoxLayout;
    left->addWidget(fraAction);
    left->addWidget(fraMain);
    left->addWidget(fraGraph);
    left->addWidget(fraOther);
    left->addWidget(fraUser);
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    buttons->addWidget(cmdHelp);
    buttons->addStretch();
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(buttons);

    // Tab order from top to bottom, then the buttons. The three display-only texts are left out,
    // and lose keyboard and mouse focus below. A new input control has to be entered here as well.
    QWidget *order[] = {chkIsTaskTray, chkIsGraphShowFirst, chkIsBatuDisabled, chkIsAutoUpdateCheck,
                        cmbSdCardDrive, chkIsWebOutput, cmbFrmMainMode, cmdFrmMainUseCur, cmbFrmGraphMode,
                        cmdFrmGraphUseCur, txtSysBackDir, txtSysBackNums, cmdRegistStartUp, txtCompanyName,
                        cmdOK, cmdCancel, cmdHelp};
    // Links neighbouring pairs, so the loop stops one short of the end: 17 widgets give 16 links.
    for (size_t i = 0; i + 1 < std::size(order); ++i)
        setTabOrder(order[i], order[i + 1]);
    txtFrmMainDefault->setFocusPolicy(Qt::NoFocus);
    txtFrmGraphDefault->setFocusPolicy(Qt::NoFocus);
    txtDataDir->setFocusPolicy(Qt::NoFocus);

    for (QLineEdit *t : {txtSysBackDir, txtSysBackNums, txtCompanyName})
        gSelectAllTextOnFocus(t);
    // The filter limits what is typed to digits, but "", "0" and "10000" still get past it, so OK
    // checks the range again through myCheckInput.
    gSetTypedCharFilter(txtSysBackNums, QStringLiteral("0123456789"));

    // toggled also fires when code changes the box, not just on a click, and only when the state
    // really changes. setIsWebOutput relies on both.
    connect(chkIsWebOutput, &QCheckBox::toggled, this, [this] { chkIsWebOutput_Click(); });
    connect(cmbFrmMainMode, &QComboBox::currentIndexChanged, this,
            [this] { myModeChanged(cmbFrmMainMode, txtFrmMainDefault, cmdFrmMainUseCur); });
    connect(cmbFrmGraphMode, &QComboBox::currentIndexChanged, this,
            [this] { myModeChanged(cmbFrmGraphMode, txtFrmGraphDefault, cmdFrmGraphUseCur); });
    connect(cmdFrmMainUseCur, &QPushButton::clicked, this, &frmOption::cmdFrmMainUseCur_Click);
    connect(cmdFrmGraphUseCur, &QPushButton::clicked, this, &frmOption::cmdFrmGraphUseCur_Click);
    connect(cmdRegistStartUp, &QPushButton::clicked, this, &frmOption::cmdRegistStartUp_Click);
    connect(cmdHelp, &QPushButton::clicked, this, &frmOption::cmdHelp_Click);

    // Load, in this order.
    gSetupDialogFrame(this, QStringLiteral("環境設定"));
    // The lists need their entries before the setters below can select one; the mode lists also
    // settle the enabled state of their text and button here.
    myInitSdCardDriveCombo();
    myInitModeCombo(cmbFrmMainMode);
    myInitModeCombo(cmbFrmGraphMode);
    // The dialog works on its own copies of the two records, so Cancel has nothing to undo in
    // them.
    gReadFirstView(m_mainView);
    gGraphMain_ReadFirstView(m_graphView);
    setIsTaskTray(gIsTaskTray);
    setIsGraphShowFirst(gIsGraphShowFirst);
    setIsBatuDisabled(gIsBatuDisabled);
    setIsAutoUpdateCheck(gIsAutoUpdateCheck);
    setSdCardDrive(gSdCardDrive);
    txtSysBackDir->setText(gSysBackDir);
    txtSysBackNums->setText(QString::number(gSysBackNums));
    txtCompanyName->setText(gCompanyName);
    // Must follow the loading of chkIsBatuDisabled and chkIsAutoUpdateCheck. When the flag is on,
    // the reaction forces both boxes, and loading them afterwards would put the stored values back
    // over the forced ones.
    mySetWebOutputSilently(gIsWebOutput);
    // A stored "LAST" leaves the list at entry 0 and raises no signal, so the state set by
    // myInitModeCombo stands. "DEFAULT" moves it from 0 to 1, and myModeChanged then enables the
    // text and button.
    setFrmMainMode(m_mainView.FirstViewMode);
    myShowFrmMainDefault(m_mainView);
    setFrmGraphMode(m_graphView.FirstViewMode);
    myShowFrmGraphDefault(m_graphView);
    txtDataDir->setText(gGetDataDir());
}

// ---- Properties ------------------------------------------------------------------

bool frmOption::IsTaskTray() const { return chkIsTaskTray->checkState() != Qt::Unchecked; }
void frmOption::setIsTaskTray(bool v) { chkIsTaskTray->setChecked(v); }
bool frmOption::IsGraphShowFirst() const { return chkIsGraphShowFirst->checkState() != Qt::Unchecked; }
void frmOption::setIsGraphShowFirst(bool v) { chkIsGraphShowFirst->setChecked(v); }
bool frmOption::IsBatuDisabled() const { return chkIsBatuDisabled->checkState() != Qt::Unchecked; }
void frmOption::setIsBatuDisabled(bool v) { chkIsBatuDisabled->setChecked(v); }
bool frmOption::IsAutoUpdateCheck() const { return chkIsAutoUpdateCheck->checkState() != Qt::Unchecked; }
void frmOption::setIsAutoUpdateCheck(bool v) { chkIsAutoUpdateCheck->setChecked(v); }

// Returns the entry's data, not its caption: the entry shown as "D:" gives "D", and a volume shown
// by its label gives its root path.
QString frmOption::SdCardDrive() const
{
    return cmbSdCardDrive->currentData().toString();
}

// Tells the two stored forms apart by the first character: "/" means a mount point, anything else
// is taken as a drive letter. An empty value keeps the entry preselected by
// myInitSdCardDriveCombo.
void frmOption::setSdCardDrive(const QString &v)
{
    if (v.isEmpty())
        return;
    if (v.startsWith(u'/')) {
        // A volume's mount point; a card that is not plugged in stays chosen.
        const QString root = gAddTrailingBackslash(v);
        // findData compares the whole string, so the path needs the same trailing separator as the
        // root paths in the list; without it a mounted volume would be added a second time.
        int i = cmbSdCardDrive->findData(root);
        // For an absent "/media/CARD" the new entry reads "CARD（未接続）" and keeps the path as its
        // data, so pressing OK stores the same choice again. New entries go to the end, hence
        // count() - 1.
        if (i < 0) {
            myAddSdCardVolume(QDir(root).dirName() + QStringLiteral("（未接続）"), root);
            i = cmbSdCardDrive->count() - 1;
        }
        cmbSdCardDrive->setCurrentIndex(i);
        return;
    }
    // Only the first character counts, and the result is the list index because the letters fill
    // entries 0 to 25. "D" gives 68 - 65 = 3; "a" gives 32 and "1" gives -16, both outside the
    // range.
    const int i = v.at(0).unicode() - u'A';
    // A stored value that is no capital letter keeps the selection.
    if (i >= 0 && i < 26)
        cmbSdCardDrive->setCurrentIndex(i);
}

bool frmOption::IsWebOutput() const { return chkIsWebOutput->checkState() != Qt::Unchecked; }

void frmOption::setIsWebOutput(bool v)
{
    // setChecked raises no signal when the state is already right, so the reaction is called
    // directly in that case. Calling it in both cases would run it twice on a change.
    if (chkIsWebOutput->isChecked() == v)
        chkIsWebOutput_Click();
    else
        chkIsWebOutput->setChecked(v);   // the reaction runs from the toggle
}

// Turns the list index into the stored text, and mySetMode does the reverse. Both depend on the
// order in which myInitModeCombo adds the entries, so the three must be changed together.
QString frmOption::myModeOf(const QComboBox *combo)
{
    switch (combo->currentIndex()) {
    case 0:
        return QStringLiteral("LAST");
    case 1:
        return QStringLiteral("DEFAULT");
    default:
        return QString();
    }
}

void frmOption::mySetMode(QComboBox *combo, const QString &v)
{
    // Unknown or empty text selects nothing new; after the load that leaves entry 0, "LAST".
    if (v == QLatin1String("LAST"))
        combo->setCurrentIndex(0);
    else if (v == QLatin1String("DEFAULT"))
        combo->setCurrentIndex(1);
}

QString frmOption::FrmMainMode() const { return myModeOf(cmbFrmMainMode); }
void frmOption::setFrmMainMode(const QString &v) { mySetMode(cmbFrmMainMode, v); }
QString frmOption::FrmGraphMode() const { return myModeOf(cmbFrmGraphMode); }
void frmOption::setFrmGraphMode(const QString &v) { mySetMode(cmbFrmGraphMode, v); }

// ---- Load helpers -------------------------------------------------------------------

void frmOption::myInitSdCardDriveCombo()
{
    // The letters of older settings files, then the removable volumes
    // mounted now, by label.
    for (char16_t c = u'A'; c <= u'Z'; ++c)
        cmbSdCardDrive->addItem(QString(QChar(c)) + QLatin1Char(':'), QString(QChar(c)));
    // Volumes come after the 26 letters, so the first one is entry 26. Putting them in front would
    // break the letter arithmetic in setSdCardDrive.
    for (const RemovableVolume &v : gRemovableVolumes())
        myAddSdCardVolume(v.label, v.rootPath);
    // Entry 3 is "D:", the choice that remains when the stored setting is empty or not usable.
    cmbSdCardDrive->setCurrentIndex(3);
}

// The root path serves twice: as the data that SdCardDrive returns and findData searches, and as
// the tooltip, since the caption shows only the label.
void frmOption::myAddSdCardVolume(const QString &label, const QString &rootPath)
{
    cmbSdCardDrive->addItem(label, rootPath);
    cmbSdCardDrive->setItemData(cmbSdCardDrive->count() - 1, rootPath, Qt::ToolTipRole);
}

void frmOption::myInitModeCombo(QComboBox *combo)
{
    combo->addItem(QStringLiteral("前回終了時の画面を表示"));
    combo->addItem(QStringLiteral("起動時に表示する画面を指定する"));
    // The list selects its first entry by itself once one is added, so setting 0 alone would be no
    // change and raise no signal. Going through -1 makes it a real change, and myModeChanged then
    // disables the text and button for "LAST".
    combo->setCurrentIndex(-1);
    combo->setCurrentIndex(0);   // runs the list's reaction
}

void frmOption::mySetWebOutputSilently(bool v)
{
    // The marker has to be set before the value. setIsWebOutput is sure to run the reaction, which
    // uses up the marker, so it can't linger and swallow the message of the user's next click.
    chkIsWebOutput->setProperty(kTagProperty, kSkip);
    setIsWebOutput(v);
}

// Reaction to the web-output box, run by the toggle or directly by setIsWebOutput. Switching on
// locks three controls and forces two of them; switching off only unlocks them and leaves their
// values as they are.
void frmOption::chkIsWebOutput_Click()
{
    const bool on = IsWebOutput();
    chkIsBatuDisabled->setEnabled(!on);
    chkIsAutoUpdateCheck->setEnabled(!on);
    txtSysBackDir->setEnabled(!on);
    if (on) {
        // Disabled boxes still keep and report their state, so OK stores these forced values like
        // any others. The backup folder is only locked; its text stays and is stored too.
        chkIsBatuDisabled->setChecked(true);
        chkIsAutoUpdateCheck->setChecked(false);
        // The explanation is for a user who has just switched the mode on; while the dialog loads,
        // the marker keeps it quiet.
        if (chkIsWebOutput->property(kTagProperty).toString() != kSkip) {
            const QString msg = QStringLiteral("「Tavelモードで使用する」がONに設定されました。") + kCrLf + kCrLf
                                + QStringLiteral("Tavelモードでは動作設定が次のように自動的に設定されます。") + kCrLf
                                + kCrLf
                                + QStringLiteral("◆「［×］ボタンでアプリケーションを終了させない」はONに設定されます")
                                + kCrLf + QStringLiteral("◆「起動時に最新バージョンの有無を確認」はOFFに設定されます");
            gShowMsgBox(this, msg, 0, 1);
        }
    }
    // Cleared on every run, whether on or off, so one marker silences one run only.
    chkIsWebOutput->setProperty(kTagProperty, QString());
}

void frmOption::myModeChanged(QComboBox *combo, QLineEdit *text, QPushButton *button)
{
    // The default view matters only in "DEFAULT" mode. Disabling leaves text and record untouched,
    // and OK writes the record in either mode, so the choice is still there when the user switches
    // back.
    const bool isDefault = myModeOf(combo) == QLatin1String("DEFAULT");
    text->setEnabled(isDefault);
    button->setEnabled(isDefault);
}

// Describes the record's default item in words. The record is passed by reference because it may
// be corrected: if the item can't be found, its type becomes the root, so that what OK writes
// agrees with what the text shows.
void frmOption::myShowFrmMainDefault(FirstViewSetting &setting)
{
    QString text;
    if (setting.DefaultItemType == kItemTViewFolder) {
        if (const clsFolder *f = gFolders.Item(setting.DefaultItemID))
            text = QStringLiteral("フォルダ：「") + f->Name() + QStringLiteral("」");
    } else if (setting.DefaultItemType == kItemTViewSensor) {
        // A sensor's text also names the tab, because the main window's default view is an item
        // together with one of its tabs.
        if (const clsSensor *s = gSensors.Item(setting.DefaultItemID))
            text = QStringLiteral("センサ：「") + s->NameWithType() + QStringLiteral("」　－　「")
                   + setting.DefaultTabName + QStringLiteral("」");
    }
    // Empty text covers three cases: the type is already the root, it is one not handled above, or
    // the lookup found no item. A found item always gives some text, as its name is set in a fixed
    // frame.
    if (text.isEmpty()) {
        text = QStringLiteral("フォルダ：「登録センサ」");
        setting.DefaultItemType = kItemTViewRoot;
    }
    txtFrmMainDefault->setText(text);
}

// Counterpart of myShowFrmMainDefault for the custom-graph window. IDs are looked up in that
// window's own folders and graphs, not in gFolders or gSensors, and there is no tab to show.
void frmOption::myShowFrmGraphDefault(FirstViewSetting &setting)
{
    QString text;
    if (setting.DefaultItemType == kItemTViewFolder) {
        if (const clsFolder *f = gCustomGraphFolders.Item(setting.DefaultItemID))
            text = QStringLiteral("フォルダ：「") + f->Name() + QStringLiteral("」");
    } else if (setting.DefaultItemType == kItemTViewGraphItem) {
        if (const clsGraphItem *g = gCustomGraphs.Item(setting.DefaultItemID))
            text = QStringLiteral("グラフ：「") + g->Name() + QStringLiteral("」");
    }
    if (text.isEmpty()) {
        text = QStringLiteral("フォルダ：「登録グラフ」");
        setting.DefaultItemType = kItemTViewRoot;
    }
    txtFrmGraphDefault->setText(text);
}

// ---- Buttons ----------------------------------------------------------------------------

void frmOption::cmdFrmMainUseCur_Click()
{
    // With no main window host there is no selection to copy, so record and text stay as they are.
    const clsMainWindowHost *host = gGetMainWindowHost();
    if (!host)
        return;
    // Copies the selection into the dialog's record only; cmdOK_Click stores it. The tab is kept
    // both by index and by caption, and the caption is what the text shows.
    m_mainView.DefaultItemType = host->SelectedTreeItemTag();
    m_mainView.DefaultItemID = host->SelectedTreeItemKey();
    const qint16 tab = host->TabSelectedIndex();
    m_mainView.DefaultTabName = host->GetTabCaption(tab);
    m_mainView.DefaultTabIndex = tab;
    myShowFrmMainDefault(m_mainView);
}

void frmOption::cmdFrmGraphUseCur_Click()
{
    // The selection can only be taken from a loaded graph window, so the user is asked to open it
    // first and the record is left unchanged.
    if (!gIsGraphMainLoaded()) {
        gPlainMsgBox(this,
                     QStringLiteral("カスタムグラフ管理画面が表示されていません。") + kCrLf
                         + QStringLiteral("この操作はカスタムグラフ管理画面を表示してから行ってください。"),
                     QMessageBox::Information);
        return;
    }
    if (const clsGraphMainHost *host = gGetGraphMainHost()) {
        m_graphView.DefaultItemType = host->SelectedTreeItemTag();
        m_graphView.DefaultItemID = host->SelectedTreeItemKey();
    }
    myShowFrmGraphDefault(m_graphView);
}

void frmOption::cmdRegistStartUp_Click()
{
    const QString question = QStringLiteral("このソフトのショートカットをスタートアップに登録します。") + kCrLf
                             + QStringLiteral("スタートアップに登録するとWindows起動時に自動的にソフトが立ち上がります。");
    if (gPlainMsgBox(this, question, QMessageBox::Information, QMessageBox::Yes | QMessageBox::No)
        != QMessageBox::Yes)
        return;
    // The entry is given the full path of the program and the folder it lies in: "/opt/app/main"
    // yields "/opt/app" as the folder.
    const QString exe = QCoreApplication::applicationFilePath();
    const QString dir = QFileInfo(exe).absolutePath();
    if (gWriteAutostartEntry(exe, dir)) {
        gPlainMsgBox(this, QStringLiteral("スタートアップへ登録しました！"), QMessageBox::Information);
    } else {
        gPlainMsgBox(this,
                     QStringLiteral("スタートアップへの登録に失敗しました。") + kCrLf
                         + QStringLiteral("申し訳ありませんが、手動で登録をお願いします。"),
                     QMessageBox::Information);
    }
}

void frmOption::cmdHelp_Click()
{
    gShowHelpTopic(1130300);
}

// Returns the message to show, or an empty string when the input is accepted. Only the number of
// backups is checked.
QString frmOption::myCheckInput() const
{
    return gCheckLongRange(txtSysBackNums->text(), 1, 9999);
}

// Works in a fixed order: check, set the option variables, write the files, report, close. A
// rejected number returns before anything has changed and puts the focus on the field to correct.
void frmOption::cmdOK_Click()
{
    const QString msg = myCheckInput();
    if (!msg.isEmpty()) {
        gPlainMsgBox(this, msg, QMessageBox::Information);
        txtSysBackNums->setFocus();
        return;
    }
    // Gathers the result of each write with its file name. One failure doesn't stop the later
    // writes, and the user gets a single report at the end.
    clsSaveReport saved;
    // True only when the update check goes from off to on. It compares with the old value, so it
    // has to stand before gIsAutoUpdateCheck is overwritten below.
    if (IsAutoUpdateCheck() && IsAutoUpdateCheck() != gIsAutoUpdateCheck)
        saved.Check(gWriteLastBrisk(gZeroDate()), gIniFile.FileName());
    gIsTaskTray = IsTaskTray();
    gIsGraphShowFirst = IsGraphShowFirst();
    gIsBatuDisabled = IsBatuDisabled();
    gIsAutoUpdateCheck = IsAutoUpdateCheck();
    gIsWebOutput = IsWebOutput();
    gSdCardDrive = SdCardDrive();
    gSysBackDir = txtSysBackDir->text();
    // The upper limit of 9999 passed in myCheckInput lies well below 32767, so the cast to 16 bits
    // loses nothing.
    gSysBackNums = static_cast<qint16>(txtSysBackNums->text().toInt());
    gCompanyName = txtCompanyName->text();
    // gWriteIni takes no arguments, so the option variables must be set before this call.
    saved.Check(gWriteIni(), gIniFile.FileName());
    // Until now the mode was held only by the list; the record carried just the default item. Both
    // are needed for the write.
    m_mainView.FirstViewMode = FrmMainMode();
    saved.Check(gWriteFirstView_Default(m_mainView), gIniFile.FileName());
    m_graphView.FirstViewMode = FrmGraphMode();
    saved.Check(gGraphMain_WriteFirstView_Default(m_graphView), gGraphMainIniPath());
    // The options are in effect; the dialog stays open with them, so that
    // OK can try the files again.
    if (!saved.Report(this))
        return;
    clsModalDialog::cmdOK_Click();
}
