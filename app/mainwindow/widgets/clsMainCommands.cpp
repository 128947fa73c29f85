/*
 * Holds the main window's command table and carries out its commands. The constructor fills three
 * lists: menu entries, toolbar buttons and the buttons' drop-down items. BuildMenus and
 * BuildToolBar then turn them into Qt actions, which are indexed by object name. Buttons and
 * drop-down items refer to commands by name, so their enabled state, and with few exceptions their
 * work, comes from the command entry. When a menu opens, its items are first enabled as far as
 * they are usable and then narrowed by the current selection and mode. The handlers reach the
 * window through the host reference and wrap dialogs in active-mode calls that must be switched
 * off again on each way out.
 */
#include "mainwindow/widgets/clsMainCommands.h"

#include "mainwindow/clsAutoChain.h"
#include "mainwindow/widgets/clsImageListToolBar.h"
#include "mainwindow/widgets/clsMainCommandHost.h"

#include "alarm/clsAlarm.h"
#include "alarm/clsAlarmLevels.h"
#include "alarm/clsAlarmLogs.h"
#include "alarm/modAlarm.h"
#include "alarm/modInfoBar.h"
#include "customgraph/clsGraphItems.h"
#include "customgraph/widgets/modFrmShowSort.h"
#include "events/clsEvents.h"
#include "mainwindow/modAlarmResets.h"
#include "mainwindow/modRegisterEdits.h"
#include "model/clsFolders.h"
#include "model/widgets/modFrmShowModel.h"
#include "model/widgets/modFrmShowSensor.h"
#include "core/clsGraphMainHost.h"
#include "core/modDateText.h"
#include "core/modFrmMain.h"
#include "core/modGlobals.h"
#include "core/modIniFileIO.h"
#include "core/modMain.h"
#include "core/modVocabulary.h"
#include "core/widgets/clsSaveReport.h"
#include "core/widgets/modFrmShow.h"
#include "core/widgets/modFrmShowModal.h"
#include "core/widgets/modMainWidgets.h"
#include "core/widgets/modPlainMsgBox.h"
#include "mainwindow/widgets/modFrmShowOption.h"
#include "import/clsLinkTms.h"
#include "mainwindow/clsBrisk.h"
#include "mainwindow/modStartUp.h"
#include "mainwindow/modSysBack.h"
#include "mainwindow/widgets/clsGraphPane.h"
#include "mainwindow/widgets/frmAbout.h"
#include "mainwindow/widgets/frmDateSpanCheck.h"
#include "mainwindow/widgets/frmFind.h"
#include "mainwindow/widgets/modListView.h"
#include "model/clsSensor.h"
#include "model/clsSensors.h"
#include "model/widgets/clsDataGrid.h"
#include "mainwindow/modListColumnWidths.h"
#include "model/widgets/frmBackupFile.h"
#include "web/modWebSetting.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QPlainTextEdit>
#include <QMenu>
#include <QMenuBar>
#include <QScopeGuard>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>

namespace {

// The order matters: myBuildTable pairs these names with its captions by index, and myNextListMode
// steps through them in this order. A new list mode also means changing the loops that count to 5.
const char *const kListItems[] = {"mnuViewListSensor", "mnuViewListCh", "mnuViewListData", "mnuViewListAlarm",
                                  "mnuViewListAlarmAll"};

} // namespace

clsMainCommands::clsMainCommands(clsMainCommandHost &host, QObject *parent) : QObject(parent), m(host)
{
    // The table must exist before BuildMenus or BuildToolBar runs, since both only read it.
    myBuildTable();
}

