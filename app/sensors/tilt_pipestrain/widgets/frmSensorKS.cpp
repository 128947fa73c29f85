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
#include "model/widgets/frmSensor_Edit.h"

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

// The calculation start time of the move-speed page (the move-speed
// definitions come with their own steps).
class frmSensorKS::StartTimePage : public clsSensorDialogPage
{
public:
    explicit StartTimePage(frmSensorKS *d) : m_d(d) {}
    void LoadPage(const clsSensor &objWork) override { m_d->setBaseTime(objWork.BaseTime()); }
    bool LeavePage() override { return m_d->myCheckBaseTime(); }
    bool CheckPage() override { return m_d->myCheckBaseTime(); }
    void CollectPage(clsSensor &objWork) override { objWork.setBaseTime(m_d->BaseTime()); }

private:
    frmSensorKS *m_d;
};

// ---- Form load ----------------------------------------------------------------

frmSensorKS::frmSensorKS(QWidget *parent) : clsSensorPropertyDialog(parent, 2, kCaption)
{
    setObjectName(QStringLiteral("frmSensorKS"));
    myAddPage(QStringLiteral("基本設定"), QStringLiteral("PAGE_BASE"), myBuildBasePage(),
              std::make_unique<BasePage>(this));
    myAddPage(QStringLiteral("接続情報"), QStringLiteral("PAGE_LINK"), myBuildLinkPage(),
              std::make_unique<LinkPage>(this));
    myAddPage(QStringLiteral("校正値"), QStringLiteral("PAGE_PARAM"), myBuildParamPage(), nullptr);
    myAddPage(QStringLiteral("移動速度"), QStringLiteral("PAGE_SPEED"), myBuildSpeedPage(),
              std::make_unique<StartTimePage>(this));
    myAddGraphPages({QStringLiteral("経時変化グラフ"), QStringLiteral("移動速度グラフ"),
                     QStringLiteral("移動速度グラフ"), QStringLiteral("柱状図")},
                    myBuildGraphPage(), nullptr);
    mySetParamPage(2);
    gFillTimeUnitCombo(cmbMoveSpeed1_Unit);
    gFillTimeUnitCombo(cmbMoveSpeed2_Unit);
    myFillDepthModeCombo();
    myFillFigureNumCombo();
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
    cmbFigureNum = named(new QComboBox(depth), "cmbFigureNum");
    cmbDepthMode = named(new QComboBox(depth), "cmbDepthMode");
    chkIsUseStartValue = named(new QCheckBox(QStringLiteral("初期値からの変位値を表示"), depth), "chkIsUseStartValue");
    chkIsUseRuiseki = named(new QCheckBox(QStringLiteral("最深深度からの累積を表示"), depth), "chkIsUseRuiseki");
    connect(chkIsUseStartValue, &QCheckBox::stateChanged, this, &frmSensorKS::chkIsUseStartValue_Click);
    connect(chkIsUseRuiseki, &QCheckBox::stateChanged, this, &frmSensorKS::chkIsUseRuiseki_Click);
    cmdSensorDepthSet = named(new QPushButton(QStringLiteral("深度設定(&D)..."), depth), "cmdSensorDepthSet");
    cmdSensorDepthSet->setAutoDefault(false);
    connect(cmdSensorDepthSet, &QPushButton::clicked, this, &frmSensorKS::cmdSensorDepthSet_Click);
    cmdStartValueImport =
        named(new QPushButton(QStringLiteral("初期値を既存データから取り込む(&I)..."), depth), "cmdStartValueImport");
    cmdStartValueImport->setAutoDefault(false);
    cFGrid = named(new QTableWidget(0, 3, depth), "cFGrid");
    cFGrid->setHorizontalHeaderLabels({QStringLiteral("番号"), QStringLiteral("深度"), QStringLiteral("初期値")});
    cFGrid->verticalHeader()->hide();
    cFGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lblDepthMsg = named(new QLabel(QStringLiteral("深度はセルをダブルクリックすると直接編集できます。"), depth), "lblDepthMsg");
    auto *lblStartValueMsg =
        named(new QLabel(QStringLiteral("初期値はセルをダブルクリックすると直接編集できます。"), depth), "lblStartValueMsg");
    d->addWidget(new QLabel(QStringLiteral("小数点以下の桁数"), depth), 0, 0);
    d->addWidget(cmbFigureNum, 0, 1);
    d->addWidget(new QLabel(QStringLiteral("区間変位の適用位置"), depth), 1, 0);
    d->addWidget(cmbDepthMode, 1, 1);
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
    cmdEditStartValueFromPreview =
        named(new QPushButton(QStringLiteral("初期値をプレビューから取り込む(&P)..."), page), "cmdEditStartValueFromPreview");
    cmdEditStartValueFromPreview->setAutoDefault(false);
    cmdEditStartValueFromPreview->setEnabled(false);
    v->addWidget(cmdEditStartValueFromPreview, 0, Qt::AlignLeft);
    v->addStretch(1);
    return page;
}

