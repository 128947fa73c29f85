/*
 * Lets the user edit an export profile and run the export, with the Frame values deciding the list
 * layout and the options on view. The output files are edited directly in the clsExport held by
 * the engine, while folder, range and options live in the controls until a save copies them over.
 * The list is rebuilt from the model after a change to the files, and a hidden column leads from a
 * row back to its file. The enabled state of the save button serves as the changed flag. During an
 * export the engine calls back for progress and picks up a cancel there.
 */
#include "export/widgets/clsExportDialogFrame.h"

#include "core/modDateText.h"
#include "core/modGlobals.h"
#include "core/modMain.h"
#include "core/modMyApp.h"
#include "core/modNumberText.h"
#include "core/modScreenUnits.h"
#include "core/modTextCheckTool.h"
#include "core/modYield.h"
#include "core/widgets/clsFrontPanel.h"
#include "core/widgets/clsProgBar.h"
#include "core/widgets/clsSaveReport.h"
#include "core/widgets/modBrowseFolder.h"
#include "core/widgets/modMainForm.h"
#include "core/widgets/modPlainMsgBox.h"
#include "core/widgets/modTextCheckToolWidgets.h"
#include "export/clsExport.h"
#include "export/clsExportEngine.h"
#include "export/widgets/clsExportProfiles.h"
#include "export/widgets/frmExportManyCsv_EditItem.h"
#include "export/widgets/frmExportManyCsv_SelectSensor.h"
#include "export/widgets/frmExportProfileName.h"
#include "export/widgets/modExportListView.h"
#include "model/clsSensor.h"
#include "model/clsSensors.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTimeEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

QDateEdit *newDate(QWidget *parent, const char *name)
{
    auto *d = new QDateEdit(parent);
    d->setObjectName(QString::fromLatin1(name));
    d->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
    d->setCalendarPopup(true);
    // UTC has no daylight saving gaps, so no date or time entered here is shifted or refused for
    // that reason.
    d->setTimeSpec(Qt::UTC);
    return d;
}

QTimeEdit *newTime(QWidget *parent, const char *name)
{
    auto *t = new QTimeEdit(parent);
    t->setObjectName(QString::fromLatin1(name));
    t->setDisplayFormat(QStringLiteral(" HH 時 mm 分"));
    t->setTimeSpec(Qt::UTC);
    return t;
}

QCheckBox *newCheck(QWidget *parent, const char *name, const char *caption)
{
    auto *c = new QCheckBox(QString::fromUtf8(caption), parent);
    c->setObjectName(QString::fromLatin1(name));
    return c;
}

QDateTime composed(const QDateEdit *date, const QTimeEdit *time)
{
    const QDate d = date->date();
    const QTime t = time->time();
    // Seconds are left out, so a range bound is exact to the minute. The dereference relies on the
    // editors holding a valid date and time.
    return *gMakeDateTime(d.year(), d.month(), d.day(), t.hour(), t.minute());
}

} // namespace

clsExportDialogFrame::clsExportDialogFrame(QWidget *parent, const Frame &frame, std::unique_ptr<clsExportEngine> engine)
    : clsModalDialog(parent, false), m_frame(frame), m_engine(std::move(engine))
{
    // Points into the engine that this dialog owns, so it must not be used once m_engine is gone
    // or replaced.
    mExport = &m_engine->Export();
    m_engine->setEvents(this);
    mProfiles = std::make_unique<clsExportProfiles>();
    mProgBar = std::make_unique<clsProgBar>();
    // The helpers above exist first because handlers connected in myBuild() use them; their
    // SetControl() calls come after it because it creates the widgets they are given.
    myBuild();
    mProfiles->SetControl(cmbProfile);
    mProgBar->SetControl(cProgBar);
    gSetupDialogFrame(this, m_frame.caption);
}

clsExportDialogFrame::~clsExportDialogFrame()
{
    // The engine was given this dialog as its event receiver. It is detached before the members
    // are destroyed, so that no callback reaches a dialog already half gone.
    m_engine->setEvents(nullptr);
}

QDateTime clsExportDialogFrame::RangeEndNone()
{
    // An ordinary date-time used as the marker for "no end limit". setRangeEnd() compares with it
    // exactly, so a profile with this very end is shown as unlimited.
    return *gMakeDateTime(2999, 12, 31, 23, 59);
}

