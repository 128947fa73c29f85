/*
 * Builds the graph page of a sensor property dialog and moves one graph's settings between the
 * controls and a clsGraphChild. LoadPointList fills the point list of a depth series, LoadGraph
 * then shows a graph and keeps a pointer to it, CheckPage tests the typed values, and WriteGraph
 * stores them. Base lines and the output condition take another path: their buttons change the
 * loaded graph at once, without waiting for WriteGraph. Options settled in the constructor decide
 * which controls exist, so several members stay null on some kinds of page. Points, base lines and
 * list rows are numbered from 1.
 */
#include "sensors/common/widgets/clsGraphSettingsPage.h"

#include "sensors/common/widgets/clsSensorPropertyDialog.h"
#include "sensors/common/widgets/modSensorDialogKit.h"

#include "core/KvError.h"
#include "core/modNumberText.h"
#include "core/modScreenUnits.h"
#include "core/modVocabulary.h"
#include "core/widgets/modFrmShowModal.h"
#include "core/widgets/modMainWidgets.h"
#include "core/widgets/modMyAppCombos.h"
#include "core/widgets/modPlainMsgBox.h"
#include "graph/clsGraphChild.h"
#include "graph/clsGraphUseCh.h"
#include "graph/clsGraphUseChs.h"
#include "model/clsBaseLine.h"
#include "model/clsBaseLines.h"
#include "model/clsExtractData.h"
#include "model/clsSensor.h"
#include "model/clsSensorPart.h"
#include "model/clsSensorParts.h"
#include "model/widgets/frmBaseLine.h"
#include "model/widgets/modFrmShowModel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Anything but unchecked counts as set, so a partially checked box would also read as true.
bool checked(const QCheckBox *box)
{
    return box->checkState() != Qt::Unchecked;
}

// The 14 line colours of the automatic colouring (RGB).
const QColor kAutoColors[14] = {{0, 0, 128},     {0, 0, 255},   {0, 255, 255}, {0, 128, 128}, {0, 128, 0},
                                {0, 255, 0},     {255, 255, 0}, {128, 128, 0}, {128, 0, 0},   {255, 0, 0},
                                {255, 0, 255},   {128, 0, 128}, {128, 128, 128}, {0, 0, 0}};

// The base-line dialog over the main window; True when it was cancelled.
bool showBaseLine(clsBaseLine *line, const clsSensor *sensor, qint32 graphType)
{
    return gShowModal<frmBaseLine>(
        nullptr, [&](frmBaseLine &d) { d.InitDialog(line, sensor, graphType); },
        [](frmBaseLine &d) { return d.IsCancel(); }, true);
}

// Auto-default is switched off because a QPushButton in a dialog otherwise becomes the default
// button when it has the focus, and Enter in the dialog would then press it.
QPushButton *newButton(QWidget *parent, const QString &text, const char *name)
{
    auto *b = gNamed(new QPushButton(text, parent), name);
    b->setAutoDefault(false);
    return b;
}

} // namespace

// The options are copied and then completed, and myBuild reads the completed copy to decide which
// controls to create. Changing m_opt after construction would not add or remove a control.
clsGraphSettingsPage::clsGraphSettingsPage(clsSensorPropertyDialog *dialog, const Options &options)
    : m_dialog(dialog), m_opt(options)
{
    // A depth series has the minimum box, the output condition and the template combo whatever the
    // caller asked for, and its start-value box follows seriesDisplayOptions. An empty unit
    // selects the default unit together with the default scale, replacing a scale passed without a
    // unit. The four numbers are maximum, minimum, interval and sub-interval: a tilt series gets
    // 100, -100, 20 and 5.
    if (m_opt.kind == DepthSeries) {
        m_opt.hasYScaleD = true;
        m_opt.hasExtract = true;
        m_opt.hasTemplate = true;
        m_opt.hasStartValue = m_opt.seriesDisplayOptions;
        if (m_opt.seriesUnit.isEmpty()) {
            m_opt.seriesUnit = m_opt.tilt ? QStringLiteral("mm") : QStringLiteral("μｓ");
            m_opt.seriesScale = m_opt.tilt ? std::array<double, 4>{100, -100, 20, 5}
                                           : std::array<double, 4>{5000, -5000, 1000, 200};
        }
    }
    // This runs inside the constructor, so a virtual method called from here resolves to this
    // class's version, not to an override in a derived class.
    myBuild();
}

