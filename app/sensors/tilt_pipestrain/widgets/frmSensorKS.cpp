#include "sensors/tilt_pipestrain/widgets/frmSensorKS.h"

#include "sensors/common/widgets/clsSensorDialogPage.h"

#include "alarm/clsAlarm.h"
#include "alarm/modAlarm.h"
#include "core/KvError.h"
#include "core/modConvert.h"
#include "core/modTextCheckTool.h"
#include "core/widgets/modFrmShowModal.h"
#include "core/widgets/modMainWidgets.h"
#include "core/widgets/modMyAppCombos.h"
#include "core/widgets/modPlainMsgBox.h"
#include "core/widgets/modTextCheckToolWidgets.h"
#include "graph/clsGraphChild.h"
#include "import/clsLinkCh.h"
#include "import/clsLinkChs.h"
#include "import/clsLinkTm.h"
#include "import/clsLinkTms.h"
#include "import/modSensorLinks.h"
#include "model/clsSensor.h"
#include "model/clsSensorPart.h"
#include "model/clsSensorParts.h"
#include "graph/clsGraphUseCh.h"
#include "graph/clsGraphUseChs.h"
#include "model/clsBaseLine.h"
#include "model/clsBaseLines.h"
#include "model/clsCsvLine.h"
#include "model/clsCsvLines.h"
#include "model/clsDataJitu.h"
#include "model/clsDataNama.h"
#include "model/clsExtractData.h"
#include "model/clsSensorMoveSpeed.h"
#include "model/widgets/clsDataGrid.h"
#include "model/widgets/frmBaseLine.h"
#include "model/widgets/frmSensor_Edit.h"
#include "model/widgets/frmSensor_EditStartValue.h"
#include "model/widgets/modFrmShowModel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QSignalBlocker>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <vector>

namespace {

const QString kCaption = QStringLiteral("孔内傾斜計");

template <class W>
W *named(W *w, const char *name)
{
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

QLineEdit *newTextBox(QWidget *parent, const char *name, const QString &allowed = QString(), bool filtered = false)
{
    auto *box = named(new QLineEdit(parent), name);
    gSelectAllTextOnFocus(box);
    if (filtered)
        gSetTypedCharFilter(box, allowed);
    return box;
}

int twips(int t)
{
    return gTwipsToPixels(t);
}

} // namespace

// ---- The pages' steps --------------------------------------------------------

class frmSensorKS::BasePage : public clsSensorDialogPage
{
public:
    explicit BasePage(frmSensorKS *d) : m_d(d) {}
    bool LeavePage() override { return m_d->myLeaveBasePage(); }
    void CollectPage(clsSensor &objWork) override { m_d->myCollectBasePage(objWork); }

private:
    frmSensorKS *m_d;
};

class frmSensorKS::LinkPage : public clsSensorDialogPage
{
public:
    explicit LinkPage(frmSensorKS *d) : m_d(d) {}
    void LoadPage(const clsSensor &objWork) override { m_d->myLoadLinkPage(objWork); }
    void CollectPage(clsSensor &objWork) override { m_d->myCollectLinkPage(objWork); }

private:
    frmSensorKS *m_d;
};

class frmSensorKS::ParamPage : public clsSensorDialogPage
{
public:
    explicit ParamPage(frmSensorKS *d) : m_d(d) {}
    void LoadPage(const clsSensor &objWork) override { m_d->myLoadParamPage(objWork); }
    void CollectPage(clsSensor &objWork) override { m_d->myCollectParamPage(objWork); }

private:
    frmSensorKS *m_d;
};

// The move-speed definitions and the calculation start time.
class frmSensorKS::SpeedPage : public clsSensorDialogPage
{
public:
    explicit SpeedPage(frmSensorKS *d) : m_d(d) {}
    void LoadPage(const clsSensor &objWork) override { m_d->myLoadSpeedPage(objWork); }
    bool LeavePage() override { return m_d->myCheckBaseTime(); }
    bool CheckPage() override { return m_d->myCheckBaseTime(); }
    void CollectPage(clsSensor &objWork) override { m_d->myCollectSpeedPage(objWork); }

private:
    frmSensorKS *m_d;
};

class frmSensorKS::GraphPage : public clsSensorGraphPage
{
public:
    explicit GraphPage(frmSensorKS *d) : m_d(d) {}
    void LoadPointList(const clsSensor &objWork) override { m_d->myLoadPointList(objWork); }
    void LoadGraph(clsGraphChild &objGraph, int lngGraphType) override { m_d->myLoadGraph(objGraph, lngGraphType); }
    bool CheckPage() override { return m_d->myCheckGraphPage(); }
    void WriteGraph(clsGraphChild &objGraph) override { m_d->myWriteGraph(objGraph); }

private:
    frmSensorKS *m_d;
};

// ---- Form load ----------------------------------------------------------------

frmSensorKS::frmSensorKS(QWidget *parent) : frmSensorKS(parent, 2, kCaption, true)
{
    setObjectName(QStringLiteral("frmSensorKS"));
}

frmSensorKS::frmSensorKS(QWidget *parent, qint32 lngSensorType, const QString &strTypeCaption, bool isTilt)
    : clsSensorPropertyDialog(parent, lngSensorType, strTypeCaption), m_isTilt(isTilt)
{
    myBuild();
}

void frmSensorKS::myBuild()
{
    myAddPage(QStringLiteral("基本設定"), QStringLiteral("PAGE_BASE"), myBuildBasePage(),
              std::make_unique<BasePage>(this));
    myAddPage(QStringLiteral("接続情報"), QStringLiteral("PAGE_LINK"), myBuildLinkPage(),
              std::make_unique<LinkPage>(this));
    myAddPage(QStringLiteral("校正値"), QStringLiteral("PAGE_PARAM"), myBuildParamPage(),
              std::make_unique<ParamPage>(this));
    myAddPage(QStringLiteral("移動速度"), QStringLiteral("PAGE_SPEED"), myBuildSpeedPage(),
              std::make_unique<SpeedPage>(this));
    myAddGraphPages({QStringLiteral("経時変化グラフ"), QStringLiteral("移動速度グラフ"),
                     QStringLiteral("移動速度グラフ"), QStringLiteral("柱状図")},
                    myBuildGraphPage(), std::make_unique<GraphPage>(this));
    mySetParamPage(2);
    gFillTimeUnitCombo(cmbMoveSpeed1_Unit);
    gFillTimeUnitCombo(cmbMoveSpeed2_Unit);
    gFillTimeValueCombo(cmbMoveSpeed1_Value, gGetTimeUnit(cmbMoveSpeed1_Unit));
    gFillTimeValueCombo(cmbMoveSpeed2_Value, gGetTimeUnit(cmbMoveSpeed2_Unit));
    connect(cmbMoveSpeed1_Unit, &QComboBox::currentIndexChanged, this,
            [this] { gFillTimeValueCombo(cmbMoveSpeed1_Value, gGetTimeUnit(cmbMoveSpeed1_Unit)); });
    connect(cmbMoveSpeed2_Unit, &QComboBox::currentIndexChanged, this,
            [this] { gFillTimeValueCombo(cmbMoveSpeed2_Value, gGetTimeUnit(cmbMoveSpeed2_Unit)); });
    if (m_isTilt) {
        myFillDepthModeCombo();
        myFillFigureNumCombo();
    }
    mblnSetByCode = false;
}

frmSensorKS::~frmSensorKS() = default;

QGroupBox *frmSensorKS::myBuildBasePage()
{
    auto *page = new QGroupBox(QStringLiteral("基本設定"), this);
    auto *v = new QVBoxLayout(page);

    auto *info = named(new QGroupBox(QStringLiteral("基本情報"), page), "fraBaseInfo");
    auto *g = new QGridLayout(info);
    txtName = newTextBox(info, "txtName");
    txtMemo = newTextBox(info, "txtMemo");
    picColor = named(new QPushButton(info), "picColor");
    picColor->setAutoDefault(false);
    picColor->setFixedSize(twips(600), twips(300));
    picColor->setAutoFillBackground(true);
    connect(picColor, &QPushButton::clicked, this, &frmSensorKS::picColor_Click);
    g->addWidget(new QLabel(QStringLiteral("名前："), info), 0, 0);
    g->addWidget(txtName, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("説明："), info), 1, 0);
    g->addWidget(txtMemo, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("表示色："), info), 2, 0);
    g->addWidget(picColor, 2, 1, Qt::AlignLeft);
    v->addWidget(info);

    auto *depth = named(new QGroupBox(QStringLiteral("深度・初期値"), page), "fraDepthStart");
    auto *d = new QGridLayout(depth);
    if (m_isTilt) {
        cmbFigureNum = named(new QComboBox(depth), "cmbFigureNum");
        cmbDepthMode = named(new QComboBox(depth), "cmbDepthMode");
    }
    chkIsUseStartValue = named(
        new QCheckBox(m_isTilt ? QStringLiteral("初期値からの変位値を表示") : QStringLiteral("初期値からの変位値で表示"), depth),
        "chkIsUseStartValue");
    chkIsUseRuiseki = named(new QCheckBox(QStringLiteral("最深深度からの累積を表示"), depth), "chkIsUseRuiseki");
    connect(chkIsUseStartValue, &QCheckBox::stateChanged, this, &frmSensorKS::chkIsUseStartValue_Click);
    connect(chkIsUseRuiseki, &QCheckBox::stateChanged, this, &frmSensorKS::chkIsUseRuiseki_Click);
    cmdSensorDepthSet = named(new QPushButton(QStringLiteral("深度設定(&D)..."), depth), "cmdSensorDepthSet");
    cmdSensorDepthSet->setAutoDefault(false);
    connect(cmdSensorDepthSet, &QPushButton::clicked, this, &frmSensorKS::cmdSensorDepthSet_Click);
    cmdStartValueImport =
        named(new QPushButton(QStringLiteral("初期値を既存データから取り込む(&I)..."), depth), "cmdStartValueImport");
    cmdStartValueImport->setAutoDefault(false);
    connect(cmdStartValueImport, &QPushButton::clicked, this, &frmSensorKS::cmdStartValueImport_Click);
    // The point grid: the header is its fixed row, column 0 its fixed column.
    cFGrid = named(new QTableWidget(0, 3, depth), "cFGrid");
    cFGrid->setHorizontalHeaderLabels({QStringLiteral("番号"), QStringLiteral("深度"), QStringLiteral("初期値")});
    cFGrid->verticalHeader()->hide();
    cFGrid->horizontalHeader()->setFixedHeight(twips(500));
    cFGrid->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    cFGrid->setColumnWidth(0, twips(800));
    cFGrid->setColumnWidth(1, twips(800));
    cFGrid->setColumnWidth(2, twips(1000));
    cFGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    cFGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cFGrid->installEventFilter(this);
    connect(cFGrid, &QTableWidget::cellDoubleClicked, this, [this] { myOpenCellEditor(); });
    txtEdit = named(new QLineEdit(depth), "txtEdit");
    txtEdit->hide();
    txtEdit->installEventFilter(this);
    lblDepthMsg = named(new QLabel(QStringLiteral("深度はセルをダブルクリックすると直接編集できます。"), depth), "lblDepthMsg");
    auto *lblStartValueMsg =
        named(new QLabel(QStringLiteral("初期値はセルをダブルクリックすると直接編集できます。"), depth), "lblStartValueMsg");
    if (m_isTilt) {
        d->addWidget(new QLabel(QStringLiteral("小数点以下の桁数"), depth), 0, 0);
        d->addWidget(cmbFigureNum, 0, 1);
        d->addWidget(new QLabel(QStringLiteral("区間変位の適用位置"), depth), 1, 0);
        d->addWidget(cmbDepthMode, 1, 1);
    }
    d->addWidget(chkIsUseStartValue, 2, 0, 1, 2);
    d->addWidget(chkIsUseRuiseki, 3, 0, 1, 2);
    d->addWidget(cmdSensorDepthSet, 4, 0);
    d->addWidget(cmdStartValueImport, 4, 1);
    d->addWidget(cFGrid, 5, 0, 1, 2);
    d->addWidget(lblDepthMsg, 6, 0, 1, 2);
    d->addWidget(lblStartValueMsg, 7, 0, 1, 2);
    v->addWidget(depth, 1);
    return page;
}