QGroupBox *frmSensorKS::myBuildSpeedPage()
{
    auto *page = new QGroupBox(QStringLiteral("移動速度"), this);
    auto *v = new QVBoxLayout(page);
    chkMoveSpeedEdit = named(new QCheckBox(QStringLiteral("移動速度の定義を変更する"), page), "chkMoveSpeedEdit");
    cmbMoveSpeed1_Unit = named(new QComboBox(page), "cmbMoveSpeed1_Unit");
    cmbMoveSpeed2_Unit = named(new QComboBox(page), "cmbMoveSpeed2_Unit");
    v->addWidget(chkMoveSpeedEdit);
    v->addWidget(cmbMoveSpeed1_Unit, 0, Qt::AlignLeft);
    v->addWidget(cmbMoveSpeed2_Unit, 0, Qt::AlignLeft);
    auto *base = named(new QGroupBox(QStringLiteral("計算開始時刻"), page), "fraBaseTime");
    auto *g = new QGridLayout(base);
    lblBaseTime = named(new QLabel(QStringLiteral("計算開始時刻："), base), "lblBaseTime");
    txtBaseTime = newTextBox(base, "txtBaseTime", QStringLiteral(" /:0123456789"), true);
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
    auto *page = new QGroupBox(QStringLiteral("経時変化グラフ"), this);
    auto *g = new QGridLayout(page);
    auto *cmbGraphTemplate = named(new QComboBox(page), "cmbGraphTemplate");
    auto *cmbXTimeUnit = named(new QComboBox(page), "cmbXTimeUnit");
    auto *cmbXTimeScale = named(new QComboBox(page), "cmbXTimeScale");
    auto *cmbHouganMode = named(new QComboBox(page), "cmbHouganMode");
    gFillDepthDisplayCombo(cmbGraphTemplate);
    gFillXTimeUnitCombo(cmbXTimeUnit);
    gFillGridModeCombo(cmbHouganMode);
    auto *lblXTimeScale = named(new QLabel(QStringLiteral("時間軸："), page), "lblXTimeScale");
    g->addWidget(cmbGraphTemplate, 0, 0, 1, 2);
    g->addWidget(lblXTimeScale, 1, 0);
    g->addWidget(cmbXTimeScale, 1, 1);
    g->addWidget(cmbXTimeUnit, 1, 2);
    g->addWidget(cmbHouganMode, 2, 0, 1, 2);
    // The boxes and their character classes; every one selects its text on focus.
    struct Box
    {
        const char *name;
        const char *allowed;
    };
    const Box boxes[] = {{"txtGraphTitle", nullptr},      {"txtYScaleU", "-.0123456789"},
                         {"txtYScaleD", "-.0123456789"},  {"txtYScaleDiv1", ".0123456789"},
                         {"txtYScaleDiv2", ".0123456789"}, {"txtValuePerHougan", ".0123456789"},
                         {"txtHouganDivX", "0123456789"}, {"txtHouganDivY", "0123456789"}};
    int row = 3;
    for (const Box &b : boxes) {
        QLineEdit *box = newTextBox(page, b.name, QString::fromLatin1(b.allowed ? b.allowed : ""), b.allowed);
        g->addWidget(box, row++, 0, 1, 2);
    }
    auto *lblDisplaySize = named(new QLabel(QStringLiteral("表示サイズ"), page), "lblDisplaySize");
    auto *lblDisplaySizeW = named(new QLabel(QStringLiteral("幅："), page), "lblDisplaySizeW");
    auto *lblDisplaySizeH = named(new QLabel(QStringLiteral("高さ："), page), "lblDisplaySizeH");
    auto *lblDisplaySizeW_Unit = named(new QLabel(QStringLiteral("pixel"), page), "lblDisplaySizeW_Unit");
    auto *lblDisplaySizeH_Unit = named(new QLabel(QStringLiteral("pixel"), page), "lblDisplaySizeH_Unit");
    QLineEdit *txtSizeW = newTextBox(page, "txtSizeW", QStringLiteral("0123456789"), true);
    QLineEdit *txtSizeH = newTextBox(page, "txtSizeH", QStringLiteral("0123456789"), true);
    g->addWidget(lblDisplaySize, row, 0);
    g->addWidget(lblDisplaySizeW, row, 1);
    g->addWidget(txtSizeW, row, 2);
    g->addWidget(lblDisplaySizeW_Unit, row++, 3);
    g->addWidget(lblDisplaySizeH, row, 1);
    g->addWidget(txtSizeH, row, 2);
    g->addWidget(lblDisplaySizeH_Unit, row++, 3);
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

void setCell(QTableWidget *grid, int row, int col, const QString &text, Qt::Alignment align = Qt::AlignRight)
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
        setCell(cFGrid, r, 0, QString::number(r + 1), Qt::AlignLeft);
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
    return cmbDepthMode->currentIndex();
}

void frmSensorKS::setDepthMode(qint32 v)
{
    if (v < 0 || v >= cmbDepthMode->count())
        throw KvError(KvMsg::IndexOutOfRange());
    cmbDepthMode->setCurrentIndex(v);
}

qint32 frmSensorKS::FigureNum() const
{
    return cmbFigureNum->currentIndex();
}

void frmSensorKS::setFigureNum(qint32 v)
{
    if (v < 0 || v >= cmbFigureNum->count())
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
    if (parts.Count() > 0)
        setDepthMode(parts.Item(1)->DepthMode());
    setFigureNum(objReal.FigureNum());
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
        cmdEditStartValueFromPreview->setEnabled(true);
        return;
    }
    chkMoveSpeedEdit->setVisible(!isNew);
    cmbMoveSpeed1_Unit->setEnabled(isNew);
    cmbMoveSpeed2_Unit->setEnabled(isNew);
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
    objWork.setFigureNum(FigureNum());
    for (clsSensorPart *p : *objWork.Parts()) {
        if (p->Index() <= SensorCount())
            p->setStartJitu(StartValue(p->Index()));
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