// The frame has two columns: title, scale and grid on the left, the other settings and the point
// list on the right. The scale and grid controls must exist before the first call of
// cmbGraphTemplate_Click near the end, because that handler writes into them.
void clsGraphSettingsPage::myBuild()
{
    const bool depth = myIsDepthSeries();
    m_frame = new QGroupBox(QStringLiteral("経時変化グラフ設定"), m_dialog);
    auto *outer = new QHBoxLayout(m_frame);
    auto *left = new QVBoxLayout;
    auto *right = new QVBoxLayout;
    outer->addLayout(left, 1);
    outer->addLayout(right);

    auto *fraTitle = gNamed(
        new QGroupBox(m_opt.hasTemplate ? QStringLiteral("タイトル・グラフタイプ") : QStringLiteral("タイトル"), m_frame),
        "fraGraphTitle");
    auto *tg = new QGridLayout(fraTitle);
    txtGraphTitle = gNewPageTextBox(fraTitle, "txtGraphTitle");
    lblGraphTemplate = gNamed(new QLabel(QStringLiteral("グラフタイプ："), fraTitle), "lblGraphTemplate");
    cmbGraphTemplate = gNamed(new QComboBox(fraTitle), "cmbGraphTemplate");
    tg->addWidget(new QLabel(QStringLiteral("タイトル："), fraTitle), 0, 0);
    tg->addWidget(txtGraphTitle, 0, 1);
    tg->addWidget(lblGraphTemplate, 1, 0);
    tg->addWidget(cmbGraphTemplate, 1, 1);
    // The combo is created even when the page has no template and is merely hidden, so
    // GraphTemplate can read it without a null test. Left empty, it gives 0 there, from index -1
    // plus 1.
    lblGraphTemplate->setVisible(m_opt.hasTemplate);
    cmbGraphTemplate->setVisible(m_opt.hasTemplate);
    left->addWidget(fraTitle);

    auto *fraScale = gNamed(new QGroupBox(QStringLiteral("目盛設定"), m_frame), "fraScale");
    myBuildScale(fraScale);
    left->addWidget(fraScale);

    auto *fraHougan = gNamed(new QGroupBox(QStringLiteral("方眼オプション"), m_frame), "fraHougan");
    auto *hg = new QGridLayout(fraHougan);
    lblHouganMode = gNamed(new QLabel(QStringLiteral("方眼モード："), fraHougan), "lblHouganMode");
    cmbHouganMode = gNamed(new QComboBox(fraHougan), "cmbHouganMode");
    hg->addWidget(lblHouganMode, 0, 0);
    hg->addWidget(cmbHouganMode, 0, 1, 1, 4);
    auto *lblHouganDiv = gNamed(new QLabel(QStringLiteral("方眼マス数："), fraHougan), "lblHouganDiv");
    auto *lblHouganDivX = gNamed(new QLabel(QStringLiteral("横："), fraHougan), "lblHouganDivX");
    auto *lblHouganDivY = gNamed(new QLabel(QStringLiteral("×　縦："), fraHougan), "lblHouganDivY");
    txtHouganDivX = gNewPageTextBox(fraHougan, "txtHouganDivX", QStringLiteral("0123456789"));
    txtHouganDivY = gNewPageTextBox(fraHougan, "txtHouganDivY", QStringLiteral("0123456789"));
    hg->addWidget(lblHouganDiv, 1, 0);
    hg->addWidget(lblHouganDivX, 1, 1);
    hg->addWidget(txtHouganDivX, 1, 2);
    hg->addWidget(lblHouganDivY, 1, 3);
    hg->addWidget(txtHouganDivY, 1, 4);
    // The cell-count labels and boxes are kept as one group so that cmbHouganMode_Click can enable
    // them together for grid mode 2 and disable them for the others.
    m_houganDivControls = {lblHouganDiv, lblHouganDivX, lblHouganDivY, txtHouganDivX, txtHouganDivY};
    // The value per grid cell exists for a depth series only. Elsewhere txtValuePerHougan stays
    // null and its property throws, which is why LoadGraph and WriteGraph touch it only behind a
    // depth test.
    if (depth) {
        auto *lbl = gNamed(new QLabel(QStringLiteral("1マスあたりの値："), fraHougan), "lblValuePerHougan");
        txtValuePerHougan = gNewPageTextBox(fraHougan, "txtValuePerHougan", QStringLiteral(".0123456789"));
        // The strain gauge's cell value is labelled in half-width letters.
        const QString cellUnit = m_opt.seriesUnit == QStringLiteral("μｓ") ? QStringLiteral("μs") : m_opt.seriesUnit;
        auto *unit = gNamed(new QLabel(cellUnit, fraHougan), "lblValuePerHougan_Unit");
        hg->addWidget(lbl, 2, 0);
        hg->addWidget(txtValuePerHougan, 2, 1, 1, 2);
        hg->addWidget(unit, 2, 3);
        m_valuePerHouganControls = {lbl, txtValuePerHougan, unit};
    }
    left->addWidget(fraHougan);

    m_fraOther = gNamed(new QGroupBox(QStringLiteral("その他"), m_frame), "fraOther");
    auto *og = m_otherLayout = new QGridLayout(m_fraOther);
    // The row number advances only for controls that are really created, so a missing option
    // leaves no gap in the layout and the size boxes follow directly.
    int row = 0;
    if (depth && m_opt.seriesDisplayOptions) {
        chkGraphIsUseRuiseki =
            gNamed(new QCheckBox(QStringLiteral("最深深度からの累積で表示"), m_fraOther), "chkGraphIsUseRuiseki");
        og->addWidget(chkGraphIsUseRuiseki, row++, 0, 1, 4);
        if (m_opt.tilt) {
            chkGraphIsUseLastDepth =
                gNamed(new QCheckBox(QStringLiteral("最深深度を描画する"), m_fraOther), "chkGraphIsUseLastDepth");
            og->addWidget(chkGraphIsUseLastDepth, row++, 0, 1, 4);
        }
    } else if (!depth) {
        // A page that is not a depth series has one line colour for the whole graph and uses this
        // swatch; a depth series keeps a colour per point in the list built further down.
        picLineColor = gNewColorSwatch(m_fraOther, "picLineColor");
        connect(picLineColor, &QPushButton::clicked, this, &clsGraphSettingsPage::picLineColor_Click);
        og->addWidget(new QLabel(QStringLiteral("グラフ線色："), m_fraOther), row, 0);
        og->addWidget(picLineColor, row++, 1, 1, 3, Qt::AlignLeft);
    }
    if (m_opt.hasStartValue) {
        chkGraphIsUseStartValue =
            gNamed(new QCheckBox(QStringLiteral("初期値からの変位値で表示"), m_fraOther), "chkGraphIsUseStartValue");
        og->addWidget(chkGraphIsUseStartValue, row++, 0, 1, 4);
    }
    auto *lblDisplaySize = gNamed(new QLabel(QStringLiteral("ディスプレイ上のサイズ："), m_fraOther), "lblDisplaySize");
    auto *lblDisplaySizeW = gNamed(new QLabel(QStringLiteral("横："), m_fraOther), "lblDisplaySizeW");
    auto *lblDisplaySizeH = gNamed(new QLabel(QStringLiteral("縦："), m_fraOther), "lblDisplaySizeH");
    auto *lblDisplaySizeW_Unit = gNamed(new QLabel(QStringLiteral("px"), m_fraOther), "lblDisplaySizeW_Unit");
    auto *lblDisplaySizeH_Unit = gNamed(new QLabel(QStringLiteral("px"), m_fraOther), "lblDisplaySizeH_Unit");
    txtSizeW = gNewPageTextBox(m_fraOther, "txtSizeW", QStringLiteral("0123456789"));
    txtSizeH = gNewPageTextBox(m_fraOther, "txtSizeH", QStringLiteral("0123456789"));
    og->addWidget(lblDisplaySize, row++, 0, 1, 4);
    og->addWidget(lblDisplaySizeW, row, 0);
    og->addWidget(txtSizeW, row, 1);
    og->addWidget(lblDisplaySizeW_Unit, row++, 2);
    og->addWidget(lblDisplaySizeH, row, 0);
    og->addWidget(txtSizeH, row, 1);
    og->addWidget(lblDisplaySizeH_Unit, row++, 2);
    if (m_opt.hasExtract) {
        og->addWidget(new QLabel(QStringLiteral("出力条件："), m_fraOther), row++, 0, 1, 4);
        // Two lines of description, shown as they are.
        txtExtract = gNamed(new QLabel(m_fraOther), "txtExtract");
        txtExtract->setFrameShape(QFrame::StyledPanel);
        txtExtract->setMinimumHeight(gTwipsToPixels(500));
        og->addWidget(txtExtract, row++, 0, 1, 4);
        auto *cmdExtract = newButton(m_fraOther, QStringLiteral("出力条件設定(&E)..."), "cmdExtract");
        connect(cmdExtract, &QPushButton::clicked, this, &clsGraphSettingsPage::cmdExtract_Click);
        og->addWidget(cmdExtract, row++, 0, 1, 4, Qt::AlignLeft);
    }
    right->addWidget(m_fraOther);

    if (depth) {
        auto *fraCh = gNamed(new QGroupBox(QStringLiteral("出力測定点の選択"), m_frame), "fraGraphUseCh");
        auto *cg = new QVBoxLayout(fraCh);
        cLViewGraphUseCh = gNamed(new QTreeWidget(fraCh), "cLViewGraphUseCh");
        cLViewGraphUseCh->setRootIsDecorated(false);
        cLViewGraphUseCh->setSelectionMode(QAbstractItemView::ExtendedSelection);
        cLViewGraphUseCh->setColumnCount(2);
        cLViewGraphUseCh->setHeaderLabels({QStringLiteral("深度"), QStringLiteral("グラフ線色")});
        cLViewGraphUseCh->setColumnWidth(0, gTwipsToPixels(1000));
        cLViewGraphUseCh->setColumnWidth(1, gTwipsToPixels(1000));
        connect(cLViewGraphUseCh, &QTreeWidget::itemDoubleClicked, this, [this] {
            if (gListViewHitTest(cLViewGraphUseCh).isValid())
                cmdEditLineColor_Click();
        });
        cg->addWidget(cLViewGraphUseCh, 1);
        auto *cmdEditLineColorAuto = newButton(fraCh, QStringLiteral("自動色設定(&A)..."), "cmdEditLineColorAuto");
        auto *cmdEditLineColor = newButton(fraCh, QStringLiteral("表示色変更(&L)..."), "cmdEditLineColor");
        cg->addWidget(cmdEditLineColorAuto);
        cg->addWidget(cmdEditLineColor);
        connect(cmdEditLineColorAuto, &QPushButton::clicked, this, &clsGraphSettingsPage::cmdEditLineColorAuto_Click);
        connect(cmdEditLineColor, &QPushButton::clicked, this, &clsGraphSettingsPage::cmdEditLineColor_Click);
        right->addWidget(fraCh, 1);
    } else {
        right->addStretch(1);
    }

    // The unit combo is filled first because the list of time spans is built from the unit
    // selected in it.
    gFillXTimeUnitCombo(cmbXTimeUnit);
    gFillXTimeSpanCombo(cmbXTimeScale, gGetXTimeUnit(cmbXTimeUnit));
    gFillGridModeCombo(cmbHouganMode);
    // The unit and grid combos are connected only after they are filled, so filling them does not
    // run the handlers on a half-built page.
    connect(cmbXTimeUnit, &QComboBox::currentIndexChanged, this, &clsGraphSettingsPage::cmbXTimeUnit_Click);
    connect(cmbHouganMode, &QComboBox::currentIndexChanged, this, &clsGraphSettingsPage::cmbHouganMode_Click);
    if (depth) {
        connect(cmbGraphTemplate, &QComboBox::currentIndexChanged, this, &clsGraphSettingsPage::cmbGraphTemplate_Click);
        gFillDepthDisplayCombo(cmbGraphTemplate);
        // The explicit call puts labels, units, default scale and enabled states in line with the
        // selected template, whether or not filling the combo raised a signal. It has to follow
        // the filling of the grid combo, since a template other than 1 selects grid mode 2 and
        // setHouganMode throws when that entry does not exist.
        cmbGraphTemplate_Click();
    }
    // The display size controls join the time axis controls that myBuildScale put in the same
    // list, and HideWholePageControls hides both groups together.
    m_wholePageControls << lblDisplaySize << lblDisplaySizeW << lblDisplaySizeH << lblDisplaySizeW_Unit
                        << lblDisplaySizeH_Unit << txtSizeW << txtSizeH;
}