QGroupBox *frmSensorKS::myBuildLinkPage()
{
    auto *page = new QGroupBox(QStringLiteral("接続情報設定"), this);
    auto *v = new QVBoxLayout(page);
    cLViewLink = named(new QTreeWidget(page), "cLViewLink");
    cLViewLink->setRootIsDecorated(false);
    cLViewLink->setSelectionMode(QAbstractItemView::ExtendedSelection);
    cmdLinkInfoEdit = named(new QPushButton(QStringLiteral("接続情報編集(&E)..."), page), "cmdLinkInfoEdit");
    cmdLinkInfoEdit->setAutoDefault(false);
    connect(cmdLinkInfoEdit, &QPushButton::clicked, this, &frmSensorKS::cmdLinkInfoEdit_Click);
    v->addWidget(cLViewLink, 1);
    v->addWidget(cmdLinkInfoEdit, 0, Qt::AlignLeft);
    v->addWidget(new QLabel(QStringLiteral("※　複数行を選択すると、選択行すべてに対して同時に編集を行うことができます。"), page));
    return page;
}

QGroupBox *frmSensorKS::myBuildParamPage()
{
    auto *page = new QGroupBox(QStringLiteral("校正値設定"), this);
    auto *v = new QVBoxLayout(page);
    cLViewParam = named(new QTreeWidget(page), "cLViewParam");
    cLViewParam->setRootIsDecorated(false);
    cLViewParam->setSelectionMode(QAbstractItemView::ExtendedSelection);
    v->addWidget(cLViewParam, 1);
    auto *buttons = new QHBoxLayout;
    cmdEditCoefficient = named(new QPushButton(QStringLiteral("校正係数(&F)..."), page), "cmdEditCoefficient");
    cmdEditCoefficient->setAutoDefault(false);
    connect(cmdEditCoefficient, &QPushButton::clicked, this, &frmSensorKS::cmdEditCoefficient_Click);
    buttons->addWidget(cmdEditCoefficient);
    if (m_isTilt) {
        cmdEditZero = named(new QPushButton(QStringLiteral("ゼロバランス(&S)..."), page), "cmdEditZero");
        cmdEditSpan = named(new QPushButton(QStringLiteral("スパン(&G)..."), page), "cmdEditSpan");
        cmdEditStartValueFromPreview = named(
            new QPushButton(QStringLiteral("ゼロバランス値をプレビューの生データから読み込む(&P)"), page),
            "cmdEditStartValueFromPreview");
        for (QPushButton *b : {cmdEditZero, cmdEditSpan, cmdEditStartValueFromPreview}) {
            b->setAutoDefault(false);
            buttons->addWidget(b);
        }
        cmdEditStartValueFromPreview->setEnabled(false);
        connect(cmdEditZero, &QPushButton::clicked, this, &frmSensorKS::cmdEditZero_Click);
        connect(cmdEditSpan, &QPushButton::clicked, this, &frmSensorKS::cmdEditSpan_Click);
        connect(cmdEditStartValueFromPreview, &QPushButton::clicked, this,
                &frmSensorKS::cmdEditStartValueFromPreview_Click);
    }
    buttons->addStretch(1);
    v->addLayout(buttons);
    v->addWidget(new QLabel(QStringLiteral("※　複数行を選択すると、選択行すべてに対して同時に編集を行うことができます。"), page));
    v->addWidget(named(new QLabel(m_isTilt ? QStringLiteral("実データ　＝　スパン　×　ｓｉｎ{ （生データ－ゼロバランス）×校正係数 }")
                                           : QStringLiteral("実データ　＝　生データ　×　校正係数"),
                                  page),
                       "lblFormula"));
    if (m_isTilt) {
        auto *units = new QGridLayout;
        units->addWidget(new QLabel(QStringLiteral("スパン単位："), page), 0, 0);
        units->addWidget(named(new QLabel(QStringLiteral("M"), page), "lblSpanUnit"), 0, 1);
        units->addWidget(new QLabel(QStringLiteral("校正係数単位："), page), 1, 0);
        units->addWidget(named(new QLabel(QStringLiteral("度 / 生データ"), page), "lblCoefficientUnit"), 1, 1);
        v->addLayout(units);
    }
    return page;
}

QGroupBox *frmSensorKS::myBuildSpeedPage()
{
    auto *page = new QGroupBox(QStringLiteral("移動速度"), this);
    auto *v = new QVBoxLayout(page);
    auto *defs = named(new QGroupBox(QStringLiteral("移動速度の定義"), page), "fraMoveSpeed");
    auto *dg = new QGridLayout(defs);
    chkMoveSpeedEdit = named(new QCheckBox(QStringLiteral("移動速度の定義を変更する"), defs), "chkMoveSpeedEdit");
    connect(chkMoveSpeedEdit, &QCheckBox::clicked, this, &frmSensorKS::chkMoveSpeedEdit_Click);
    dg->addWidget(chkMoveSpeedEdit, 0, 0, 1, 4);
    cmbMoveSpeed1_Unit = named(new QComboBox(defs), "cmbMoveSpeed1_Unit");
    cmbMoveSpeed1_Value = named(new QComboBox(defs), "cmbMoveSpeed1_Value");
    cmbMoveSpeed2_Unit = named(new QComboBox(defs), "cmbMoveSpeed2_Unit");
    cmbMoveSpeed2_Value = named(new QComboBox(defs), "cmbMoveSpeed2_Value");
    auto *lbl1 = named(new QLabel(QStringLiteral("移動速度1を"), defs), "lblMoveSpeed1");
    auto *lbl1b = named(new QLabel(QStringLiteral("あたりの変位値で計算する"), defs), "lblMoveSpeed1_Memo");
    auto *lbl2 = named(new QLabel(QStringLiteral("移動速度2を"), defs), "lblMoveSpeed2");
    auto *lbl2b = named(new QLabel(QStringLiteral("あたりの変位値で計算する"), defs), "lblMoveSpeed2_Memo");
    dg->addWidget(lbl1, 1, 0);
    dg->addWidget(cmbMoveSpeed1_Unit, 1, 1);
    dg->addWidget(cmbMoveSpeed1_Value, 1, 2);
    dg->addWidget(lbl1b, 1, 3);
    dg->addWidget(lbl2, 2, 0);
    dg->addWidget(cmbMoveSpeed2_Unit, 2, 1);
    dg->addWidget(cmbMoveSpeed2_Value, 2, 2);
    dg->addWidget(lbl2b, 2, 3);
    m_moveSpeedControls = {lbl1, cmbMoveSpeed1_Unit, cmbMoveSpeed1_Value, lbl1b,
                           lbl2, cmbMoveSpeed2_Unit, cmbMoveSpeed2_Value, lbl2b};
    v->addWidget(defs);
    auto *base = named(new QGroupBox(QStringLiteral("計算開始時刻"), page), "fraBaseTime");
    auto *g = new QGridLayout(base);
    lblBaseTime = named(new QLabel(QStringLiteral("計算開始時刻："), base), "lblBaseTime");
    // The pipe-strain dialog's box takes any character and keeps its selection.
    txtBaseTime = m_isTilt ? newTextBox(base, "txtBaseTime", QStringLiteral(" /:0123456789"), true)
                           : named(new QLineEdit(base), "txtBaseTime");
    cmdBaseTimeReset =
        named(new QPushButton(QStringLiteral("計算開始時刻を最終データの観測時刻に設定する"), base), "cmdBaseTimeReset");
    cmdBaseTimeReset->setAutoDefault(false);
    connect(cmdBaseTimeReset, &QPushButton::clicked, this, &frmSensorKS::cmdBaseTimeReset_Click);
    lblBaseTimeMemo = named(
        new QLabel(QStringLiteral("※　「計算開始時刻」以降のデータを基準として移動速度が計算されます。"), base), "lblBaseTimeMemo");
    g->addWidget(lblBaseTime, 0, 0);
    g->addWidget(txtBaseTime, 0, 1);
    g->addWidget(cmdBaseTimeReset, 1, 0, 1, 2);
    g->addWidget(lblBaseTimeMemo, 2, 0, 1, 2);
    v->addWidget(base);
    v->addStretch(1);
    return page;
}