// Creates and arranges the widgets and connects most of them at the end, after their first values
// are set. The profile list and the delimiter choices are still empty afterwards; myLoad() fills
// them.
void clsExportDialogFrame::myBuild()
{
    // Profile area.
    fraMenu = new QGroupBox(QStringLiteral("設定名称"), this);
    fraMenu->setObjectName(QStringLiteral("fraMenu"));
    cmbProfile = new QComboBox(fraMenu);
    cmbProfile->setObjectName(QStringLiteral("cmbProfile"));
    // Sizes are given in twips, 1/1440 of an inch, and converted with the screen resolution.
    cmbProfile->setMinimumWidth(gTwipsToPixels(3000, logicalDpiX()));
    cmdProfileNew = gNewButton(fraMenu, QStringLiteral("cmdProfileNew"), QStringLiteral("新規設定名..."));
    cmdProfileEdit = gNewButton(fraMenu, QStringLiteral("cmdProfileEdit"), QStringLiteral("設定名変更..."));
    cmdProfileDel = gNewButton(fraMenu, QStringLiteral("cmdProfileDel"), QStringLiteral("設定名削除"));
    cmdApply = gNewButton(fraMenu, QStringLiteral("cmdApply"), QStringLiteral("現在の内容を保存"));
    auto *menuRow = new QHBoxLayout(fraMenu);
    menuRow->addWidget(gNewLabel(fraMenu, QStringLiteral("lblProfile"), QStringLiteral("設定名称：")));
    menuRow->addWidget(cmbProfile, 1);
    for (QPushButton *b : {cmdProfileNew, cmdProfileEdit, cmdProfileDel, cmdApply})
        menuRow->addWidget(b);

    // Page buttons.
    fraTab = new QFrame(this);
    fraTab->setObjectName(QStringLiteral("fraTab"));
    auto *tabGroup = new QButtonGroup(this);
    auto *tabRow = new QHBoxLayout(fraTab);
    const char *pages[2] = {"基本設定", "出力条件"};
    // Button id, button position and page position are the same number, so idClicked can hand its
    // value straight to myShowPage().
    for (int i = 0; i < 2; ++i) {
        optTab[size_t(i)] = new QRadioButton(QString::fromUtf8(pages[i]), fraTab);
        optTab[size_t(i)]->setObjectName(QStringLiteral("optTab_") + QString::number(i));
        tabGroup->addButton(optTab[size_t(i)], i);
        tabRow->addWidget(optTab[size_t(i)]);
        fraPage[size_t(i)] = new QGroupBox(QString::fromUtf8(pages[i]), this);
        fraPage[size_t(i)]->setObjectName(QStringLiteral("fraPage_") + QString::number(i));
    }
    tabRow->addStretch();
    // idClicked is not emitted by setChecked(), so myShowPage() can check the button itself
    // without being called again.
    connect(tabGroup, &QButtonGroup::idClicked, this, [this](int i) { myShowPage(i); });

    // Page 0.
    QGroupBox *p0 = fraPage[0];
    txtExportDir = new QLineEdit(p0);
    txtExportDir->setObjectName(QStringLiteral("txtExportDir"));
    gSelectAllTextOnFocus(txtExportDir);
    QPushButton *browse = gNewButton(p0, QStringLiteral("cmdBrowse"), QStringLiteral("参照..."));
    // Each layout ends with the zero-width Item.Index column, and GetItemObject() reads the last
    // column. A new column must therefore go before it, and the cells built in myAddRows() or
    // myAddTalvenRows() must follow the same order.
    switch (m_frame.list) {
    case ListKind::Csv:
        cLView = gNewExportListView(p0, false,
                                    {{"出力ファイル名", 2800}, {"センサ名", 2000}, {"データ種類", 2400}, {"抽出条件", 2000},
                                     {"Item.Index", 0}});
        break;
    case ListKind::Zel:
        cLView = gNewExportListView(p0, false,
                                    {{"出力ファイル名", 2200}, {"センサ名", 1600}, {"データ種類", 2000},
                                     {"ZELセンサタイプ", 1600}, {"抽出条件", 1500}, {"Item.Index", 0}});
        break;
    case ListKind::Talven:
        cLView = gNewExportListView(p0, false,
                                    {{"出力ファイル名", 2200}, {"ファイル形式", 1800}, {"センサ名", 2000},
                                     {"抽出条件", 1400}, {"その他", 1200}, {"Item.Index", 0}});
        break;
    }
    cLView->setMinimumSize(gTwipsToPixels(9400, logicalDpiX()), gTwipsToPixels(3600, logicalDpiY()));
    QPushButton *add = gNewButton(p0, QStringLiteral("cmdAdd"), QStringLiteral("出力ファイル追加(&A)..."));
    QPushButton *addMany = gNewButton(p0, QStringLiteral("cmdAddMany"), QStringLiteral("一括追加(&M)..."));
    QPushButton *edit = gNewButton(p0, QStringLiteral("cmdEdit"), QStringLiteral("編集(&E)..."));
    QPushButton *del = gNewButton(p0, QStringLiteral("cmdDel"), QStringLiteral("削除(&D)"));
    QPushButton *up = gNewButton(p0, QStringLiteral("cmdSortUp"), QStringLiteral("上へ↑"));
    QPushButton *down = gNewButton(p0, QStringLiteral("cmdSortDown"), QStringLiteral("下へ↓"));
    chkIsUseHeader = newCheck(p0, "chkIsUseHeader", "ヘッダ情報を付加");
    // Controls a frame does not use are hidden rather than left out, so the code that connects and
    // reads them needs no null checks.
    chkIsUseHeader->setVisible(m_frame.hasCsvOptions);
    addMany->setVisible(m_frame.hasAddMany);
    auto *dirRow = new QHBoxLayout;
    dirRow->addWidget(gNewLabel(p0, QStringLiteral("lblExportDir"), QStringLiteral("出力先フォルダ：")));
    dirRow->addWidget(txtExportDir, 1);
    dirRow->addWidget(browse);
    auto *side = new QVBoxLayout;
    for (QPushButton *b : {add, addMany, edit, del, up, down})
        side->addWidget(b);
    side->addStretch();
    auto *listRow = new QHBoxLayout;
    listRow->addWidget(cLView, 1);
    listRow->addLayout(side);
    auto *l0 = new QVBoxLayout(p0);
    l0->addLayout(dirRow);
    l0->addWidget(gNewLabel(p0, QStringLiteral("lblList"), QStringLiteral("出力ファイル一覧")));
    l0->addLayout(listRow, 1);
    l0->addWidget(chkIsUseHeader);

    // Page 1.
    QGroupBox *p1 = fraPage[1];
    auto *fraRange = new QGroupBox(QStringLiteral("出力時間範囲"), p1);
    fraRange->setObjectName(QStringLiteral("fraRange"));
    lblRangeStart = gNewLabel(fraRange, QStringLiteral("lblRangeStart"), QStringLiteral("開始時刻"));
    cRangeStartDate = newDate(fraRange, "cRangeStartDate");
    cRangeStartTime = newTime(fraRange, "cRangeStartTime");
    chkIsUseRangeStart = newCheck(fraRange, "chkIsUseRangeStart", "先頭データを開始時刻とする");
    lblRangeEnd = gNewLabel(fraRange, QStringLiteral("lblRangeEnd"), QStringLiteral("終了時刻"));
    cRangeEndDate = newDate(fraRange, "cRangeEndDate");
    cRangeEndTime = newTime(fraRange, "cRangeEndTime");
    chkIsUseRangeEnd = newCheck(fraRange, "chkIsUseRangeEnd", "最終データを終了時刻とする");
    auto *rg = new QGridLayout(fraRange);
    rg->addWidget(lblRangeStart, 0, 0);
    rg->addWidget(cRangeStartDate, 0, 1);
    rg->addWidget(cRangeStartTime, 0, 2);
    rg->addWidget(chkIsUseRangeStart, 1, 1, 1, 2);
    rg->addWidget(gNewLabel(fraRange, QStringLiteral("lblRangeTo"), QStringLiteral("～")), 0, 3);
    rg->addWidget(lblRangeEnd, 0, 4);
    rg->addWidget(cRangeEndDate, 0, 5);
    rg->addWidget(cRangeEndTime, 0, 6);
    rg->addWidget(chkIsUseRangeEnd, 1, 5, 1, 2);

    fraOption = new QGroupBox(QStringLiteral("出力オプション"), p1);
    fraOption->setObjectName(QStringLiteral("fraOption"));
    cmbDateTimeDelimiter = new QComboBox(fraOption);
    cmbDateTimeDelimiter->setObjectName(QStringLiteral("cmbDateTimeDelimiter"));
    chkDateTimeIsUseSec = newCheck(fraOption, "chkDateTimeIsUseSec", "出力時刻に秒の桁を追加");
    chkDateTimeIs24 = newCheck(fraOption, "chkDateTimeIs24", "時刻を01時～24時表記で出力する");
    auto *og = new QGridLayout(fraOption);
    og->addWidget(gNewLabel(fraOption, QStringLiteral("lblDelimiter"), QStringLiteral("日付と時刻の区切り文字：")), 0, 0);
    og->addWidget(cmbDateTimeDelimiter, 0, 1);
    og->addWidget(chkDateTimeIsUseSec, 1, 0, 1, 2);
    og->addWidget(chkDateTimeIs24, 2, 0, 1, 2);
    fraOption->setVisible(m_frame.hasCsvOptions);

    fraOption2 = new QGroupBox(QStringLiteral("出力データのオプション計算"), p1);
    fraOption2->setObjectName(QStringLiteral("fraOption2"));
    auto *optGroup = new QButtonGroup(this);
    auto *o2 = new QVBoxLayout(fraOption2);
    const char *opts[2] = {"センサプロパティの基本設定オプションを適用して出力する。",
                           "センサプロパティの基本設定オプションを適用せずに出力する。"};
    for (int i = 0; i < 2; ++i) {
        optSensorOption[size_t(i)] = new QRadioButton(QString::fromUtf8(opts[i]), fraOption2);
        optSensorOption[size_t(i)]->setObjectName(QStringLiteral("optSensorOption_") + QString::number(i));
        optGroup->addButton(optSensorOption[size_t(i)], i);
        o2->addWidget(optSensorOption[size_t(i)]);
    }
    // One button has to be checked from the start: IsUseSensorOption() looks at button 0 alone and
    // takes "not checked" as "options not applied".
    optSensorOption[0]->setChecked(true);
    fraOption2->setVisible(m_frame.hasSensorOption);

    auto *l1 = new QVBoxLayout(p1);
    l1->addWidget(gNewLabel(p1, QStringLiteral("lblPage1"), QStringLiteral("エクスポートするデータの条件を設定してください。")));
    l1->addWidget(fraRange);
    l1->addWidget(fraOption);
    l1->addWidget(fraOption2);
    l1->addStretch();

    // Buttons and progress panel.
    cmdOK = myNewOKButton(QStringLiteral("エクスポート(&O)"));
    cmdCancel = myNewCancelButton();
    QPushButton *help = gNewButton(this, QStringLiteral("cmdHelp"), QStringLiteral("ヘルプ(&H)"));
    // The progress panel stands in front of the pages while an export runs.
    picProgMsg = new clsFrontPanel(this, gTwipsToPixels(6015, logicalDpiX()));
    picProgMsg->setObjectName(QStringLiteral("picProgMsg"));
    lblProgMsg = gNewLabel(picProgMsg, QStringLiteral("lblProgMsg"), QStringLiteral("処理中"));
    lblProgMsg->setWordWrap(true);
    cProgBar = new QProgressBar(picProgMsg);
    cProgBar->setObjectName(QStringLiteral("cProgBar"));
    QPushButton *stop = gNewButton(picProgMsg, QStringLiteral("cmdExportCancel"), QStringLiteral("処理を中断する"));
    auto *pl = new QVBoxLayout(picProgMsg);
    pl->addWidget(lblProgMsg);
    pl->addWidget(cProgBar);
    pl->addWidget(stop, 0, Qt::AlignRight);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(fraMenu);
    layout->addWidget(fraTab);
    // The two pages share one place.
    auto *pageArea = new QGridLayout;
    pageArea->addWidget(fraPage[0], 0, 0);
    pageArea->addWidget(fraPage[1], 0, 0);
    layout->addLayout(pageArea, 1);
    layout->addLayout(gNewButtonRow({cmdOK, cmdCancel, help}));

    // The changed flag.
    connect(txtExportDir, &QLineEdit::textEdited, this, [this] { mySetChanged(); });
    // clicked reports the action of the user and not a setChecked() call, so filling these boxes
    // from a profile does not mark it as changed.
    for (QCheckBox *c : {chkIsUseHeader, chkDateTimeIsUseSec, chkDateTimeIs24})
        connect(c, &QCheckBox::clicked, this, [this] { mySetChanged(); });
    // These two also switch the editors of their side on or off. The setters do the same by
    // calling myEnableRange(), as clicked stays silent for them.
    for (QCheckBox *c : {chkIsUseRangeStart, chkIsUseRangeEnd})
        connect(c, &QCheckBox::clicked, this, [this] {
            myEnableRange();
            mySetChanged();
        });
    // Unlike clicked, dateChanged and timeChanged are also emitted when code sets a new value, so
    // setRangeStart() and setRangeEnd() can raise the changed flag.
    for (QDateEdit *d : {cRangeStartDate, cRangeEndDate})
        connect(d, &QDateEdit::dateChanged, this, [this] { mySetChanged(); });
    for (QTimeEdit *t : {cRangeStartTime, cRangeEndTime})
        connect(t, &QTimeEdit::timeChanged, this, [this] { mySetChanged(); });
    connect(cmbDateTimeDelimiter, &QComboBox::activated, this, [this] { mySetChanged(); });
    // The sensor and data type names in the list are read with or without the sensor options, so
    // the rows have to be rebuilt when the choice changes.
    connect(optGroup, &QButtonGroup::idClicked, this, [this] {
        mySetChanged();
        myRefreshList(2);
    });

    // currentIndexChanged is emitted for changes made by code too. Selecting a name through
    // mProfiles therefore loads that profile by way of cmbProfile_Click(), with no separate load
    // call.
    connect(cmbProfile, &QComboBox::currentIndexChanged, this, [this] { cmbProfile_Click(); });
    connect(cmdProfileNew, &QPushButton::clicked, this, &clsExportDialogFrame::cmdProfileNew_Click);
    connect(cmdProfileEdit, &QPushButton::clicked, this, &clsExportDialogFrame::cmdProfileEdit_Click);
    connect(cmdProfileDel, &QPushButton::clicked, this, &clsExportDialogFrame::cmdProfileDel_Click);
    connect(cmdApply, &QPushButton::clicked, this, &clsExportDialogFrame::cmdApply_Click);
    connect(add, &QPushButton::clicked, this, &clsExportDialogFrame::cmdAdd_Click);
    connect(addMany, &QPushButton::clicked, this, &clsExportDialogFrame::cmdAddMany_Click);
    connect(edit, &QPushButton::clicked, this, &clsExportDialogFrame::cmdEdit_Click);
    connect(del, &QPushButton::clicked, this, &clsExportDialogFrame::cmdDel_Click);
    connect(up, &QPushButton::clicked, this, &clsExportDialogFrame::cmdSortUp_Click);
    connect(down, &QPushButton::clicked, this, &clsExportDialogFrame::cmdSortDown_Click);
    connect(browse, &QPushButton::clicked, this, &clsExportDialogFrame::cmdBrowse_Click);
    connect(stop, &QPushButton::clicked, this, &clsExportDialogFrame::cmdExportCancel_Click);
    connect(help, &QPushButton::clicked, this, &clsExportDialogFrame::cmdHelp_Click);
}