// Fills the scale frame from top to bottom with one running row number, which the time axis lambda
// captures by reference. The lambda is called exactly once: at the top for a depth series, below
// the Y scale for the other kinds.
void clsGraphSettingsPage::myBuildScale(QGroupBox *fraScale)
{
    auto *sg = new QGridLayout(fraScale);
    int row = 0;
    auto *lblXTimeScale = gNamed(new QLabel(QStringLiteral("--- 時間軸スケール ---"), fraScale), "lblXTimeScale");
    cmbXTimeScale = gNamed(new QComboBox(fraScale), "cmbXTimeScale");
    cmbXTimeUnit = gNamed(new QComboBox(fraScale), "cmbXTimeUnit");
    m_wholePageControls << lblXTimeScale << cmbXTimeScale << cmbXTimeUnit;
    const auto addTimeAxis = [&] {
        sg->addWidget(lblXTimeScale, row++, 0, 1, 3);
        sg->addWidget(cmbXTimeUnit, row, 0, 1, 2);
        sg->addWidget(cmbXTimeScale, row++, 2);
    };
    if (myIsDepthSeries())
        addTimeAxis();
    sg->addWidget(new QLabel(QStringLiteral("--- 縦軸スケール ---"), fraScale), row++, 0, 1, 3);
    lblYScaleU = gNamed(new QLabel(QStringLiteral("Y軸最大値："), fraScale), "lblYScaleU");
    lblYScaleD = gNamed(new QLabel(QStringLiteral("Y軸最小値："), fraScale), "lblYScaleD");
    txtYScaleU = gNewPageTextBox(fraScale, "txtYScaleU", QStringLiteral("-.0123456789"));
    txtYScaleD = gNewPageTextBox(fraScale, "txtYScaleD", QStringLiteral("-.0123456789"));
    txtYScaleDiv1 = gNewPageTextBox(fraScale, "txtYScaleDiv1", QStringLiteral(".0123456789"));
    txtYScaleDiv2 = gNewPageTextBox(fraScale, "txtYScaleDiv2", QStringLiteral(".0123456789"));
    // The order of this table is also the order of m_yScaleUnits, on which SetYScaleUnits relies:
    // 0 maximum, 1 minimum, 2 interval, 3 sub-interval. A row inserted or moved here would put
    // unit texts beside the wrong boxes.
    const struct
    {
        QLabel *label;
        QLineEdit *box;
        const char *unit;
    } scales[] = {{lblYScaleU, txtYScaleU, "lblYScaleU_Unit"},
                  {lblYScaleD, txtYScaleD, "lblYScaleD_Unit"},
                  {new QLabel(QStringLiteral("目盛間隔："), fraScale), txtYScaleDiv1, "lblYScaleDiv1_Unit"},
                  {new QLabel(QStringLiteral("補助目盛間隔："), fraScale), txtYScaleDiv2, "lblYScaleDiv2_Unit"}};
    for (const auto &sc : scales) {
        auto *unit = gNamed(new QLabel(fraScale), sc.unit);
        m_yScaleUnits << unit;
        sg->addWidget(sc.label, row, 0);
        sg->addWidget(sc.box, row, 1);
        sg->addWidget(unit, row++, 2);
        // Without a minimum the row is hidden, not left out, so txtYScaleD stays a valid pointer
        // and the two interval units keep the indexes 2 and 3.
        if (sc.box == txtYScaleD && !m_opt.hasYScaleD)
            for (QWidget *w : {static_cast<QWidget *>(sc.label), static_cast<QWidget *>(sc.box),
                               static_cast<QWidget *>(unit)})
                w->hide();
    }
    if (!myIsDepthSeries())
        addTimeAxis();
    auto *lblBaseLines = gNamed(new QLabel(QStringLiteral("--- 基準線 ---"), fraScale), "lblBaseLines");
    sg->addWidget(lblBaseLines, row++, 0, 1, 3);
    cLViewBaseLines = gNamed(new QTreeWidget(fraScale), "cLViewBaseLines");
    cLViewBaseLines->setRootIsDecorated(false);
    cLViewBaseLines->setColumnCount(4);
    cLViewBaseLines->setHeaderLabels(
        {QStringLiteral("名前"), QStringLiteral("値"), QStringLiteral("色"), QStringLiteral("WEB")});
    sg->addWidget(cLViewBaseLines, row++, 0, 1, 3);
    auto *blButtons = new QHBoxLayout;
    const bool depth = myIsDepthSeries();
    // The names given to the three buttons depend on the kind of page, for example cmdBaseLineAdd
    // on a depth series and cmdAddBaseLine elsewhere. Code that finds a button by its name must
    // use the matching set.
    auto *add = newButton(fraScale, QStringLiteral("追加"), depth ? "cmdBaseLineAdd" : "cmdAddBaseLine");
    auto *edit = newButton(fraScale, QStringLiteral("編集"), depth ? "cmdBaseLineEdit" : "cmdEditBaseLine");
    auto *del = newButton(fraScale, QStringLiteral("削除"), depth ? "cmdBaseLineDelete" : "cmdDelBaseLine");
    for (QPushButton *b : {add, edit, del})
        blButtons->addWidget(b);
    connect(add, &QPushButton::clicked, this, &clsGraphSettingsPage::cmdBaseLineAdd_Click);
    connect(edit, &QPushButton::clicked, this, &clsGraphSettingsPage::cmdBaseLineEdit_Click);
    connect(del, &QPushButton::clicked, this, &clsGraphSettingsPage::cmdBaseLineDelete_Click);
    sg->addLayout(blButtons, row++, 0, 1, 3);
    m_baseLineControls = {lblBaseLines, cLViewBaseLines, add, edit, del};
}

