#include "mainwindow/widgets/clsMainCommands.h"

#include "mainwindow/widgets/frmMain.h"

#include "alarm/clsAlarmLogs.h"
#include "core/clsGraphMainHost.h"
#include "core/modConvert.h"
#include "core/modFrmMain.h"
#include "core/modGlobals.h"
#include "core/modIniFileIO.h"
#include "core/modMain.h"
#include "core/widgets/modFrmShow.h"
#include "core/widgets/modFrmShowModal.h"
#include "core/widgets/modMainWidgets.h"
#include "core/widgets/modPlainMsgBox.h"
#include "customgraph/widgets/modFrmShowOption.h"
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
#include "model/widgets/frmBackupFile.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMenuBar>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>

namespace {

const char *const kListItems[] = {"mnuViewListSensor", "mnuViewListCh", "mnuViewListData", "mnuViewListAlarm",
                                  "mnuViewListAlarmAll"};

} // namespace

clsMainCommands::clsMainCommands(frmMain &owner) : QObject(&owner), m(owner)
{
    myBuildTable();
}

void clsMainCommands::myBuildTable()
{
    using K = Kind;
    auto S = [](const char *s) { return QString::fromUtf8(s); };
    auto menu = [&](const char *parent, const char *name, const char *caption) {
        m_commands.push_back({K::Menu, S(parent), S(name), S(caption), {}, {}, nullptr, false});
    };
    auto item = [&](const char *parent, const char *name, const char *caption, std::function<void()> run,
                    bool (*bound)() = nullptr) {
        m_commands.push_back({K::Item, S(parent), S(name), S(caption), {}, std::move(run), bound, false});
    };
    auto external = [&](const char *parent, const char *name, const char *caption, QKeySequence key = {}) {
        m_commands.push_back({K::Item, S(parent), S(name), S(caption), key, {}, nullptr, true});
    };
    auto separator = [&](const char *parent) { m_commands.push_back({K::Separator, S(parent), {}, {}, {}, {}, nullptr, false}); };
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
    const std::pair<const char *, const char *> outputs[] = {
        {"mnuFileOutputListSensor", "登録センサ一覧"},    {"mnuFileOutputListCh", "接続情報一覧"},
        {"mnuFileOutputListData", "最新データ一覧"},      {"mnuFileOutputListAlarm", "警報監視対象一覧"},
        {"mnuFileOutputListAlarmAll", "全警報設定一覧"},
    };
    const char *const suggested[] = {"登録センサ一覧.csv", "接続チャンネル一覧.csv", "最新データ一覧.csv",
                                     "警報監視対象一覧.csv", "全警報設定一覧.csv"};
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
    for (int i = 0; i < 5; ++i)
        m_commands.push_back({K::Check, S("mnuView"), S(kListItems[i]), S(listCaptions[i]), {},
                              [this, n = S(kListItems[i])] { mnuViewList_Click(n); }, nullptr, false});
    separator("mnuView");
    item("mnuView", "mnuViewGraph", "カスタムグラフ管理画面(G)...", call(&clsMainCommands::mnuViewGraph_Click),
         &gIsGraphMainBound);

    // Item (the tree's and the list's pop-up too)
    menu("", "mnuItem", "フォルダ・センサ(&D)");
    item("mnuItem", "mnuFolderAdd", "フォルダの新規作成(A)...", {});
    item("mnuItem", "mnuSensorAdd", "センサの新規作成(&A)...", {});
    separator("mnuItem");
    item("mnuItem", "mnuItemProperty", "プロパティ(&P)...", {});
    separator("mnuItem");
    item("mnuItem", "mnuItemDel", "削除(&D)", {});
    separator("mnuItem");
    item("mnuItem", "mnuItemSort", "フォルダ・センサの並び替え(&S)...", {});

    // Graph
    menu("", "mnuGraph", "グラフ操作(&G)");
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
    item("mnuAuto", "mnuAutoStart", "自動取込モードの開始(&S)", {});
    item("mnuAuto", "mnuAutoStop", "自動取込モードの停止(&P)", {});
    separator("mnuAuto");
    item("mnuAuto", "mnuAutoExec", "自動取込を今すぐ行う(&E)...", [this] {
        m.mySetActiveMode(true);
        const bool yes = gPlainMsgBox(&m, QStringLiteral("自動取込を今すぐ行いますか？"), QMessageBox::Question,
                                      QMessageBox::Yes | QMessageBox::No)
                         == QMessageBox::Yes;
        if (yes)
            m.myAutoExecNow();
        else
            m.mySetActiveMode(false);
    });
    separator("mnuAuto");
    item("mnuAuto", "mnuAutoOption", "自動取込設定(&O)...", {});

    // Alarm
    menu("", "mnuAlarm", "警報監視(&L)");
    item("mnuAlarm", "mnuAlarmStart", "警報監視モードの開始(&S)", {});
    item("mnuAlarm", "mnuAlarmStop", "警報監視モードの停止(&P)", {});
    separator("mnuAlarm");
    item("mnuAlarm", "mnuAlarmOption", "基本設定(&O)...", {}, &gIsAlarmOptionBound);
    item("mnuAlarm", "mnuAlarmValue", "警報値の管理(&V)...", {}, &gIsAlarmValueBound);
    item("mnuAlarm", "mnuAlarmEvent", "警報イベントの設定(&E)...", {}, &gIsEventBound);
    separator("mnuAlarm");
    item("mnuAlarm", "mnuAlarmMailAccount", "メールアカウント設定(&M)...", {}, &gIsMailAccountBound);
    item("mnuAlarm", "mnuAlarmMailGroup", "通報先グループの設定(&G)...", {}, &gIsMailGroupBound);
    item("mnuAlarm", "mnuAlarmMailSended", "送信済みメール一覧(&N)...", {}, &gIsMailSendedBound);
    separator("mnuAlarm");
    item("mnuAlarm", "mnuAlarmLevelReset", "全体警戒レベルの引き下げ(&D)...", {}, &gIsAlarmResetBound);
    item("mnuAlarm", "mnuAlarmBadStatusReset", "全異常値状態のリセット(&R)", {}, &gIsAlarmResetBound);
    item("mnuAlarm", "mnuAlarmInfoBarReset", "警報情報バーのリセット(&I)", {});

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
        m_buttons.push_back({S(key), S(caption), S(tip), S(image), S(command), std::move(run), sep});
    };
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
    button("BTN_EDITMODE", "編集モード", "編集モードの開始・停止", "IMG_EDIT1", "mnuEditModeChange", {});
    button("BTN_AUTO", "自動取込", "自動取込モードの開始・停止", "IMG_AUTO_OFF", "mnuAutoStart",
           [this] {
               if (const Command *c = myCommand(m.myGetAutoMode() ? QStringLiteral("mnuAutoStop")
                                                                  : QStringLiteral("mnuAutoStart"));
                   c && c->run)
                   c->run();
           },
           true);
    button("BTN_AUTO_OPTION", "取込設定", "自動取込設定", "IMG_AUTO_OPTION", "mnuAutoOption", runCommand("mnuAutoOption"));
    button("BTN_LIST", "一覧切替", "一覧表示の内容切替", "IMG_LIST", "", [this] { myNextListMode(); }, true);
    button("BTN_GRAPHFORM", "ｶｽﾀﾑｸﾞﾗﾌ", "カスタムグラフ管理画面の表示", "IMG_GRAPH", "mnuViewGraph",
           runCommand("mnuViewGraph"));
    button("BTN_XBB", "戻る（大）", "", "IMG_XBB", "mnuGraphXBB", runCommand("mnuGraphXBB"), true);
    button("BTN_XB", "戻る（小）", "", "IMG_XB", "mnuGraphXB", runCommand("mnuGraphXB"));
    button("BTN_XF", "進む（小）", "", "IMG_XF", "mnuGraphXF", runCommand("mnuGraphXF"));
    button("BTN_XFF", "進む（大）", "", "IMG_XFF", "mnuGraphXFF", runCommand("mnuGraphXFF"));
    button("BTN_XSCALE", "", "", "", "", {});
    button("BTN_FITY", "縦ﾌｨｯﾄ", "", "IMG_FITY", "mnuGraphFitY", runCommand("mnuGraphFitY"));
    button("BTN_FITX", "横ﾌｨｯﾄ", "", "IMG_FITX", "mnuGraphFitX", runCommand("mnuGraphFitX"));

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
    QHash<QString, QMenu *> menus;
    for (const Command &c : m_commands) {
        QMenu *parent = menus.value(c.parent);
        switch (c.kind) {
        case Kind::Menu: {
            QMenu *menu = parent ? parent->addMenu(c.caption) : bar->addMenu(c.caption);
            menu->setObjectName(c.name);
            menus.insert(c.name, menu);
            connect(menu, &QMenu::aboutToShow, this, [this, n = c.name] { myMenuOpening(n); });
            break;
        }
        case Kind::Separator:
            parent->addSeparator();
            break;
        case Kind::Item:
        case Kind::Check: {
            QAction *a = parent->addAction(c.caption);
            a->setObjectName(c.name);
            if (!c.shortcut.isEmpty())
                a->setShortcut(c.shortcut);
            a->setEnabled(IsUsable(c.name));
            if (c.kind == Kind::Check) {
                a->setCheckable(true);
                // The handler decides the marks: the click's own toggle is undone first.
                connect(a, &QAction::triggered, this, [a, run = c.run] {
                    a->setChecked(!a->isChecked());
                    run();
                });
            } else if (c.run) {
                connect(a, &QAction::triggered, this, c.run);
            }
            break;
        }
        }
    }
}