QGroupBox *frmSensorKS::myBuildGraphPage()
{
    auto *page = new QGroupBox(QStringLiteral("経時変化グラフ設定"), this);
    m_graphFrame = page;
    auto *outer = new QHBoxLayout(page);
    auto *left = new QVBoxLayout;
    auto *right = new QVBoxLayout;
    outer->addLayout(left, 1);
    outer->addLayout(right);

    auto *fraTitle = named(new QGroupBox(QStringLiteral("タイトル・グラフタイプ"), page), "fraGraphTitle");
    auto *tg = new QGridLayout(fraTitle);
    txtGraphTitle = newTextBox(fraTitle, "txtGraphTitle");
    cmbGraphTemplate = named(new QComboBox(fraTitle), "cmbGraphTemplate");
    tg->addWidget(new QLabel(QStringLiteral("タイトル："), fraTitle), 0, 0);
    tg->addWidget(txtGraphTitle, 0, 1);
    tg->addWidget(new QLabel(QStringLiteral("グラフタイプ："), fraTitle), 1, 0);
    tg->addWidget(cmbGraphTemplate, 1, 1);
    left->addWidget(fraTitle);

    auto *fraScale = named(new QGroupBox(QStringLiteral("目盛設定"), page), "fraScale");
    auto *sg = new QGridLayout(fraScale);
    int row = 0;
    auto *lblXTimeScale = named(new QLabel(QStringLiteral("--- 時間軸スケール ---"), fraScale), "lblXTimeScale");
    cmbXTimeScale = named(new QComboBox(fraScale), "cmbXTimeScale");
    cmbXTimeUnit = named(new QComboBox(fraScale), "cmbXTimeUnit");
    sg->addWidget(lblXTimeScale, row++, 0, 1, 3);
    sg->addWidget(cmbXTimeScale, row, 0, 1, 2);
    sg->addWidget(cmbXTimeUnit, row++, 2);
    sg->addWidget(new QLabel(QStringLiteral("--- 縦軸スケール ---"), fraScale), row++, 0, 1, 3);
    lblYScaleU = named(new QLabel(QStringLiteral("Y軸最大値"), fraScale), "lblYScaleU");
    lblYScaleD = named(new QLabel(QStringLiteral("Y軸最小値"), fraScale), "lblYScaleD");
    txtYScaleU = newTextBox(fraScale, "txtYScaleU", QStringLiteral("-.0123456789"), true);
    txtYScaleD = newTextBox(fraScale, "txtYScaleD", QStringLiteral("-.0123456789"), true);
    txtYScaleDiv1 = newTextBox(fraScale, "txtYScaleDiv1", QStringLiteral(".0123456789"), true);
    txtYScaleDiv2 = newTextBox(fraScale, "txtYScaleDiv2", QStringLiteral(".0123456789"), true);
    const struct
    {
        QWidget *label;
        QLineEdit *box;
        const char *unit;
    } scales[] = {{lblYScaleU, txtYScaleU, "lblYScaleU_Unit"},
                  {lblYScaleD, txtYScaleD, "lblYScaleD_Unit"},
                  {new QLabel(QStringLiteral("目盛間隔："), fraScale), txtYScaleDiv1, "lblYScaleDiv1_Unit"},
                  {new QLabel(QStringLiteral("補助目盛間隔："), fraScale), txtYScaleDiv2, "lblYScaleDiv2_Unit"}};
    for (const auto &sc : scales) {
        auto *unit = named(new QLabel(fraScale), sc.unit);
        m_yScaleUnits << unit;
        sg->addWidget(sc.label, row, 0);
        sg->addWidget(sc.box, row, 1);
        sg->addWidget(unit, row++, 2);
    }
    auto *lblBaseLines = named(new QLabel(QStringLiteral("--- 基準線 ---"), fraScale), "lblBaseLines");
    sg->addWidget(lblBaseLines, row++, 0, 1, 3);
    cLViewBaseLines = named(new QTreeWidget(fraScale), "cLViewBaseLines");
    cLViewBaseLines->setRootIsDecorated(false);
    cLViewBaseLines->setColumnCount(4);
    cLViewBaseLines->setHeaderLabels(
        {QStringLiteral("名前"), QStringLiteral("値"), QStringLiteral("色"), QStringLiteral("WEB")});
    sg->addWidget(cLViewBaseLines, row++, 0, 1, 3);
    auto *blButtons = new QHBoxLayout;
    auto *cmdBaseLineAdd = named(new QPushButton(QStringLiteral("追加"), fraScale), "cmdBaseLineAdd");
    auto *cmdBaseLineEdit = named(new QPushButton(QStringLiteral("編集"), fraScale), "cmdBaseLineEdit");
    auto *cmdBaseLineDelete = named(new QPushButton(QStringLiteral("削除"), fraScale), "cmdBaseLineDelete");
    for (QPushButton *b : {cmdBaseLineAdd, cmdBaseLineEdit, cmdBaseLineDelete}) {
        b->setAutoDefault(false);
        blButtons->addWidget(b);
    }
    connect(cmdBaseLineAdd, &QPushButton::clicked, this, &frmSensorKS::cmdBaseLineAdd_Click);
    connect(cmdBaseLineEdit, &QPushButton::clicked, this, &frmSensorKS::cmdBaseLineEdit_Click);
    connect(cmdBaseLineDelete, &QPushButton::clicked, this, &frmSensorKS::cmdBaseLineDelete_Click);
    sg->addLayout(blButtons, row++, 0, 1, 3);
    m_baseLineControls = {lblBaseLines, cLViewBaseLines, cmdBaseLineAdd, cmdBaseLineEdit, cmdBaseLineDelete};
    left->addWidget(fraScale);

    auto *fraHougan = named(new QGroupBox(QStringLiteral("方眼オプション"), page), "fraHougan");
    auto *hg = new QGridLayout(fraHougan);
    lblHouganMode = named(new QLabel(QStringLiteral("方眼モード："), fraHougan), "lblHouganMode");
    cmbHouganMode = named(new QComboBox(fraHougan), "cmbHouganMode");
    hg->addWidget(lblHouganMode, 0, 0);
    hg->addWidget(cmbHouganMode, 0, 1, 1, 4);
    auto *lblHouganDiv = named(new QLabel(QStringLiteral("方眼マス数："), fraHougan), "lblHouganDiv");
    auto *lblHouganDivX = named(new QLabel(QStringLiteral("横："), fraHougan), "lblHouganDivX");
    auto *lblHouganDivY = named(new QLabel(QStringLiteral("×　縦："), fraHougan), "lblHouganDivY");
    txtHouganDivX = newTextBox(fraHougan, "txtHouganDivX", QStringLiteral("0123456789"), true);
    txtHouganDivY = newTextBox(fraHougan, "txtHouganDivY", QStringLiteral("0123456789"), true);
    hg->addWidget(lblHouganDiv, 1, 0);
    hg->addWidget(lblHouganDivX, 1, 1);
    hg->addWidget(txtHouganDivX, 1, 2);
    hg->addWidget(lblHouganDivY, 1, 3);
    hg->addWidget(txtHouganDivY, 1, 4);
    m_houganDivControls = {lblHouganDiv, lblHouganDivX, lblHouganDivY, txtHouganDivX, txtHouganDivY};
    auto *lblValuePerHougan = named(new QLabel(QStringLiteral("1マスあたりの値："), fraHougan), "lblValuePerHougan");
    txtValuePerHougan = newTextBox(fraHougan, "txtValuePerHougan", QStringLiteral(".0123456789"), true);
    auto *lblValuePerHougan_Unit =
        named(new QLabel(m_isTilt ? QStringLiteral("mm") : QStringLiteral("μs"), fraHougan), "lblValuePerHougan_Unit");
    hg->addWidget(lblValuePerHougan, 2, 0);
    hg->addWidget(txtValuePerHougan, 2, 1, 1, 2);
    hg->addWidget(lblValuePerHougan_Unit, 2, 3);
    m_valuePerHouganControls = {lblValuePerHougan, txtValuePerHougan, lblValuePerHougan_Unit};
    left->addWidget(fraHougan);

    auto *fraOther = named(new QGroupBox(QStringLiteral("その他"), page), "fraOther");
    auto *og = new QGridLayout(fraOther);
    row = 0;
    chkGraphIsUseRuiseki = named(new QCheckBox(QStringLiteral("最深深度からの累積で表示"), fraOther), "chkGraphIsUseRuiseki");
    og->addWidget(chkGraphIsUseRuiseki, row++, 0, 1, 4);
    if (m_isTilt) {
        chkGraphIsUseLastDepth = named(new QCheckBox(QStringLiteral("最深深度を描画する"), fraOther), "chkGraphIsUseLastDepth");
        og->addWidget(chkGraphIsUseLastDepth, row++, 0, 1, 4);
    }
    chkGraphIsUseStartValue =
        named(new QCheckBox(QStringLiteral("初期値からの変位値で表示"), fraOther), "chkGraphIsUseStartValue");
    og->addWidget(chkGraphIsUseStartValue, row++, 0, 1, 4);
    auto *lblDisplaySize = named(new QLabel(QStringLiteral("ディスプレイ上のサイズ："), fraOther), "lblDisplaySize");
    auto *lblDisplaySizeW = named(new QLabel(QStringLiteral("横："), fraOther), "lblDisplaySizeW");
    auto *lblDisplaySizeH = named(new QLabel(QStringLiteral("縦："), fraOther), "lblDisplaySizeH");
    auto *lblDisplaySizeW_Unit = named(new QLabel(QStringLiteral("px"), fraOther), "lblDisplaySizeW_Unit");
    auto *lblDisplaySizeH_Unit = named(new QLabel(QStringLiteral("px"), fraOther), "lblDisplaySizeH_Unit");
    txtSizeW = newTextBox(fraOther, "txtSizeW", QStringLiteral("0123456789"), true);
    txtSizeH = newTextBox(fraOther, "txtSizeH", QStringLiteral("0123456789"), true);
    og->addWidget(lblDisplaySize, row++, 0, 1, 4);
    og->addWidget(lblDisplaySizeW, row, 0);
    og->addWidget(txtSizeW, row, 1);
    og->addWidget(lblDisplaySizeW_Unit, row++, 2);
    og->addWidget(lblDisplaySizeH, row, 0);
    og->addWidget(txtSizeH, row, 1);
    og->addWidget(lblDisplaySizeH_Unit, row++, 2);
    og->addWidget(new QLabel(QStringLiteral("出力条件："), fraOther), row++, 0, 1, 4);
    // Two lines of description, shown as they are.
    txtExtract = named(new QLabel(fraOther), "txtExtract");
    txtExtract->setFrameShape(QFrame::StyledPanel);
    txtExtract->setMinimumHeight(twips(500));
    og->addWidget(txtExtract, row++, 0, 1, 4);
    auto *cmdExtract = named(new QPushButton(QStringLiteral("出力条件設定(&E)..."), fraOther), "cmdExtract");
    cmdExtract->setAutoDefault(false);
    connect(cmdExtract, &QPushButton::clicked, this, &frmSensorKS::cmdExtract_Click);
    og->addWidget(cmdExtract, row++, 0, 1, 4, Qt::AlignLeft);
    right->addWidget(fraOther);

    auto *fraCh = named(new QGroupBox(QStringLiteral("出力測定点の選択"), page), "fraGraphUseCh");
    auto *cg = new QVBoxLayout(fraCh);
    cLViewGraphUseCh = named(new QTreeWidget(fraCh), "cLViewGraphUseCh");
    cLViewGraphUseCh->setRootIsDecorated(false);
    cLViewGraphUseCh->setSelectionMode(QAbstractItemView::ExtendedSelection);
    cLViewGraphUseCh->setColumnCount(2);
    cLViewGraphUseCh->setHeaderLabels({QStringLiteral("深度"), QStringLiteral("グラフ線色")});
    cLViewGraphUseCh->setColumnWidth(0, twips(1000));
    cLViewGraphUseCh->setColumnWidth(1, twips(1000));
    connect(cLViewGraphUseCh, &QTreeWidget::itemDoubleClicked, this, [this] {
        if (gListViewHitTest(cLViewGraphUseCh).isValid())
            cmdEditLineColor_Click();
    });
    cg->addWidget(cLViewGraphUseCh, 1);
    auto *cmdEditLineColorAuto = named(new QPushButton(QStringLiteral("自動色設定(&A)..."), fraCh), "cmdEditLineColorAuto");
    auto *cmdEditLineColor = named(new QPushButton(QStringLiteral("表示色変更(&L)..."), fraCh), "cmdEditLineColor");
    for (QPushButton *b : {cmdEditLineColorAuto, cmdEditLineColor}) {
        b->setAutoDefault(false);
        cg->addWidget(b);
    }
    connect(cmdEditLineColorAuto, &QPushButton::clicked, this, &frmSensorKS::cmdEditLineColorAuto_Click);
    connect(cmdEditLineColor, &QPushButton::clicked, this, &frmSensorKS::cmdEditLineColor_Click);
    right->addWidget(fraCh, 1);

    gFillXTimeUnitCombo(cmbXTimeUnit);
    gFillXTimeSpanCombo(cmbXTimeScale, gGetXTimeUnit(cmbXTimeUnit));
    gFillGridModeCombo(cmbHouganMode);
    connect(cmbXTimeUnit, &QComboBox::currentIndexChanged, this, &frmSensorKS::cmbXTimeUnit_Click);
    connect(cmbHouganMode, &QComboBox::currentIndexChanged, this, &frmSensorKS::cmbHouganMode_Click);
    connect(cmbGraphTemplate, &QComboBox::currentIndexChanged, this, &frmSensorKS::cmbGraphTemplate_Click);
    gFillDepthDisplayCombo(cmbGraphTemplate);
    cmbGraphTemplate_Click();

    m_wholePageControls = {lblXTimeScale,   cmbXTimeScale,        cmbXTimeUnit,         lblDisplaySize, lblDisplaySizeW,
                           lblDisplaySizeH, lblDisplaySizeW_Unit, lblDisplaySizeH_Unit, txtSizeW,       txtSizeH};
    return page;
}