void clsExportDialogFrame::myLoad()
{
    // Has to be empty before LoadList() touches the combo box: with no current name,
    // cmbProfile_Click() loads the profile without first asking about unsaved changes.
    mCurProfileName.clear();
    cmbDateTimeDelimiter->clear();
    // The order is fixed: DateTimeDelimiter() and its setter take index 0 as the blank and index 1
    // as the comma.
    cmbDateTimeDelimiter->addItems({QStringLiteral("スペース"), QStringLiteral("カンマ")});
    cmbDateTimeDelimiter->setCurrentIndex(0);
    mProfiles->LoadList(m_frame.kind);
    optTab[0]->setChecked(true);
    myShowPage(0);
}

// Both myRunNewEditor() and myRunEditor() get their editor here, so adding and editing work with
// the same dialog class. The caller owns the result.
std::unique_ptr<frmExportManyCsv_EditItem> clsExportDialogFrame::myNewEditor()
{
    return std::make_unique<frmExportManyCsv_EditItem>(this);
}

// Makes the picker for cmdAddMany_Click(), which owns it and still reads the selected rows from it
// after exec() has returned.
std::unique_ptr<frmExportManyCsv_SelectSensor> clsExportDialogFrame::myNewPicker()
{
    return std::make_unique<frmExportManyCsv_SelectSensor>(this);
}