void clsMainCommands::BuildToolBar(QToolBar *bar, QWidget *picToolXScale)
{
    bar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    for (const Button &b : m_buttons) {
        if (b.separatorBefore)
            bar->addSeparator();
        if (b.key == QLatin1String("BTN_XSCALE")) {
            QAction *xs = bar->addWidget(picToolXScale);
            xs->setObjectName(b.key);
            continue;
        }
        QAction *a = bar->addAction(m.ToolBarImages().Image(b.image), b.caption);
        a->setObjectName(b.key);
        a->setToolTip(b.tooltip.isEmpty() ? b.caption : b.tooltip);
        a->setProperty("kvImage", b.image);
        a->setEnabled(false);
        if (b.run)
            connect(a, &QAction::triggered, this, [this, k = b.key] { cToolBar_ButtonClick(k); });
        QMenu *drop = nullptr;
        for (const ButtonMenuItem &i : m_buttonMenu) {
            if (i.button != b.key)
                continue;
            if (!drop) {
                drop = new QMenu(bar);
                drop->setObjectName(b.key + QStringLiteral("_Menu"));
                connect(drop, &QMenu::aboutToShow, this, [this, drop] {
                    for (QAction *x : drop->actions())
                        x->setEnabled(IsUsable(x->objectName()));
                });
            }
            QAction *x = drop->addAction(i.caption);
            x->setObjectName(i.key);
            x->setEnabled(IsUsable(i.key));
            connect(x, &QAction::triggered, this, [this, k = i.key] { cToolBar_ButtonMenuClick(k); });
        }
        if (drop) {
            a->setMenu(drop);
            if (auto *tb = qobject_cast<QToolButton *>(bar->widgetForAction(a)))
                tb->setPopupMode(QToolButton::MenuButtonPopup);
        }
    }
}