// Hiding changes nothing but visibility. WriteGraph still stores the time axis and the display
// size from the hidden controls, so they must hold loaded values even when the user cannot see
// them.
void clsGraphSettingsPage::HideWholePageControls()
{
    for (QWidget *w : m_wholePageControls)
        w->hide();
}

void clsGraphSettingsPage::SetYScaleUnits(const QString &u, const QString &d, const QString &div1,
                                          const QString &div2)
{
    m_yScaleUnits[0]->setText(u);
    m_yScaleUnits[1]->setText(d);
    m_yScaleUnits[2]->setText(div1);
    m_yScaleUnits[3]->setText(div2);
}

// ---- Properties ----------------------------------------------------------------------

qint32 clsGraphSettingsPage::GraphTemplate() const
{
    // For the other kinds the number is the combo position plus 1, so the first entry is 1 and no
    // selection gives 0. A depth series asks the combo helper instead.
    if (myIsDepthSeries())
        return gGetDepthGraphTemplate(cmbGraphTemplate);
    return cmbGraphTemplate->currentIndex() + 1;
}

void clsGraphSettingsPage::setGraphTemplate(qint32 v)
{
    if (!myIsDepthSeries()) {
        // A number outside the entries clears the selection and raises no error. With three
        // entries, 3 selects index 2, while 0 or 4 selects nothing.
        cmbGraphTemplate->setCurrentIndex(v >= 1 && v <= cmbGraphTemplate->count() ? v - 1 : -1);
        return;
    }
    {
        // Qt raises the index signal only when the index changes. Blocking it and calling the
        // handler directly makes the handler run exactly once, also when the same template is
        // selected again. The handler overwrites the Y scale boxes, so values to be kept must be
        // set after this call.
        const QSignalBlocker block(cmbGraphTemplate);
        gSelectDepthGraphTemplate(cmbGraphTemplate, v);
    }
    cmbGraphTemplate_Click();
}

QString clsGraphSettingsPage::XTimeUnit() const
{
    return gGetXTimeUnit(cmbXTimeUnit);
}

void clsGraphSettingsPage::setXTimeUnit(const QString &v)
{
    // The signal is left active here: a change of unit runs cmbXTimeUnit_Click, which rebuilds the
    // list of spans. The unit must therefore be set before the span.
    gSelectXTimeUnit(cmbXTimeUnit, v);
}

qint32 clsGraphSettingsPage::XTimeScale() const
{
    // With no span selected there is no item value to return, so the property throws and
    // WriteGraph stops at this point, with the title, template and time unit already stored.
    if (cmbXTimeScale->currentIndex() < 0)
        throw KvError(KvMsg::IndexOutOfRange());
    return gGetComboItemData(cmbXTimeScale);
}

void clsGraphSettingsPage::setXTimeScale(qint32 v)
{
    gSelectComboByItemData(cmbXTimeScale, v);
}

// These pairs read and write the text boxes directly. The boxes hold the only copy of the values
// being edited, so a getter called in the middle of typing sees the unfinished text.
double clsGraphSettingsPage::YScaleU() const { return gBoxDouble(txtYScaleU); }
void clsGraphSettingsPage::setYScaleU(double v) { gSetBoxDouble(txtYScaleU, v); }
double clsGraphSettingsPage::YScaleD() const { return gBoxDouble(txtYScaleD); }
void clsGraphSettingsPage::setYScaleD(double v) { gSetBoxDouble(txtYScaleD, v); }
double clsGraphSettingsPage::YScaleDiv1() const { return gBoxDouble(txtYScaleDiv1); }
void clsGraphSettingsPage::setYScaleDiv1(double v) { gSetBoxDouble(txtYScaleDiv1, v); }
double clsGraphSettingsPage::YScaleDiv2() const { return gBoxDouble(txtYScaleDiv2); }
void clsGraphSettingsPage::setYScaleDiv2(double v) { gSetBoxDouble(txtYScaleDiv2, v); }
qint32 clsGraphSettingsPage::HouganDivX() const { return gBoxLong(txtHouganDivX); }
void clsGraphSettingsPage::setHouganDivX(qint32 v) { gSetBoxLong(txtHouganDivX, v); }
qint32 clsGraphSettingsPage::HouganDivY() const { return gBoxLong(txtHouganDivY); }
void clsGraphSettingsPage::setHouganDivY(qint32 v) { gSetBoxLong(txtHouganDivY, v); }
qint32 clsGraphSettingsPage::SizeW() const { return gBoxLong(txtSizeW); }
void clsGraphSettingsPage::setSizeW(qint32 v) { gSetBoxLong(txtSizeW, v); }
qint32 clsGraphSettingsPage::SizeH() const { return gBoxLong(txtSizeH); }
void clsGraphSettingsPage::setSizeH(qint32 v) { gSetBoxLong(txtSizeH, v); }