// ---- Members -------------------------------------------------------------

bool clsExportDialogFrame::IsUseHeader() const { return chkIsUseHeader->isChecked(); }
// Does not touch the changed flag, since setChecked() emits no clicked.
void clsExportDialogFrame::setIsUseHeader(bool v) { chkIsUseHeader->setChecked(v); }

// Finds the output file behind a list row, or null when there is no such row. Several rows can
// lead to one file. The stored positions are out of date as soon as files are moved or removed, so
// such a change must be followed by myRefreshList().
clsExportItem *clsExportDialogFrame::GetItemObject(qint32 row) const
{
    const QTreeWidgetItem *r = gExportListRow(cLView, row);
    // The owning file's position stands in the last, hidden column.
    return r ? mExport->Items().Item(r->text(cLView->columnCount() - 1).toInt()) : nullptr;
}

// A ticked box means that its side has no limit, so a range is in use as soon as one box is clear:
// start ticked and end set to a date gives true.
bool clsExportDialogFrame::IsUseRange() const { return !(IsUseRangeStart() && IsUseRangeEnd()); }
bool clsExportDialogFrame::IsUseRangeStart() const { return chkIsUseRangeStart->isChecked(); }

void clsExportDialogFrame::setIsUseRangeStart(bool v)
{
    chkIsUseRangeStart->setChecked(v);
    // setChecked() does not run the clicked handler, so the editors must be switched here.
    myEnableRange();
}

bool clsExportDialogFrame::IsUseRangeEnd() const { return chkIsUseRangeEnd->isChecked(); }

void clsExportDialogFrame::setIsUseRangeEnd(bool v)
{
    chkIsUseRangeEnd->setChecked(v);
    myEnableRange();
}

void clsExportDialogFrame::myEnableRange()
{
    // The labels and editors of a side are of use only while its box is clear, since RangeStart()
    // and RangeEnd() ignore them otherwise.
    for (QWidget *w : std::initializer_list<QWidget *>{lblRangeStart, cRangeStartDate, cRangeStartTime})
        w->setEnabled(!chkIsUseRangeStart->isChecked());
    for (QWidget *w : std::initializer_list<QWidget *>{lblRangeEnd, cRangeEndDate, cRangeEndTime})
        w->setEnabled(!chkIsUseRangeEnd->isChecked());
}

QDateTime clsExportDialogFrame::RangeStart() const
{
    // With the box ticked the zero date is returned, whatever the disabled editors still show.
    return IsUseRangeStart() ? gZeroDate() : composed(cRangeStartDate, cRangeStartTime);
}

// Counterpart of RangeStart(): the zero date ticks the box, any other value clears it and goes
// into the editors without its seconds, so 10:15:42 becomes 10:15.
void clsExportDialogFrame::setRangeStart(const QDateTime &d)
{
    if (!gIsZeroDate(d)) {
        setIsUseRangeStart(false);
        cRangeStartDate->setDate(d.date());
        cRangeStartTime->setTime(QTime(d.time().hour(), d.time().minute()));
    } else {
        setIsUseRangeStart(true);
        // The editors still get a value, today at 00:00, which is what the user starts from after
        // clearing the box.
        cRangeStartDate->setDate(gNow().date());
        cRangeStartTime->setTime(QTime(0, 0));
    }
}

QDateTime clsExportDialogFrame::RangeEnd() const
{
    return IsUseRangeEnd() ? RangeEndNone() : composed(cRangeEndDate, cRangeEndTime);
}

void clsExportDialogFrame::setRangeEnd(const QDateTime &d)
{
    // Only the exact marker counts as "no limit". An end one minute earlier, 2999/12/31 23:58, is
    // shown as a real limit.
    if (d != RangeEndNone()) {
        setIsUseRangeEnd(false);
        cRangeEndDate->setDate(d.date());
        cRangeEndTime->setTime(QTime(d.time().hour(), d.time().minute()));
    } else {
        setIsUseRangeEnd(true);
        cRangeEndDate->setDate(gNow().date());
        // 23:59 rather than 00:00, so that clearing the box offers an end that still takes in
        // today's data.
        cRangeEndTime->setTime(QTime(23, 59));
    }
}

QString clsExportDialogFrame::DateTimeDelimiter() const
{
    // Any index other than 1 counts as the blank, including -1 for no selection.
    return cmbDateTimeDelimiter->currentIndex() == 1 ? QStringLiteral(",") : QStringLiteral(" ");
}

void clsExportDialogFrame::setDateTimeDelimiter(const QString &v)
{
    // Any text but a comma selects the blank, so an unexpected delimiter is replaced by a blank at
    // the next save.
    cmbDateTimeDelimiter->setCurrentIndex(v == QLatin1String(",") ? 1 : 0);
}

bool clsExportDialogFrame::DateTimeIsUseSec() const { return chkDateTimeIsUseSec->isChecked(); }
void clsExportDialogFrame::setDateTimeIsUseSec(bool v) { chkDateTimeIsUseSec->setChecked(v); }
bool clsExportDialogFrame::DateTimeIs24() const { return chkDateTimeIs24->isChecked(); }
void clsExportDialogFrame::setDateTimeIs24(bool v) { chkDateTimeIs24->setChecked(v); }
bool clsExportDialogFrame::IsUseSensorOption() const { return optSensorOption[0]->isChecked(); }

void clsExportDialogFrame::setIsUseSensorOption(bool v)
{
    // Has to be read before the button is set. The list is rebuilt only on a real change, because
    // a rebuild with mode 2 moves the selection to the first row.
    const bool changed = v != IsUseSensorOption();
    // The old choice needs no call of its own: the two buttons are in one exclusive group, so
    // checking one clears the other.
    optSensorOption[v ? 0 : 1]->setChecked(true);
    if (changed)
        myRefreshList(2);
}

// ---- Pages, flag, profiles ------------------------------------------------

void clsExportDialogFrame::myShowPage(int page)
{
    fraPage[0]->setVisible(page == 0);
    fraPage[1]->setVisible(page == 1);
    // Code switches pages too, for example to show the folder field after a failed check, so the
    // button has to follow the page.
    optTab[size_t(page)]->setChecked(true);
    mCurPage = qint16(page);
}

void clsExportDialogFrame::mySetChanged(bool on)
{
    // The button is the flag itself. Enabling or disabling it for another purpose would change
    // what myIsChanged() answers.
    cmdApply->setEnabled(on);
}

bool clsExportDialogFrame::myIsChanged() const
{
    // isEnabled() is also false while the parent fraMenu is disabled, so the answer means
    // something only when myLock() does not hold the dialog.
    return cmdApply->isEnabled();
}