// Fills m_commands, m_buttons and m_buttonMenu. Nothing is connected or shown yet; the closures
// stored here run only when an action fires. Command names serve as keys throughout the class, so
// a renamed entry has to be renamed in the buttons, the drop-down items and the handlers that look
// it up.
void clsMainCommands::myBuildTable()
{
    using K = Kind;
    // The captions are Japanese literals, so they are decoded as UTF-8 whatever the system's local
    // code page is.
    auto S = [](const char *s) { return QString::fromUtf8(s); };
    auto menu = [&](const char *parent, const char *name, const char *caption) {
        m_commands.push_back({{K::Menu, S(parent), S(name), S(caption), {}, {}}, nullptr, false});
    };
    // The bound argument is kept as a function pointer and not called here. IsUsable calls it at
    // each query, so a dialog that is registered after the table was built still enables its item.
    auto item = [&](const char *parent, const char *name, const char *caption, std::function<void()> run,
                    bool (*bound)() = nullptr) {
        m_commands.push_back({{K::Item, S(parent), S(name), S(caption), {}, std::move(run)}, bound, false});
    };
    // An external entry has no run closure because its action is connected elsewhere. The last
    // flag, true, is what lets IsUsable accept it despite the empty closure.
    auto external = [&](const char *parent, const char *name, const char *caption, QKeySequence key = {}) {
        m_commands.push_back({{K::Item, S(parent), S(name), S(caption), key, {}}, nullptr, true});
    };
    // Separators carry an empty name, so looking up an empty name in myCommand finds the first
    // separator and not null. IsUsable therefore tests for an empty command before it follows one.
    auto separator = [&](const char *parent) { m_commands.push_back({{K::Separator, S(parent), {}, {}, {}, {}}, nullptr, false}); };
    // Turns a member function pointer into a closure without arguments, so that handlers fit the
    // same std::function slot as the inline lambdas.
    auto call = [this](void (clsMainCommands::*f)()) { return [this, f] { (this->*f)(); }; };

    // File
    menu("", "mnuFile", "ファイル(&F)");
    item("mnuFile", "mnuFileLog", "ログの表示(&L)...", call(&clsMainCommands::mnuFileLog_Click));
    item("mnuFile", "mnuFileLogDetail", "詳細ログをファイルに出力(&G)...", call(&clsMainCommands::mnuFileLogDetail_Click));
    separator("mnuFile");
    menu("mnuFile", "mnuFileImport", "インポート(&I)");
    item("mnuFileImport", "mnuFileImportSDCard", "SDカード生データファイル(&S)...",
         call(&clsMainCommands::mnuFileImportSDCard_Click), &gIsImportRawCsvBound);
    item("mnuFileImport", "mnuFileImportCsvNama", "CSVテキストファイル（生データ形式）(&N)...",
         call(&clsMainCommands::mnuFileImportCsvNama_Click), &gIsImportRawCsvBound);
    item("mnuFileImport", "mnuFileImportCsvJitu", "CSVテキストファイル（実データ形式）(&J)...",
         call(&clsMainCommands::mnuFileImportCsvJitu_Click), &gIsImportActualCsvBound);
    menu("mnuFile", "mnuFileExport", "エクスポート(&E)");
    item("mnuFileExport", "mnuFileExportManyCsv", "CSVテキストファイル(&C)...",
         call(&clsMainCommands::mnuFileExportManyCsv_Click), &gIsExportManyCsvBound);
    item("mnuFileExport", "mnuFileExportManyZel", "ZELファイル(&I)...",
         call(&clsMainCommands::mnuFileExportManyZel_Click), &gIsExportManyZelBound);
    item("mnuFileExport", "mnuFileExportManyTalv", "TALVENファイル(&G)...",
         call(&clsMainCommands::mnuFileExportManyTalv_Click), &gIsExportManyTalvBound);
    separator("mnuFile");
    menu("mnuFile", "mnuFileOutput", "一覧リストをファイルに出力");
    // Paired by index with the suggested file names below. The wording may differ between the two:
    // entry 1 is captioned 接続情報一覧 but suggests 接続チャンネル一覧.csv.
    const std::pair<const char *, const char *> outputs[] = {
        {"mnuFileOutputListSensor", "登録センサ一覧"},    {"mnuFileOutputListCh", "接続情報一覧"},
        {"mnuFileOutputListData", "最新データ一覧"},      {"mnuFileOutputListAlarm", "警報監視対象一覧"},
        {"mnuFileOutputListAlarmAll", "全警報設定一覧"},
    };
    const char *const suggested[] = {"登録センサ一覧.csv", "接続チャンネル一覧.csv", "最新データ一覧.csv",
                                     "警報監視対象一覧.csv", "全警報設定一覧.csv"};
    // Each closure owns a copy of its file name, because the loop variable and the local arrays
    // are gone by the time the item is clicked.
    for (int i = 0; i < 5; ++i)
        item("mnuFileOutput", outputs[i].first, outputs[i].second,
             [this, name = S(suggested[i])] { m.myListOutputCommand(name); });
    separator("mnuFile");
    item("mnuFile", "mnuFilePrintGraph", "グラフの印刷(&P)...", call(&clsMainCommands::mnuFilePrintGraph_Click),
         &gIsPrintGraphBound);
    separator("mnuFile");
    item("mnuFile", "mnuFileSysBack", "システムバックアップの作成(&S)...", call(&clsMainCommands::mnuFileSysBack_Click));
    item("mnuFile", "mnuFileBackup", "バックアップファイルの管理(&B)...", call(&clsMainCommands::mnuFileBackup_Click));
    separator("mnuFile");
    item("mnuFile", "mnuFileDataDirChange", "データフォルダの変更(D)...",
         call(&clsMainCommands::mnuFileDataDirChange_Click));
    separator("mnuFile");
    item("mnuFile", "mnuFileExit", "アプリケーションの終了(&X)", call(&clsMainCommands::mnuFileExit_Click));

    // Edit: the grid's edit mode connects these itself.
    menu("", "mnuEdit", "編集(&E)");
    external("mnuEdit", "mnuEditModeChange", "編集モードの開始(&E)");
    separator("mnuEdit");
    external("mnuEdit", "mnuEditCut", "切り取り(&T)", QKeySequence::Cut);
    external("mnuEdit", "mnuEditCopy", "コピー(&C)", QKeySequence::Copy);
    external("mnuEdit", "mnuEditPaste", "貼り付け(&P)", QKeySequence::Paste);
    separator("mnuEdit");
    external("mnuEdit", "mnuEditDelLine", "行の削除(&L)");
    external("mnuEdit", "mnuEditDelEmptyLine", "空白行のみ削除(&N)");
    separator("mnuEdit");
    external("mnuEdit", "mnuEditErrCellToNull", "エラーセルを空白セルに変更(&R)");
    separator("mnuEdit");
    external("mnuEdit", "mnuEditReCalc", "再計算(&C)");

    // View
    menu("", "mnuView", "表示(&V)");
    const char *const listCaptions[] = {"登録センサの一覧(&L)", "接続チャンネルの一覧(&C)", "最新データの一覧(&D)",
                                        "警報監視対象の一覧(&A)", "全警報設定の一覧(&R)"};
    // These are check items, so they are pushed directly and not through the item helper. Each
    // closure passes its own command name, which lets one handler serve all five modes.
    for (int i = 0; i < 5; ++i)
        m_commands.push_back({{K::Check, S("mnuView"), S(kListItems[i]), S(listCaptions[i]), {},
                               [this, n = S(kListItems[i])] { mnuViewList_Click(n); }},
                              nullptr, false});
    separator("mnuView");
    item("mnuView", "mnuViewGraph", "カスタムグラフ管理画面(G)...", call(&clsMainCommands::mnuViewGraph_Click),
         &gIsGraphMainBound);

    // Item (the tree's and the list's pop-up too)
    menu("", "mnuItem", "フォルダ・センサ(&D)");
    item("mnuItem", "mnuFolderAdd", "フォルダの新規作成(A)...", call(&clsMainCommands::mnuFolderAdd_Click));
    item("mnuItem", "mnuSensorAdd", "センサの新規作成(&A)...", call(&clsMainCommands::mnuSensorAdd_Click));
    separator("mnuItem");
    item("mnuItem", "mnuItemProperty", "プロパティ(&P)...", call(&clsMainCommands::mnuItemProperty_Click));
    separator("mnuItem");
    item("mnuItem", "mnuItemDel", "削除(&D)", call(&clsMainCommands::mnuItemDel_Click));
    separator("mnuItem");
    item("mnuItem", "mnuItemSort", "フォルダ・センサの並び替え(&S)...", call(&clsMainCommands::mnuItemSort_Click));

    // Graph
    menu("", "mnuGraph", "グラフ操作(&G)");
    // The direction is a code string handed on to the host: a doubled letter is the large step
    // (大), a single one the small step (小).
    item("mnuGraph", "mnuGraphXBB", "戻る（大）", [this] { myGraphXScroll(QStringLiteral("BB")); });
    item("mnuGraph", "mnuGraphXB", "戻る（小）", [this] { myGraphXScroll(QStringLiteral("B")); });
    item("mnuGraph", "mnuGraphXFF", "進む（大）", [this] { myGraphXScroll(QStringLiteral("FF")); });
    item("mnuGraph", "mnuGraphXF", "進む（小）", [this] { myGraphXScroll(QStringLiteral("F")); });
    separator("mnuGraph");
    item("mnuGraph", "mnuGraphFitY", "縦フィット(&Y)", [this] { myGraphFit(QStringLiteral("Y")); });
    item("mnuGraph", "mnuGraphFitX", "横フィット(&X)", [this] { myGraphFit(QStringLiteral("X")); });
    separator("mnuGraph");
    item("mnuGraph", "mnuGraphCopy", "画像としてクリップボードへコピー(&C)", call(&clsMainCommands::mnuGraphCopy_Click));

    // Auto
    menu("", "mnuAuto", "自動取込(&A)");
    item("mnuAuto", "mnuAutoStart", "自動取込モードの開始(&S)", call(&clsMainCommands::mnuAutoStart_Click));
    item("mnuAuto", "mnuAutoStop", "自動取込モードの停止(&P)", call(&clsMainCommands::mnuAutoStop_Click));
    separator("mnuAuto");
    item("mnuAuto", "mnuAutoExec", "自動取込を今すぐ行う(&E)...", call(&clsMainCommands::mnuAutoExec_Click));
    separator("mnuAuto");
    item("mnuAuto", "mnuAutoOption", "自動取込設定(&O)...", call(&clsMainCommands::mnuAutoOption_Click),
         &gIsAutoOptionBound);

    // Alarm
    menu("", "mnuAlarm", "警報監視(&L)");
    item("mnuAlarm", "mnuAlarmStart", "警報監視モードの開始(&S)", call(&clsMainCommands::mnuAlarmStart_Click));
    item("mnuAlarm", "mnuAlarmStop", "警報監視モードの停止(&P)", call(&clsMainCommands::mnuAlarmStop_Click));
    separator("mnuAlarm");
    item("mnuAlarm", "mnuAlarmOption", "基本設定(&O)...", call(&clsMainCommands::mnuAlarmOption_Click),
         &gIsAlarmOptionBound);
    item("mnuAlarm", "mnuAlarmValue", "警報値の管理(&V)...", call(&clsMainCommands::mnuAlarmValue_Click),
         &gIsAlarmValueBound);
    item("mnuAlarm", "mnuAlarmEvent", "警報イベントの設定(&E)...", call(&clsMainCommands::mnuAlarmEvent_Click),
         &gIsEventBound);
    separator("mnuAlarm");
    item("mnuAlarm", "mnuAlarmMailAccount", "メールアカウント設定(&M)...",
         call(&clsMainCommands::mnuAlarmMailAccount_Click), &gIsMailAccountBound);
    item("mnuAlarm", "mnuAlarmMailGroup", "通報先グループの設定(&G)...", call(&clsMainCommands::mnuAlarmMailGroup_Click),
         &gIsMailGroupBound);
    item("mnuAlarm", "mnuAlarmMailSended", "送信済みメール一覧(&N)...", call(&clsMainCommands::mnuAlarmMailSended_Click),
         &gIsMailSendedBound);
    separator("mnuAlarm");
    item("mnuAlarm", "mnuAlarmLevelReset", "全体警戒レベルの引き下げ(&D)...",
         call(&clsMainCommands::mnuAlarmLevelReset_Click), &gIsAlarmResetBound);
    item("mnuAlarm", "mnuAlarmBadStatusReset", "全異常値状態のリセット(&R)",
         call(&clsMainCommands::mnuAlarmBadStatusReset_Click), &gIsAlarmResetBound);
    item("mnuAlarm", "mnuAlarmInfoBarReset", "警報情報バーのリセット(&I)", call(&clsMainCommands::mnuAlarmInfoBarReset_Click));

    // Web (shown in web-service mode only)
    menu("", "mnuWeb", "WEB出力(&W)");
    item("mnuWeb", "mnuWebUpdate", "WEBファイルの更新(&U)", call(&clsMainCommands::mnuWebUpdate_Click));
    item("mnuWeb", "mnuWebOption", "WEB出力設定(&O)...", call(&clsMainCommands::mnuWebOption_Click),
         &gIsWebOptionBound);

    // Option
    menu("", "mnuOption", "設定(&O)");
    item("mnuOption", "mnuOptionOption", "環境設定(&O)...", call(&clsMainCommands::mnuOptionOption_Click));

    // In-house (debug mode only)
    menu("", "mnuPrivate", "社内用(&P)");
    item("mnuPrivate", "mnuPrivateFind", "検索(&F)...", call(&clsMainCommands::mnuPrivateFind_Click));
    item("mnuPrivate", "mnuPrivateDateSpanCheck", "測定時刻間隔チェック(&C)...",
         call(&clsMainCommands::mnuPrivateDateSpanCheck_Click));

    // Help
    menu("", "mnuHelp", "ヘルプ(&H)");
    item("mnuHelp", "mnuHelpHelp", "ヘルプ(&H)...", call(&clsMainCommands::mnuHelpHelp_Click));
    item("mnuHelp", "mnuHelpVersionCheck", "最新バージョンの有無を確認(&V)...",
         call(&clsMainCommands::mnuHelpVersionCheck_Click));
    separator("mnuHelp");
    item("mnuHelp", "mnuHelpAbout", "バージョン情報(&A)...", call(&clsMainCommands::mnuHelpAbout_Click));

    // Toolbar
    auto button = [&](const char *key, const char *caption, const char *tip, const char *image, const char *command,
                      std::function<void()> run, bool sep = false) {
        // The position in m_buttons is the position on the toolbar, and sep puts a separator in
        // front of the button.
        m_buttons.push_back({S(key), S(caption), S(tip), S(image), S(command), std::move(run), sep});
    };
    // Looks the command up by name on each click and not while the table is built. A command
    // without a run closure makes the click do nothing.
    auto runCommand = [this](const char *name) {
        return [this, n = QString::fromLatin1(name)] {
            if (const Command *c = myCommand(n); c && c->run)
                c->run();
        };
    };
    button("BTN_LOG", "ログの表示", "ログの表示", "IMG_LOG", "mnuFileLog", runCommand("mnuFileLog"));
    button("BTN_IMPORT", "ｲﾝﾎﾟｰﾄ", "SDカード生データファイルをインポート", "IMG_IMPORT", "mnuFileImportSDCard",
           runCommand("mnuFileImportSDCard"), true);
    button("BTN_EXPORT", "ｴｸｽﾎﾟｰﾄ", "CSVテキストファイル形式でエクスポート", "IMG_EXPORT", "mnuFileExportManyCsv",
           runCommand("mnuFileExportManyCsv"));
    button("BTN_PROPERTY", "ﾌﾟﾛﾊﾟﾃｨ", "", "IMG_PROPERTY", "mnuItemProperty", runCommand("mnuItemProperty"), true);
    // The run closure is empty, so BuildToolBar makes no connection for this button. It still
    // counts as usable, because it refers to the external command mnuEditModeChange.
    button("BTN_EDITMODE", "編集モード", "編集モードの開始・停止", "IMG_EDIT1", "mnuEditModeChange", {});
    // One button for two commands: the mode is read at the click, so it stops when automatic
    // import is on and starts when it is off. Its usability is taken from mnuAutoStart in both
    // cases.
    button("BTN_AUTO", "自動取込", "自動取込モードの開始・停止", "IMG_AUTO_OFF", "mnuAutoStart",
           [this] {
               if (const Command *c = myCommand(m.myGetAutoMode() ? QStringLiteral("mnuAutoStop")
                                                                  : QStringLiteral("mnuAutoStart"));
                   c && c->run)
                   c->run();
           },
           true);
    button("BTN_AUTO_OPTION", "取込設定", "自動取込設定", "IMG_AUTO_OPTION", "mnuAutoOption", runCommand("mnuAutoOption"));
    // No command name is given, so IsUsable judges this button by its own run closure.
    button("BTN_LIST", "一覧切替", "一覧表示の内容切替", "IMG_LIST", "", [this] { myNextListMode(); }, true);
    button("BTN_GRAPHFORM", "ｶｽﾀﾑｸﾞﾗﾌ", "カスタムグラフ管理画面の表示", "IMG_GRAPH", "mnuViewGraph",
           runCommand("mnuViewGraph"));
    button("BTN_XBB", "戻る（大）", "", "IMG_XBB", "mnuGraphXBB", runCommand("mnuGraphXBB"), true);
    button("BTN_XB", "戻る（小）", "", "IMG_XB", "mnuGraphXB", runCommand("mnuGraphXB"));
    button("BTN_XF", "進む（小）", "", "IMG_XF", "mnuGraphXF", runCommand("mnuGraphXF"));
    button("BTN_XFF", "進む（大）", "", "IMG_XFF", "mnuGraphXFF", runCommand("mnuGraphXFF"));
    // Only a placeholder that fixes the position: BuildToolBar puts the scale widget here and
    // ignores the other fields.
    button("BTN_XSCALE", "", "", "", "", {});
    button("BTN_FITY", "縦ﾌｨｯﾄ", "", "IMG_FITY", "mnuGraphFitY", runCommand("mnuGraphFitY"));
    button("BTN_FITX", "横ﾌｨｯﾄ", "", "IMG_FITX", "mnuGraphFitX", runCommand("mnuGraphFitX"));

    // Each row ties a toolbar button to one drop-down item: button key, item key, caption,
    // command. Rows with the same button key end up in one menu, in the order given here.
    m_buttonMenu = {
        {S("BTN_IMPORT"), S("BTNM_ImportSd"), S("SDカード生データファイル"), S("mnuFileImportSDCard")},
        {S("BTN_IMPORT"), S("BTNM_ImportCsvNama"), S("CSVテキストファイル（生データ）"), S("mnuFileImportCsvNama")},
        {S("BTN_IMPORT"), S("BTNM_ImportCsvJitu"), S("CSVテキストファイル（実データ）"), S("mnuFileImportCsvJitu")},
        {S("BTN_EXPORT"), S("BTNM_ExportCsv"), S("CSVテキストファイル"), S("mnuFileExportManyCsv")},
        {S("BTN_EXPORT"), S("BTNM_ExportZel"), S("ZELファイル"), S("mnuFileExportManyZel")},
        {S("BTN_EXPORT"), S("BTNM_ExportTalven"), S("TALVENファイル"), S("mnuFileExportManyTalv")},
    };
}