qint32 clsGraphSettingsPage::HouganMode() const
{
    return gGetGridMode(cmbHouganMode);
}

// The mode is also the index in the combo, hence the range test before anything changes. As in
// setGraphTemplate, the signal is blocked and the handler called once, so the cell-count boxes
// match the mode even if the index stays the same. It also works while the combo is disabled,
// which only keeps the user out.
void clsGraphSettingsPage::setHouganMode(qint32 v)
{
    if (v < 0 || v >= cmbHouganMode->count())
        throw KvError(KvMsg::IndexOutOfRange());
    {
        const QSignalBlocker block(cmbHouganMode);
        gSelectGridMode(cmbHouganMode, v);
    }
    cmbHouganMode_Click();
}

bool clsGraphSettingsPage::GraphIsUseStartValue() const
{
    // The box exists only when the page has the start-value option, and the property throws on a
    // page without it. LoadGraph and WriteGraph test the pointer before they use it.
    if (!chkGraphIsUseStartValue)
        throw KvError(KvMsg::IndexOutOfRange());
    return checked(chkGraphIsUseStartValue);
}

void clsGraphSettingsPage::setGraphIsUseStartValue(bool v)
{
    if (!chkGraphIsUseStartValue)
        throw KvError(KvMsg::IndexOutOfRange());
    chkGraphIsUseStartValue->setChecked(v);
}

qint32 clsGraphSettingsPage::LineColor() const
{
    if (!picLineColor)
        throw KvError(KvMsg::IndexOutOfRange());
    return gSwatchColor(picLineColor);
}

void clsGraphSettingsPage::setLineColor(qint32 v)
{
    if (!picLineColor)
        throw KvError(KvMsg::IndexOutOfRange());
    gSetSwatchColor(picLineColor, v);
}

double clsGraphSettingsPage::ValuePerHougan() const
{
    if (!txtValuePerHougan)
        throw KvError(KvMsg::IndexOutOfRange());
    return gBoxDouble(txtValuePerHougan);
}

void clsGraphSettingsPage::setValuePerHougan(double v)
{
    if (!txtValuePerHougan)
        throw KvError(KvMsg::IndexOutOfRange());
    gSetBoxDouble(txtValuePerHougan, v);
}

// Turns a point number counted from 1 into its list row counted from 0, and is the range check
// behind the per-point properties. With five rows, 1 to 5 are accepted and 5 gives row 4; 0, 6 or
// a page without a point list throws.
QTreeWidgetItem *clsGraphSettingsPage::myGraphChItem(qint32 lngSensorNum) const
{
    if (!cLViewGraphUseCh || lngSensorNum < 1 || lngSensorNum > cLViewGraphUseCh->topLevelItemCount())
        throw KvError(KvMsg::IndexOutOfRange());
    return cLViewGraphUseCh->topLevelItem(lngSensorNum - 1);
}

bool clsGraphSettingsPage::IsUseGraphCh(qint32 lngSensorNum) const
{
    return myGraphChItem(lngSensorNum)->checkState(0) != Qt::Unchecked;
}

void clsGraphSettingsPage::setIsUseGraphCh(qint32 lngSensorNum, bool v)
{
    myGraphChItem(lngSensorNum)->setCheckState(0, v ? Qt::Checked : Qt::Unchecked);
}

// The colour of a point is stored nowhere but in the text colour of the square in column 1. Code
// that recolours that cell for display would change the value WriteGraph saves.
qint32 clsGraphSettingsPage::LineColor(qint32 lngSensorNum) const
{
    return gColorToRef(myGraphChItem(lngSensorNum)->foreground(1).color());
}

void clsGraphSettingsPage::setLineColor(qint32 lngSensorNum, qint32 v)
{
    myGraphChItem(lngSensorNum)->setForeground(1, gColorFromRef(v));
}

bool clsGraphSettingsPage::GraphIsUseRuiseki() const
{
    if (!chkGraphIsUseRuiseki)
        throw KvError(KvMsg::IndexOutOfRange());
    return checked(chkGraphIsUseRuiseki);
}

void clsGraphSettingsPage::setGraphIsUseRuiseki(bool v)
{
    if (!chkGraphIsUseRuiseki)
        throw KvError(KvMsg::IndexOutOfRange());
    chkGraphIsUseRuiseki->setChecked(v);
}

bool clsGraphSettingsPage::GraphIsUseLastDepth() const
{
    if (!chkGraphIsUseLastDepth)
        throw KvError(KvMsg::IndexOutOfRange());
    return checked(chkGraphIsUseLastDepth);
}

void clsGraphSettingsPage::setGraphIsUseLastDepth(bool v)
{
    if (!chkGraphIsUseLastDepth)
        throw KvError(KvMsg::IndexOutOfRange());
    chkGraphIsUseLastDepth->setChecked(v);
}

// ---- Combos ---------------------------------------------------------------------------

double clsGraphSettingsPage::myLastDepth() const
{
    // Takes the depth of the last point in list order, not the largest depth. Without a work
    // sensor or without points the result is 0, which still gives cmbGraphTemplate_Click a usable
    // range of 0 to 1.
    const clsSensor *work = m_dialog->WorkSensor();
    if (!work)
        return 0.0;
    const clsSensorParts &parts = *work->Parts();
    return parts.Count() > 0 ? parts.Item(parts.Count())->Depth() : 0.0;
}