void clsExportDialogFrame::cmbProfile_Click()
{
    const QString name = cmbProfile->currentText();
    // Stops the repeat call: when a refused change puts the old name back with SelectItem(), this
    // handler runs again, finds the name unchanged and leaves the edits alone.
    if (name == mCurProfileName)
        return;
    // The question is asked only when a profile is already shown and has been changed; the order
    // of the terms keeps it from appearing otherwise.
    const bool proceed = mCurProfileName.isEmpty() || !myIsChanged() || myConfirmSave(mCurProfileName);
    if (proceed) {
        myLoadExportProfile(name);
        mCurProfileName = name;
        myShowPage(0);
    } else {
        mProfiles->SelectItem(mCurProfileName);
    }
}

// True means that the caller may go on, either because the user chose not to save or because the
// save worked. False, after a failed folder check or save, tells the caller to stay on the profile
// shown.
bool clsExportDialogFrame::myConfirmSave(const QString &name)
{
    const auto answer = gPlainMsgBox(this,
                                     QStringLiteral("設定名称「") + name
                                         + QStringLiteral("」の内容は変更されている可能性があります。\r\n設定内容を保存しますか？"),
                                     QMessageBox::Question, QMessageBox::Yes | QMessageBox::No);
    if (answer != QMessageBox::Yes)
        return true;
    if (!myCheckExportDir())
        return false;
    // A save that failed keeps the edits and the profile shown.
    return mySaveExportProfile(name);
}

// Replaces the model first and then brings the controls into line with it. A profile that cannot
// be read is reported and leaves a cleared model, so the controls do not go on showing the
// settings of the previous profile.
void clsExportDialogFrame::myLoadExportProfile(const QString &name)
{
    const QString path = clsExportProfiles::GetFullPathFileName(name, m_frame.kind);
    // With missingProfileIsDefault set, a name without a file simply means a cleared model,
    // without a message. Otherwise a missing file goes to LoadParameter() like any other.
    if (m_frame.missingProfileIsDefault && !gFileExists(path)) {
        mExport->Clear();
    } else if (!mExport->LoadParameter(path)) {
        gPlainMsgBox(this, QStringLiteral("エクスポート設定の読み込みに失敗しました。"));
        mExport->Clear();
    }
    txtExportDir->setText(mExport->ExportDir());
    const clsExtractData &x = mExport->Extract();
    // When the profile uses no range, the dates stored in it are passed over and both sides get
    // their "no limit" markers.
    setRangeStart(x.IsUseRange() ? x.RangeStart() : gZeroDate());
    setRangeEnd(x.IsUseRange() ? x.RangeEnd() : RangeEndNone());
    if (m_frame.hasCsvOptions) {
        setIsUseHeader(mExport->IsUseHeader());
        setDateTimeDelimiter(mExport->DateTimeDelimiter());
        setDateTimeIsUseSec(mExport->IsUseSec());
        setDateTimeIs24(mExport->IsUse24());
    }
    // Compared before the button is set below; afterwards the two sides would be equal and the
    // change could no longer be seen.
    const bool optionChanged = m_frame.hasSensorOption && mExport->IsUseSensorOption() != IsUseSensorOption();
    if (m_frame.hasSensorOption)
        optSensorOption[mExport->IsUseSensorOption() ? 0 : 1]->setChecked(true);
    myRefreshList(0);
    if (optionChanged)
        myRefreshList(2);
    // Must stay last, since filling the date and time editors above can raise the flag.
    mySetChanged(false);
}

// Copies the controls into the model and then writes the file. The output files need no copying
// because they are edited in the model itself. The copied values stay there when writing fails,
// which lets cmdOK_Click() export with the settings shown.
bool clsExportDialogFrame::mySaveExportProfile(const QString &name)
{
    mExport->setExportDir(txtExportDir->text());
    // With one box ticked the range is still in use and that side stores its marker, for example
    // the zero date up to 2024/03/31 23:59.
    mExport->Extract().setIsUseRange(IsUseRange());
    mExport->Extract().setRangeStart(RangeStart());
    mExport->Extract().setRangeEnd(RangeEnd());
    // Settings without a control here are written back as they were read.
    if (m_frame.hasCsvOptions) {
        mExport->setIsUseHeader(IsUseHeader());
        mExport->setDateTimeDelimiter(DateTimeDelimiter());
        mExport->setIsUseSec(DateTimeIsUseSec());
        mExport->setIsUse24(DateTimeIs24());
    }
    if (m_frame.hasSensorOption)
        mExport->setIsUseSensorOption(IsUseSensorOption());
    if (mProfiles->SaveProfile(name, m_frame.kind, *mExport)) {
        mySetChanged(false);
        return true;
    }
    gPlainMsgBox(this, QStringLiteral("エクスポート設定の保存に失敗しました。"));
    return false;
}

void clsExportDialogFrame::cmdProfileNew_Click()
{
    // Edits to the profile shown are settled before a new name is asked for. If they were to be
    // saved and could not be, no new profile is started.
    if (myIsChanged() && !myConfirmSave(cmbProfile->currentText())) {
        cmbProfile->setFocus();
        return;
    }
    frmExportProfileName dlg(this);
    dlg.InitDialog(mProfiles.get(), QString());
    dlg.exec();
    if (!dlg.IsCancel()) {
        mProfiles->Add(dlg.Name());
        // Changes the combo box, whose handler then loads the new profile and makes it the current
        // one.
        mProfiles->SelectItem(dlg.Name());
    }
    cmbProfile->setFocus();
}

// Renames the profile shown. The default profile keeps its name, so the user is offered a save
// under another name instead, which leaves the default entry in place.
void clsExportDialogFrame::cmdProfileEdit_Click()
{
    const QString shown = cmbProfile->currentText();
    if (shown == clsExportProfiles::DefaultProfileName()) {
        const auto answer = gPlainMsgBox(this,
                                         QStringLiteral("＜デフォルト設定＞の名称は変更できません。別の名前で保存しますか？"),
                                         QMessageBox::Question, QMessageBox::Yes | QMessageBox::No);
        if (answer != QMessageBox::Yes)
            return;
        frmExportProfileName dlg(this);
        dlg.InitDialog(mProfiles.get(), QString());
        dlg.exec();
        if (!dlg.IsCancel()) {
            const QString name = dlg.Name();
            // The saved settings are what the new name loads; a name
            // whose file could not be written is not listed.
            if (mySaveExportProfile(name)) {
                // The save has lowered the changed flag, so selecting the new entry raises no
                // question and loads the file just written.
                mProfiles->Add(name);
                mProfiles->SelectItem(name);
            }
        }
        cmbProfile->setFocus();
        return;
    }
    frmExportProfileName dlg(this);
    dlg.InitDialog(mProfiles.get(), shown);
    dlg.exec();
    if (!dlg.IsCancel()) {
        const QString name = dlg.Name();
        mProfiles->Rename(shown, name, m_frame.kind);
        // The entry now carries the new name: it is the profile shown.
        mCurProfileName = name;
        // The current name already matches, so cmbProfile_Click() returns at once and unsaved
        // edits stay in the controls.
        mProfiles->SelectItem(name);
    }
    cmbProfile->setFocus();
}