// ---- Building ---------------------------------------------------------------------

void clsMainCommands::BuildMenus(QMenuBar *bar)
{
    // The entries are pointers into m_commands, so that list must not grow while the menus are
    // being built. Only the pointer vector is local.
    std::vector<const clsMenuTable::Entry *> entries;
    entries.reserve(m_commands.size());
    for (const Command &c : m_commands)
        entries.push_back(&c);
    clsMenuTable::Build(
        entries, bar, this,
        [this](QMenu *menu, const clsMenuTable::Entry &e) {
            // The name is copied into the closure because the signal fires long after this call
            // has returned. Submenus such as mnuFileImport pass through here as well and get their
            // own refresh on opening.
            connect(menu, &QMenu::aboutToShow, this, [this, n = e.name] { myMenuOpening(n); });
        },
        [this](QAction *a, const clsMenuTable::Entry &e) {
            // myKeep files the action under its object name, so the name has to be set before this
            // callback runs.
            myKeep(a);
            a->setEnabled(IsUsable(e.name));
        });
}

// Creates the buttons in table order and gives a button a drop-down menu when m_buttonMenu has
// rows for it. The bar owns the menus made here.
void clsMainCommands::BuildToolBar(QToolBar *bar, QWidget *picToolXScale, const clsImageListToolBar &images)
{
    bar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    for (const Button &b : m_buttons) {
        if (b.separatorBefore)
            bar->addSeparator();
        // The scale slot holds a ready-made widget. It is kept under its key like the buttons, but
        // has no image, click handler or menu, hence the early continue.
        if (b.key == QLatin1String("BTN_XSCALE")) {
            QAction *xs = bar->addWidget(picToolXScale);
            xs->setObjectName(b.key);
            myKeep(xs);
            continue;
        }
        QAction *a = bar->addAction(images.Image(b.image), b.caption);
        // The name must be set before myKeep, which uses it as the key.
        a->setObjectName(b.key);
        myKeep(a);
        // An empty tooltip falls back to the caption: BTN_PROPERTY shows ﾌﾟﾛﾊﾟﾃｨ, while BTN_LOG
        // has a text of its own.
        a->setToolTip(b.tooltip.isEmpty() ? b.caption : b.tooltip);
        // The image key travels with the action, so code that holds only the action can tell which
        // picture it was given.
        a->setProperty("kvImage", b.image);
        // The button starts disabled even if its command is usable; enabling it is left to a later
        // call that knows the window's state.
        a->setEnabled(false);
        // Without a run closure there is nothing to dispatch, so BTN_EDITMODE stays unconnected
        // here.
        if (b.run)
            connect(a, &QAction::triggered, this, [this, k = b.key] { cToolBar_ButtonClick(k); });
        QMenu *drop = nullptr;
        for (const ButtonMenuItem &i : m_buttonMenu) {
            if (i.button != b.key)
                continue;
            // The menu is created at the first matching row, so buttons without rows get none.
            // Currently only BTN_IMPORT and BTN_EXPORT have rows.
            if (!drop) {
                drop = new QMenu(bar);
                drop->setObjectName(b.key + QStringLiteral("_Menu"));
                // Asks for usability again at each opening, since the state set below dates from
                // the time of building. BTNM_ExportZel, for example, leads to mnuFileExportManyZel
                // and from there to gIsExportManyZelBound.
                connect(drop, &QMenu::aboutToShow, this, [this, drop] {
                    for (QAction *x : drop->actions())
                        x->setEnabled(IsUsable(x->objectName()));
                });
            }
            QAction *x = drop->addAction(i.caption);
            x->setObjectName(i.key);
            myKeep(x);
            x->setEnabled(IsUsable(i.key));
            connect(x, &QAction::triggered, this, [this, k = i.key] { cToolBar_ButtonMenuClick(k); });
        }
        if (drop) {
            a->setMenu(drop);
            // MenuButtonPopup splits the button: the main area still triggers the button's own
            // command and only the arrow opens the menu. The cast is checked because
            // widgetForAction returns a plain QWidget pointer.
            if (auto *tb = qobject_cast<QToolButton *>(bar->widgetForAction(a)))
                tb->setPopupMode(QToolButton::MenuButtonPopup);
        }
    }
}

