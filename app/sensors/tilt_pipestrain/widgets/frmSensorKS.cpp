/*
 * Builds and runs a property dialog for sensors with points at several depths, in a full form and
 * in a reduced one chosen by m_isTilt. The constructor creates the pages, loading copies a sensor
 * into the controls, and collecting writes the controls into a working copy. Between those steps
 * the table cells and check boxes are the only store of the edited values, so each getter parses
 * what is on screen. Values can also be pulled in bulk from the raw preview grid or from the
 * sensor's data file.
 */
#include "sensors/tilt_pipestrain/widgets/frmSensorKS.h"

#include "sensors/common/widgets/clsGraphSettingsPage.h"
#include "sensors/common/widgets/clsLinkPage.h"
#include "sensors/common/widgets/clsMoveSpeedPage.h"
#include "sensors/common/widgets/clsSensorDialogPage.h"
#include "sensors/common/widgets/modSensorDialogKit.h"

#include "alarm/clsAlarm.h"
#include "alarm/modAlarm.h"
#include "core/KvError.h"
#include "core/modNumberText.h"
#include "core/modTextCheckTool.h"
#include "core/modVocabulary.h"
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
    // Returns the widget so that creating and naming it fit into one expression.
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

} // namespace

// ---- The pages' steps --------------------------------------------------------

class frmSensorKS::ParamPage : public clsSensorDialogPage
{
public:
    // The page keeps no values of its own; both steps go straight back to the dialog, which has to
    // outlive it.
    explicit ParamPage(frmSensorKS *d) : m_d(d) {}
    void LoadPage(const clsSensor &objWork) override { m_d->myLoadParamList(objWork); }
    void CollectPage(clsSensor &objWork) override { m_d->myCollectParamList(objWork); }

private:
    frmSensorKS *m_d;
};

// ---- Form load ----------------------------------------------------------------

frmSensorKS::frmSensorKS(QWidget *parent) : frmSensorKS(parent, 2, kCaption, true)
{
    setObjectName(QStringLiteral("frmSensorKS"));
}

frmSensorKS::frmSensorKS(QWidget *parent, qint32 lngSensorType, const QString &strTypeCaption, bool isTilt)
    : clsDepthPointDialog(parent, lngSensorType, strTypeCaption, QStringLiteral("深度・初期値"), QStringLiteral("初期値")),
      m_isTilt(isTilt)
{
    // m_isTilt is already set by the initialiser list, and the whole build branches on it.
    myBuild();
}

void frmSensorKS::myBuild()
{
    // The members stay plain pointers for later access. Ownership passes on through the unique_ptr
    // given to myAddPage or myAddGraphPages below, so nothing here may delete the pages.
    m_linkPage = new clsLinkPage(this, clsLinkPage::PointList);
    m_speedPage = new clsMoveSpeedPage(this, m_isTilt);
    clsGraphSettingsPage::Options graph;
    graph.kind = clsGraphSettingsPage::DepthSeries;
    graph.tilt = m_isTilt;
    m_graphPage = new clsGraphSettingsPage(this, graph);
    // The base page comes before the depth controls, which are placed into its layout beside its
    // table.
    myBuildBasePage();
    myBuildDepthControls();
    myAddPage(QStringLiteral("接続情報"), QStringLiteral("PAGE_LINK"), m_linkPage->Frame(),
              std::unique_ptr<clsSensorDialogPage>(m_linkPage));
    myAddPage(QStringLiteral("校正値"), QStringLiteral("PAGE_PARAM"), myBuildParamPage(),
              std::make_unique<ParamPage>(this));
    myAddPage(QStringLiteral("移動速度"), QStringLiteral("PAGE_SPEED"), m_speedPage->Frame(),
              std::unique_ptr<clsSensorDialogPage>(m_speedPage));
    // One caption for each graph type from 1 to 4. The two equal ones are provisional:
    // mySetGraphTabCaptions replaces them with the names of the loaded sensor's move speeds.
    myAddGraphPages({QStringLiteral("経時変化グラフ"), QStringLiteral("移動速度グラフ"),
                     QStringLiteral("移動速度グラフ"), QStringLiteral("柱状図")},
                    m_graphPage->Frame(), std::unique_ptr<clsSensorGraphPage>(m_graphPage));
    // 2 is the position of the calibration page after base (0) and link (1). Adding a page before
    // it means changing this number.
    mySetParamPage(2);
    if (m_isTilt) {
        myFillDepthModeCombo();
        myFillFigureNumCombo();
    }
    mblnSetByCode = false;
}

frmSensorKS::~frmSensorKS() = default;