// Template 1 plots values on the Y axis; the other templates use the same four boxes for a depth
// range in metres. Each run replaces the numbers in those boxes with defaults, because a value
// range makes no sense as a depth range.
void clsGraphSettingsPage::cmbGraphTemplate_Click()
{
    if (!myIsDepthSeries())
        return;
    const bool t1 = GraphTemplate() == 1;
    lblYScaleU->setText(t1 ? QStringLiteral("Y軸最大値") : QStringLiteral("開始深度"));
    lblYScaleD->setText(t1 ? QStringLiteral("Y軸最小値") : QStringLiteral("終了深度"));
    SetYScaleUnit(!t1 ? QStringLiteral("M") : m_opt.seriesUnit);
    if (t1) {
        setYScaleU(m_opt.seriesScale[0]);
        setYScaleD(m_opt.seriesScale[1]);
        setYScaleDiv1(m_opt.seriesScale[2]);
        setYScaleDiv2(m_opt.seriesScale[3]);
    } else {
        setYScaleU(0);
        // The range ends one metre below the last point. With the last point at 20 m the boxes
        // become 0, 21, 2 and 1.
        setYScaleD(myLastDepth() + 1);
        setYScaleDiv1(2);
        setYScaleDiv2(1);
    }
    // Base lines and the choice of grid mode belong to template 1, the value per cell to the
    // others. For those the grid is set to mode 2 and its combo locked. Going back to template 1
    // unlocks the combo but leaves mode 2 selected.
    for (QWidget *w : m_baseLineControls)
        w->setEnabled(t1);
    for (QWidget *w : m_valuePerHouganControls)
        w->setEnabled(!t1);
    lblHouganMode->setEnabled(t1);
    cmbHouganMode->setEnabled(t1);
    if (!t1)
        setHouganMode(2);
}

void clsGraphSettingsPage::cmbHouganMode_Click()
{
    const bool two = HouganMode() == 2;
    for (QWidget *w : m_houganDivControls)
        w->setEnabled(two);
}

void clsGraphSettingsPage::cmbXTimeUnit_Click()
{
    gFillXTimeSpanCombo(cmbXTimeScale, XTimeUnit());
}

// ---- Steps ----------------------------------------------------------------------------

void clsGraphSettingsPage::LoadPointList(const clsSensor &objWork)
{
    // Only a depth series has the list, so the call does nothing on other pages. The rows follow
    // the order of the sensor's points, which lets a point number serve as a row number everywhere
    // else. LoadGraph skips points without a row, so this must run before it.
    if (!cLViewGraphUseCh)
        return;
    cLViewGraphUseCh->clear();
    QFont bold = cLViewGraphUseCh->font();
    bold.setBold(true);
    for (const clsSensorPart *p : *objWork.Parts()) {
        auto *item = new QTreeWidgetItem(cLViewGraphUseCh);
        item->setText(0, QStringLiteral(" ") + gFormatFixed(p->Depth(), 2) + QStringLiteral("m"));
        item->setText(1, QStringLiteral("■"));
        item->setFont(1, bold);
        // Each row starts checked and in the default colour. A point for which the graph has no
        // channel entry keeps these values after LoadGraph.
        item->setCheckState(0, Qt::Checked);
        item->setForeground(1, gColorFromRef(clsGraphUseCh::DefaultLineColor));
    }
    gSelectFirstRow(cLViewGraphUseCh);
}

void clsGraphSettingsPage::myLoadTemplate(clsGraphChild &objGraph, int lngGraphType)
{
    // Graph type 4 is shown with template 3 in the combo whatever the graph holds, and
    // myWriteTemplate turns it back into 4. The two methods must stay a matching pair.
    if (myIsDepthSeries())
        setGraphTemplate(lngGraphType == 4 ? 3 : objGraph.GraphTemplate());
}

void clsGraphSettingsPage::myWriteTemplate(clsGraphChild &objGraph, int lngGraphType)
{
    if (myIsDepthSeries())
        objGraph.setGraphTemplate(lngGraphType == 4 ? 4 : GraphTemplate());
}

// The order of the steps matters. The template comes first because its handler overwrites the Y
// scale and may change the grid mode, the time unit comes before the span list that depends on it,
// and base lines are sorted only when the scale boxes are filled.
void clsGraphSettingsPage::LoadGraph(clsGraphChild &objGraph, int lngGraphType)
{
    // The graph is kept by address, not copied. The base line and output condition buttons work on
    // it later, so it must outlive its use by this page.
    m_curGraph = &objGraph;
    m_curGraphType = lngGraphType;
    const bool depth = myIsDepthSeries();
    // Graph pages follow each other from FirstGraphPage, one per graph type. If the first were
    // page 3, type 2 would take its caption from page 4.
    m_frame->setTitle(m_dialog->TabText(m_dialog->FirstGraphPage() + lngGraphType - 1) + QStringLiteral("設定"));
    txtGraphTitle->setText(objGraph.Title());
    myLoadTemplate(objGraph, lngGraphType);
    setXTimeUnit(objGraph.XTimeUnit());
    setXTimeScale(objGraph.XTimeScale());
    setYScaleU(objGraph.YScaleU());
    if (m_opt.hasYScaleD)
        setYScaleD(objGraph.YScaleD());
    setYScaleDiv1(objGraph.YScaleDiv1());
    setYScaleDiv2(objGraph.YScaleDiv2());
    if (depth)
        setValuePerHougan(objGraph.ValuePerHougan());
    myAfterScaleLoaded(objGraph, lngGraphType);
    mySortBaseLines();
    myFillBaseLines();
    setHouganMode(objGraph.HouganMode());
    setHouganDivX(objGraph.HouganDivX());
    setHouganDivY(objGraph.HouganDivY());
    if (depth) {
        if (chkGraphIsUseRuiseki)
            setGraphIsUseRuiseki(objGraph.IsUseRuiseki());
        if (m_opt.tilt)
            setGraphIsUseLastDepth(objGraph.IsUseLastDepth());
    } else if (const clsGraphUseCh *ch = objGraph.GraphUseChs().Item(1)) {
        setLineColor(ch->LineColor());
    }
    if (chkGraphIsUseStartValue)
        setGraphIsUseStartValue(objGraph.IsUseStartValue());
    setSizeW(objGraph.DisplaySizeW());
    setSizeH(objGraph.DisplaySizeH());
    if (depth)
        for (const clsGraphUseCh *ch : objGraph.GraphUseChs()) {
            // A graph may hold entries for points that the list does not have. They are skipped
            // because the row properties throw beyond the rows.
            if (ch->Index() < 1 || ch->Index() > cLViewGraphUseCh->topLevelItemCount())
                continue;
            setIsUseGraphCh(ch->Index(), ch->IsUse());
            setLineColor(ch->Index(), ch->LineColor());
        }
    if (txtExtract)
        txtExtract->setText(objGraph.Extract().GetSettingText());
    if (depth) {
        // Type 4 has a fixed template, so its combo is locked. The start value can be changed on
        // types 1 and 4, the deepest point only on type 4. A disabled box still shows the graph's
        // value, and WriteGraph stores it again unchanged.
        cmbGraphTemplate->setEnabled(lngGraphType != 4);
        if (chkGraphIsUseStartValue)
            chkGraphIsUseStartValue->setEnabled(lngGraphType == 1 || lngGraphType == 4);
        if (chkGraphIsUseLastDepth)
            chkGraphIsUseLastDepth->setEnabled(lngGraphType == 4);
    } else if (chkGraphIsUseStartValue) {
        chkGraphIsUseStartValue->setVisible(lngGraphType == 1);
    }
}