void frmSensorKS::myFillDepthModeCombo()
{
    cmbDepthMode->clear();
    cmbDepthMode->addItems({QStringLiteral("区間変位を下方向から計算"), QStringLiteral("区間変位を上方向から計算"),
                            QStringLiteral("区間変位を中間点から計算")});
    cmbDepthMode->setCurrentIndex(0);
}

void frmSensorKS::myFillFigureNumCombo()
{
    cmbFigureNum->clear();
    cmbFigureNum->addItems({QStringLiteral("0桁"), QStringLiteral("1桁"), QStringLiteral("2桁"), QStringLiteral("3桁")});
    cmbFigureNum->setCurrentIndex(1);
}

// ---- Properties: base page -----------------------------------------------------

void frmSensorKS::myCheckRow(qint32 lngSensorNum) const
{
    if (lngSensorNum < 1 || lngSensorNum > cFGrid->rowCount())
        throw KvError(KvMsg::IndexOutOfRange());
}

namespace {

QString cellText(const QTableWidget *grid, int row, int col)
{
    const QTableWidgetItem *item = grid->item(row, col);
    return item ? item->text() : QString();
}

void setCell(QTableWidget *grid, int row, int col, const QString &text, Qt::Alignment align = Qt::AlignHCenter)
{
    QTableWidgetItem *item = grid->item(row, col);
    if (!item) {
        item = new QTableWidgetItem;
        item->setTextAlignment(align | Qt::AlignVCenter);
        grid->setItem(row, col, item);
    }
    item->setText(text);
}

} // namespace

qint32 frmSensorKS::SensorCount() const
{
    return cFGrid->rowCount();
}

void frmSensorKS::setSensorCount(qint32 v)
{
    if (v < 0)
        throw KvError(KvMsg::IndexOutOfRange());
    cFGrid->setRowCount(v);
    for (int r = 0; r < v; ++r)
        setCell(cFGrid, r, 0, QString::number(r + 1));
}

double frmSensorKS::SensorDepth(qint32 lngSensorNum) const
{
    myCheckRow(lngSensorNum);
    QString text = cellText(cFGrid, lngSensorNum - 1, 1);
    text.remove(QStringLiteral(" m"));
    const auto v = gTextToDouble(text);
    if (!v)
        throw KvError(KvMsg::TypeMismatch());
    return *v;
}

void frmSensorKS::setSensorDepth(qint32 lngSensorNum, double v)
{
    myCheckRow(lngSensorNum);
    setCell(cFGrid, lngSensorNum - 1, 1, gFormatFixed(v, 2) + QStringLiteral(" m"));
}

double frmSensorKS::StartValue(qint32 lngSensorNum) const
{
    myCheckRow(lngSensorNum);
    const QString text = cellText(cFGrid, lngSensorNum - 1, 2);
    if (text.isEmpty())
        return 0;
    const auto v = gTextToDouble(text);
    if (!v)
        throw KvError(KvMsg::TypeMismatch());
    return *v;
}

void frmSensorKS::setStartValue(qint32 lngSensorNum, double v)
{
    myCheckRow(lngSensorNum);
    const QString text = gDoubleToText(v);
    setCell(cFGrid, lngSensorNum - 1, 2, myReal() ? myReal()->FormatValue(text) : text);
}

bool frmSensorKS::IsUseRuiseki() const
{
    return chkIsUseRuiseki->checkState() != Qt::Unchecked;
}

void frmSensorKS::setIsUseRuiseki(bool v)
{
    mblnSetByCode = true;
    chkIsUseRuiseki->setCheckState(v ? Qt::Checked : Qt::Unchecked);
    mblnSetByCode = false;
}

bool frmSensorKS::IsUseStartValue() const
{
    return chkIsUseStartValue->checkState() != Qt::Unchecked;
}

void frmSensorKS::setIsUseStartValue(bool v)
{
    mblnSetByCode = true;
    chkIsUseStartValue->setCheckState(v ? Qt::Checked : Qt::Unchecked);
    mblnSetByCode = false;
}

qint32 frmSensorKS::NameColor() const
{
    return gColorToRef(picColor->palette().color(QPalette::Button));
}

void frmSensorKS::setNameColor(qint32 v)
{
    QPalette p = picColor->palette();
    const QColor c = gColorFromRef(v);
    p.setColor(QPalette::Button, c);
    p.setColor(QPalette::Window, c);
    picColor->setPalette(p);
}

qint32 frmSensorKS::DepthMode() const
{
    if (!cmbDepthMode)
        throw KvError(KvMsg::IndexOutOfRange());
    return cmbDepthMode->currentIndex();
}

void frmSensorKS::setDepthMode(qint32 v)
{
    if (!cmbDepthMode || v < 0 || v >= cmbDepthMode->count())
        throw KvError(KvMsg::IndexOutOfRange());
    cmbDepthMode->setCurrentIndex(v);
}

qint32 frmSensorKS::FigureNum() const
{
    if (!cmbFigureNum)
        throw KvError(KvMsg::IndexOutOfRange());
    return cmbFigureNum->currentIndex();
}

void frmSensorKS::setFigureNum(qint32 v)
{
    if (!cmbFigureNum || v < 0 || v >= cmbFigureNum->count())
        throw KvError(KvMsg::IndexOutOfRange());
    cmbFigureNum->setCurrentIndex(v);
}

// ---- Properties: link page -------------------------------------------------------

QTreeWidgetItem *frmSensorKS::myLinkItem(qint32 lngSensorNum) const
{
    if (lngSensorNum < 1 || lngSensorNum > cLViewLink->topLevelItemCount())
        throw KvError(KvMsg::IndexOutOfRange());
    return cLViewLink->topLevelItem(lngSensorNum - 1);
}

QString frmSensorKS::LinkSerialNum(qint32 lngSensorNum) const
{
    return myLinkItem(lngSensorNum)->text(2);
}

void frmSensorKS::setLinkSerialNum(qint32 lngSensorNum, const QString &v)
{
    QTreeWidgetItem *item = myLinkItem(lngSensorNum);
    item->setText(2, v.isEmpty() ? QString() : (QStringLiteral("000000") + v).right(6));
}

QString frmSensorKS::LinkIsAB(qint32 lngSensorNum) const
{
    return myLinkItem(lngSensorNum)->text(3);
}

void frmSensorKS::setLinkIsAB(qint32 lngSensorNum, const QString &v)
{
    myLinkItem(lngSensorNum)->setText(3, v.toUpper());
}

qint16 frmSensorKS::LinkChNum(qint32 lngSensorNum) const
{
    const QString text = myLinkItem(lngSensorNum)->text(4);
    if (text.isEmpty())
        return 0;
    const auto v = gTextToInt(text);
    if (!v)
        throw KvError(KvMsg::TypeMismatch());
    return *v;
}

void frmSensorKS::setLinkChNum(qint32 lngSensorNum, qint16 v)
{
    myLinkItem(lngSensorNum)->setText(4, v == 0 ? QString() : QString::number(v));
}

// ---- Properties: start time --------------------------------------------------------

QDateTime frmSensorKS::BaseTime() const
{
    const QString text = txtBaseTime->text();
    if (text.isEmpty())
        return gZeroDate();
    const auto v = gTextToDateTime(text);
    if (!v)
        throw KvError(KvMsg::TypeMismatch());
    return *v;
}

void frmSensorKS::setBaseTime(const QDateTime &v)
{
    txtBaseTime->setText(gIsZeroDate(v) || !v.isValid() ? QString() : gDateTimeToText(v));
}

// ---- Frame hooks ----------------------------------------------------------------

void frmSensorKS::myLoadBasePage(const clsSensor &objReal)
{
    txtName->setText(objReal.Name());
    txtMemo->setText(objReal.Memo());
    setNameColor(objReal.NameColor());
    setIsUseStartValue(objReal.IsUseStartValue());
    setIsUseRuiseki(objReal.IsUseRuiseki());
    const clsSensorParts &parts = *objReal.Parts();
    if (m_isTilt) {
        if (parts.Count() > 0)
            setDepthMode(parts.Item(1)->DepthMode());
        setFigureNum(objReal.FigureNum());
    }
    setSensorCount(parts.Count());
    for (const clsSensorPart *p : parts) {
        setSensorDepth(p->Index(), p->Depth());
        setStartValue(p->Index(), p->StartJitu());
    }
}

void frmSensorKS::myLoadPointsOnly(const clsSensor &objReal)
{
    const clsSensorParts &parts = *objReal.Parts();
    setSensorCount(parts.Count());
    for (const clsSensorPart *p : parts)
        setSensorDepth(p->Index(), p->Depth());
}

void frmSensorKS::myFixDepthSetting()
{
    mySetDepthFixed();
    cmdSensorDepthSet->setEnabled(false);
    lblDepthMsg->setEnabled(false);
}

void frmSensorKS::myBeforeApplySettings()
{
    if (!IsDepthFixed())
        myApplyDepthSetting();
}

void frmSensorKS::mySetGraphTabCaptions(const clsSensor &objReal)
{
    const int first = myFirstGraphPage();
    myTab(first + 1)->setText(objReal.GraphTypeName(2));
    myTab(first + 2)->setText(objReal.GraphTypeName(3));
}

void frmSensorKS::myAfterInitMode()
{
    const QString mode = DialogMode();
    const bool isNew = mode == QLatin1String("NEW");
    if (mode == QLatin1String("PARAM")) {
        if (cmdEditStartValueFromPreview)
            cmdEditStartValueFromPreview->setEnabled(true);
        return;
    }
    chkMoveSpeedEdit->setVisible(!isNew);
    chkMoveSpeedEdit->setChecked(false);
    myEnableMoveSpeed(isNew);
    for (QWidget *w : {static_cast<QWidget *>(lblBaseTime), static_cast<QWidget *>(txtBaseTime),
                       static_cast<QWidget *>(lblBaseTimeMemo), static_cast<QWidget *>(cmdBaseTimeReset)})
        w->setEnabled(!isNew);
}