void frmSensorKS::myBuildDepthControls()
{
    QGridLayout *d = myDepthLayout();
    QWidget *depth = myDepthTable()->parentWidget();
    // Without the tilt extras both combo boxes stay null, and the properties that use them test
    // for that.
    if (m_isTilt) {
        cmbFigureNum = named(new QComboBox(depth), "cmbFigureNum");
        cmbDepthMode = named(new QComboBox(depth), "cmbDepthMode");
    }
    chkIsUseStartValue = named(
        new QCheckBox(m_isTilt ? QStringLiteral("初期値からの変位値を表示") : QStringLiteral("初期値からの変位値で表示"), depth),
        "chkIsUseStartValue");
    chkIsUseRuiseki = named(new QCheckBox(QStringLiteral("最深深度からの累積を表示"), depth), "chkIsUseRuiseki");
    // From here on a change of state made by code also reaches the handlers, which is why the
    // setters raise mblnSetByCode.
    connect(chkIsUseStartValue, &QCheckBox::stateChanged, this, &frmSensorKS::chkIsUseStartValue_Click);
    connect(chkIsUseRuiseki, &QCheckBox::stateChanged, this, &frmSensorKS::chkIsUseRuiseki_Click);
    cmdStartValueImport =
        named(new QPushButton(QStringLiteral("初期値を既存データから取り込む(&I)..."), depth), "cmdStartValueImport");
    // Keeps the Enter key in the dialog from pressing this button.
    cmdStartValueImport->setAutoDefault(false);
    connect(cmdStartValueImport, &QPushButton::clicked, this, &frmSensorKS::cmdStartValueImport_Click);
    auto *lblStartValueMsg =
        named(new QLabel(QStringLiteral("初期値はセルをダブルクリックすると直接編集できます。"), depth), "lblStartValueMsg");
    if (m_isTilt) {
        d->addWidget(new QLabel(QStringLiteral("小数点以下の桁数"), depth), 0, 0);
        d->addWidget(cmbFigureNum, 0, 1);
        d->addWidget(new QLabel(QStringLiteral("区間変位の適用位置"), depth), 1, 0);
        d->addWidget(cmbDepthMode, 1, 1);
    }
    // The row numbers are fixed, so rows 0 and 1 simply stay empty when the tilt extras are not
    // built.
    d->addWidget(chkIsUseStartValue, 2, 0, 1, 2);
    d->addWidget(chkIsUseRuiseki, 3, 0, 1, 2);
    d->addWidget(cmdStartValueImport, 4, 1);
    d->addWidget(lblStartValueMsg, 7, 0, 1, 2);
}

QGroupBox *frmSensorKS::myBuildParamPage()
{
    auto *page = new QGroupBox(QStringLiteral("校正値設定"), this);
    auto *v = new QVBoxLayout(page);
    // The columns decide which values exist: zero balance and span have a column only in the tilt
    // form.
    v->addWidget(myBuildParamList(page, m_isTilt ? QList<ParamColumn>{ParamCoefficient, ParamZero, ParamSpan}
                                                 : QList<ParamColumn>{ParamCoefficient}),
                 1);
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
        // Stays disabled until myAfterInitMode finds the dialog opened in "PARAM" mode.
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
        // The span is entered in metres; clsSensor_Keisya multiplies by 1000 to get its result in
        // mm.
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
    // The position in this list is the value stored as the depth mode (0, 1 or 2), so reordering
    // the entries would change the meaning of saved sensors.
    cmbDepthMode->addItems({QStringLiteral("区間変位を下方向から計算"), QStringLiteral("区間変位を上方向から計算"),
                            QStringLiteral("区間変位を中間点から計算")});
    cmbDepthMode->setCurrentIndex(0);
}

void frmSensorKS::myFillFigureNumCombo()
{
    cmbFigureNum->clear();
    cmbFigureNum->addItems({QStringLiteral("0桁"), QStringLiteral("1桁"), QStringLiteral("2桁"), QStringLiteral("3桁")});
    // The position equals the number of decimals. 1 matches the default set in the constructor of
    // clsSensor_Keisya.
    cmbFigureNum->setCurrentIndex(1);
}

// ---- Properties: base page -----------------------------------------------------

double frmSensorKS::StartValue(qint32 lngSensorNum) const
{
    const QString text = myExtraCell(lngSensorNum);
    // An empty cell counts as 0; any other text that does not convert throws, so a bad entry is
    // not taken for a zero.
    if (text.isEmpty())
        return 0;
    const auto v = gTextToDouble(text);
    if (!v)
        throw KvError(KvMsg::TypeMismatch());
    return *v;
}

