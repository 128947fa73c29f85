#include "sensors/tilt_pipestrain/widgets/frmSensorKS.h"

#include "sensors/common/widgets/clsGraphSettingsPage.h"
#include "sensors/common/widgets/clsLinkPage.h"
#include "sensors/common/widgets/clsMoveSpeedPage.h"
#include "sensors/common/widgets/clsSensorDialogPage.h"
#include "sensors/common/widgets/modSensorDialogKit.h"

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

class frmSensorKS::ParamPage : public clsSensorDialogPage
{
public:
    explicit ParamPage(frmSensorKS *d) : m_d(d) {}
    void LoadPage(const clsSensor &objWork) override { m_d->myLoadParamPage(objWork); }
    void CollectPage(clsSensor &objWork) override { m_d->myCollectParamPage(objWork); }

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
    m_linkPage = new clsLinkPage(this, clsLinkPage::PointList);
    m_speedPage = new clsMoveSpeedPage(this, m_isTilt);
    clsGraphSettingsPage::Options graph;
    graph.kind = clsGraphSettingsPage::DepthSeries;
    graph.tilt = m_isTilt;
    m_graphPage = new clsGraphSettingsPage(this, graph);
    myAddPage(QStringLiteral("基本設定"), QStringLiteral("PAGE_BASE"), myBuildBasePage(),
              std::make_unique<BasePage>(this));
    myAddPage(QStringLiteral("接続情報"), QStringLiteral("PAGE_LINK"), m_linkPage->Frame(),
              std::unique_ptr<clsSensorDialogPage>(m_linkPage));
    myAddPage(QStringLiteral("校正値"), QStringLiteral("PAGE_PARAM"), myBuildParamPage(),
              std::make_unique<ParamPage>(this));
    myAddPage(QStringLiteral("移動速度"), QStringLiteral("PAGE_SPEED"), m_speedPage->Frame(),
              std::unique_ptr<clsSensorDialogPage>(m_speedPage));
    myAddGraphPages({QStringLiteral("経時変化グラフ"), QStringLiteral("移動速度グラフ"),
                     QStringLiteral("移動速度グラフ"), QStringLiteral("柱状図")},
                    m_graphPage->Frame(), std::unique_ptr<clsSensorGraphPage>(m_graphPage));
    mySetParamPage(2);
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
    m_speedPage->SetMode(isNew);
}

void frmSensorKS::myHideWholePageControls()
{
    m_graphPage->HideWholePageControls();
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