void frmSensorKS::myHideWholePageControls()
{
    for (QWidget *w : m_wholePageControls)
        w->hide();
}

// ---- Base page --------------------------------------------------------------------

void frmSensorKS::picColor_Click()
{
    const qint32 c = gShowColorDialog(this, NameColor());
    if (c >= 0)
        setNameColor(c);
}

void frmSensorKS::chkIsUseStartValue_Click()
{
    if (mblnSetByCode || m_warnedStartValue)
        return;
    if (gAlarm.IsUseAlarm()) {
        gShowAlarmBaseSettingWarning(this);
        m_warnedStartValue = true;
    }
}

void frmSensorKS::chkIsUseRuiseki_Click()
{
    if (mblnSetByCode || m_warnedRuiseki)
        return;
    if (gAlarm.IsUseAlarm()) {
        gShowAlarmBaseSettingWarning(this);
        m_warnedRuiseki = true;
    }
}

void frmSensorKS::cmdSensorDepthSet_Click()
{
    struct Series
    {
        bool cancelled = true;
        std::vector<double> depths;
    };
    const Series s = gShowModal<frmSensor_Edit>(
        this, [](frmSensor_Edit &e) { e.SetEditMode(QStringLiteral("DEPTH")); },
        [](frmSensor_Edit &e) {
            Series r;
            r.cancelled = e.IsCancel();
            if (!r.cancelled)
                for (qint32 i = 1, n = e.SensorCount(); i <= n; ++i)
                    r.depths.push_back(e.SensorDepth(i));
            return r;
        },
        Series{});
    if (s.cancelled)
        return;
    setSensorCount(qint32(s.depths.size()));
    for (qint32 i = 1; i <= SensorCount(); ++i) {
        setSensorDepth(i, s.depths[size_t(i - 1)]);
        setStartValue(i, StartValue(i));
    }
}