// ---- Usability ----------------------------------------------------------------------

void clsMainCommands::myKeep(QAction *a)
{
    // The object name is the only key, so menu commands, buttons and drop-down items share one set
    // of names and an action must be named before it comes here.
    m_actions.insert(a->objectName(), a);
}

QAction *clsMainCommands::myAction(const QString &name) const
{
    // An unknown name yields a null pointer, which callers have to test for.
    return m_actions.value(name);
}

// Searches the table in order and returns the first match, or null. The pointer refers to an
// element of m_commands and should be used at once, not stored.
const clsMainCommands::Command *clsMainCommands::myCommand(const QString &name) const
{
    for (const Command &c : m_commands) {
        if (c.name == name)
            return &c;
    }
    return nullptr;
}

// Tells whether a name has something behind it, not whether the current selection allows it;
// SetEnabledIf combines the two. A command needs a closure, the external flag or the kind Menu,
// and its bound function, if it has one, must return true. Buttons and drop-down items are
// resolved to their command by one recursive step.
bool clsMainCommands::IsUsable(const QString &name) const
{
    if (const Command *c = myCommand(name))
        return (c->run || c->external || c->kind == Kind::Menu) && (!c->bound || c->bound());
    for (const Button &b : m_buttons) {
        // BTN_LIST has no command and is judged by its closure. BTN_IMPORT goes on to
        // mnuFileImportSDCard and so to gIsImportRawCsvBound.
        if (b.key == name)
            return b.command.isEmpty() ? bool(b.run) : IsUsable(b.command);
    }
    for (const ButtonMenuItem &i : m_buttonMenu) {
        if (i.key == name)
            return IsUsable(i.command);
    }
    // A name found in none of the three lists is not held back here, so the caller's own condition
    // decides alone.
    return true;
}

// The condition can only restrict: a command that is not usable stays disabled even when on is
// true. Names without an action are ignored.
void clsMainCommands::SetEnabledIf(const QString &name, bool on) const
{
    if (QAction *a = myAction(name))
        a->setEnabled(on && IsUsable(name));
}

// Works in two passes. The first enables the menu's direct items as far as they are usable, which
// undoes whatever the last opening disabled; the second lets the menu's handler narrow them. The
// reverse order would wipe out the handler's decisions. Menus without a branch, such as mnuGraph
// or mnuHelp, keep the result of the first pass.
void clsMainCommands::myMenuOpening(const QString &menuName)
{
    for (const Command &c : m_commands) {
        // Separators and submenus are left out; a submenu refreshes its items when it opens
        // itself.
        if (c.parent == menuName && (c.kind == Kind::Item || c.kind == Kind::Check))
            SetEnabledIf(c.name, true);
    }
    // The import and export submenus call mnuFile_Click again because the loop above has just
    // enabled their items anew, after the File menu's own pass.
    if (menuName == QLatin1String("mnuFile"))
        m.mnuFile_Click();
    else if (menuName == QLatin1String("mnuFileImport") || menuName == QLatin1String("mnuFileExport"))
        m.mnuFile_Click();
    else if (menuName == QLatin1String("mnuFileOutput"))
        m.mnuFileOutput_Click();
    else if (menuName == QLatin1String("mnuEdit"))
        m.mnuEdit_Click();
    else if (menuName == QLatin1String("mnuView"))
        mnuView_Click();
    else if (menuName == QLatin1String("mnuPrivate"))
        mnuPrivate_Click();
    else if (menuName == QLatin1String("mnuItem"))
        mnuItem_Click();
    else if (menuName == QLatin1String("mnuAuto"))
        mnuAuto_Click();
    else if (menuName == QLatin1String("mnuAlarm"))
        mnuAlarm_Click();
}

// ---- Toolbar --------------------------------------------------------------------------

void clsMainCommands::cToolBar_ButtonClick(const QString &key)
{
    // Finds the closure by key at the time of the click. A key that is unknown or has no closure
    // does nothing.
    for (const Button &b : m_buttons) {
        if (b.key == key && b.run) {
            b.run();
            return;
        }
    }
}

void clsMainCommands::cToolBar_ButtonMenuClick(const QString &key)
{
    for (const ButtonMenuItem &i : m_buttonMenu) {
        if (i.key == key) {
            // Runs the command entry's own closure, so a drop-down item and the menu item it
            // stands for do exactly the same.
            if (const Command *c = myCommand(i.command); c && c->run)
                c->run();
            return;
        }
    }
}

// ---- File -------------------------------------------------------------------------------

void clsMainCommands::mnuFileLog_Click()
{
    gShowLog(QStringLiteral("NORMAL"));
}

void clsMainCommands::mnuFileLogDetail_Click()
{
    // The active mode is switched on around the dialog and off again at the end, also when no path
    // was chosen.
    gSetActiveModeAll(true);
    const QString path = gShowSaveFileDialog(
        QStringLiteral("詳細ログ情報.txt"), QStringLiteral("すべてのファイル (*.*)|*.*|テキストファイル (*.txt)|*.txt"), 2, m.CommandOwner());
    if (!path.isEmpty()) {
        clsSaveReport saved;
        // The && stops at the first log that returns false, so the logs after it are not written
        // and the path is reported as failed. The order of the three calls is also their order in
        // the file.
        saved.Check(gLogNormal.SaveByAppend(path) && gLogDebug.SaveByAppend(path) && gLogAlarm.SaveByAppend(path), path);
        saved.Report(m.CommandOwner());
    }
    gSetActiveModeAll(false);
}

// Picks the sensor an import is meant for: a sensor node in the tree comes first, then a sensor
// row in the list. With a folder or the root selected and no row, the result is null and the
// import handlers return without a message.
clsSensor *clsMainCommands::myImportSensor() const
{
    if (m.SelectedTreeItemTag() == kItemTViewSensor)
        return gSensors.Item(m.SelectedTreeItemKey());
    if (m.myGetSelectedItem() == kItemLViewSensor)
        return gSensors.Item(m.SelectedListKey());
    return nullptr;
}

void clsMainCommands::mnuFileImportSDCard_Click()
{
    myImportRaw(QStringLiteral("SD"));
}

void clsMainCommands::mnuFileImportCsvNama_Click()
{
    myImportRaw(QStringLiteral("ANY"));
}