bool clsGraphSettingsPage::myCheckScaleOrder()
{
    // The maximum must be strictly greater than the minimum. Smaller and equal are tested apart
    // only to give each its own message: 50 with 100 fails here, 100 with 100 at the next test.
    if (YScaleU() < YScaleD())
        return gFailFieldCheck(m_dialog,
                               QStringLiteral("Y軸最大値が最小値より小さいです。") + kCrLf +
                                   QStringLiteral("最大値は最小値より大きな値を設定してください。"),
                               txtYScaleU);
    if (YScaleU() == YScaleD())
        return gFailFieldCheck(m_dialog,
                               QStringLiteral("Y軸最大値と最小値が同じ値です。") + kCrLf +
                                   QStringLiteral("最大値は最小値より大きな値を設定してください。"),
                               txtYScaleU);
    return true;
}

// Stops at the first failed check, so the user sees one message at a time. The range checks of the
// single boxes come before the comparisons, which read the same boxes as numbers.
bool clsGraphSettingsPage::CheckPage()
{
    const bool depth = myIsDepthSeries();
    if (m_opt.hasYScaleD) {
        if (!gRunFieldChecks(m_dialog, {{txtYScaleU, FieldCheck::Real, m_opt.yScaleUMinimum, 99999},
                                        {txtYScaleD, FieldCheck::Real, -99999, 99999},
                                        {txtYScaleDiv1, FieldCheck::Real, 0.1, 99999},
                                        {txtYScaleDiv2, FieldCheck::Real, 0.1, 99999}}))
            return false;
    } else if (!gRunFieldChecks(m_dialog, {{txtYScaleU, FieldCheck::Real, m_opt.yScaleUMinimum, 99999},
                                           {txtYScaleDiv1, FieldCheck::Real, 0.1, 99999},
                                           {txtYScaleDiv2, FieldCheck::Real, 0.1, 99999}})) {
        return false;
    }
    // The main interval may equal the sub-interval but not be smaller: 20 with 5 and 5 with 5
    // pass, 2 with 5 fails. It is a lambda because the two kinds of page run it at different
    // points, before the scale order on a depth series and after it elsewhere, and that decides
    // which message appears first.
    const auto intervals = [this] {
        if (YScaleDiv1() < YScaleDiv2())
            return gFailFieldCheck(m_dialog,
                                   QStringLiteral("Y軸目盛間隔が補助目盛間隔より小さいです。") + kCrLf +
                                       QStringLiteral("目盛間隔は補助目盛間隔より大きな値を設定してください。"),
                                   txtYScaleDiv1);
        return true;
    };
    if (depth) {
        if (!intervals())
            return false;
        if (GraphTemplate() == 1) {
            // The qualified name calls this class's own test directly, even if a derived class
            // overrides the method.
            if (!clsGraphSettingsPage::myCheckScaleOrder())
                return false;
        } else {
            // On a depth axis the order is reversed, since the first box is the start depth and
            // the second the end depth. 0 and 21 pass, while 21 and 0 fail, as do two equal
            // depths.
            if (YScaleU() > YScaleD())
                return gFailFieldCheck(m_dialog,
                                       QStringLiteral("終了深度が開始深度より小さいです。") + kCrLf +
                                           QStringLiteral("終了深度は開始深度より大きな値を設定してください。"),
                                       txtYScaleD);
            if (YScaleU() == YScaleD())
                return gFailFieldCheck(m_dialog,
                                       QStringLiteral("終了深度と開始深度が同じ値です。") + kCrLf +
                                           QStringLiteral("終了深度は開始深度より大きな値を設定してください。"),
                                       txtYScaleD);
            if (!gRunFieldChecks(m_dialog, {{txtValuePerHougan, FieldCheck::Real, 1, 32000}}))
                return false;
        }
    } else {
        if (m_opt.hasYScaleD && !myCheckScaleOrder())
            return false;
        if (!intervals())
            return false;
    }
    // The cell counts are used in mode 2 only, so in another mode whatever stands in the disabled
    // boxes must not stop the user.
    if (HouganMode() == 2 && !gRunFieldChecks(m_dialog, {{txtHouganDivX, FieldCheck::Long, 2, 999},
                                                         {txtHouganDivY, FieldCheck::Long, 2, 999}}))
        return false;
    // In the GRAPH mode of the dialog the display size is not checked; in other modes both sides
    // must lie between 100 and 2048 pixels.
    if (m_dialog->DialogMode() != QLatin1String("GRAPH") &&
        !gRunFieldChecks(m_dialog, {{txtSizeW, FieldCheck::Long, 100, 2048}, {txtSizeH, FieldCheck::Long, 100, 2048}}))
        return false;
    return true;
}

// Copies the controls into the graph in one pass, without checking them. CheckPage should have
// succeeded before, because a getter that throws halfway leaves the graph partly changed. Base
// lines and the output condition are not copied, as their buttons have already changed the loaded
// graph.
void clsGraphSettingsPage::WriteGraph(clsGraphChild &objGraph)
{
    const bool depth = myIsDepthSeries();
    // For the graph on display the type given to LoadGraph counts; for any other graph its own
    // type is used. The type matters because type 4 stores a template number of its own.
    const int t = &objGraph == m_curGraph ? m_curGraphType : objGraph.GraphType();
    objGraph.setTitle(txtGraphTitle->text());
    myWriteTemplate(objGraph, t);
    objGraph.setXTimeUnit(XTimeUnit());
    objGraph.setXTimeScale(XTimeScale());
    objGraph.setYScaleU(YScaleU());
    if (m_opt.hasYScaleD)
        objGraph.setYScaleD(YScaleD());
    objGraph.setYScaleDiv1(YScaleDiv1());
    objGraph.setYScaleDiv2(YScaleDiv2());
    // The value per cell is stored for template 3 only, which includes type 4 because the combo
    // shows 3 there. With another template the graph keeps its earlier value.
    if (depth && GraphTemplate() == 3)
        objGraph.setValuePerHougan(ValuePerHougan());
    objGraph.setHouganMode(HouganMode());
    // Outside mode 2 the graph keeps its old cell counts, so they are still there if the user
    // returns to that mode later.
    if (HouganMode() == 2) {
        objGraph.setHouganDivX(HouganDivX());
        objGraph.setHouganDivY(HouganDivY());
    }
    if (depth) {
        if (chkGraphIsUseRuiseki)
            objGraph.setIsUseRuiseki(GraphIsUseRuiseki());
        if (m_opt.tilt)
            objGraph.setIsUseLastDepth(GraphIsUseLastDepth());
    } else if (clsGraphUseCh *ch = objGraph.GraphUseChs().Item(1)) {
        ch->setLineColor(LineColor());
    }
    if (chkGraphIsUseStartValue)
        objGraph.setIsUseStartValue(GraphIsUseStartValue());
    objGraph.setDisplaySizeW(SizeW());
    objGraph.setDisplaySizeH(SizeH());
    if (depth)
        for (clsGraphUseCh *ch : objGraph.GraphUseChs()) {
            // Same limit as in LoadGraph: entries for points without a row stay as they are.
            if (ch->Index() < 1 || ch->Index() > cLViewGraphUseCh->topLevelItemCount())
                continue;
            ch->setIsUse(IsUseGraphCh(ch->Index()));
            ch->setLineColor(LineColor(ch->Index()));
        }
    myWriteExtra(objGraph, t);
}