void frmSensorKS::setStartValue(qint32 lngSensorNum, double v)
{
    const QString text = gDoubleToText(v);
    // The cell receives the text as formatted by the real sensor, if there is one. StartValue
    // later reads that text back, so decimals dropped by the formatting are gone from the edited
    // value too.
    mySetExtraCell(lngSensorNum, myReal() ? myReal()->FormatValue(text) : text);
}

bool frmSensorKS::IsUseRuiseki() const
{
    return chkIsUseRuiseki->checkState() != Qt::Unchecked;
}

void frmSensorKS::setIsUseRuiseki(bool v)
{
    // setCheckState signals a change at once. Without the flag, loading a sensor could show the
    // alarm warning and use up its single showing.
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

qint32 frmSensorKS::DepthMode() const
{
    // The pipe-strain form has no such combo box; asking for the mode there throws instead of
    // returning a made-up one.
    if (!cmbDepthMode)
        throw KvError(KvMsg::IndexOutOfRange());
    return cmbDepthMode->currentIndex();
}

void frmSensorKS::setDepthMode(qint32 v)
{
    // The range is tested first because Qt would take an index outside the list as "nothing
    // selected", and DepthMode would then return -1.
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
    // Accepts 0 to 3, the entries of the list; a sensor with more decimals cannot be loaded into
    // this dialog.
    if (!cmbFigureNum || v < 0 || v >= cmbFigureNum->count())
        throw KvError(KvMsg::IndexOutOfRange());
    cmbFigureNum->setCurrentIndex(v);
}

// ---- Frame hooks ----------------------------------------------------------------

void frmSensorKS::myLoadBasePage(const clsSensor &objReal)
{
    // The base step runs first, since the start values below need the rows of their points to
    // exist.
    clsDepthPointDialog::myLoadBasePage(objReal);
    setIsUseStartValue(objReal.IsUseStartValue());
    setIsUseRuiseki(objReal.IsUseRuiseki());
    const clsSensorParts &parts = *objReal.Parts();
    if (m_isTilt) {
        // The dialog offers one depth mode for the whole sensor. It is taken from point 1, and
        // myCollectBasePage writes it to every point, so differing modes are made equal. With no
        // points the combo box keeps its current choice.
        if (parts.Count() > 0)
            setDepthMode(parts.Item(1)->DepthMode());
        setFigureNum(objReal.FigureNum());
    }
    for (const clsSensorPart *p : parts)
        setStartValue(p->Index(), p->StartJitu());
}

void frmSensorKS::mySetGraphTabCaptions(const clsSensor &objReal)
{
    // The first graph page belongs to graph type 1, so types 2 and 3 are one and two tabs further
    // on.
    const int first = myFirstGraphPage();
    myTab(first + 1)->setText(objReal.GraphTypeName(2));
    myTab(first + 2)->setText(objReal.GraphTypeName(3));
}

void frmSensorKS::myAfterInitMode()
{
    const QString mode = DialogMode();
    const bool isNew = mode == QLatin1String("NEW");
    // In this mode only the preview button needs attention, and it is null in the pipe-strain
    // form. The move speed page is left as it is.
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

void frmSensorKS::chkIsUseStartValue_Click()
{
    // Changes made by code are ignored, and the warning appears at most once per dialog for this
    // check box; the other one has its own flag.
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
    // The flag is set only after the warning was shown. While alarms are off, each later click
    // asks again.
    if (gAlarm.IsUseAlarm()) {
        gShowAlarmBaseSettingWarning(this);
        m_warnedRuiseki = true;
    }
}

QString frmSensorKS::myCheckExtraCell(const QString &text) const
{
    return gCheckDoubleRange(text, -99999, 99999);
}

void frmSensorKS::myStoreExtraCell(qint32 lngSensorNum, double v)
{
    setStartValue(lngSensorNum, v);
}

void frmSensorKS::myAfterDepthEditor()
{
    // Reading and rewriting each cell brings its text into the common format and turns an empty
    // cell into the text for 0. A cell that does not convert throws, leaving the ones after it
    // untouched.
    for (qint32 i = 1; i <= SensorCount(); ++i)
        setStartValue(i, StartValue(i));
}

void frmSensorKS::myCollectBasePage(clsSensor &objWork)
{
    clsDepthPointDialog::myCollectBasePage(objWork);
    objWork.setIsUseStartValue(IsUseStartValue());
    objWork.setIsUseRuiseki(IsUseRuiseki());
    if (m_isTilt)
        objWork.setFigureNum(FigureNum());
    for (clsSensorPart *p : *objWork.Parts()) {
        // Points beyond the rows of the dialog keep their start value, as reading a missing row
        // would throw. The depth mode below does not depend on a row and is set for all points.
        if (p->Index() <= SensorCount())
            p->setStartJitu(StartValue(p->Index()));
        if (m_isTilt)
            p->setDepthMode(DepthMode());
    }
}

// ---- Calibration page -------------------------------------------------------------------

double frmSensorKS::Coefficient(qint32 lngSensorNum) const
{
    return myParamValue(lngSensorNum, ParamCoefficient);
}

void frmSensorKS::setCoefficient(qint32 lngSensorNum, double v)
{
    mySetParamValue(lngSensorNum, ParamCoefficient, v);
}

qint32 frmSensorKS::Zero(qint32 lngSensorNum) const
{
    // The conversion drops decimals toward zero: a cell showing 12.9 gives 12.
    return qint32(myParamValue(lngSensorNum, ParamZero));
}

void frmSensorKS::setZero(qint32 lngSensorNum, qint32 v)
{
    mySetParamValue(lngSensorNum, ParamZero, v);
}

double frmSensorKS::Span(qint32 lngSensorNum) const
{
    return myParamValue(lngSensorNum, ParamSpan);
}

void frmSensorKS::setSpan(qint32 lngSensorNum, double v)
{
    mySetParamValue(lngSensorNum, ParamSpan, v);
}

void frmSensorKS::cmdEditCoefficient_Click()
{
    // The three edit buttons differ only in the column passed on; the shared list does the
    // editing.
    myBulkEditParam(ParamCoefficient);
}

void frmSensorKS::cmdEditZero_Click()
{
    myBulkEditParam(ParamZero);
}

void frmSensorKS::cmdEditSpan_Click()
{
    myBulkEditParam(ParamSpan);
}

void frmSensorKS::cmdEditStartValueFromPreview_Click()
{
    const QString q = QStringLiteral("生データプレビュー画面の現在選択されているセルの行からゼロバランス値を設定します。") +
                      kCrLf + QStringLiteral("実行してよろしいですか？");
    // The zero balances are overwritten without an undo here, so anything but Yes leaves them
    // alone.
    if (gPlainMsgBox(this, q, QMessageBox::Question, QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    clsDataGrid *grid = myRawGrid();
    // The grid may be missing as well as empty; both cases give the same message and change
    // nothing.
    if (!grid || grid->DataRows() == 0) {
        gPlainMsgBox(this, QStringLiteral("生データプレビューにデータがありません。"), QMessageBox::Warning);
        return;
    }
    const qint32 r = grid->Row();
    // Point i is read from column i of the selected row, so point 1 uses column 1 and column 0 is
    // skipped. The second limit keeps setZero from addressing a point that has no row in the list.
    for (qint32 i = 1; i <= SensorCount() && i <= myParamList()->topLevelItemCount(); ++i) {
        const QString text = i < grid->Cols() ? grid->TextMatrix(r, i) : QString();
        // gDataNama is shared and holds the last text analysed, so AnalyzeText has to run before
        // IsNumeric and Value. A cell without a number sets the zero balance to 0 instead of
        // keeping the old one.
        setZero(i, gDataNama.AnalyzeText(text) && gDataNama.IsNumeric() ? qint32(gDataNama.Value()) : 0);
    }
}

// ---- Start values from existing data -----------------------------------------------------

void frmSensorKS::cmdStartValueImport_Click()
{
    clsCsvLines lines;
    // The file is that of the real sensor, not of the working copy, so the rows offered are those
    // already saved.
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
            // Only the text before the first comma of each row is listed. The list keeps the order
            // of the file, which lets the selected position serve as a row number.
            QStringList times;
            times.reserve(lines.Count());
            for (const QString &row : lines)
                times.append(row.section(QLatin1Char(','), 0, 0));
            e.setDateTimes(times);
        },
        [](frmSensor_EditStartValue &e) { return e.IsCancel() ? -1 : e.SelectedRow(); }, -1);
    if (picked < 0 || picked >= lines.Count())
        return;
    // The selection counts from 0 and RowText from 1: choosing the first entry reads row 1.
    const clsCsvLine row(lines.RowText(picked + 1));
    for (qint32 i = 1; i <= SensorCount(); ++i) {
        const QString text = row.Item(i);
        // The same rule as for the preview: analyse first, then ask for the value. A field without
        // a number replaces the present start value with 0.
        setStartValue(i, gDataJitu.AnalyzeText(text) && gDataJitu.IsNumeric() ? gDataJitu.Value() : 0.0);
    }
}