// Shared by both raw-data imports, which differ only in the source string. It needs connection
// settings on the sensor, unlike the import of actual data, which does not check for them.
void clsMainCommands::myImportRaw(const QString &strSource)
{
    clsSensor *s = myImportSensor();
    if (!s)
        return;
    // The ID is copied because the later steps work by ID: the dialog takes it, and myAfterImport
    // looks the sensor up again.
    const QString id = s->SensorID();
    m.mySetActiveMode(true);
    if (s->LinkTms()->Count() == 0) {
        gPlainMsgBox(m.CommandOwner(),
                     QStringLiteral("接続情報が設定されていません。\r\n生データ形式のデータをインポートする場合は、\r\n"
                                    "センサーのプロパティダイアログで接続情報を\r\n設定する必要があります。"),
                     QMessageBox::Information);
        m.mySetActiveMode(false);
        return;
    }
    // True means there is nothing to follow up, so only the active mode is switched off. On false,
    // myAfterImport takes over and switches it off itself.
    if (gShowImportRawCsv(id, strSource)) {
        m.mySetActiveMode(false);
        return;
    }
    myAfterImport(id);
}

void clsMainCommands::mnuFileImportCsvJitu_Click()
{
    clsSensor *s = myImportSensor();
    if (!s)
        return;
    const QString id = s->SensorID();
    m.mySetActiveMode(true);
    if (gShowImportActualCsv(id)) {
        m.mySetActiveMode(false);
        return;
    }
    myAfterImport(id);
}

// Follow-up of a manual import, entered with the active mode still on. Alarms are analysed first,
// then the sensor's parameters are saved and the web output written, so both come after the
// analysis. Only then is the mode switched off and the windows refreshed.
void clsMainCommands::myAfterImport(const QString &strSensorID)
{
    m.myBeginChain();
    // The guard ends the chain on any way out, an exception included. It is destroyed at the end
    // of the function, so myEndChain runs after FinishAlarmPass.
    const auto chainEnd = qScopeGuard([this] { m.myEndChain(); });
    clsAutoChain &c = m.AutoChain();
    c.AnalyzeAlarms();
    // If the ID no longer finds a sensor, only the save is skipped; the rest of the chain still
    // runs.
    if (clsSensor *s = gSensors.Item(strSensorID)) {
        clsSaveReport saved;
        saved.Check(s->SaveSensorParameter(), s->DataDir() + QStringLiteral("sensor.ini"));
        saved.Report(m.CommandOwner());
    }
    if (gIsWebOutput)
        c.ExecWebOutput();
    m.mySetActiveMode(false);
    m.myAfterNewData();
    myRefreshGraphMain();
    c.FinishAlarmPass();
}

// Does nothing while the graph window is not loaded, so callers need not check. Refreshing it is
// followed by bringing the main window to the front again.
void clsMainCommands::myRefreshGraphMain()
{
    if (!gIsGraphMainLoaded())
        return;
    if (clsGraphMainHost *host = gGetGraphMainHost())
        host->myRefreshView();
    m.myBringToFront();
}

// The return value of the dialog is dropped: a finished and a cancelled export end the same way
// here, with no refresh.
void clsMainCommands::myExport(bool (*show)())
{
    m.mySetActiveMode(true);
    show();
    m.mySetActiveMode(false);
}

void clsMainCommands::mnuFileExportManyCsv_Click() { myExport(&gShowExportManyCsv); }
void clsMainCommands::mnuFileExportManyZel_Click() { myExport(&gShowExportManyZel); }
void clsMainCommands::mnuFileExportManyTalv_Click() { myExport(&gShowExportManyTalv); }

void clsMainCommands::mnuFilePrintGraph_Click()
{
    gSetActiveModeAll(true);
    gShowPrintGraph(m.CommandOwner(), m.GraphFrame());
    gSetActiveModeAll(false);
}

void clsMainCommands::mnuFileSysBack_Click()
{
    gSetActiveModeAll(true);
    // The time is taken once, so the date in the suggested file name and the time passed to the
    // backup agree even if the dialog stays open past midnight.
    const QDateTime now = gNow();
    const QString target = gShowSaveFileDialog(gSysBackManualFileName(now.date()),
                                               QStringLiteral("ZIPファイル (*.zip)|*.zip"), 1, m.CommandOwner());
    if (target.isEmpty()) {
        gSetActiveModeAll(false);
        return;
    }
    // Set by gSysBackManual. It only decides about the log: the debug entry is skipped when the
    // flag is true, while the user gets the failure message either way.
    bool zipFailed = false;
    // An empty string means success; otherwise it is the error text, which goes to the log and not
    // into the message box.
    const QString err = gSysBackManual(target, now, zipFailed);
    if (!err.isEmpty()) {
        // The user asked for this backup: a failure is told, never passed over.
        if (!zipFailed)
            gLogDebug.Add(1, QStringLiteral("mnuFileSysBack_Click()Err=") + err);
        gSetActiveModeAll(false);
        gPlainMsgBox(m.CommandOwner(), QStringLiteral("システムバックアップの作成に失敗しました。"), QMessageBox::Information);
        return;
    }
    gPlainMsgBox(m.CommandOwner(), QStringLiteral("システムバックアップが終了しました。"), QMessageBox::Information);
    gSetActiveModeAll(false);
}

void clsMainCommands::mnuFileBackup_Click()
{
    gSetActiveModeAll(true);
    gShowModalDialog(
        nullptr, [](QWidget *parent) { return new frmBackupFile(parent, gSensorListWidths()); },
        [](frmBackupFile &) {}, [](frmBackupFile &d) { return d.IsCancel(); }, true);
    gSetActiveModeAll(false);
}

void clsMainCommands::mnuFileDataDirChange_Click()
{
    gSetActiveModeAll(true);
    // True means the change was not made, and the window stays open.
    if (gShowDataDirChange()) {
        gSetActiveModeAll(false);
        return;
    }
    gSetActiveModeAll(false);
    // The flag has to be set before myCloseWindow, so that whatever runs during closing can
    // already tell this case from a normal exit.
    gIsDataDirChange = true;
    m.myCloseWindow();
}

void clsMainCommands::mnuFileExit_Click()
{
    m.myCloseWindow();
}

// ---- View and Graph ------------------------------------------------------------------------

void clsMainCommands::mnuView_Click()
{
    const QString tag = m.SelectedTreeItemTag();
    const bool list = tag == kItemTViewRoot || tag == kItemTViewFolder;
    for (const char *n : kListItems)
        SetEnabledIf(QString::fromLatin1(n), list);
}

// Does nothing when the action is missing or already checked. Otherwise the check mark moves first
// and the right pane is rebuilt afterwards.
void clsMainCommands::mnuViewList_Click(const QString &name)
{
    const QAction *a = myAction(name);
    if (!a || a->isChecked())
        return;
    m.setViewListMenuChecked(name);
    m.RightPainInit();
}

// Finds the checked mode and switches to the next one, wrapping round at the end: from index 4, (4
// + 1) % 5 gives 0, the sensor list. With no mode checked nothing happens.
void clsMainCommands::myNextListMode()
{
    for (int i = 0; i < 5; ++i) {
        const QAction *a = myAction(QString::fromLatin1(kListItems[i]));
        if (a && a->isChecked()) {
            mnuViewList_Click(QString::fromLatin1(kListItems[(i + 1) % 5]));
            return;
        }
    }
}

void clsMainCommands::mnuViewGraph_Click()
{
    gShowGraphMain();
}

void clsMainCommands::myGraphXScroll(const QString &strDest)
{
    m.myGraphXScroll(strDest);
}

void clsMainCommands::myGraphFit(const QString &strAxis)
{
    m.myGraphFit(strAxis);
}

void clsMainCommands::mnuGraphCopy_Click()
{
    QClipboard *clip = QApplication::clipboard();
    clip->clear();
    clip->setImage(m.myGraphImage());
}

// ---- Web, Option, Help, in-house ------------------------------------------------------------

void clsMainCommands::mnuWebUpdate_Click()
{
    gSetActiveModeAll(true);
    // With web output turned off the user is only told where to enable it. Otherwise any answer
    // other than No starts the output, while the import questions further down insist on Yes.
    if (!gIsWebOutput) {
        gPlainMsgBox(m.CommandOwner(), QStringLiteral("WEB出力機能が有効になっていません。\r\n\r\n"
                                        "「WEB出力設定」ダイアログで設定を有効にしてください。"));
    } else if (gPlainMsgBox(m.CommandOwner(), QStringLiteral("WEB出力を今すぐ行いますか？"), QMessageBox::NoIcon,
                            QMessageBox::Yes | QMessageBox::No)
               != QMessageBox::No) {
        m.AutoChain().ExecWebOutput();
    }
    gSetActiveModeAll(false);
}