// ---- Usability ----------------------------------------------------------------------

const clsMainCommands::Command *clsMainCommands::myCommand(const QString &name) const
{
    for (const Command &c : m_commands) {
        if (c.name == name)
            return &c;
    }
    return nullptr;
}

bool clsMainCommands::IsUsable(const QString &name) const
{
    if (const Command *c = myCommand(name))
        return (c->run || c->external || c->kind == Kind::Menu) && (!c->bound || c->bound());
    for (const Button &b : m_buttons) {
        if (b.key == name)
            return b.command.isEmpty() ? bool(b.run) : IsUsable(b.command);
    }
    for (const ButtonMenuItem &i : m_buttonMenu) {
        if (i.key == name)
            return IsUsable(i.command);
    }
    return true;
}

void clsMainCommands::SetEnabledIf(const QString &name, bool on) const
{
    if (QAction *a = m.findChild<QAction *>(name))
        a->setEnabled(on && IsUsable(name));
}

void clsMainCommands::myMenuOpening(const QString &menuName)
{
    for (const Command &c : m_commands) {
        if (c.parent == menuName && (c.kind == Kind::Item || c.kind == Kind::Check))
            SetEnabledIf(c.name, true);
    }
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
}

// ---- Toolbar --------------------------------------------------------------------------

