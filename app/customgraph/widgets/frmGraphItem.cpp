/*
 * Edits one custom graph: its name and memo, the page size, the time axis, and the child graphs
 * with their order and heights. myLoad takes the graph from gCustomGraphs and, for an existing
 * one, reads its page into m_page. Edits in the graph list change m_page at once, while the other
 * fields are carried over on OK, after myCheckInput has passed; mySave then writes the register,
 * the graph's settings and its page. A new graph is registered as soon as the dialog is built, so
 * cancelling has to take it out again.
 */
#include "customgraph/widgets/frmGraphItem.h"

#include "core/clsDlgArgs.h"
#include "core/modGlobals.h"
#include "core/modMain.h"
#include "core/modNumberText.h"
#include "core/modScreenUnits.h"
#include "core/modTextCheckTool.h"
#include "core/modVocabulary.h"
#include "core/widgets/clsSaveReport.h"
#include "core/widgets/modMainForm.h"
#include "core/widgets/modMainWidgets.h"
#include "core/widgets/modMyAppCombos.h"
#include "core/widgets/modPlainMsgBox.h"
#include "core/widgets/modTextCheckToolWidgets.h"
#include "customgraph/clsGraphItems.h"
#include "customgraph/widgets/frmGraphHeight.h"
#include "customgraph/widgets/frmGraphSelect.h"
#include "graph/clsGraphChild.h"
#include "graph/clsGraphChilds.h"
#include "graph/clsGraphFrame.h"
#include "model/clsFolders.h"
#include "model/clsSensors.h"
#include "model/widgets/modFrmShowSensor.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <vector>

namespace {

const QString kDigits = QStringLiteral("0123456789");

// A width of 0 fixes nothing, which lets the name and memo fields stretch with the layout.
QLineEdit *myNewText(QWidget *parent, const QString &name, int width, bool digitsOnly)
{
    auto *text = new QLineEdit(parent);
    text->setObjectName(name);
    if (width > 0)
        text->setFixedWidth(width);
    gSelectAllTextOnFocus(text);
    if (digitsOnly)
        gSetTypedCharFilter(text, kDigits);
    return text;
}

// A whole number of a text of digits, or -1 when the text is none.
qint32 myWholeNumber(const QString &text)
{
    // toInt also fails on an empty text and on a number beyond 32 bits, so 99999999999 gives -1
    // too. BaseTime relies on -1 lying outside its ranges; the size and split getters turn it into
    // 0.
    bool ok = false;
    const qint32 v = text.trimmed().toInt(&ok);
    return ok ? v : -1;
}

// Ends with a line break because cmdAdd_Click appends a second sentence that differs between its
// two messages.
QString myLimitText()
{
    return QStringLiteral("子グラフの最大数は「") + QString::number(frmGraphItem::MaxChildCount)
           + QStringLiteral("」個までです。") + kCrLf;
}

} // namespace

// The controls must exist before myLoad writes into them. m_page is made here, so a new graph, for
// which no page is loaded, starts from the defaults of clsGraphFrame.
frmGraphItem::frmGraphItem(QWidget *parent) : clsModalDialog(parent, true), m_page(std::make_unique<clsGraphFrame>())
{
    setObjectName(QStringLiteral("frmGraphItem"));
    myBuildControls();
    myLoad();
}

// Defined here because the unique_ptr needs the complete clsGraphFrame type to delete the page.
frmGraphItem::~frmGraphItem() = default;