void clsMainCommands::mnuWebOption_Click()
{
    gSetActiveModeAll(true);
    // The dialog runs first, and gIsWebOutput is read only after it was accepted, so a setting
    // just changed there already counts.
    if (!gShowWebOption() && gIsWebOutput)
        m.AutoChain().ExecWebOutput();
    gSetActiveModeAll(false);
}

void clsMainCommands::mnuOptionOption_Click()
{
    gSetActiveModeAll(true);
    const bool cancelled = gShowOption();
    gSetActiveModeAll(false);
    if (cancelled)
        return;
    // Both calls read their globals after the dialog has closed and so apply the new settings. A
    // cancelled dialog never gets here.
    m.myApplyWebServiceMode(gIsWebOutput);
    gSetCloseMenuEnabled(m.CommandOwner(), !gIsBatuDisabled);
}

void clsMainCommands::mnuHelpHelp_Click()
{
    gShowHelpTopic(1000000);
}

void clsMainCommands::mnuHelpVersionCheck_Click()
{
    clsBrisk brisk;
    brisk.setIsHide(false);
    brisk.setIsDebug(gIsDebugMode);
    brisk.Check();
}

void clsMainCommands::mnuHelpAbout_Click()
{
    gSetActiveModeAll(true);
    gShowModal<frmAbout>(
        nullptr, [](frmAbout &) {}, [](frmAbout &) { return false; }, false);
    gSetActiveModeAll(false);
}

// The search item follows the toolbar's edit-mode button: it is enabled only while that button is.
// The interval check depends on nothing but its own usability.
void clsMainCommands::mnuPrivate_Click()
{
    const QAction *edit = myAction(QStringLiteral("BTN_EDITMODE"));
    SetEnabledIf(QStringLiteral("mnuPrivateFind"), edit && edit->isEnabled());
    SetEnabledIf(QStringLiteral("mnuPrivateDateSpanCheck"), true);
}

void clsMainCommands::mnuPrivateFind_Click()
{
    gSetActiveModeAll(true);
    // Cancelling is folded into the result as -1, and the same value is the fallback in the last
    // argument. The test for a negative span below covers both, and 0 remains a valid limit.
    const qint32 span = gShowModal<frmFind>(
        nullptr, [](frmFind &) {}, [](frmFind &d) { return d.IsCancel() ? qint32(-1) : d.SpanLimit(); }, qint32(-1));
    gSetActiveModeAll(false);
    if (span < 0)
        return;
    m.myGridFindSpanLimit(span);
}

void clsMainCommands::mnuPrivateDateSpanCheck_Click()
{
    gSetActiveModeAll(true);
    gShowModal<frmDateSpanCheck>(
        nullptr, [](frmDateSpanCheck &) {}, [](frmDateSpanCheck &) { return false; }, false);
    gSetActiveModeAll(false);
}

// ---- Item --------------------------------------------------------------------------------

void clsMainCommands::mnuItem_Click()
{
    const QString sel = m.myGetSelectedItem();
    SetEnabledIf(QStringLiteral("mnuFolderAdd"), sel == kItemTViewRoot);
    SetEnabledIf(QStringLiteral("mnuSensorAdd"),
                 sel == kItemLViewSensor || sel == kItemTViewFolder);
    // Properties mirrors the toolbar button's state, so the rule for it is kept in one place.
    const QAction *property = myAction(QStringLiteral("BTN_PROPERTY"));
    SetEnabledIf(QStringLiteral("mnuItemProperty"), property && property->isEnabled());
    SetEnabledIf(QStringLiteral("mnuItemDel"), m.SelectedTreeItemTag() == kItemTViewSensor
                                                   || sel == kItemLViewSensor
                                                   || sel == kItemTViewFolder);
}

void clsMainCommands::mnuFolderAdd_Click()
{
    m.mySetActiveMode(true);
    // The total is limited to 999: with 998 folders one more can be added, with 999 the dialog is
    // not opened.
    if (gFolders.Count() >= 999) {
        gPlainMsgBox(m.CommandOwner(),
                     QStringLiteral("登録フォルダの総数が最大フォルダ数に達しているため、\r\n"
                                    "これ以上新規にフォルダを作成することはできません。"),
                     QMessageBox::Warning);
        m.mySetActiveMode(false);
        return;
    }
    // The empty ID asks for a new folder; myShowFolderProperty calls the same dialog with an
    // existing one.
    const bool cancelled = gShowFolder(m.CommandOwner(), QString(), QStringLiteral("SENSOR"));
    m.mySetActiveMode(false);
    if (cancelled)
        return;
    // A new folder changes the tree's structure, so the tree is rebuilt; editing an existing one
    // only refreshes it.
    m.myBuildSensorTree();
    m.RightPainInit();
}

// The new sensor goes into the selected folder or, with a sensor row selected, into the folder of
// that sensor. If no folder can be found, nothing is created.
void clsMainCommands::mnuSensorAdd_Click()
{
    const QString sel = m.myGetSelectedItem();
    QString folderId;
    if (sel == kItemTViewFolder) {
        folderId = m.SelectedTreeItemKey();
    } else if (sel == kItemLViewSensor) {
        if (const clsSensor *s = gSensors.Item(m.SelectedListKey()))
            folderId = s->FolderID();
    }
    // Must come before the limit check and the dialog, since the dialog takes the folder by
    // reference and needs a real one.
    const clsFolder *folder = folderId.isEmpty() ? nullptr : gFolders.Item(folderId);
    if (!folder) {
        m.mySetActiveMode(false);
        return;
    }
    m.mySetActiveMode(true);
    // The same limit as for folders, but counted over all sensors and not per folder.
    if (gSensors.Count() >= 999) {
        gPlainMsgBox(m.CommandOwner(),
                     QStringLiteral("登録センサの総数が最大センサ数に達しているため、\r\n"
                                    "これ以上センサを追加できません。"),
                     QMessageBox::Warning);
        m.mySetActiveMode(false);
        return;
    }
    const bool cancelled = gShowNewSensor(m.CommandOwner(), *folder);
    m.mySetActiveMode(false);
    if (cancelled)
        return;
    m.myBuildSensorTree();
    m.RightPainInit();
}

// Shared selection logic for properties and deletion. A sensor node in the tree is taken first;
// otherwise the selected item decides between the tree's folder and the list's sensor row. With
// the root or nothing suitable selected, neither handler is called.
void clsMainCommands::myOnSelectedItem(void (clsMainCommands::*onFolder)(const QString &),
                                       void (clsMainCommands::*onSensor)(const QString &))
{
    if (m.SelectedTreeItemTag() == kItemTViewSensor) {
        (this->*onSensor)(m.SelectedTreeItemKey());
        return;
    }
    const QString sel = m.myGetSelectedItem();
    if (sel == kItemTViewFolder)
        (this->*onFolder)(m.SelectedTreeItemKey());
    else if (sel == kItemLViewSensor)
        (this->*onSensor)(m.SelectedListKey());
}

void clsMainCommands::mnuItemProperty_Click()
{
    myOnSelectedItem(&clsMainCommands::myShowFolderProperty, &clsMainCommands::myShowSensorProperty);
}

void clsMainCommands::myShowFolderProperty(const QString &strFolderID)
{
    m.mySetActiveMode(true);
    const bool cancelled = gShowFolder(m.CommandOwner(), strFolderID, QStringLiteral("SENSOR"));
    m.mySetActiveMode(false);
    if (cancelled)
        return;
    m.myRefreshSensorTree();
    m.RightPainRefresh();
}