void clsExportDialogFrame::cmdProfileDel_Click()
{
    const QString shown = cmbProfile->currentText();
    if (shown == clsExportProfiles::DefaultProfileName()) {
        gPlainMsgBox(this, QStringLiteral("＜デフォルト設定＞は削除できません。"), QMessageBox::Information);
        return;
    }
    const auto answer = gPlainMsgBox(this,
                                     QStringLiteral("設定名称「") + shown + QStringLiteral("」を削除します。\r\n削除してよろしいですか？"),
                                     QMessageBox::Question, QMessageBox::Yes | QMessageBox::No);
    if (answer == QMessageBox::No)
        return;
    // Cleared before the entry goes, so that a change of the combo box does not offer to save the
    // profile being deleted, which would write its file again.
    mCurProfileName.clear();
    mProfiles->Remove(shown, m_frame.kind);
    mProfiles->SelectItem(clsExportProfiles::DefaultProfileName());
    cmbProfile->setFocus();
}

void clsExportDialogFrame::cmdApply_Click()
{
    // The folder check shows its own message, so the focus moves to the profile box only when the
    // save itself failed.
    if (myCheckExportDir() && !mySaveExportProfile(cmbProfile->currentText()))
        cmbProfile->setFocus();
}

// ---- The list of output files -------------------------------------------

void clsExportDialogFrame::myRefreshList(int mode)
{
    // Both the row and the file position are taken before clear(). The rows still hold the old
    // positions while the model may have changed: after file 3 was moved up, its row finds the
    // file now at 3, so mode 4 selects file 2, the one that moved.
    const qint32 oldRow = gExportListSelectedRow(cLView);
    const clsExportItem *oldItem = GetItemObject(oldRow);
    const qint32 oldItemPos = oldItem ? oldItem->Index() : 0;
    cLView->clear();
    // The values exported to ZEL files never carry the display options.
    const bool withOptions = m_frame.hasSensorOption && IsUseSensorOption();
    QList<QTreeWidgetItem *> rows;
    // Holds the 1-based first row of each file in list order. Files with 2, 1 and 3 rows give 1, 3
    // and 4.
    std::vector<qint32> firstRowOfItem;
    for (const clsExportItem *item : mExport->Items()) {
        firstRowOfItem.push_back(qint32(rows.size()) + 1);
        if (m_frame.list == ListKind::Talven)
            myAddTalvenRows(*item, rows);
        else
            myAddRows(*item, withOptions, rows);
    }
    cLView->addTopLevelItems(rows);
    const qint32 n = qint32(rows.size());
    if (n == 0)
        return;
    const qint32 items = qint32(firstRowOfItem.size());
    // Turns a 1-based file position into its first row, with 0 for a position outside the list.
    auto firstOf = [&](qint32 itemPos) -> qint32 {
        return itemPos >= 1 && itemPos <= items ? firstRowOfItem[size_t(itemPos - 1)] : 0;
    };
    qint32 target = 1;
    // The mode picks the row to select: 1 the last file, 3 the same row after a removal, 4 and 5
    // the neighbour above or below, any other value the first row. For mode 3, old row 5 with 4
    // rows left gives row 4.
    switch (mode) {
    case 1: target = firstRowOfItem.back(); break;
    case 3: target = oldRow >= 1 && oldRow < n ? oldRow : n; break;
    case 4: target = firstOf(oldItemPos - 1); break;
    case 5: target = oldItemPos < items ? firstOf(oldItemPos + 1) : 0; break;
    default: break;
    }
    gExportListSelectRow(cLView, target);
}

// Adds one row for each data type of each sensor. The file name and icon stand on the first row of
// the file, the sensor name on the first row of the sensor. myCheckFileNameDup() depends on the
// blank name cells to count a file once.
void clsExportDialogFrame::myAddRows(const clsExportItem &item, bool withOptions, QList<QTreeWidgetItem *> &rows) const
{
    const QIcon icon = gMainImage(QStringLiteral("IMG_SQR_BLUE"));
    const bool zel = m_frame.list == ListKind::Zel;
    for (const clsExportChild *c : item.Childs()) {
        clsSensor &s = *c->Sensor();
        // The sensor's own options are involved here, not a copy, so each backup needs its
        // restore. The names are read between the two, and the guard runs the restore at the end
        // of the pass even when a call throws.
        if (!withOptions)
            s.SensorOptionBackup();
        const auto restore = qScopeGuard([&] {
            if (!withOptions)
                s.SensorOptionRestore();
        });
        bool firstOfSensor = true;
        for (const clsExportType *t : c->Types()) {
            const bool firstOfItem = c->Index() == 1 && firstOfSensor;
            QStringList cells{firstOfItem ? item.FileName() : QString(), firstOfSensor ? s.Name() : QString(),
                              s.SensorTypeName() + QLatin1Char(' ') + s.DataTypeName(t->DataType())};
            if (zel)
                cells << t->ZelSensorName();
            cells << t->Extract().GetSettingTextSimple() << QString::number(item.Index());
            auto *row = new QTreeWidgetItem(cells);
            if (firstOfItem)
                row->setIcon(0, icon);
            firstOfSensor = false;
            rows.append(row);
        }
    }
}

// Shows a file by direction instead of by data type: the first sensor is X, the second Y, and
// further ones get no row. The filter column shows the setting of the first data type of the X
// sensor.
void clsExportDialogFrame::myAddTalvenRows(const clsExportItem &item, QList<QTreeWidgetItem *> &rows) const
{
    const clsExportChilds &childs = item.Childs();
    // Item(1) below needs at least one sensor, so a file without any adds no row.
    if (childs.Count() == 0)
        return;
    const clsExportChild *x = childs.Item(1);
    // The direction labels appear only with two sensors; a single one is shown by its plain name.
    const bool twoWay = childs.Count() >= 2;
    const clsTalvenSensor &kind = item.Talven();
    const QString index = QString::number(item.Index());
    auto *first = new QTreeWidgetItem(
        {item.FileName(), kind.SensorTypeName(),
         (twoWay ? QStringLiteral("X方向：") : QString()) + x->Sensor()->Name(),
         x->Types().Count() > 0 ? x->Types().Item(1)->Extract().GetSettingTextSimple() : QString(),
         kind.IsUseNR() ? kind.NR() + QStringLiteral("値") : QString(), index});
    first->setIcon(0, gMainImage(QStringLiteral("IMG_SQR_BLUE")));
    // Both rows carry the same file position, so editing, deleting and moving work from either of
    // them.
    rows.append(first);
    if (twoWay)
        rows.append(new QTreeWidgetItem(
            {QString(), QString(), QStringLiteral("Y方向：") + childs.Item(2)->Sensor()->Name(), QString(), QString(), index}));
}