void clsMainCommands::cToolBar_ButtonClick(const QString &key)
{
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
    gSetActiveModeAll(true);
    const QString path = gShowSaveFileDialog(
        QStringLiteral("詳細ログ情報.txt"), QStringLiteral("すべてのファイル (*.*)|*.*|テキストファイル (*.txt)|*.txt"), 2, &m);
    if (!path.isEmpty()) {
        gLogNormal.SaveByAppend(path);
        gLogDebug.SaveByAppend(path);
        gLogAlarm.SaveByAppend(path);
    }
    gSetActiveModeAll(false);
}

clsSensor *clsMainCommands::myImportSensor() const
{
    if (m.SelectedTreeItemTag() == QLatin1String("ITEM_TVIEW_SENSOR"))
        return gSensors.Item(m.SelectedTreeItemKey());
    if (m.myGetSelectedItem() == QLatin1String("ITEM_LVIEW_SENSOR"))
        return gSensors.Item(gListSelectedKey(m.cLView));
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

void clsMainCommands::myImportRaw(const QString &strSource)
{
    clsSensor *s = myImportSensor();
    if (!s)
        return;
    const QString id = s->SensorID();
    m.mySetActiveMode(true);
    if (s->LinkTms()->Count() == 0) {
        gPlainMsgBox(&m,
                     QStringLiteral("接続情報が設定されていません。\r\n生データ形式のデータをインポートする場合は、\r\n"
                                    "センサーのプロパティダイアログで接続情報を\r\n設定する必要があります。"),
                     QMessageBox::Information);
        m.mySetActiveMode(false);
        return;
    }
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

void clsMainCommands::myAfterImport(const QString &strSensorID)
{
    clsAutoChain &c = m.AutoChain();
    c.AnalyzeAlarms();
    if (clsSensor *s = gSensors.Item(strSensorID))
        s->SaveSensorParameter();
    if (gIsWebOutput)
        c.ExecWebOutput();
    m.mySetActiveMode(false);
    m.myAfterNewData();
    myRefreshGraphMain();
    c.FinishAlarmPass();
}

void clsMainCommands::myRefreshGraphMain()
{
    if (!gIsGraphMainLoaded())
        return;
    if (clsGraphMainHost *host = gGetGraphMainHost())
        host->myRefreshView();
    m.raise();
    m.activateWindow();
}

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
    gShowPrintGraph(&m, m.GraphFrame());
    gSetActiveModeAll(false);
}

void clsMainCommands::mnuFileSysBack_Click()
{
    gSetActiveModeAll(true);
    const QDateTime now = gNow();
    const QString target = gShowSaveFileDialog(gSysBackManualFileName(now.date()),
                                               QStringLiteral("ZIPファイル (*.zip)|*.zip"), 1, &m);
    if (target.isEmpty()) {
        gSetActiveModeAll(false);
        return;
    }
    bool zipFailed = false;
    const QString err = gSysBackManual(target, now, zipFailed);
    if (!err.isEmpty()) {
        // The user asked for this backup: a failure is told, never passed over.
        if (!zipFailed)
            gLogDebug.Add(1, QStringLiteral("mnuFileSysBack_Click()Err=") + err);
        gSetActiveModeAll(false);
        gPlainMsgBox(&m, QStringLiteral("システムバックアップの作成に失敗しました。"), QMessageBox::Information);
        return;
    }
    gPlainMsgBox(&m, QStringLiteral("システムバックアップが終了しました。"), QMessageBox::Information);
    gSetActiveModeAll(false);
}

void clsMainCommands::mnuFileBackup_Click()
{
    gSetActiveModeAll(true);
    gShowModal<frmBackupFile>(
        nullptr, [](frmBackupFile &) {}, [](frmBackupFile &d) { return d.IsCancel(); }, true);
    gSetActiveModeAll(false);
}

void clsMainCommands::mnuFileDataDirChange_Click()
{
    gSetActiveModeAll(true);
    if (gShowDataDirChange()) {
        gSetActiveModeAll(false);
        return;
    }
    gSetActiveModeAll(false);
    gIsDataDirChange = true;
    m.close();
}

void clsMainCommands::mnuFileExit_Click()
{
    m.close();
}

// ---- View and Graph ------------------------------------------------------------------------

void clsMainCommands::mnuView_Click()
{
    const QString tag = m.SelectedTreeItemTag();
    const bool list = tag == QLatin1String("ITEM_TVIEW_ROOT") || tag == QLatin1String("ITEM_TVIEW_FOLDER");
    for (const char *n : kListItems)
        SetEnabledIf(QString::fromLatin1(n), list);
}

void clsMainCommands::mnuViewList_Click(const QString &name)
{
    const QAction *a = m.findChild<QAction *>(name);
    if (!a || a->isChecked())
        return;
    m.setViewListMenuChecked(name);
    m.RightPainInit();
}

void clsMainCommands::myNextListMode()
{
    for (int i = 0; i < 5; ++i) {
        const QAction *a = m.findChild<QAction *>(QString::fromLatin1(kListItems[i]));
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
    m.GraphPane().myGraphXScroll(strDest);
}

void clsMainCommands::myGraphFit(const QString &strAxis)
{
    m.GraphPane().myGraphFit(strAxis);
}

void clsMainCommands::mnuGraphCopy_Click()
{
    QClipboard *clip = QApplication::clipboard();
    clip->clear();
    clip->setImage(m.GraphPane().Image());
}

// ---- Web, Option, Help, in-house ------------------------------------------------------------

void clsMainCommands::mnuWebUpdate_Click()
{
    gSetActiveModeAll(true);
    if (!gIsWebOutput) {
        gPlainMsgBox(&m, QStringLiteral("WEB出力機能が有効になっていません。\r\n\r\n"
                                        "「WEB出力設定」ダイアログで設定を有効にしてください。"));
    } else if (gPlainMsgBox(&m, QStringLiteral("WEB出力を今すぐ行いますか？"), QMessageBox::NoIcon,
                            QMessageBox::Yes | QMessageBox::No)
               != QMessageBox::No) {
        m.AutoChain().ExecWebOutput();
    }
    gSetActiveModeAll(false);
}

void clsMainCommands::mnuWebOption_Click()
{
    gSetActiveModeAll(true);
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
    m.myApplyWebServiceMode(gIsWebOutput);
    gSetCloseMenuEnabled(&m, !gIsBatuDisabled);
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

void clsMainCommands::mnuPrivate_Click()
{
    const QAction *edit = m.findChild<QAction *>(QStringLiteral("BTN_EDITMODE"));
    SetEnabledIf(QStringLiteral("mnuPrivateFind"), edit && edit->isEnabled());
    SetEnabledIf(QStringLiteral("mnuPrivateDateSpanCheck"), true);
}

void clsMainCommands::mnuPrivateFind_Click()
{
    gSetActiveModeAll(true);
    const qint32 span = gShowModal<frmFind>(
        nullptr, [](frmFind &) {}, [](frmFind &d) { return d.IsCancel() ? qint32(-1) : d.SpanLimit(); }, qint32(-1));
    gSetActiveModeAll(false);
    if (span < 0)
        return;
    m.FgMain().FindSpanLimit(span);
    m.cFGrid->setFocus();
}

void clsMainCommands::mnuPrivateDateSpanCheck_Click()
{
    gSetActiveModeAll(true);
    gShowModal<frmDateSpanCheck>(
        nullptr, [](frmDateSpanCheck &) {}, [](frmDateSpanCheck &) { return false; }, false);
    gSetActiveModeAll(false);
}