// Opens the sensor's properties, on the page that matches where the user came from, and refreshes
// only as much of the window as that place needs.
void clsMainCommands::myShowSensorProperty(const QString &strSensorID)
{
    clsSensor *s = gSensors.Item(strSensorID);
    if (!s)
        return;
    m.mySetActiveMode(true);
    // Remembered before the dialog opens, because it selects both the start page and the kind of
    // refresh afterwards.
    const bool sensorNode = m.SelectedTreeItemTag() == kItemTViewSensor;
    QString startPage = QStringLiteral("PAGE_BASE");
    if (sensorNode) {
        const qint16 tab = m.TabSelectedIndex();
        // On a graph tab the type number is appended to the page name, so type 2 gives
        // PAGE_GRAPH2. From the list, PAGE_BASE set above stays in force.
        startPage = m.GetTabKind(tab) == QLatin1String("G")
                        ? QStringLiteral("PAGE_GRAPH") + QString::number(m.GetTabTypeNum(tab))
                        : QString();
    }
    if (gShowSensorProperty(m.CommandOwner(), s, QStringLiteral("EDIT"), startPage)) {
        m.mySetActiveMode(false);
        return;
    }
    {
        clsSaveReport saved;
        // Events are matched to the sensors after an accepted edit, and a false result is reported
        // against the events file, before any view is refreshed.
        saved.Check(gSyncEventsToSensors(), clsEvents::FilePath());
        saved.Report(m.CommandOwner());
    }
    m.mySetActiveMode(false);
    m.myRefreshSensorTree();
    // From a sensor node the data view and the tabs are updated in place; from the list the right
    // pane is set up anew.
    if (sensorNode) {
        m.myDataViewRefresh(*s);
        m.mySetSensorTabs(*s);
    } else {
        m.RightPainInit();
    }
}

void clsMainCommands::mnuItemDel_Click()
{
    myOnSelectedItem(&clsMainCommands::myDeleteFolder, &clsMainCommands::myDeleteSensor);
}

// Deletes one sensor after a confirmation. Up to the question nothing has changed, so the way out
// there only has to switch the active mode off.
void clsMainCommands::myDeleteSensor(const QString &strSensorID)
{
    const clsSensor *s = gSensors.Item(strSensorID);
    if (!s)
        return;
    gSetActiveModeAll(true);
    // Any nonzero result means the user did not agree.
    if (gShowMsgBox(m.CommandOwner(),
                    QStringLiteral("センサ「") + s->NameWithType() + QStringLiteral("」を削除します。\r\n\r\n")
                        + QStringLiteral("センサを削除するとデータもすべて削除され、元には戻せません。\r\n\r\n")
                        + QStringLiteral("削除してよろしいですか？"),
                    4, 2)) {
        gSetActiveModeAll(false);
        return;
    }
    // Qt stacks override cursors, so this call needs exactly one restoreOverrideCursor. There is
    // no return between the two.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m.myProgSetMsgA(QStringLiteral("センサを削除しています・・・"));
    m.myProgStart();
    m.myYield();
    // Must come before gDeleteSensor, while the sensor that s points to still exists. The pointer
    // is not used after the deletion.
    m.myReleaseSensorMemo(*s);
    clsSaveReport saved;
    // The result is a single true or false and does not say which file failed, so on failure all
    // three files are reported.
    if (!gDeleteSensor(strSensorID))
        for (const QString &f : {clsSensors::FilePath(), clsGraphItems::FilePath(), clsEvents::FilePath()})
            saved.Check(false, f);
    m.myProgStop();
    gSetActiveModeAll(false);
    QApplication::restoreOverrideCursor();
    // Reported only after the progress display has stopped and the normal cursor is back, so that
    // a message does not appear under the wait cursor.
    saved.Report(m.CommandOwner());
    m.myBuildSensorTree();
    m.RightPainInit();
    myRefreshGraphMain();
}