// Runs the editor without an existing item and hands the new one to the caller. Null means
// cancelled, in which case cmdAdd_Click() leaves model, list and flag alone.
std::unique_ptr<clsExportItem> clsExportDialogFrame::myRunNewEditor()
{
    std::unique_ptr<frmExportManyCsv_EditItem> editor = myNewEditor();
    editor->InitDialog(nullptr, IsUseSensorOption());
    editor->exec();
    return editor->IsCancel() ? nullptr : editor->TakeItem();
}

bool clsExportDialogFrame::myRunEditor(clsExportItem &item)
{
    std::unique_ptr<frmExportManyCsv_EditItem> editor = myNewEditor();
    editor->InitDialog(&item, IsUseSensorOption());
    editor->exec();
    if (editor->IsCancel())
        return false;
    // Copies into the existing object instead of replacing it, so the caller's pointer and the
    // place of the file in the list stay valid.
    editor->GetItem()->Copy(item);
    return true;
}

// Does nothing here. cmdAddMany_Click() calls it for each file it adds, when the entry is already
// in the model but its extraction settings have not yet been written.
void clsExportDialogFrame::myAfterAddSingle(frmExportManyCsv_SelectSensor &, qint32, clsExportType &)
{
}

void clsExportDialogFrame::cmdAdd_Click()
{
    if (std::unique_ptr<clsExportItem> item = myRunNewEditor()) {
        // Ownership passes to the model, so item is empty from here on. Mode 1 then selects the
        // last file in the list.
        mExport->Items().AddObject(std::move(item));
        myRefreshList(1);
        mySetChanged();
    }
    cLView->setFocus();
}

void clsExportDialogFrame::cmdAddMany_Click()
{
    std::unique_ptr<frmExportManyCsv_SelectSensor> picker = myNewPicker();
    picker->InitDialog(nullptr, nullptr, m_frame.hasSensorOption && IsUseSensorOption());
    picker->exec();
    if (!picker->IsCancel()) {
        for (qint32 r = 1; r <= picker->RowCount(); ++r) {
            if (!picker->IsRowSelected(r))
                continue;
            // A row whose sensor is not found in gSensors is skipped, and the other selected rows
            // are still added.
            clsSensor *s = gSensors.Item(picker->GetSensorID(r));
            if (!s)
                continue;
            clsExportType *t = mExport->Items().AddSingle(s, picker->GetDataType(r), m_frame.extension);
            myAfterAddSingle(*picker, r, *t);
            picker->WriteExtractSetting(t->Extract());
        }
        // One rebuild after the loop is enough, as the loop works on the model and the picker and
        // does not read the list.
        myRefreshList(1);
        mySetChanged();
    }
    cLView->setFocus();
}

void clsExportDialogFrame::cmdEdit_Click()
{
    clsExportItem *item = GetItemObject(gExportListSelectedRow(cLView));
    if (!item)
        return;
    if (myRunEditor(*item)) {
        myRefreshList(2);
        // The rebuild has selected the first row, so the edited file is looked up again by its
        // name, which may be new. The name stands only on the first row of a file; of two files
        // with the same name the upper one is selected.
        for (qint32 r = 1; r <= cLView->topLevelItemCount(); ++r) {
            if (gExportListRow(cLView, r)->text(0) == item->FileName()) {
                gExportListSelectRow(cLView, r);
                break;
            }
        }
        mySetChanged();
    }
    cLView->setFocus();
}

void clsExportDialogFrame::cmdDel_Click()
{
    const clsExportItem *item = GetItemObject(gExportListSelectedRow(cLView));
    if (!item)
        return;
    const auto answer = gPlainMsgBox(this, QStringLiteral("選択された出力対象を削除します。\r\n削除してよろしいですか？"),
                                     QMessageBox::Question, QMessageBox::Yes | QMessageBox::No);
    if (answer != QMessageBox::No) {
        // item points to the file removed here, so it must not be used after this line.
        mExport->Items().Remove(item->Index());
        myRefreshList(3);
        mySetChanged();
    }
    cLView->setFocus();
}

void clsExportDialogFrame::cmdSortUp_Click()
{
    const clsExportItem *item = GetItemObject(gExportListSelectedRow(cLView));
    // Positions start at 1, so the first file has nothing above it to change places with. Without
    // a selected file the model, list and flag stay as they are.
    if (item && item->Index() > 1) {
        mExport->Items().SortUp(item->Index());
        myRefreshList(4);
        mySetChanged();
    }
    cLView->setFocus();
}

void clsExportDialogFrame::cmdSortDown_Click()
{
    const clsExportItem *item = GetItemObject(gExportListSelectedRow(cLView));
    // The position of the last file equals Count(), so it cannot move further down. Mode 5 then
    // keeps the selection on the file that moved.
    if (item && item->Index() != mExport->Items().Count()) {
        mExport->Items().SortDown(item->Index());
        myRefreshList(5);
        mySetChanged();
    }
    cLView->setFocus();
}

void clsExportDialogFrame::cmdBrowse_Click()
{
    const QString folder = gBrowseForFolder(QStringLiteral("フォルダの選択"), this, 0, BIF_RETURNONLYFSDIRS, QString());
    if (!folder.isEmpty()) {
        txtExportDir->setText(folder);
        // setText() does not emit textEdited, so the flag has to be raised here. An empty result
        // leaves the old folder in place.
        mySetChanged();
    }
    txtExportDir->setFocus();
}

// ---- Checks -----------------------------------------------------------------

bool clsExportDialogFrame::myCheckExportDir()
{
    // True when the folder exists or has just been created. An empty entry and a failed creation
    // share the warning at the end through msg, while a refused creation returns without a second
    // message.
    const QString folder = txtExportDir->text();
    QString msg;
    // A lone separator is what an empty folder text becomes in the model.
    if (gIsBlankText(folder) || folder == QLatin1String("/")) {
        msg = QStringLiteral("出力先フォルダが入力されていません。");
    } else if (gFolderExists(folder)) {
        return true;
    } else {
        // Brings up the page with the folder field before the question, as the check can also
        // start from the other page.
        myShowPage(0);
        txtExportDir->setFocus();
        const auto answer = gPlainMsgBox(
            this, folder + QStringLiteral("\r\n\r\nこのフォルダは存在しません。新規にフォルダを作成してもよろしいですか？"),
            QMessageBox::Question, QMessageBox::Ok | QMessageBox::Cancel);
        if (answer != QMessageBox::Ok)
            return false;
        // The returned text is the error message; an empty one means that the folder was created.
        msg = gCreateFolder(folder);
        if (msg.isEmpty())
            return true;
    }
    myShowPage(0);
    gPlainMsgBox(this, msg, QMessageBox::Warning);
    return false;
}