bool frmSensorKS::myLeaveBasePage()
{
    if (!IsDepthFixed()) {
        const QString q = QStringLiteral("基本情報以外の設定を行うには、深度設定を確定する必要があります。") +
                          QStringLiteral("\r\n") +
                          QStringLiteral("深度設定は一度確定してしまうと以降変更はできません。") +
                          QStringLiteral("\r\n") + QStringLiteral("深度設定を確定してよろしいですか？");
        if (gPlainMsgBox(this, q, QMessageBox::Question, QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
            return false;
        myApplyDepthSetting();
    }
    myCollectBasePage(*myWork());
    return true;
}

void frmSensorKS::myApplyDepthSetting()
{
    clsSensor &work = *myWork();
    clsSensorParts &parts = *work.Parts();
    while (parts.Count() < SensorCount())
        parts.Add();
    for (clsSensorPart *p : parts)
        if (p->Index() <= SensorCount())
            p->setDepth(SensorDepth(p->Index()));
    myFixDepthSetting();
    myLoadOtherPages();
    if (parts.Count() == 0)
        return;
    const double first = parts.Item(1)->Depth();
    const double last = parts.Item(parts.Count())->Depth();
    for (int t = 1; t <= work.GraphTypeCount(); ++t) {
        clsGraphChild *g = Graph(t);
        if (!g || g->GraphTemplate() == 1)
            continue;
        g->setYScaleU(first - 1.0);
        g->setYScaleD(last + 1.0);
        g->setHouganDivY(qint32(gRoundHalfEven(g->YScaleD() - g->YScaleU())));
    }
}

void frmSensorKS::myCollectBasePage(clsSensor &objWork)
{
    objWork.setName(txtName->text());
    objWork.setMemo(txtMemo->text());
    objWork.setNameColor(NameColor());
    objWork.setIsUseStartValue(IsUseStartValue());
    objWork.setIsUseRuiseki(IsUseRuiseki());
    if (m_isTilt)
        objWork.setFigureNum(FigureNum());
    for (clsSensorPart *p : *objWork.Parts()) {
        if (p->Index() <= SensorCount())
            p->setStartJitu(StartValue(p->Index()));
        if (m_isTilt)
            p->setDepthMode(DepthMode());
    }
}

// ---- Start time -----------------------------------------------------------------------

void frmSensorKS::cmdBaseTimeReset_Click()
{
    const QString line = myReal() ? myReal()->GetLastLine(true) : QString();
    const auto t = gTextToDateTime(line.section(QLatin1Char(','), 0, 0));
    setBaseTime(t ? *t : gZeroDate());
    txtBaseTime->setFocus();
}

bool frmSensorKS::myCheckBaseTime()
{
    const QString text = txtBaseTime->text();
    if (text.isEmpty())
        return true;
    const QString msg = gCheckDateText(text);
    if (msg.isEmpty())
        return true;
    gPlainMsgBox(this, msg, QMessageBox::Information);
    txtBaseTime->setFocus();
    return false;
}

// ---- Link page -------------------------------------------------------------------------

void frmSensorKS::myLoadLinkPage(const clsSensor &objWork)
{
    cLViewLink->clear();
    cLViewLink->setColumnCount(5);
    cLViewLink->setHeaderLabels({QStringLiteral("番号"), QStringLiteral("深度"), QStringLiteral("製造番号"),
                                 QStringLiteral("接続ブロック"), QStringLiteral("接続CH")});
    const int widths[] = {600, 900, 1200, 1400, 1000};
    const Qt::Alignment aligns[] = {Qt::AlignLeft, Qt::AlignRight, Qt::AlignHCenter, Qt::AlignHCenter,
                                    Qt::AlignHCenter};
    for (int c = 0; c < 5; ++c) {
        cLViewLink->setColumnWidth(c, twips(widths[c]));
        cLViewLink->headerItem()->setTextAlignment(c, aligns[c] | Qt::AlignVCenter);
    }
    const std::unique_ptr<clsLinkChs> flat = gFlattenLinkChannels(*objWork.LinkTms());
    const clsSensorParts &parts = *objWork.Parts();
    for (qint32 i = 1; i <= parts.Count(); ++i) {
        auto *item = new QTreeWidgetItem(cLViewLink);
        item->setText(0, (QStringLiteral("  ") + QString::number(i)).right(3));
        item->setText(1, gFormatFixed(parts.Item(i)->Depth(), 2) + QStringLiteral("m"));
        for (int c = 0; c < 5; ++c)
            item->setTextAlignment(c, aligns[c] | Qt::AlignVCenter);
        if (const clsLinkCh *ch = flat->ItemFromSensNum(i)) {
            setLinkSerialNum(i, ch->LinkSerialNum());
            setLinkIsAB(i, ch->LinkIsAB());
            setLinkChNum(i, qint16(ch->LinkChNum()));
        }
    }
    if (cLViewLink->topLevelItemCount() > 0) {
        cLViewLink->setCurrentItem(cLViewLink->topLevelItem(0));
        cLViewLink->topLevelItem(0)->setSelected(true);
    }
}

void frmSensorKS::cmdLinkInfoEdit_Click()
{
    std::vector<qint32> rows;
    for (qint32 i = 1; i <= cLViewLink->topLevelItemCount(); ++i)
        if (cLViewLink->topLevelItem(i - 1)->isSelected())
            rows.push_back(i);
    QString serial;
    QString isAB;
    qint16 ch = 0;
    if (!rows.empty()) {
        serial = LinkSerialNum(rows.front());
        isAB = LinkIsAB(rows.front());
        ch = LinkChNum(rows.front());
    }
    struct Edit
    {
        bool cancelled = true;
        QString serial;
        QString isAB;
        qint32 startCh = 0;
        qint16 inputMode = 0;
    };
    const Edit e = gShowModal<frmSensor_Edit>(
        this,
        [&](frmSensor_Edit &d) {
            d.SetEditMode(QStringLiteral("LINK"));
            if (auto *box = d.findChild<QLineEdit *>(QStringLiteral("txtLinkSerialNum")))
                box->setText(serial);
            d.setLinkIsAB(isAB);
            d.setLinkStartCh(ch == 0 ? qint16(1) : ch);
        },
        [](frmSensor_Edit &d) {
            Edit r;
            r.cancelled = d.IsCancel();
            if (!r.cancelled) {
                if (auto *box = d.findChild<QLineEdit *>(QStringLiteral("txtLinkSerialNum")))
                    r.serial = box->text();
                r.isAB = d.LinkIsAB();
                r.startCh = d.LinkStartCh();
                r.inputMode = d.InputMode();
            }
            return r;
        },
        Edit{});
    if (e.cancelled)
        return;
    qint32 c = e.startCh;
    bool overflow = false;
    for (qint32 i : rows) {
        setLinkSerialNum(i, e.serial);
        setLinkIsAB(i, e.serial.isEmpty() ? QString() : e.isAB);
        if (c <= 99) {
            setLinkChNum(i, qint16(c));
            c += e.inputMode == 1 ? 2 : 1;
        } else {
            setLinkChNum(i, 1);
            overflow = true;
        }
    }
    if (overflow)
        gPlainMsgBox(this,
                     QStringLiteral("接続チャンネルの自動入力途中で、") + QStringLiteral("\r\n") +
                         QStringLiteral("チャンネル番号が設定可能な最大チャンネル番号を超えました。"),
                     QMessageBox::Warning);
}

void frmSensorKS::myCollectLinkPage(clsSensor &objWork)
{
    clsLinkTms &links = *objWork.LinkTms();
    for (clsLinkTm *tm : links)
        tm->LinkChs().Clear();
    const qint32 n = std::min(SensorCount(), qint32(cLViewLink->topLevelItemCount()));
    for (qint32 i = 1; i <= n; ++i) {
        const QString serial = LinkSerialNum(i);
        const QString isAB = LinkIsAB(i);
        clsLinkTm *target = nullptr;
        for (clsLinkTm *tm : links)
            if (tm->LinkSerialNum() == serial && tm->LinkIsAB() == isAB) {
                target = tm;
                break;
            }
        if (!target) {
            if (serial.isEmpty())
                continue;
            target = links.Add();
            target->setLinkSerialNum(serial);
            target->setLinkIsAB(isAB);
        }
        target->LinkChs().Add(i)->setLinkChNum(LinkChNum(i));
    }
    for (bool removed = true; removed;) {
        removed = false;
        for (qint32 k = 1; k <= links.Count(); ++k)
            if (links.Item(k)->LinkChs().Count() == 0) {
                links.Remove(k);
                removed = true;
                break;
            }
    }
    links.Sort();
}

// ---- Calibration page -------------------------------------------------------------------

namespace {

double itemDouble(const QTreeWidgetItem *item, int col)
{
    const auto v = gTextToDouble(item->text(col));
    if (!v)
        throw KvError(KvMsg::TypeMismatch());
    return *v;
}

QList<qint32> selectedRows(const QTreeWidget *list)
{
    QList<qint32> rows;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (list->topLevelItem(i)->isSelected())
            rows << i + 1;
    return rows;
}

void selectFirstRow(QTreeWidget *list)
{
    if (list->topLevelItemCount() == 0)
        return;
    list->clearSelection();
    list->setCurrentItem(list->topLevelItem(0));
    list->topLevelItem(0)->setSelected(true);
}

QString depthText(double depth)
{
    return gFormatFixed(depth, 2) + QStringLiteral("m");
}

} // namespace

QTreeWidgetItem *frmSensorKS::myParamItem(qint32 lngSensorNum) const
{
    if (lngSensorNum < 1 || lngSensorNum > cLViewParam->topLevelItemCount())
        throw KvError(KvMsg::IndexOutOfRange());
    return cLViewParam->topLevelItem(lngSensorNum - 1);
}

double frmSensorKS::Coefficient(qint32 lngSensorNum) const
{
    return itemDouble(myParamItem(lngSensorNum), 2);
}

void frmSensorKS::setCoefficient(qint32 lngSensorNum, double v)
{
    myParamItem(lngSensorNum)->setText(2, gDoubleToText(v));
}

qint32 frmSensorKS::Zero(qint32 lngSensorNum) const
{
    if (!m_isTilt)
        throw KvError(KvMsg::IndexOutOfRange());
    const double v = itemDouble(myParamItem(lngSensorNum), 3);
    return qint32(gRoundHalfEven(v));
}

void frmSensorKS::setZero(qint32 lngSensorNum, qint32 v)
{
    if (!m_isTilt)
        throw KvError(KvMsg::IndexOutOfRange());
    myParamItem(lngSensorNum)->setText(3, QString::number(v));
}

double frmSensorKS::Span(qint32 lngSensorNum) const
{
    if (!m_isTilt)
        throw KvError(KvMsg::IndexOutOfRange());
    return itemDouble(myParamItem(lngSensorNum), 4);
}

void frmSensorKS::setSpan(qint32 lngSensorNum, double v)
{
    if (!m_isTilt)
        throw KvError(KvMsg::IndexOutOfRange());
    myParamItem(lngSensorNum)->setText(4, gDoubleToText(v));
}

void frmSensorKS::myLoadParamPage(const clsSensor &objWork)
{
    cLViewParam->clear();
    QStringList headers{QStringLiteral("番号"), QStringLiteral("深度"), QStringLiteral("校正係数")};
    if (m_isTilt)
        headers << QStringLiteral("ゼロバランス") << QStringLiteral("スパン");
    cLViewParam->setColumnCount(int(headers.size()));
    cLViewParam->setHeaderLabels(headers);
    const int widths[] = {600, 900, 1200, 1200, 1200};
    for (int c = 0; c < headers.size(); ++c) {
        cLViewParam->setColumnWidth(c, twips(widths[c]));
        cLViewParam->headerItem()->setTextAlignment(c, (c == 0 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
    }
    for (const clsSensorPart *p : *objWork.Parts()) {
        auto *item = new QTreeWidgetItem(cLViewParam);
        item->setText(0, (QStringLiteral("  ") + QString::number(p->Index())).right(3));
        item->setText(1, depthText(p->Depth()));
        for (int c = 1; c < headers.size(); ++c)
            item->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
        setCoefficient(p->Index(), p->Coefficient());
        if (m_isTilt) {
            setZero(p->Index(), p->Zero());
            setSpan(p->Index(), p->Param1());
        }
    }
    selectFirstRow(cLViewParam);
}

void frmSensorKS::myCollectParamPage(clsSensor &objWork)
{
    for (clsSensorPart *p : *objWork.Parts()) {
        if (p->Index() > cLViewParam->topLevelItemCount())
            continue;
        p->setCoefficient(Coefficient(p->Index()));
        if (m_isTilt) {
            p->setZero(Zero(p->Index()));
            p->setParam1(Span(p->Index()));
        }
    }
}

void frmSensorKS::myBulkEdit(const QString &mode)
{
    const QList<qint32> rows = selectedRows(cLViewParam);
    const bool zero = mode == QLatin1String("ZERO");
    const bool span = mode == QLatin1String("SPAN");
    double start = 0;
    if (!rows.isEmpty())
        start = zero ? double(Zero(rows.front())) : span ? Span(rows.front()) : Coefficient(rows.front());
    struct Result
    {
        bool cancelled = true;
        double value = 0;
    };
    const Result r = gShowModal<frmSensor_Edit>(
        this,
        [&](frmSensor_Edit &e) {
            e.SetEditMode(mode);
            if (zero)
                e.setZeroOffset(qint32(start));
            else if (span)
                e.setSpan(start);
            else
                e.setCoefficient(start);
        },
        [&](frmSensor_Edit &e) {
            Result out;
            out.cancelled = e.IsCancel();
            if (!out.cancelled)
                out.value = zero ? double(e.ZeroOffset()) : span ? e.Span() : e.Coefficient();
            return out;
        },
        Result{});
    if (r.cancelled)
        return;
    for (qint32 i : rows) {
        if (zero)
            setZero(i, qint32(r.value));
        else if (span)
            setSpan(i, r.value);
        else
            setCoefficient(i, r.value);
    }
    cLViewParam->setFocus();
}

void frmSensorKS::cmdEditCoefficient_Click()
{
    myBulkEdit(QStringLiteral("COEFFICIENT"));
}

void frmSensorKS::cmdEditZero_Click()
{
    myBulkEdit(QStringLiteral("ZERO"));
}

void frmSensorKS::cmdEditSpan_Click()
{
    myBulkEdit(QStringLiteral("SPAN"));
}

void frmSensorKS::cmdEditStartValueFromPreview_Click()
{
    const QString q = QStringLiteral("生データプレビュー画面の現在選択されているセルの行からゼロバランス値を設定します。") +
                      QStringLiteral("\r\n") + QStringLiteral("実行してよろしいですか？");
    if (gPlainMsgBox(this, q, QMessageBox::Question, QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    clsDataGrid *grid = myRawGrid();
    if (!grid || grid->DataRows() == 0) {
        gPlainMsgBox(this, QStringLiteral("生データプレビューにデータがありません。"), QMessageBox::Warning);
        return;
    }
    const qint32 r = grid->Row();
    for (qint32 i = 1; i <= SensorCount() && i <= cLViewParam->topLevelItemCount(); ++i) {
        const QString text = i < grid->Cols() ? grid->TextMatrix(r, i) : QString();
        setZero(i, gDataNama.AnalyzeText(text) && gDataNama.IsNumeric() ? qint32(gDataNama.Value()) : 0);
    }
}

// ---- Start values from existing data -----------------------------------------------------

void frmSensorKS::cmdStartValueImport_Click()
{
    clsCsvLines lines;
    lines.setFileName(myReal() ? myReal()->FileNameData() : QString());
    if (!lines.LoadFromFile()) {
        gPlainMsgBox(this, QStringLiteral("データファイルの読み込みに失敗しました。"), QMessageBox::Information);
        return;
    }
    if (lines.Count() == 0) {
        gPlainMsgBox(this, QStringLiteral("既存データがありません。"), QMessageBox::Information);
        return;
    }
    const qint32 picked = gShowModal<frmSensor_EditStartValue>(
        this,
        [&](frmSensor_EditStartValue &e) {
            QStringList times;
            times.reserve(lines.Count());
            for (const QString &row : lines)
                times.append(row.section(QLatin1Char(','), 0, 0));
            e.setDateTimes(times);
        },
        [](frmSensor_EditStartValue &e) { return e.IsCancel() ? -1 : e.SelectedRow(); }, -1);
    if (picked < 0 || picked >= lines.Count())
        return;
    const clsCsvLine row(lines.RowText(picked + 1));
    for (qint32 i = 1; i <= SensorCount(); ++i) {
        const QString text = row.Item(i);
        setStartValue(i, gDataJitu.AnalyzeText(text) && gDataJitu.IsNumeric() ? gDataJitu.Value() : 0.0);
    }
}

// ---- Point grid editor ----------------------------------------------------------------------

void frmSensorKS::mySetDefaultButtons(bool okDefault, bool cancelEsc)
{
    if (auto *ok = findChild<QPushButton *>(QStringLiteral("cmdOK")))
        ok->setDefault(okDefault);
    setEscapeCancels(cancelEsc);
}

void frmSensorKS::myOpenCellEditor()
{
    const int row = cFGrid->currentRow();
    const int col = cFGrid->currentColumn();
    if (row < 0 || col < 1)
        return;
    if (col == 1 && IsDepthFixed())
        return;
    const QRect cell = cFGrid->visualRect(cFGrid->model()->index(row, col));
    const QPoint topLeft = cFGrid->viewport()->mapTo(txtEdit->parentWidget(), cell.topLeft());
    const int off = twips(15);
    txtEdit->setGeometry(topLeft.x() - off, topLeft.y() - off, cell.width() - off, cell.height() - off);
    txtEdit->setText(cellText(cFGrid, row, col).remove(QStringLiteral(" m")));
    txtEdit->show();
    txtEdit->raise();
    txtEdit->setFocus();
    // Focus-in of a hidden window does not come: the editor's own steps run here too.
    gSelectAllText(txtEdit);
    mySetDefaultButtons(false, false);
}

void frmSensorKS::myCloseCellEditor()
{
    if (m_cellEditorClosing || txtEdit->isHidden())
        return;
    m_cellEditorClosing = true;
    txtEdit->hide();
    cFGrid->setFocus();
    mySetDefaultButtons(true, true);
    m_cellEditorClosing = false;
}

void frmSensorKS::myCommitCellEditor()
{
    const int row = cFGrid->currentRow();
    const int col = cFGrid->currentColumn();
    const QString text = txtEdit->text();
    if (col == 1 || col == 2) {
        const QString msg = col == 1 ? gCheckDoubleRange(text, 0, 999.9) : gCheckDoubleRange(text, -99999, 99999);
        if (!msg.isEmpty()) {
            m_cellEditorClosing = true;   // the box takes the focus; the editor stays
            gPlainMsgBox(this, msg, QMessageBox::Warning);
            m_cellEditorClosing = false;
            txtEdit->setFocus();
            return;
        }
        const double v = *gTextToDouble(text);
        if (col == 1)
            setSensorDepth(row + 1, v);
        else
            setStartValue(row + 1, v);
    }
    myCloseCellEditor();
}

bool frmSensorKS::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == cFGrid) {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                myOpenCellEditor();
                return true;
            }
        } else if (event->type() == QEvent::FocusIn) {
            mySetDefaultButtons(false, true);
        } else if (event->type() == QEvent::FocusOut && txtEdit->isHidden()) {
            mySetDefaultButtons(true, true);
        }
    } else if (watched == txtEdit) {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                myCommitCellEditor();
                return true;
            }
            if (key == Qt::Key_Escape) {
                myCloseCellEditor();
                return true;
            }
        } else if (event->type() == QEvent::FocusIn) {
            gSelectAllText(txtEdit);
            mySetDefaultButtons(false, false);
        } else if (event->type() == QEvent::FocusOut) {
            myCloseCellEditor();
        }
    }
    return clsSensorPropertyDialog::eventFilter(watched, event);
}