// Same course as myDeleteSensor, but for a folder with all its sensors, as the question to the
// user states.
void clsMainCommands::myDeleteFolder(const QString &strFolderID)
{
    const clsFolder *f = gFolders.Item(strFolderID);
    if (!f)
        return;
    gSetActiveModeAll(true);
    if (gShowMsgBox(m.CommandOwner(),
                    QStringLiteral("フォルダ「") + f->Name() + QStringLiteral("」を削除します。\r\n\r\n")
                        + QStringLiteral("フォルダを削除すると、そのフォルダに登録されているセンサ及び\r\n")
                        + QStringLiteral("保存されているデータもすべて削除され、元には戻せません。\r\n\r\n")
                        + QStringLiteral("削除してよろしいですか？"),
                    4, 2)) {
        gSetActiveModeAll(false);
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m.myProgSetMsgA(QStringLiteral("フォルダを削除しています・・・"));
    m.myProgStart();
    // The memos are released one by one beforehand, because gDeleteFolder is given only the
    // folder's ID. Sensors in other folders are left alone.
    for (const clsSensor *s : gSensors) {
        if (s->FolderID() == strFolderID)
            m.myReleaseSensorMemo(*s);
    }
    clsSaveReport saved;
    // The folder list joins the three files of a sensor deletion. Inside this loop f is a file
    // path and hides the folder pointer of the same name.
    if (!gDeleteFolder(strFolderID))
        for (const QString &f : {gFolders.FilePath(), clsSensors::FilePath(), clsGraphItems::FilePath(), clsEvents::FilePath()})
            saved.Check(false, f);
    m.myProgStop();
    gSetActiveModeAll(false);
    QApplication::restoreOverrideCursor();
    saved.Report(m.CommandOwner());
    m.myBuildSensorTree();
    m.RightPainInit();
    myRefreshGraphMain();
}

void clsMainCommands::mnuItemSort_Click()
{
    m.mySetActiveMode(true);
    gShowSort(m.CommandOwner(), QStringLiteral("SENSOR"));
    clsSaveReport saved;
    // Both lists are saved however the dialog was closed, since its result is not evaluated. One
    // report covers both files.
    saved.Check(gFolders.SaveFolderList(), gFolders.FilePath());
    saved.Check(gSensors.SaveSensorList(), clsSensors::FilePath());
    saved.Report(m.CommandOwner());
    m.mySetActiveMode(false);
    m.myBuildSensorTree();
    m.RightPainInit();
}

// ---- Auto ----------------------------------------------------------------------------------

void clsMainCommands::mnuAuto_Click()
{
    const bool on = m.myGetAutoMode();
    SetEnabledIf(QStringLiteral("mnuAutoStart"), !on);
    SetEnabledIf(QStringLiteral("mnuAutoStop"), on);
}

void clsMainCommands::mnuAutoStart_Click()
{
    // The mode is changed first and the options are written afterwards; stopping keeps the same
    // order.
    m.mySetAutoMode(true);
    m.AutoChain().WriteAutoOption();
    m.myRefreshSensorTree();
    m.RightPainRefresh();
}

void clsMainCommands::mnuAutoStop_Click()
{
    m.mySetAutoMode(false);
    m.AutoChain().WriteAutoOption();
    m.myRefreshSensorTree();
    m.RightPainRefresh();
}

// First half of an automatic import run; myAutoRunEnd is the second. The caller opens the chain
// beforehand and can place its own steps between the halves.
void clsMainCommands::myAutoRunStart(const QString &strLogText)
{
    clsAutoChain &c = m.AutoChain();
    c.CheckUpdate(false);
    // Armed before the import so that errors logged during this run are noticed; myAutoRunEnd
    // reads the result through IsErr.
    gLogNormal.EnableIsErr();
    gLogDebug.Add(0, strLogText);
    c.ImportExec();
    // Comes after ImportExec so that the analysis covers the data just imported.
    c.AnalyzeAlarms();
}

void clsMainCommands::myAutoRunEnd()
{
    m.myAfterNewData();
    myRefreshGraphMain();
    // The log window opens only if this run logged an error, and after the views have been
    // refreshed.
    if (gLogNormal.IsErr())
        gShowLog(QStringLiteral("NORMAL"));
    m.AutoChain().FinishAlarmPass();
}

void clsMainCommands::mnuAutoExec_Click()
{
    m.mySetActiveMode(true);
    // Anything but Yes ends here. On Yes the active mode is still on when the host's myAutoExecNow
    // takes over.
    if (gPlainMsgBox(m.CommandOwner(), QStringLiteral("自動取込を今すぐ行いますか？"), QMessageBox::Question,
                     QMessageBox::Yes | QMessageBox::No)
        != QMessageBox::Yes) {
        m.mySetActiveMode(false);
        return;
    }
    m.myAutoExecNow();
}

void clsMainCommands::mnuAutoOption_Click()
{
    m.mySetActiveMode(true);
    // True means the dialog was cancelled: the settings are unchanged and no import is offered.
    if (gShowAutoOption()) {
        m.mySetActiveMode(false);
        return;
    }
    if (gPlainMsgBox(m.CommandOwner(), QStringLiteral("自動取込を今すぐ行いますか？"), QMessageBox::Question,
                     QMessageBox::Yes | QMessageBox::No)
        != QMessageBox::Yes) {
        // The settings were accepted even though no import follows, so the tree and the right pane
        // are still refreshed.
        m.myRefreshSensorTree();
        m.RightPainRefresh();
        m.mySetActiveMode(false);
        return;
    }
    // The shorter run: the settings were saved by the dialog, and the web
    // viewer's files are left for the next cycle.
    m.myBeginChain();
    // Declared right after myBeginChain so that the chain is closed on any way out, after
    // myAutoRunEnd has finished.
    const auto chainEnd = qScopeGuard([this] { m.myEndChain(); });
    myAutoRunStart(QStringLiteral("自動取込 mnuAutoOption_Click()"));
    gSetActiveModeAll(false);
    m.myRefreshSensorTree();
    myAutoRunEnd();
}

// ---- Alarm ---------------------------------------------------------------------------------

void clsMainCommands::mnuAlarm_Click()
{
    const clsAlarmStatus &st = gAlarm.AlarmStatus();
    SetEnabledIf(QStringLiteral("mnuAlarmStart"), !gAlarm.IsUseAlarm());
    SetEnabledIf(QStringLiteral("mnuAlarmStop"), gAlarm.IsUseAlarm());
    const qint32 mode = gAlarm.AlarmMode();
    // In mode 2 the overall level counts: level 1 leaves the item disabled, level 2 enables it. In
    // the other modes IsAlarmLevelExists(2) decides.
    SetEnabledIf(QStringLiteral("mnuAlarmLevelReset"), mode == 2 ? st.ZentaiLevel() > 1 : st.IsAlarmLevelExists(2));
    SetEnabledIf(QStringLiteral("mnuAlarmBadStatusReset"), st.IsBadStatusExists());
    SetEnabledIf(QStringLiteral("mnuAlarmInfoBarReset"), m.myInfoBarIsFlash());
    // The same command acts differently in each mode, so its caption is set at every opening: 0
    // resets all alarms, 1 lowers the individual levels, any other value lowers the overall level.
    if (QAction *a = myAction(QStringLiteral("mnuAlarmLevelReset")))
        a->setText(mode == 0   ? QStringLiteral("全警報のリセット(&D)")
                   : mode == 1 ? QStringLiteral("全個別警戒レベルの引き下げ(&D)")
                               : QStringLiteral("全体警戒レベルの引き下げ(&D)"));
}

// Leaves the active mode alone; the callers have already switched it on and switch it off
// afterwards.
void clsMainCommands::myWebOutputIfOn()
{
    if (gIsWebOutput)
        m.AutoChain().ExecWebOutput();
}

// Gathers the failures passed in and the result of saving the alarm settings into one report, so
// the user is not told several times. Without failures passed in, only the settings file is
// checked.
void clsMainCommands::mySaveAlarm(const QStringList &failedSensors)
{
    clsSaveReport saved;
    for (const QString &f : failedSensors)
        saved.Check(false, f);
    saved.Check(gAlarm.SaveParameter(), clsAlarm::FilePath());
    saved.Report(m.CommandOwner());
}

void clsMainCommands::mnuAlarmStart_Click()
{
    // The flag is set before saving so that the saved settings contain it. The bar is made visible
    // before its message is filled in.
    gAlarm.setIsUseAlarm(true);
    mySaveAlarm();
    gInfoBarVisibleAll(true);
    m.RightPainRefresh();
    gInfoBarSetMsgAll();
    if (gIsWebOutput) {
        gSetActiveModeAll(true);
        m.AutoChain().ExecWebOutput();
        gSetActiveModeAll(false);
    }
}

void clsMainCommands::mnuAlarmStop_Click()
{
    gAlarm.setIsUseAlarm(false);
    mySaveAlarm();
    // Flashing is stopped and the message updated before the bar is hidden, so that no old
    // highlight is left when it is shown again.
    gInfoBarFlashStopAll();
    gInfoBarSetMsgAll();
    gInfoBarVisibleAll(false);
    m.RightPainRefresh();
    if (gIsWebOutput) {
        gSetActiveModeAll(true);
        m.AutoChain().ExecWebOutput();
        gSetActiveModeAll(false);
    }
}

void clsMainCommands::mnuAlarmOption_Click()
{
    gSetActiveModeAll(true);
    // Kept from before the dialog to detect a change of mode. Only a changed mode stops the
    // flashing and renews the message; the web output and the right pane are updated after any
    // accepted dialog.
    const qint32 mode = gAlarm.AlarmMode();
    if (gShowAlarmOption()) {
        gSetActiveModeAll(false);
        return;
    }
    if (gAlarm.AlarmMode() != mode) {
        gInfoBarFlashStopAll();
        gInfoBarSetMsgAll();
    }
    myWebOutputIfOn();
    gSetActiveModeAll(false);
    m.RightPainInit();
}

void clsMainCommands::mnuAlarmValue_Click()
{
    gSetActiveModeAll(true);
    // There is no test for cancelling here: the bar, the web output and the right pane are brought
    // up to date however the window was closed.
    gShowAlarmValue();
    gInfoBarSetMsgAll();
    myWebOutputIfOn();
    gSetActiveModeAll(false);
    m.RightPainInit();
}

void clsMainCommands::myShowAlarmWindow(bool (*show)())
{
    gSetActiveModeAll(true);
    show();
    gSetActiveModeAll(false);
}

void clsMainCommands::mnuAlarmEvent_Click() { myShowAlarmWindow(&gShowEvent); }
void clsMainCommands::mnuAlarmMailAccount_Click() { myShowAlarmWindow(&gShowMailAccount); }
void clsMainCommands::mnuAlarmMailSended_Click() { myShowAlarmWindow(&gShowMailSended); }

void clsMainCommands::mnuAlarmMailGroup_Click()
{
    gSetActiveModeAll(true);
    // Takes arguments, so it cannot go through myShowAlarmWindow, which expects a function without
    // any.
    gShowMailGroup(QStringLiteral("EDIT"), QString());
    gSetActiveModeAll(false);
}

void clsMainCommands::mnuAlarmLevelReset_Click()
{
    gSetActiveModeAll(true);
    // Starting values for the dialog, which receives both variables and may change them before
    // they are used below.
    qint32 level = 1;
    bool speed = false;
    if (gShowAlarmReset(QStringLiteral("LEVEL"), level, speed)) {
        gSetActiveModeAll(false);
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The returned list names what could not be saved. It is passed to mySaveAlarm so that it
    // appears in the same report as the alarm settings.
    const QStringList failed = gLowerAlarmLevels(level, speed);
    gInfoBarFlashStopAll();
    gInfoBarSetMsgAll();
    mySaveAlarm(failed);
    myWebOutputIfOn();
    QApplication::restoreOverrideCursor();
    gSetActiveModeAll(false);
    m.RightPainRefresh();
}

// Follows mnuAlarmLevelReset_Click step by step but resets the bad states. The dialog takes a
// level here too, but only speed is used afterwards.
void clsMainCommands::mnuAlarmBadStatusReset_Click()
{
    gSetActiveModeAll(true);
    qint32 level = 1;
    bool speed = false;
    if (gShowAlarmReset(QStringLiteral("BAD_STATUS"), level, speed)) {
        gSetActiveModeAll(false);
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QStringList failed = gResetBadStatus(speed);
    // While the overall alarm latch is set the bar goes on flashing.
    if (!gAlarm.AlarmStatus().IsZentaiAlarmON())
        gInfoBarFlashStopAll();
    // The message is renewed even when the flashing continues, since the states behind it have
    // changed.
    gInfoBarSetMsgAll();
    mySaveAlarm(failed);
    myWebOutputIfOn();
    QApplication::restoreOverrideCursor();
    gSetActiveModeAll(false);
    m.RightPainRefresh();
}

void clsMainCommands::mnuAlarmInfoBarReset_Click()
{
    // The menu already disables the item in this case, but a double-click on the bar arrives
    // without that check.
    if (!m.myInfoBarIsFlash())
        return;
    gSetActiveModeAll(true);
    if (gPlainMsgBox(m.CommandOwner(), QStringLiteral("警報情報バーの強調表示状態をリセットします。\r\nよろしいですか？"),
                     QMessageBox::Question, QMessageBox::Yes | QMessageBox::No)
        != QMessageBox::No) {
        gInfoBarFlashStopAll();
        gInfoBarSetMsgAll();
        mySaveAlarm();
        myWebOutputIfOn();
    }
    gSetActiveModeAll(false);
}

// Uses the menu command as it is, so the double-click asks the same question and does nothing
// while the bar is not flashing.
void clsMainCommands::picInfoBar_DblClick()
{
    mnuAlarmInfoBarReset_Click();
}