// Compares the names without regard to case, since "A.csv" and "a.csv" are one file on Windows and
// the later export would replace the earlier. It reads the names from the list, which must
// therefore be up to date with the model.
bool clsExportDialogFrame::myCheckFileNameDup()
{
    QStringList above;
    for (qint32 r = 1; r <= cLView->topLevelItemCount(); ++r) {
        const QString name = gExportListRow(cLView, r)->text(0);
        if (name.isEmpty())
            continue;
        const QString lower = name.toLower();
        if (above.contains(lower)) {
            myShowPage(0);
            gPlainMsgBox(this, QStringLiteral("ファイル名が重複しています。\r\n別の名前に変更してください。"),
                         QMessageBox::Information);
            gExportListSelectRow(cLView, r);
            cLView->setFocus();
            return false;
        }
        above.append(lower);
    }
    return true;
}

// ---- Export -------------------------------------------------------------------

void clsExportDialogFrame::myLock(bool locked)
{
    // The progress panel is not in this list, so its stop button can still be clicked while the
    // rest is disabled.
    for (QWidget *w : std::initializer_list<QWidget *>{cmdOK, cmdCancel, fraMenu, fraTab, fraPage[0], fraPage[1]})
        w->setEnabled(!locked);
    if (locked) {
        picProgMsg->ShowInFront();
    } else {
        picProgMsg->hide();
    }
}

// Confirms, checks, saves the profile and then runs the export inside a locked section. Only a
// complete export goes on to the cmdOK_Click() of the base class; after an error or a cancel the
// settings stay on view for another try.
void clsExportDialogFrame::cmdOK_Click()
{
    const auto go = gPlainMsgBox(this,
                                 QStringLiteral("エクスポートを実行します。\r\n\r\n注意：出力先フォルダに同名ファイルがあった場合は上書きされます！"
                                                "\r\n\r\n実行してよろしいですか？"),
                                 QMessageBox::Question, QMessageBox::Ok | QMessageBox::Cancel);
    if (go != QMessageBox::Ok)
        return;
    if (mExport->Items().Count() == 0) {
        gPlainMsgBox(this, QStringLiteral("エクスポート対象が設定されていません。"), QMessageBox::Information);
        return;
    }
    // The second check runs only after the first has passed, so the user gets the message of one
    // problem at a time.
    if (!myCheckExportDir() || !myCheckFileNameDup())
        return;
    const QString name = cmbProfile->currentText();
    // The export runs on the settings shown even when they could not be
    // kept: the user has been told.
    clsSaveReport saved;
    saved.Check(mProfiles->SaveLastProfileName(name, m_frame.kind),
                gGetExportProfileDir(m_frame.kind) + QString::fromLatin1(clsExportProfiles::LastProfileFileName));
    saved.Report(this);
    if (!mySaveExportProfile(name))
        gLogDebug.Add(1, QStringLiteral("cmdOK_Click() ProfileNotSaved = ") + name);

    // Declared outside the block so that the guard has unlocked the dialog and restored the cursor
    // before one of the message boxes below opens.
    qint32 result = 0;
    {
        QApplication::setOverrideCursor(Qt::BusyCursor);
        myLock(true);
        // Runs also when ExportExec() throws. Without it the dialog would stay disabled behind the
        // panel and the busy cursor would remain for the whole application.
        const auto unlock = qScopeGuard([this] {
            myLock(false);
            mProgBar->ProgStop();
            QApplication::restoreOverrideCursor();
        });
        // A provisional total for the time of preparation; ExportStart() replaces it with the real
        // count.
        mProgBar->ProgStart(10);
        // Cleared for every run, otherwise a stop pressed in an earlier run would end this one at
        // its first status call.
        mIsExportCancel = false;
        result = m_engine->ExportExec();
    }
    // 0 means complete, 1 an error whose text the engine keeps, and any other value is shown as a
    // cancel.
    if (result == 0) {
        gPlainMsgBox(this, QStringLiteral("エクスポートを完了しました。"), QMessageBox::Information);
        clsModalDialog::cmdOK_Click();
    } else if (result == 1) {
        gPlainMsgBox(this, QStringLiteral("処理の途中でエラーが発生しました。\r\n") + m_engine->GetErrMsg(),
                     QMessageBox::Information);
    } else {
        gPlainMsgBox(this, QStringLiteral("処理の途中でキャンセルされました。"), QMessageBox::Information);
    }
}

void clsExportDialogFrame::cmdCancel_Click()
{
    // A visible panel means that an export is running. The flag is raised before the base class
    // acts, so the engine learns of the cancel at its next status call.
    if (picProgMsg->isVisible())
        mIsExportCancel = true;
    clsModalDialog::cmdCancel_Click();
}

void clsExportDialogFrame::closeEvent(QCloseEvent *event)
{
    // myLock() disables child widgets but not the window itself, so a close request can arrive in
    // the middle of an export and has to stop it as well.
    if (picProgMsg->isVisible())
        mIsExportCancel = true;
    clsModalDialog::closeEvent(event);
}

void clsExportDialogFrame::cmdExportCancel_Click()
{
    // Only leaves a note: this click is handled inside a yield of the running export, which goes
    // on until ExportStatus() passes the cancel to the engine.
    mIsExportCancel = true;
}

void clsExportDialogFrame::cmdHelp_Click()
{
    gShowHelpTopic(m_frame.helpId);
}

// Leaves the last quotation bracket open; the callers close it with the rest of their sentence.
QString clsExportDialogFrame::myProgressHead(const clsExportItem &item, const clsExportChild &child) const
{
    return QStringLiteral("ファイル「") + item.FileName() + QStringLiteral("」へセンサ「") + child.Sensor()->Name();
}

void clsExportDialogFrame::FileReadStart(clsExportItem &item, clsExportChild &child)
{
    lblProgMsg->setText(myProgressHead(item, child) + QStringLiteral("」を出力する準備をしています．．．"));
    // The export runs inside a click handler, so without a yield the new text would not be painted
    // before the engine goes on.
    gYieldToGuiNow();
}

void clsExportDialogFrame::ExportStart(clsExportItem &item, clsExportChild &child, qint32 count)
{
    // For 120 rows the text ends in "( 0 / 00120 )", the same form that ExportStatus() continues.
    lblProgMsg->setText(myProgressHead(item, child) + QStringLiteral("」を出力しています．．．( 0 / ")
                        + gFormatZeroPadded(count, 5) + QStringLiteral(" )"));
    // Starts the bar afresh with the count of this sensor, so it shows the progress within one
    // sensor and not of the whole export.
    mProgBar->ProgStart(count);
    gYieldToGui();
}

void clsExportDialogFrame::ExportStatus(clsExportItem &item, clsExportChild &child, qint32 count, qint32 index,
                                    qint16 &cancel)
{
    lblProgMsg->setText(myProgressHead(item, child) + QStringLiteral("」を出力しています．．．( ")
                        + gFormatZeroPadded(index, 5) + QStringLiteral(" / ") + gFormatZeroPadded(count, 5)
                        + QStringLiteral(" )"));
    mProgBar->setPos(index);
    // The click on the stop button is handled during this yield. The flag is tested after it, so
    // the click takes effect in the same call.
    gYieldToGui();
    // cancel is set to 1 on request and otherwise left as the engine passed it.
    if (mIsExportCancel)
        cancel = 1;
}