// ---- Move-speed page ------------------------------------------------------------------------

bool frmSensorKS::MoveSpeedEditEnabled() const
{
    return chkMoveSpeedEdit->checkState() != Qt::Unchecked;
}

QString frmSensorKS::MoveSpeed1_Unit() const
{
    return gGetTimeUnit(cmbMoveSpeed1_Unit);
}

qint32 frmSensorKS::MoveSpeed1_Value() const
{
    return gGetTimeValue(cmbMoveSpeed1_Value);
}

void frmSensorKS::SetMoveSpeed1(const QString &strUnit, qint32 lngValue)
{
    gSelectTimeUnitValue(cmbMoveSpeed1_Unit, cmbMoveSpeed1_Value, strUnit, lngValue);
}

QString frmSensorKS::MoveSpeed2_Unit() const
{
    return gGetTimeUnit(cmbMoveSpeed2_Unit);
}

qint32 frmSensorKS::MoveSpeed2_Value() const
{
    return gGetTimeValue(cmbMoveSpeed2_Value);
}

void frmSensorKS::SetMoveSpeed2(const QString &strUnit, qint32 lngValue)
{
    gSelectTimeUnitValue(cmbMoveSpeed2_Unit, cmbMoveSpeed2_Value, strUnit, lngValue);
}

void frmSensorKS::myEnableMoveSpeed(bool on)
{
    for (QWidget *w : m_moveSpeedControls)
        w->setEnabled(on);
}

void frmSensorKS::chkMoveSpeedEdit_Click()
{
    if (MoveSpeedEditEnabled())
        gShowMoveSpeedChangeWarning(this);
    myEnableMoveSpeed(MoveSpeedEditEnabled());
}

void frmSensorKS::myLoadSpeedPage(const clsSensor &objWork)
{
    if (const clsSensorMoveSpeed *m = objWork.MoveSpeed1())
        SetMoveSpeed1(m->Unit(), m->Value());
    if (const clsSensorMoveSpeed *m = objWork.MoveSpeed2())
        SetMoveSpeed2(m->Unit(), m->Value());
    setBaseTime(objWork.BaseTime());
}

void frmSensorKS::myCollectSpeedPage(clsSensor &objWork)
{
    if (chkMoveSpeedEdit->isHidden() || MoveSpeedEditEnabled()) {
        if (clsSensorMoveSpeed *m = objWork.MoveSpeed1()) {
            m->setUnit(MoveSpeed1_Unit());
            m->setValue(MoveSpeed1_Value());
        }
        if (clsSensorMoveSpeed *m = objWork.MoveSpeed2()) {
            m->setUnit(MoveSpeed2_Unit());
            m->setValue(MoveSpeed2_Value());
        }
    }
    objWork.setBaseTime(BaseTime());
}

// ---- Graph pages: properties ------------------------------------------------------------------

namespace {

double boxDouble(const QLineEdit *box)
{
    const auto v = gTextToDouble(box->text());
    if (!v)
        throw KvError(KvMsg::TypeMismatch());
    return *v;
}

qint32 boxLong(const QLineEdit *box)
{
    const auto v = gTextToDouble(box->text());
    if (!v)
        throw KvError(KvMsg::TypeMismatch());
    return qint32(gRoundHalfEven(*v));
}

bool checked(const QCheckBox *box)
{
    return box->checkState() != Qt::Unchecked;
}

// The 14 line colours of the automatic colouring (RGB).
const QColor kAutoColors[14] = {{0, 0, 128},     {0, 0, 255},   {0, 255, 255}, {0, 128, 128}, {0, 128, 0},
                                {0, 255, 0},     {255, 255, 0}, {128, 128, 0}, {128, 0, 0},   {255, 0, 0},
                                {255, 0, 255},   {128, 0, 128}, {128, 128, 128}, {0, 0, 0}};

} // namespace

qint32 frmSensorKS::GraphTemplate() const
{
    return gGetDepthGraphTemplate(cmbGraphTemplate);
}

void frmSensorKS::setGraphTemplate(qint32 v)
{
    {
        const QSignalBlocker block(cmbGraphTemplate);
        gSelectDepthGraphTemplate(cmbGraphTemplate, v);
    }
    cmbGraphTemplate_Click();
}

QString frmSensorKS::XTimeUnit() const
{
    return gGetXTimeUnit(cmbXTimeUnit);
}

void frmSensorKS::setXTimeUnit(const QString &v)
{
    gSelectXTimeUnit(cmbXTimeUnit, v);
}

qint32 frmSensorKS::XTimeScale() const
{
    if (cmbXTimeScale->currentIndex() < 0)
        throw KvError(KvMsg::IndexOutOfRange());
    return gGetComboItemData(cmbXTimeScale);
}

void frmSensorKS::setXTimeScale(qint32 v)
{
    gSelectComboByItemData(cmbXTimeScale, v);
}

double frmSensorKS::YScaleU() const { return boxDouble(txtYScaleU); }
void frmSensorKS::setYScaleU(double v) { txtYScaleU->setText(gDoubleToText(v)); }
double frmSensorKS::YScaleD() const { return boxDouble(txtYScaleD); }
void frmSensorKS::setYScaleD(double v) { txtYScaleD->setText(gDoubleToText(v)); }
double frmSensorKS::YScaleDiv1() const { return boxDouble(txtYScaleDiv1); }
void frmSensorKS::setYScaleDiv1(double v) { txtYScaleDiv1->setText(gDoubleToText(v)); }
double frmSensorKS::YScaleDiv2() const { return boxDouble(txtYScaleDiv2); }
void frmSensorKS::setYScaleDiv2(double v) { txtYScaleDiv2->setText(gDoubleToText(v)); }
double frmSensorKS::ValuePerHougan() const { return boxDouble(txtValuePerHougan); }
void frmSensorKS::setValuePerHougan(double v) { txtValuePerHougan->setText(gDoubleToText(v)); }

qint32 frmSensorKS::HouganMode() const
{
    return gGetGridMode(cmbHouganMode);
}

void frmSensorKS::setHouganMode(qint32 v)
{
    if (v < 0 || v >= cmbHouganMode->count())
        throw KvError(KvMsg::IndexOutOfRange());
    {
        const QSignalBlocker block(cmbHouganMode);
        gSelectGridMode(cmbHouganMode, v);
    }
    cmbHouganMode_Click();
}

qint32 frmSensorKS::HouganDivX() const { return boxLong(txtHouganDivX); }
void frmSensorKS::setHouganDivX(qint32 v) { txtHouganDivX->setText(QString::number(v)); }
qint32 frmSensorKS::HouganDivY() const { return boxLong(txtHouganDivY); }
void frmSensorKS::setHouganDivY(qint32 v) { txtHouganDivY->setText(QString::number(v)); }
bool frmSensorKS::GraphIsUseRuiseki() const { return checked(chkGraphIsUseRuiseki); }
void frmSensorKS::setGraphIsUseRuiseki(bool v) { chkGraphIsUseRuiseki->setChecked(v); }
bool frmSensorKS::GraphIsUseStartValue() const { return checked(chkGraphIsUseStartValue); }
void frmSensorKS::setGraphIsUseStartValue(bool v) { chkGraphIsUseStartValue->setChecked(v); }
qint32 frmSensorKS::SizeW() const { return boxLong(txtSizeW); }
void frmSensorKS::setSizeW(qint32 v) { txtSizeW->setText(QString::number(v)); }
qint32 frmSensorKS::SizeH() const { return boxLong(txtSizeH); }
void frmSensorKS::setSizeH(qint32 v) { txtSizeH->setText(QString::number(v)); }

bool frmSensorKS::GraphIsUseLastDepth() const
{
    if (!chkGraphIsUseLastDepth)
        throw KvError(KvMsg::IndexOutOfRange());
    return checked(chkGraphIsUseLastDepth);
}

void frmSensorKS::setGraphIsUseLastDepth(bool v)
{
    if (!chkGraphIsUseLastDepth)
        throw KvError(KvMsg::IndexOutOfRange());
    chkGraphIsUseLastDepth->setChecked(v);
}

QTreeWidgetItem *frmSensorKS::myGraphChItem(qint32 lngSensorNum) const
{
    if (lngSensorNum < 1 || lngSensorNum > cLViewGraphUseCh->topLevelItemCount())
        throw KvError(KvMsg::IndexOutOfRange());
    return cLViewGraphUseCh->topLevelItem(lngSensorNum - 1);
}

bool frmSensorKS::IsUseGraphCh(qint32 lngSensorNum) const
{
    return myGraphChItem(lngSensorNum)->checkState(0) != Qt::Unchecked;
}

void frmSensorKS::setIsUseGraphCh(qint32 lngSensorNum, bool v)
{
    myGraphChItem(lngSensorNum)->setCheckState(0, v ? Qt::Checked : Qt::Unchecked);
}

qint32 frmSensorKS::LineColor(qint32 lngSensorNum) const
{
    return gColorToRef(myGraphChItem(lngSensorNum)->foreground(1).color());
}

void frmSensorKS::setLineColor(qint32 lngSensorNum, qint32 v)
{
    myGraphChItem(lngSensorNum)->setForeground(1, gColorFromRef(v));
}

// ---- Graph pages: steps -------------------------------------------------------------------------

void frmSensorKS::myLoadPointList(const clsSensor &objWork)
{
    cLViewGraphUseCh->clear();
    QFont bold = cLViewGraphUseCh->font();
    bold.setBold(true);
    for (const clsSensorPart *p : *objWork.Parts()) {
        auto *item = new QTreeWidgetItem(cLViewGraphUseCh);
        item->setText(0, QStringLiteral(" ") + depthText(p->Depth()));
        item->setText(1, QStringLiteral("■"));
        item->setFont(1, bold);
        item->setCheckState(0, Qt::Checked);
        item->setForeground(1, gColorFromRef(clsGraphUseCh::DefaultLineColor));
    }
    selectFirstRow(cLViewGraphUseCh);
}

double frmSensorKS::myLastDepth() const
{
    const clsSensorParts &parts = *myWork()->Parts();
    return parts.Count() > 0 ? parts.Item(parts.Count())->Depth() : 0.0;
}

void frmSensorKS::cmbGraphTemplate_Click()
{
    const bool t1 = GraphTemplate() == 1;
    lblYScaleU->setText(t1 ? QStringLiteral("Y軸最大値") : QStringLiteral("開始深度"));
    lblYScaleD->setText(t1 ? QStringLiteral("Y軸最小値") : QStringLiteral("終了深度"));
    const QString unit = !t1 ? QStringLiteral("M") : m_isTilt ? QStringLiteral("mm") : QStringLiteral("μｓ");
    for (QLabel *l : m_yScaleUnits)
        l->setText(unit);
    if (t1) {
        setYScaleU(m_isTilt ? 100 : 5000);
        setYScaleD(m_isTilt ? -100 : -5000);
        setYScaleDiv1(m_isTilt ? 20 : 1000);
        setYScaleDiv2(m_isTilt ? 5 : 200);
    } else {
        setYScaleU(0);
        setYScaleD((myWork() ? myLastDepth() : 0.0) + 1);
        setYScaleDiv1(2);
        setYScaleDiv2(1);
    }
    for (QWidget *w : m_baseLineControls)
        w->setEnabled(t1);
    for (QWidget *w : m_valuePerHouganControls)
        w->setEnabled(!t1);
    lblHouganMode->setEnabled(t1);
    cmbHouganMode->setEnabled(t1);
    if (!t1)
        setHouganMode(2);
}