void frmGraphItem::myBuildControls()
{
    const int dpi = logicalDpiX();
    // Widths are given in twips, 1440 to the inch, so that they follow the screen resolution: 800
    // twips are about 53 pixels at 96 dpi.
    const auto px = [dpi](int twips) { return gTwipsToPixels(twips, dpi); };

    Frame1 = new QGroupBox(QStringLiteral("基本設定"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    txtName = myNewText(Frame1, QStringLiteral("txtName"), 0, false);
    txtMemo = myNewText(Frame1, QStringLiteral("txtMemo"), 0, false);
    auto *basic = new QGridLayout(Frame1);
    basic->addWidget(gNewLabel(Frame1, QStringLiteral("Label1"), QStringLiteral("グラフ名：")), 0, 0);
    basic->addWidget(txtName, 0, 1);
    basic->addWidget(gNewLabel(Frame1, QStringLiteral("Label2"), QStringLiteral("説明：")), 1, 0);
    basic->addWidget(txtMemo, 1, 1);

    Frame3 = new QGroupBox(QStringLiteral("ディスプレイ上のサイズ"), this);
    Frame3->setObjectName(QStringLiteral("Frame3"));
    txtSizeW = myNewText(Frame3, QStringLiteral("txtSizeW"), px(800), true);
    txtSizeH = myNewText(Frame3, QStringLiteral("txtSizeH"), px(800), true);
    auto *size = new QHBoxLayout(Frame3);
    size->addWidget(gNewLabel(Frame3, QStringLiteral("Label3"), QStringLiteral("横：")));
    size->addWidget(txtSizeW);
    size->addWidget(gNewLabel(Frame3, QStringLiteral("Label4"), QStringLiteral("px")));
    size->addSpacing(px(300));
    size->addWidget(gNewLabel(Frame3, QStringLiteral("Label5"), QStringLiteral("縦：")));
    size->addWidget(txtSizeH);
    size->addWidget(gNewLabel(Frame3, QStringLiteral("Label6"), QStringLiteral("px")));
    size->addStretch();

    Frame2 = new QGroupBox(QStringLiteral("時間軸設定"), this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    lblXTimeScale = gNewLabel(Frame2, QStringLiteral("lblXTimeScale"), QStringLiteral("時間軸スケール："));
    cmbXTimeUnit = new QComboBox(Frame2);
    cmbXTimeUnit->setObjectName(QStringLiteral("cmbXTimeUnit"));
    cmbXTimeScale = new QComboBox(Frame2);
    cmbXTimeScale->setObjectName(QStringLiteral("cmbXTimeScale"));
    m_optionGroup = new QButtonGroup(this);
    const char *optionCaptions[] = {"現在時刻を基準として時間軸右端の時刻を決定",
                                    "1段目グラフの最新観測時刻を基準として時間軸右端の時刻を決定", "時刻を指定する"};
    for (int i = 0; i < 3; ++i) {
        auto *opt = new QRadioButton(QString::fromUtf8(optionCaptions[i]), Frame2);
        opt->setObjectName(QStringLiteral("optXTimeOption_") + QString::number(i));
        // The button's id is the XTimeOption value stored in the page; id 2, the fixed time, is
        // the one that mySetBaseTimeEnabled and myCheckInput test for.
        m_optionGroup->addButton(opt, i);
        optXTimeOption[size_t(i)] = opt;
    }
    cmbBaseMode = new QComboBox(Frame2);
    cmbBaseMode->setObjectName(QStringLiteral("cmbBaseMode"));
    txtBaseYear = myNewText(Frame2, QStringLiteral("txtBaseYear"), px(600), true);
    lblBaseYear = gNewLabel(Frame2, QStringLiteral("lblBaseYear"), QStringLiteral("年"));
    txtBaseMonth = myNewText(Frame2, QStringLiteral("txtBaseMonth"), px(400), true);
    lblBaseMonth = gNewLabel(Frame2, QStringLiteral("lblBaseMonth"), QStringLiteral("月"));
    txtBaseDay = myNewText(Frame2, QStringLiteral("txtBaseDay"), px(400), true);
    lblBaseDay = gNewLabel(Frame2, QStringLiteral("lblBaseDay"), QStringLiteral("日"));
    txtBaseHour = myNewText(Frame2, QStringLiteral("txtBaseHour"), px(400), true);
    lblBaseHour = gNewLabel(Frame2, QStringLiteral("lblBaseHour"), QStringLiteral("時"));
    auto *axis = new QVBoxLayout(Frame2);
    auto *scale = new QHBoxLayout;
    scale->addWidget(lblXTimeScale);
    scale->addWidget(cmbXTimeUnit);
    scale->addWidget(cmbXTimeScale);
    scale->addStretch();
    axis->addLayout(scale);
    axis->addWidget(gNewLabel(Frame2, QStringLiteral("Label7"), QStringLiteral("--- デフォルト時刻の指定方法 ---")));
    axis->addWidget(optXTimeOption[0]);
    axis->addWidget(optXTimeOption[1]);
    auto *base = new QHBoxLayout;
    base->addWidget(optXTimeOption[2]);
    base->addWidget(cmbBaseMode);
    // The list type is spelled out because the braces mix QLineEdit and QLabel pointers, from
    // which no common type would be deduced.
    for (QWidget *w : std::initializer_list<QWidget *>{txtBaseYear, lblBaseYear, txtBaseMonth, lblBaseMonth, txtBaseDay,
                                                       lblBaseDay, txtBaseHour, lblBaseHour})
        base->addWidget(w);
    base->addStretch();
    axis->addLayout(base);

    fraGraphSelect = new QGroupBox(QStringLiteral("出力グラフの選択"), this);
    fraGraphSelect->setObjectName(QStringLiteral("fraGraphSelect"));
    cLView = new QTreeWidget(fraGraphSelect);
    cLView->setObjectName(QStringLiteral("cLView"));
    cLView->setRootIsDecorated(false);
    cLView->setSelectionMode(QAbstractItemView::SingleSelection);
    cLView->header()->setSectionsMovable(false);
    cLView->setMinimumSize(px(9300), px(2200));
    cmdAdd = gNewButton(fraGraphSelect, QStringLiteral("cmdAdd"), QStringLiteral("追加(&A)..."));
    cmdProperty = gNewButton(fraGraphSelect, QStringLiteral("cmdProperty"), QStringLiteral("プロパティ(&P)..."));
    cmdDel = gNewButton(fraGraphSelect, QStringLiteral("cmdDel"), QStringLiteral("削除(&D)"));
    cmdUp = gNewButton(fraGraphSelect, QStringLiteral("cmdUp"), QStringLiteral("↑上へ"));
    cmdDown = gNewButton(fraGraphSelect, QStringLiteral("cmdDown"), QStringLiteral("↓下へ"));
    chkIs2Col = new QCheckBox(QStringLiteral("2列表示オプション："), fraGraphSelect);
    chkIs2Col->setObjectName(QStringLiteral("chkIs2Col"));
    txtIndexFor2Col = myNewText(fraGraphSelect, QStringLiteral("txtIndexFor2Col"), px(400), true);
    lblIndexFor2Col = gNewLabel(fraGraphSelect, QStringLiteral("lblIndexFor2Col"),
                                QStringLiteral("番目のグラフから2列目に出力"));
    cmdGraphHeight = gNewButton(fraGraphSelect, QStringLiteral("cmdGraphHeight"), QStringLiteral("高さ調整(&H)..."));
    auto *graphs = new QGridLayout(fraGraphSelect);
    graphs->addWidget(cLView, 0, 0, 6, 1);
    graphs->addWidget(cmdAdd, 0, 1);
    graphs->addWidget(cmdProperty, 1, 1);
    graphs->addWidget(cmdDel, 2, 1);
    graphs->addWidget(cmdUp, 3, 1);
    graphs->addWidget(cmdDown, 4, 1);
    auto *twoCol = new QHBoxLayout;
    twoCol->addWidget(chkIs2Col);
    twoCol->addWidget(txtIndexFor2Col);
    twoCol->addWidget(lblIndexFor2Col);
    twoCol->addStretch();
    twoCol->addWidget(cmdGraphHeight);
    graphs->addLayout(twoCol, 6, 0, 1, 2);

    cmdOK = myNewOKButton();
    cmdCancel = myNewCancelButton();
    cmdHelp = gNewButton(this, QStringLiteral("cmdHelp"), QStringLiteral("ヘルプ(&H)"));

    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    auto *left = new QVBoxLayout;
    left->addWidget(Frame1);
    left->addWidget(Frame3);
    top->addLayout(left);
    top->addWidget(Frame2);
    layout->addLayout(top);
    layout->addWidget(fraGraphSelect);
    layout->addLayout(gNewButtonRow({cmdOK, cmdCancel, cmdHelp}));

    connect(cmdHelp, &QPushButton::clicked, this, &frmGraphItem::cmdHelp_Click);
    connect(cmdAdd, &QPushButton::clicked, this, &frmGraphItem::cmdAdd_Click);
    connect(cmdProperty, &QPushButton::clicked, this, &frmGraphItem::cmdProperty_Click);
    connect(cmdDel, &QPushButton::clicked, this, &frmGraphItem::cmdDel_Click);
    connect(cmdUp, &QPushButton::clicked, this, &frmGraphItem::cmdUp_Click);
    connect(cmdDown, &QPushButton::clicked, this, &frmGraphItem::cmdDown_Click);
    connect(cmdGraphHeight, &QPushButton::clicked, this, &frmGraphItem::cmdGraphHeight_Click);
    // currentIndexChanged also fires when code changes the selection, so the scale list is
    // refilled during myLoad as well. The connection therefore has to stand before myLoad runs.
    connect(cmbXTimeUnit, &QComboBox::currentIndexChanged, this, &frmGraphItem::cmbXTimeUnit_Click);
    // idClicked reports clicks by the user but not setChecked, which is why setXTimeOption updates
    // the dependent fields itself.
    connect(m_optionGroup, &QButtonGroup::idClicked, this, &frmGraphItem::mySetBaseTimeEnabled);
    connect(chkIs2Col, &QCheckBox::toggled, this, &frmGraphItem::chkIs2Col_Click);
    connect(cLView, &QTreeWidget::itemDoubleClicked, this, &frmGraphItem::cLView_DblClick);
}

void frmGraphItem::myLoad()
{
    // gDlgArgs carries the caller's wishes: Arg2 is the ID of the graph to edit, or empty for a
    // new graph, which then goes into the folder named by Arg1.
    m_graphItemId = gDlgArgs.Arg2;
    m_isNew = m_graphItemId.isEmpty();
    if (m_isNew) {
        // The new graph enters the register now, before any OK, because it needs an ID;
        // cmdCancel_Click removes it again. m_item is null when no ID is free.
        m_item = gCustomGraphs.Add(gDlgArgs.Arg1, QString());
        gSetupDialogFrame(this, QStringLiteral("カスタムグラフの新規作成"));
    } else {
        m_item = gCustomGraphs.Item(m_graphItemId);
        if (m_item)
            m_item->LoadGraphFrame(*m_page, gSensors, false);
        gSetupDialogFrame(this, QStringLiteral("カスタムグラフのプロパティ"));
    }
    // For a new graph this is the ID that Add chose, which a cancel needs for Remove. The old name
    // and memo are kept because OK writes into the registered graph before saving, and a cancel
    // after a failed save has to put them back.
    if (m_item) {
        m_graphItemId = m_item->GraphItemID();
        m_oldName = m_item->Name();
        m_oldMemo = m_item->Memo();
    }
    // Without a custom graph (no free ID, or one that left the register)
    // there is nothing to save.
    cmdOK->setEnabled(m_item != nullptr);

    // The combos are filled before the setters below select entries in them.
    gFillXTimeUnitCombo(cmbXTimeUnit);
    myInitBaseModeCombo();
    myRefreshChildList();

    txtName->setText(m_item ? m_item->Name() : QString());
    txtMemo->setText(m_item ? m_item->Memo() : QString());
    setSizeW(m_page->DisplaySizeW());
    setSizeH(m_page->DisplaySizeH());
    // The unit goes first. Changing it runs cmbXTimeUnit_Click, which refills the scale list and
    // may reset the month, day and hour fields; a scale or base time set earlier would be lost.
    setXTimeUnit(m_page->XTimeUnit());
    setXTimeScale(m_page->XTimeScale());
    setBaseTime(m_page->XBaseTime());
    setBaseMode(m_page->XBaseMode());
    setXTimeOption(m_page->XTimeOption());
    setIs2Col(m_page->Is2Col());
    setIndexFor2Col(m_page->IndexFor2Col());
    // From here on the flag stands for changes made in the graph list by the user; cmdOK_Click
    // derives its answer to the caller from it.
    m_childListChanged = false;
}

void frmGraphItem::myInitBaseModeCombo()
{
    // The order of the entries matters: BaseMode and setBaseMode take index 0 as "L" and index 1
    // as "R".
    cmbBaseMode->clear();
    cmbBaseMode->addItem(QStringLiteral("時間軸の左端時刻を指定"));
    cmbBaseMode->addItem(QStringLiteral("時間軸の右端時刻を指定"));
    cmbBaseMode->setCurrentIndex(0);
}

// ---- Properties ----------------------------------------------------------------------

qint32 frmGraphItem::SizeW() const
{
    // An unreadable text counts as 0, which myCheckInput refuses before a size can reach the page,
    // as its lower limit is 100.
    return qMax(0, myWholeNumber(txtSizeW->text()));
}

void frmGraphItem::setSizeW(qint32 v)
{
    txtSizeW->setText(QString::number(v));
}

qint32 frmGraphItem::SizeH() const
{
    return qMax(0, myWholeNumber(txtSizeH->text()));
}

void frmGraphItem::setSizeH(qint32 v)
{
    txtSizeH->setText(QString::number(v));
}

qint32 frmGraphItem::XTimeScale() const
{
    return gGetComboItemData(cmbXTimeScale);
}

void frmGraphItem::setXTimeScale(qint32 v)
{
    gSelectComboByItemData(cmbXTimeScale, v);
}

QString frmGraphItem::XTimeUnit() const
{
    return gGetXTimeUnit(cmbXTimeUnit);
}

void frmGraphItem::setXTimeUnit(const QString &v)
{
    gSelectXTimeUnit(cmbXTimeUnit, v);
}

qint32 frmGraphItem::XTimeOption() const
{
    // checkedId is -1 when no button is checked, as after a stored option outside 0..2; such a
    // page gets option 0 on the next OK.
    const int id = m_optionGroup->checkedId();
    return id >= 0 ? id : 0;
}

void frmGraphItem::setXTimeOption(qint32 v)
{
    if (v >= 0 && v < 3) {
        optXTimeOption[size_t(v)]->setChecked(true);
    } else if (QAbstractButton *b = m_optionGroup->checkedButton()) {
        // An option no button stands for shows none selected.
        m_optionGroup->setExclusive(false);
        // An exclusive group refuses to uncheck its checked button, so exclusivity is lifted
        // around this one call.
        b->setChecked(false);
        m_optionGroup->setExclusive(true);
    }
    mySetBaseTimeEnabled();
}

QString frmGraphItem::BaseMode() const
{
    return cmbBaseMode->currentIndex() == 0 ? QStringLiteral("L") : QStringLiteral("R");
}

void frmGraphItem::setBaseMode(const QString &v)
{
    // Any other value leaves the combo as it is, which while loading means the left end chosen by
    // myInitBaseModeCombo.
    if (v == QLatin1String("L"))
        cmbBaseMode->setCurrentIndex(0);
    else if (v == QLatin1String("R"))
        cmbBaseMode->setCurrentIndex(1);
}

QDateTime frmGraphItem::BaseTime() const
{
    const qint32 y = myWholeNumber(txtBaseYear->text());
    const qint32 m = myWholeNumber(txtBaseMonth->text());
    const qint32 d = myWholeNumber(txtBaseDay->text());
    const qint32 h = myWholeNumber(txtBaseHour->text());
    // An unreadable field arrives as -1 and fails its range here, so the result is an invalid
    // QDateTime; cmdOK_Click then keeps the page's old base time.
    if (y < 100 || y > 9999 || m < 1 || m > 12 || d < 1 || d > 31 || h < 0 || h > 23)
        return {};
    // Counting on from the first of the month lets a day past its end run into the next month
    // instead of giving an invalid date: 30 February 2023 is 1 February plus 29 days, 2 March.
    // myCheckInput accepts days up to 31 for any month, so such input does arrive here.
    const QDate date = QDate(y, m, 1).addDays(d - 1);
    return QDateTime(date, QTime(h, 0));
}

void frmGraphItem::setBaseTime(const QDateTime &v)
{
    // An invalid time turns into empty texts, so the four fields are then blank. Minutes and
    // seconds are not shown, and BaseTime builds a full hour again.
    txtBaseYear->setText(v.toString(QStringLiteral("yyyy")));
    txtBaseMonth->setText(v.toString(QStringLiteral("MM")));
    txtBaseDay->setText(v.toString(QStringLiteral("dd")));
    txtBaseHour->setText(v.toString(QStringLiteral("hh")));
}

bool frmGraphItem::Is2Col() const
{
    return chkIs2Col->isChecked();
}

void frmGraphItem::setIs2Col(bool v)
{
    chkIs2Col->setChecked(v);
    // toggled is emitted only when the state changes. Setting the box to the value it already has
    // would leave the split field's enabling untouched, so the slot is called directly.
    chkIs2Col_Click();
}

qint32 frmGraphItem::IndexFor2Col() const
{
    // 0 for an unreadable text lies below the smallest split of 2 that myCheckIndexFor2Col lets
    // pass.
    return qMax(0, myWholeNumber(txtIndexFor2Col->text()));
}

void frmGraphItem::setIndexFor2Col(qint32 v)
{
    txtIndexFor2Col->setText(QString::number(v));
}

// ---- Time axis ---------------------------------------------------------------------

void frmGraphItem::cmbXTimeUnit_Click()
{
    // The scale list depends on the unit, so it is rebuilt before the date fields are adapted.
    // With "m" the hour becomes 00 and the day 01 while the month stays; with "yyyy" the month
    // becomes 01 too.
    const QString unit = XTimeUnit();
    gFillXTimeSpanCombo(cmbXTimeScale, unit);
    mySetBaseTimeEnabled();
    // The fields the unit does not resolve start at their first value.
    if (unit == QLatin1String("d") || unit == QLatin1String("m") || unit == QLatin1String("yyyy"))
        txtBaseHour->setText(QStringLiteral("00"));
    if (unit == QLatin1String("m") || unit == QLatin1String("yyyy"))
        txtBaseDay->setText(QStringLiteral("01"));
    if (unit == QLatin1String("yyyy"))
        txtBaseMonth->setText(QStringLiteral("01"));
}

void frmGraphItem::mySetBaseTimeEnabled()
{
    // The year depends on the option alone; the finer fields also need a unit that resolves them.
    // With the fixed time and unit "d", year, month and day are open, while the hour stays closed
    // at the 00 set by cmbXTimeUnit_Click.
    const bool fixed = m_optionGroup->checkedId() == 2;
    const QString unit = XTimeUnit();
    const bool hours = unit == QLatin1String("h");
    const bool days = unit == QLatin1String("d");
    const bool months = unit == QLatin1String("m");
    cmbBaseMode->setEnabled(fixed);
    const auto set = [](QLineEdit *text, QLabel *label, bool on) {
        text->setEnabled(on);
        label->setEnabled(on);
    };
    // Minutes are treated as years: only the year can be given.
    set(txtBaseYear, lblBaseYear, fixed);
    set(txtBaseMonth, lblBaseMonth, fixed && (hours || days || months));
    set(txtBaseDay, lblBaseDay, fixed && (hours || days));
    set(txtBaseHour, lblBaseHour, fixed && hours);
}

void frmGraphItem::chkIs2Col_Click()
{
    // The number stays in the disabled field, so switching the option off and on again brings the
    // split back.
    const bool on = chkIs2Col->isChecked();
    txtIndexFor2Col->setEnabled(on);
    lblIndexFor2Col->setEnabled(on);
}

// ---- Graph list ----------------------------------------------------------------------

void frmGraphItem::myRefreshChildList()
{
    cLView->setVisible(false);
    const QTreeWidgetItem *current = cLView->selectedItems().isEmpty() ? nullptr : cLView->selectedItems().first();
    // The key is copied out before clear destroys the rows. Remembering the GraphID instead of the
    // row number lets the selection follow a graph that was moved.
    const QString selectedKey = current ? current->data(0, Qt::UserRole).toString() : QString();

    cLView->clear();
    cLView->setColumnCount(7);
    cLView->setHeaderLabels({QStringLiteral("番号"), QStringLiteral("フォルダ名"), QStringLiteral("センサ名"),
                             QStringLiteral("センサタイプ"), QStringLiteral("グラフ種類"),
                             QStringLiteral("グラフタイトル"), QStringLiteral("高さ")});
    const int widths[] = {600, 1600, 1300, 1200, 1600, 2300, 700};
    for (int c = 0; c < 7; ++c)
        cLView->setColumnWidth(c, gTwipsToPixels(widths[c], logicalDpiX()));
    cLView->headerItem()->setTextAlignment(6, Qt::AlignRight | Qt::AlignVCenter);

    const QIcon icon = gMainImage(QStringLiteral("IMG_SQR_BLUE"));
    QTreeWidgetItem *reselect = nullptr;
    for (const clsGraphChild *c : m_page->GraphChilds()) {
        // A graph whose sensor is gone shows empty sensor columns; it can
        // still be deleted.
        const clsSensor *s = c->Sensor();
        const clsFolder *folder = s ? gFolders.Item(s->FolderID()) : nullptr;
        // Rows are added in page order, which mySelectedPosition relies on when it turns a row
        // into a position. The number is padded to two digits, so Index 3 shows as 03.
        auto *row = new QTreeWidgetItem(
            cLView, {QStringLiteral("%1").arg(c->Index(), 2, 10, QLatin1Char('0')), folder ? folder->Name() : QString(),
                     s ? s->Name() : QString(), s ? s->SensorTypeName() : QString(),
                     s ? s->GraphTypeName(c->GraphType()) : QString(), c->Title(),
                     gFormatFixed(c->HeightPercent(), 1) + QStringLiteral("%")});
        row->setIcon(0, icon);
        row->setData(0, Qt::UserRole, c->GraphID());
        row->setTextAlignment(6, Qt::AlignRight | Qt::AlignVCenter);
        if (!selectedKey.isEmpty() && c->GraphID() == selectedKey)
            reselect = row;
    }
    if (reselect) {
        // Going to the last row first makes the second scroll come from below, so that in a long
        // list rows after the selected one come into view with it.
        cLView->scrollToItem(cLView->topLevelItem(cLView->topLevelItemCount() - 1));
        cLView->setCurrentItem(reselect);
        reselect->setSelected(true);
        cLView->scrollToItem(reselect);
    } else {
        // When the remembered graph is gone, as after a deletion, no row stays selected;
        // mySelectedPosition then gives 0 and the buttons that act on a row do nothing.
        cLView->clearSelection();
        cLView->setCurrentItem(nullptr);
    }
    cLView->setVisible(true);
}

qint32 frmGraphItem::mySelectedPosition() const
{
    const QList<QTreeWidgetItem *> selected = cLView->selectedItems();
    // The position is 1-based like those of the page's graph list, which leaves 0 free to mean
    // that nothing is selected.
    if (selected.isEmpty())
        return 0;
    return cLView->indexOfTopLevelItem(selected.first()) + 1;
}

void frmGraphItem::myFocusList()
{
    cLView->setFocus();
}

void frmGraphItem::cmdAdd_Click()
{
    clsGraphChilds &childs = m_page->GraphChilds();
    // A full page is refused before the picker opens, so that the user does not choose in vain.
    if (childs.Count() >= MaxChildCount) {
        gPlainMsgBox(this, myLimitText() + QStringLiteral("これ以上子グラフを登録することはできません。"),
                     QMessageBox::Information);
        return;
    }
    frmGraphSelect picker(this);
    picker.setWindowModality(Qt::ApplicationModal);
    picker.exec();
    if (picker.IsCancel()) {
        myFocusList();
        return;
    }
    for (qint32 row = 1; row <= picker.RowCount(); ++row) {
        if (!picker.IsSelected(row))
            continue;
        // Checked again for each picked row, as several can be picked at once. With one place left
        // and three rows picked, the first is added and the message comes at the second; graphs
        // added so far stay.
        if (childs.Count() >= MaxChildCount) {
            gPlainMsgBox(this, myLimitText() + QStringLiteral("最大登録数に達したので、追加を中断します。"),
                         QMessageBox::Information);
            break;
        }
        // The picker hands back an ID, which is looked up anew; a sensor that is not registered is
        // passed over and the remaining rows go on.
        clsSensor *sensor = gSensors.Item(picker.GetSensorID(row));
        if (!sensor)
            continue;
        const qint32 graphType = picker.GetGraphType(row);
        clsGraphChild *child = childs.Add(sensor, graphType, false);
        if (!child)
            break;
        // The sensor's defaults come first, then the page's time scale and unit and the full
        // height, so that these win over whatever the defaults set.
        sensor->LoadGraphDefault(*child, graphType);
        child->setXTimeScale(m_page->XTimeScale());
        child->setXTimeUnit(m_page->XTimeUnit());
        child->setHeightPercent(100);
    }
    myRefreshChildList();
    myFocusList();
    m_childListChanged = true;
}

void frmGraphItem::cmdProperty_Click()
{
    const qint32 pos = mySelectedPosition();
    clsGraphChild *child = pos > 0 ? m_page->GraphChilds().Item(pos) : nullptr;
    // The settings dialog is opened for the graph's sensor, so a graph whose sensor is gone has
    // none to show and is left alone.
    if (!child || !child->Sensor())
        return;
    // m_childListChanged is not set here: changed settings of a graph already in the list do not
    // count as a change of the list, and OK can still answer 1.
    if (!gShowSensorGraphSetting(this, child->Sensor(), child)) {
        myRefreshChildList();
        myFocusList();
    }
}

void frmGraphItem::cLView_DblClick()
{
    if (gListViewHitTest(cLView).isValid())
        cmdProperty_Click();
}

void frmGraphItem::cmdDel_Click()
{
    const qint32 pos = mySelectedPosition();
    if (pos <= 0)
        return;
    // The graph leaves m_page without a question to the user. This dialog writes the page in
    // mySave alone, so a cancel before any OK leaves the page file as it was.
    m_page->GraphChilds().Remove(pos);
    myRefreshChildList();
    myFocusList();
    m_childListChanged = true;
}

void frmGraphItem::cmdUp_Click()
{
    const qint32 pos = mySelectedPosition();
    if (pos <= 0)
        return;
    // At the first row only the focus goes back to the list. Otherwise the refresh selects the
    // moved graph again by its GraphID, so repeated clicks carry the same graph further up.
    if (pos > 1) {
        m_page->GraphChilds().SortUp(m_page->GraphChilds().Item(pos)->GraphID());
        myRefreshChildList();
        m_childListChanged = true;
    }
    myFocusList();
}

void frmGraphItem::cmdDown_Click()
{
    const qint32 pos = mySelectedPosition();
    if (pos <= 0)
        return;
    // The last row has nowhere to go; the position is 1-based, so it equals Count there.
    if (pos < m_page->GraphChilds().Count()) {
        m_page->GraphChilds().SortDown(m_page->GraphChilds().Item(pos)->GraphID());
        myRefreshChildList();
        m_childListChanged = true;
    }
    myFocusList();
}

// ---- Heights -------------------------------------------------------------------------

void frmGraphItem::myNormalizeHeights(bool bIs2Col, qint32 lngIndexFor2Col)
{
    clsGraphChilds &childs = m_page->GraphChilds();
    const qint32 n = childs.Count();
    if (n == 0)
        return;
    // Works on one column. A sum of 100 or less is left as it is, so a column may stay partly
    // empty. An empty range, with the end below the start, sums to 0 and returns as well.
    const auto column = [&childs](qint32 from, qint32 to) {   // 1-based, inclusive
        double sum = 0;
        for (qint32 i = from; i <= to; ++i)
            sum += childs.Item(i)->HeightPercent();
        if (sum <= 100)
            return;
        // The sum was taken before the first write, so each share is divided by the same number:
        // 100, 60 and 40 add up to 200 and become 50, 30 and 20. Rounding to one decimal can leave
        // the new sum slightly off 100.
        for (qint32 i = from; i <= to; ++i) {
            clsGraphChild *c = childs.Item(i);
            c->setHeightPercent(gRoundHalfEven(c->HeightPercent() / sum * 100.0, 1));
        }
    };
    if (bIs2Col) {
        // The split may run from 1, which leaves the left column empty, to n + 1, which leaves the
        // right one empty, so the item positions stay valid for any stored value. With five graphs
        // and a split at 3, graphs 1 to 2 and 3 to 5 are scaled apart.
        const qint32 k = qBound(1, lngIndexFor2Col, n + 1);
        column(1, k - 1);
        column(k, n);
    } else {
        column(1, n);
    }
}

bool frmGraphItem::myCheckIndexFor2Col()
{
    const qint32 n = m_page->GraphChilds().Count();
    // Without graphs or without the second column the split is not used, so its text may be
    // anything.
    if (n < 1 || !chkIs2Col->isChecked())
        return true;
    // A split from 2 to n leaves at least one graph in each column.
    return myCheckField(txtIndexFor2Col, gCheckLongRange(txtIndexFor2Col->text(), 2, n));
}

void frmGraphItem::cmdGraphHeight_Click()
{
    clsGraphChilds &childs = m_page->GraphChilds();
    const qint32 n = childs.Count();
    // The split is checked first because the heights dialog shares out its columns by it.
    if (n == 0 || !myCheckIndexFor2Col())
        return;
    frmGraphHeight heights(this);
    heights.InitDialog(n, Is2Col(), IndexFor2Col());
    for (qint32 i = 1; i <= n; ++i)
        heights.setHeightPercent(i, childs.Item(i)->HeightPercent());
    heights.setWindowModality(Qt::ApplicationModal);
    heights.exec();
    // The page's own heights are untouched up to this point, so a cancel needs no undoing.
    if (heights.IsCancel())
        return;
    for (qint32 i = 1; i <= n; ++i)
        childs.Item(i)->setHeightPercent(heights.HeightPercent(i));
    // The heights dialog checks each row by itself and not the sum of a column: two graphs of 80
    // in one column pass there and become 50 and 50 here.
    myNormalizeHeights(Is2Col(), IndexFor2Col());
    myRefreshChildList();
    myFocusList();
}

// ---- OK, Cancel, Help ----------------------------------------------------------------

bool frmGraphItem::myCheckField(QLineEdit *text, const QString &message)
{
    // The gCheck functions answer an empty text when the value is in range. The callers join these
    // calls so that the first failure ends the checking and a single message appears.
    if (message.isEmpty())
        return true;
    gPlainMsgBox(this, message, QMessageBox::Information);
    text->setFocus();
    return false;
}

bool frmGraphItem::myCheckInput()
{
    if (!myCheckField(txtSizeW, gCheckDoubleRange(txtSizeW->text(), 100, 2048))
        || !myCheckField(txtSizeH, gCheckDoubleRange(txtSizeH->text(), 100, 2048)))
        return false;
    // The base time fields count only with the fixed time. With another option they may be blank
    // or out of range without holding up the OK.
    if (m_optionGroup->checkedId() == 2) {
        if (!myCheckField(txtBaseYear, gCheckLongRange(txtBaseYear->text(), 1900, 2999))
            || !myCheckField(txtBaseMonth, gCheckLongRange(txtBaseMonth->text(), 1, 12))
            || !myCheckField(txtBaseDay, gCheckLongRange(txtBaseDay->text(), 1, 31))
            || !myCheckField(txtBaseHour, gCheckLongRange(txtBaseHour->text(), 0, 23)))
            return false;
    }
    return myCheckIndexFor2Col();
}

void frmGraphItem::mySave(clsSaveReport &report)
{
    // Set before the first write, because even a failed save may have changed a file;
    // cmdCancel_Click uses it to decide whether the list has to be written again.
    m_saveTried = true;
    // A new graph stands at the end of the register. Sorting moves it to its folder and renumbers
    // the graphs, so it has to come before the list is written.
    gCustomGraphs.SortByFolder(gCustomGraphFolders);
    report.Check(gCustomGraphs.SaveGraphItemList(), clsGraphItems::FilePath());
    // Each result goes into the report without ending the save, so the later files are tried even
    // when an earlier one failed.
    report.Check(m_item->SaveGraphItemParameter(), m_item->INIFILENAME());
    report.Check(m_item->SaveGraphFrame(*m_page), m_item->INIFILENAME());
}

void frmGraphItem::cmdOK_Click()
{
    // Checked before the first setter, so a refused input leaves both the registered graph and the
    // page unchanged.
    if (!m_item || !myCheckInput())
        return;
    // This writes into the registered graph itself, not into a copy, so other users of the
    // register see the new name even if the save below fails; cancelling then restores it.
    m_item->setName(txtName->text());
    m_item->setMemo(txtMemo->text());

    m_page->setDisplaySizeW(SizeW());
    m_page->setDisplaySizeH(SizeH());
    m_page->setXTimeScale(XTimeScale());
    m_page->setXTimeUnit(XTimeUnit());
    // Fields that form no date (possible only with option 0 or 1, which
    // leave them unchecked) keep the page's base time.
    const QDateTime baseTime = BaseTime();
    if (baseTime.isValid())
        m_page->setXBaseTime(baseTime);
    m_page->setXBaseMode(BaseMode());
    m_page->setXTimeOption(XTimeOption());
    m_page->setIs2Col(Is2Col());
    const bool twoColumns = m_page->GraphChilds().Count() >= 1 && Is2Col();
    // Only in this case has myCheckInput checked the split. Otherwise the page keeps its earlier
    // value, and the heights are scaled as one column.
    if (twoColumns)
        m_page->setIndexFor2Col(IndexFor2Col());
    myNormalizeHeights(twoColumns, m_page->IndexFor2Col());

    clsSaveReport saved;
    mySave(saved);
    if (!saved.IsOk()) {
        // The dialog stays open with the edits, so that OK can try again.
        gLogNormal.Add(1, QStringLiteral("カスタムグラフ『") + m_item->Name() + QStringLiteral("』を保存できませんでした。"));
        saved.SaveLogs();
        saved.Report(this);
        return;
    }
    // From here on a cancel must no longer undo anything, neither remove the new graph nor restore
    // the old name.
    m_saved = true;
    if (m_isNew) {
        const QString line = QStringLiteral("カスタムグラフ『") + m_item->Name() + QStringLiteral("』が追加されました。");
        gLogNormal.Add(0, line);
        gLogDebug.Add(0, line);
        saved.SaveLogs();
        saved.Report(this);
    }
    // 2 tells the caller that a graph is new or that its graph list was changed, 1 that other
    // edits were saved; a cancel without a save gives 0.
    m_dlgReturn = (m_isNew || m_childListChanged) ? 2 : 1;
    clsModalDialog::cmdOK_Click();
}

void frmGraphItem::cmdCancel_Click()
{
    if (!m_saved && m_item) {
        if (m_isNew) {
            // Remove deletes the graph's file as well, which a partly failed save may already have
            // written.
            gCustomGraphs.Remove(m_graphItemId);
            // A save that failed part-way may have listed the new graph.
            if (m_saveTried) {
                clsSaveReport saved;
                saved.Check(gCustomGraphs.SaveGraphItemList(), clsGraphItems::FilePath());
                saved.Report(this);
            }
            // The graph was taken out of the register above, so the pointer must not be used any
            // more.
            m_item = nullptr;
        } else {
            // Name and memo are all that needs restoring in the register; the other edits live in
            // m_page, which belongs to this dialog.
            m_item->setName(m_oldName);
            m_item->setMemo(m_oldMemo);
        }
    }
    m_dlgReturn = m_saved ? m_dlgReturn : 0;
    clsModalDialog::cmdCancel_Click();
}

void frmGraphItem::cmdHelp_Click()
{
    gShowHelpTopic(m_isNew ? 1110200 : 1110300);
}