// ---- Colours -----------------------------------------------------------------------------

void clsGraphSettingsPage::picLineColor_Click()
{
    gPickSwatchColor(m_dialog, picLineColor);
}

void clsGraphSettingsPage::cmdEditLineColor_Click()
{
    // The dialog opens with the colour of the first selected row, and the chosen colour goes to
    // the whole selection. A negative result means that no colour was chosen, and nothing changes.
    const QList<qint32> rows = gSelectedRows(cLViewGraphUseCh);
    if (rows.isEmpty())
        return;
    const qint32 c = gShowColorDialog(m_dialog, LineColor(rows.front()));
    if (c < 0)
        return;
    for (qint32 i : rows)
        setLineColor(i, c);
    cLViewGraphUseCh->viewport()->update();
}

void clsGraphSettingsPage::cmdEditLineColorAuto_Click()
{
    const QString q = QStringLiteral("自動で各測定点のグラフ線色を設定します。") + kCrLf +
                      QStringLiteral("実行してよろしいですか？");
    if (gPlainMsgBox(m_dialog, q, QMessageBox::Question, QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    // The points are counted in the work sensor and also limited by the rows, because setLineColor
    // throws beyond the list. Without a work sensor the count is 0 and no colour changes.
    const clsSensor *work = m_dialog->WorkSensor();
    const qint32 points = work ? work->Parts()->Count() : 0;
    // The colours repeat after 14 points: point 1 takes entry 0, point 14 entry 13, and point 15
    // entry 0 again.
    for (qint32 i = 1; i <= points && i <= cLViewGraphUseCh->topLevelItemCount(); ++i)
        setLineColor(i, gColorToRef(kAutoColors[(i - 1) % 14]));
    cLViewGraphUseCh->viewport()->update();
}

// ---- Base lines and extraction ---------------------------------------------------------------

void clsGraphSettingsPage::mySortBaseLines()
{
    if (!m_curGraph)
        return;
    // The text is converted here without the Y scale properties, so an unreadable box yields an
    // empty result and the sort falls back to -1. The direction follows the axis: a depth range of
    // 0 to 21 gives 1, a value range of 100 to -100 gives -1. A page without a minimum counts it
    // as 0.
    const auto u = gTextToDouble(txtYScaleU->text());
    const auto d = m_opt.hasYScaleD ? gTextToDouble(txtYScaleD->text()) : std::optional<double>(0.0);
    m_curGraph->BaseLines().Sort(u && d && *d - *u > 0 ? 1 : -1);
}

void clsGraphSettingsPage::myFillBaseLines()
{
    // The list is rebuilt in the order of the graph's base lines, so row n shows base line n.
    // Editing and deleting find the base line by its row number, so a sort must be followed by
    // this refill.
    cLViewBaseLines->clear();
    if (!m_curGraph)
        return;
    for (const clsBaseLine *line : m_curGraph->BaseLines()) {
        auto *item = new QTreeWidgetItem(cLViewBaseLines);
        item->setText(0, line->Name());
        item->setText(1, gDoubleToText(line->Value()));
        item->setText(2, QStringLiteral("■"));
        item->setForeground(2, gColorFromRef(line->Color()));
        item->setText(3, line->IsWebOutput() ? QStringLiteral("○") : QStringLiteral(" "));
    }
}

void clsGraphSettingsPage::cmdBaseLineAdd_Click()
{
    if (!m_curGraph)
        return;
    clsBaseLines &lines = m_curGraph->BaseLines();
    // The new base line is added to the graph first and the dialog edits it in place. When the
    // dialog is cancelled, the last entry, which is this one, is removed again, so the graph is
    // left as it was.
    clsBaseLine *line = lines.Add();
    if (!line)
        return;
    if (showBaseLine(line, m_dialog->RealSensor(), m_curGraphType)) {
        lines.Remove(lines.Count());
        return;
    }
    mySortBaseLines();
    myFillBaseLines();
}

void clsGraphSettingsPage::cmdBaseLineEdit_Click()
{
    if (!m_curGraph || cLViewBaseLines->topLevelItemCount() == 0)
        return;
    const QList<qint32> rows = gSelectedRows(cLViewBaseLines);
    if (rows.isEmpty())
        return;
    // Only the first selected base line is edited, directly in the graph. After a change the list
    // is sorted again, since a new value can move the line to another place.
    if (showBaseLine(m_curGraph->BaseLines().Item(rows.front()), m_dialog->RealSensor(), m_curGraphType))
        return;
    mySortBaseLines();
    myFillBaseLines();
}

void clsGraphSettingsPage::cmdBaseLineDelete_Click()
{
    if (!m_curGraph || cLViewBaseLines->topLevelItemCount() == 0)
        return;
    const QList<qint32> rows = gSelectedRows(cLViewBaseLines);
    if (rows.isEmpty())
        return;
    m_curGraph->BaseLines().Remove(rows.front());
    delete cLViewBaseLines->topLevelItem(rows.front() - 1);
}

void clsGraphSettingsPage::cmdExtract_Click()
{
    if (!m_curGraph || !txtExtract)
        return;
    // The dialog works on the output condition of the loaded graph itself. The description is read
    // again only when the call returns false; otherwise the text shown stays.
    if (!gShowExtract(m_dialog, m_curGraph->Extract()))
        txtExtract->setText(m_curGraph->Extract().GetSettingText());
}