void frmSensorKS::cmbHouganMode_Click()
{
    const bool two = HouganMode() == 2;
    for (QWidget *w : m_houganDivControls)
        w->setEnabled(two);
}

void frmSensorKS::cmbXTimeUnit_Click()
{
    gFillXTimeSpanCombo(cmbXTimeScale, XTimeUnit());
}

void frmSensorKS::myLoadGraph(clsGraphChild &objGraph, int lngGraphType)
{
    m_curGraph = &objGraph;
    m_curGraphType = lngGraphType;
    const QString tabText = myTab(myFirstGraphPage() + lngGraphType - 1)->text();
    m_graphFrame->setTitle(lngGraphType == 1   ? QStringLiteral("経時変化グラフ設定")
                           : lngGraphType == 4 ? QStringLiteral("柱状図設定")
                                               : tabText + QStringLiteral("設定"));
    txtGraphTitle->setText(objGraph.Title());
    setGraphTemplate(lngGraphType == 4 ? 3 : objGraph.GraphTemplate());
    setXTimeUnit(objGraph.XTimeUnit());
    setXTimeScale(objGraph.XTimeScale());
    setYScaleU(objGraph.YScaleU());
    setYScaleD(objGraph.YScaleD());
    setYScaleDiv1(objGraph.YScaleDiv1());
    setYScaleDiv2(objGraph.YScaleDiv2());
    setValuePerHougan(objGraph.ValuePerHougan());
    mySortBaseLines();
    myFillBaseLines();
    setHouganMode(objGraph.HouganMode());
    setHouganDivX(objGraph.HouganDivX());
    setHouganDivY(objGraph.HouganDivY());
    setGraphIsUseRuiseki(objGraph.IsUseRuiseki());
    if (m_isTilt)
        setGraphIsUseLastDepth(objGraph.IsUseLastDepth());
    setGraphIsUseStartValue(objGraph.IsUseStartValue());
    setSizeW(objGraph.DisplaySizeW());
    setSizeH(objGraph.DisplaySizeH());
    for (const clsGraphUseCh *ch : objGraph.GraphUseChs()) {
        if (ch->Index() < 1 || ch->Index() > cLViewGraphUseCh->topLevelItemCount())
            continue;
        setIsUseGraphCh(ch->Index(), ch->IsUse());
        setLineColor(ch->Index(), ch->LineColor());
    }
    txtExtract->setText(objGraph.Extract().GetSettingText());
    cmbGraphTemplate->setEnabled(lngGraphType != 4);
    chkGraphIsUseStartValue->setEnabled(lngGraphType == 1 || lngGraphType == 4);
    if (chkGraphIsUseLastDepth)
        chkGraphIsUseLastDepth->setEnabled(lngGraphType == 4);
}

bool frmSensorKS::myCheckGraphPage()
{
    const auto fail = [this](const QString &msg, QLineEdit *box) {
        gPlainMsgBox(this, msg, QMessageBox::Information);
        box->setFocus();
        return false;
    };
    const struct
    {
        QLineEdit *box;
        double lo;
    } reals[] = {{txtYScaleU, -99999}, {txtYScaleD, -99999}, {txtYScaleDiv1, 0.1}, {txtYScaleDiv2, 0.1}};
    for (const auto &r : reals) {
        const QString msg = gCheckDoubleRange(r.box->text(), r.lo, 99999);
        if (!msg.isEmpty())
            return fail(msg, r.box);
    }
    const QString crlf = QStringLiteral("\r\n");
    if (YScaleDiv1() < YScaleDiv2())
        return fail(QStringLiteral("Y軸目盛間隔が補助目盛間隔より小さいです。") + crlf +
                        QStringLiteral("目盛間隔は補助目盛間隔より大きな値を設定してください。"),
                    txtYScaleDiv1);
    const bool t1 = GraphTemplate() == 1;
    if (t1) {
        if (YScaleU() < YScaleD())
            return fail(QStringLiteral("Y軸最大値が最小値より小さいです。") + crlf +
                            QStringLiteral("最大値は最小値より大きな値を設定してください。"),
                        txtYScaleU);
        if (YScaleU() == YScaleD())
            return fail(QStringLiteral("Y軸最大値と最小値が同じ値です。") + crlf +
                            QStringLiteral("最大値は最小値より大きな値を設定してください。"),
                        txtYScaleU);
    } else {
        if (YScaleU() > YScaleD())
            return fail(QStringLiteral("終了深度が開始深度より小さいです。") + crlf +
                            QStringLiteral("終了深度は開始深度より大きな値を設定してください。"),
                        txtYScaleD);
        if (YScaleU() == YScaleD())
            return fail(QStringLiteral("終了深度と開始深度が同じ値です。") + crlf +
                            QStringLiteral("終了深度は開始深度より大きな値を設定してください。"),
                        txtYScaleD);
        const QString msg = gCheckDoubleRange(txtValuePerHougan->text(), 1, 32000);
        if (!msg.isEmpty())
            return fail(msg, txtValuePerHougan);
    }
    if (HouganMode() == 2)
        for (QLineEdit *box : {txtHouganDivX, txtHouganDivY}) {
            const QString msg = gCheckLongRange(box->text(), 2, 999);
            if (!msg.isEmpty())
                return fail(msg, box);
        }
    if (DialogMode() != QLatin1String("GRAPH"))
        for (QLineEdit *box : {txtSizeW, txtSizeH}) {
            const QString msg = gCheckLongRange(box->text(), 100, 2048);
            if (!msg.isEmpty())
                return fail(msg, box);
        }
    return true;
}

void frmSensorKS::myWriteGraph(clsGraphChild &objGraph)
{
    const int t = &objGraph == m_curGraph ? m_curGraphType : objGraph.GraphType();
    objGraph.setTitle(txtGraphTitle->text());
    objGraph.setGraphTemplate(t == 4 ? 4 : GraphTemplate());
    objGraph.setXTimeUnit(XTimeUnit());
    objGraph.setXTimeScale(XTimeScale());
    objGraph.setYScaleU(YScaleU());
    objGraph.setYScaleD(YScaleD());
    objGraph.setYScaleDiv1(YScaleDiv1());
    objGraph.setYScaleDiv2(YScaleDiv2());
    if (GraphTemplate() == 3)
        objGraph.setValuePerHougan(ValuePerHougan());
    objGraph.setHouganMode(HouganMode());
    if (HouganMode() == 2) {
        objGraph.setHouganDivX(HouganDivX());
        objGraph.setHouganDivY(HouganDivY());
    }
    objGraph.setIsUseRuiseki(GraphIsUseRuiseki());
    if (m_isTilt)
        objGraph.setIsUseLastDepth(GraphIsUseLastDepth());
    objGraph.setIsUseStartValue(GraphIsUseStartValue());
    objGraph.setDisplaySizeW(SizeW());
    objGraph.setDisplaySizeH(SizeH());
    for (clsGraphUseCh *ch : objGraph.GraphUseChs()) {
        if (ch->Index() < 1 || ch->Index() > cLViewGraphUseCh->topLevelItemCount())
            continue;
        ch->setIsUse(IsUseGraphCh(ch->Index()));
        ch->setLineColor(LineColor(ch->Index()));
    }
}

void frmSensorKS::cmdEditLineColor_Click()
{
    const QList<qint32> rows = selectedRows(cLViewGraphUseCh);
    if (rows.isEmpty())
        return;
    const qint32 c = gShowColorDialog(this, LineColor(rows.front()));
    if (c < 0)
        return;
    for (qint32 i : rows)
        setLineColor(i, c);
    cLViewGraphUseCh->viewport()->update();
}

void frmSensorKS::cmdEditLineColorAuto_Click()
{
    const QString q = QStringLiteral("自動で各測定点のグラフ線色を設定します。") + QStringLiteral("\r\n") +
                      QStringLiteral("実行してよろしいですか？");
    if (gPlainMsgBox(this, q, QMessageBox::Question, QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    for (qint32 i = 1; i <= SensorCount() && i <= cLViewGraphUseCh->topLevelItemCount(); ++i)
        setLineColor(i, gColorToRef(kAutoColors[(i - 1) % 14]));
    cLViewGraphUseCh->viewport()->update();
}

void frmSensorKS::mySortBaseLines()
{
    if (!m_curGraph)
        return;
    const auto u = gTextToDouble(txtYScaleU->text());
    const auto d = gTextToDouble(txtYScaleD->text());
    m_curGraph->BaseLines().Sort(u && d && *d > *u ? 1 : -1);
}

void frmSensorKS::myFillBaseLines()
{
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

namespace {

// The base-line dialog over the main window; True when it was cancelled.
bool showBaseLine(clsBaseLine *line, const clsSensor *sensor, qint32 graphType)
{
    return gShowModal<frmBaseLine>(
        nullptr, [&](frmBaseLine &d) { d.InitDialog(line, sensor, graphType); },
        [](frmBaseLine &d) { return d.IsCancel(); }, true);
}

} // namespace

void frmSensorKS::cmdBaseLineAdd_Click()
{
    if (!m_curGraph)
        return;
    clsBaseLines &lines = m_curGraph->BaseLines();
    clsBaseLine *line = lines.Add();
    if (!line)
        return;
    if (showBaseLine(line, myReal(), m_curGraphType)) {
        lines.Remove(lines.Count());
        return;
    }
    mySortBaseLines();
    myFillBaseLines();
}

void frmSensorKS::cmdBaseLineEdit_Click()
{
    if (!m_curGraph || cLViewBaseLines->topLevelItemCount() == 0)
        return;
    const QList<qint32> rows = selectedRows(cLViewBaseLines);
    if (rows.isEmpty())
        return;
    if (showBaseLine(m_curGraph->BaseLines().Item(rows.front()), myReal(), m_curGraphType))
        return;
    mySortBaseLines();
    myFillBaseLines();
}

void frmSensorKS::cmdBaseLineDelete_Click()
{
    if (!m_curGraph || cLViewBaseLines->topLevelItemCount() == 0)
        return;
    const QList<qint32> rows = selectedRows(cLViewBaseLines);
    if (rows.isEmpty())
        return;
    m_curGraph->BaseLines().Remove(rows.front());
    delete cLViewBaseLines->topLevelItem(rows.front() - 1);
}

void frmSensorKS::cmdExtract_Click()
{
    if (!m_curGraph)
        return;
    if (!gShowExtract(this, m_curGraph->Extract()))
        txtExtract->setText(m_curGraph->Extract().GetSettingText());
}
