/*
 * Assembles the borehole thermometer's dialog, in which the calibration values live in a list
 * widget between loading and collecting. ParamPage hands the kit's load and collect calls to the
 * dialog's list functions, and the accessors and bulk-edit buttons work on that same list. An edit
 * therefore reaches a sensor only when the page is collected.
 */
#include "sensors/temperature/widgets/frmSensorT2.h"

#include "sensors/common/widgets/clsGraphSettingsPage.h"
#include "sensors/common/widgets/clsLinkPage.h"
#include "sensors/common/widgets/clsSensorDialogPage.h"
#include "sensors/common/widgets/modSensorDialogKit.h"
#include "sensors/temperature/clsSensor_Temp2.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

// A thin adapter without state of its own. Being nested, it may call the dialog's non-public list
// functions, and its back pointer does not own the dialog.
class frmSensorT2::ParamPage : public clsSensorDialogPage
{
public:
    explicit ParamPage(frmSensorT2 *d) : m_d(d) {}
    void LoadPage(const clsSensor &objWork) override { m_d->myLoadParamList(objWork); }
    void CollectPage(clsSensor &objWork) override { m_d->myCollectParamList(objWork); }

private:
    frmSensorT2 *m_d;
};

frmSensorT2::frmSensorT2(QWidget *parent)
    : clsDepthPointDialog(parent, clsSensor_Temp2::kSensorType, QStringLiteral("孔内温度計"), QStringLiteral("深度"),
                          QString())
{
    setObjectName(QStringLiteral("frmSensorT2"));
    myBuildBasePage();
    m_linkPage = new clsLinkPage(this, clsLinkPage::PointList);
    // Ownership goes to the dialog's page list through the unique_ptr. m_linkPage remains a plain
    // pointer for LinkPage() and must not be deleted here; m_graphPage is handled the same way
    // below.
    myAddPage(QStringLiteral("接続情報"), QStringLiteral("PAGE_LINK"), m_linkPage->Frame(),
              std::unique_ptr<clsSensorDialogPage>(m_linkPage));
    myAddPage(QStringLiteral("校正値"), QStringLiteral("PAGE_PARAM"), myBuildParamPage(), std::make_unique<ParamPage>(this));
    // The calibration page is the third one added, which is 2 when counted from 0. Inserting a
    // page before it means changing this number.
    mySetParamPage(2);
    clsGraphSettingsPage::Options graph;
    graph.kind = clsGraphSettingsPage::DepthSeries;
    graph.seriesUnit = QStringLiteral("℃");
    graph.seriesScale = {100, -20, 20, 2};
    graph.seriesDisplayOptions = false;
    m_graphPage = new clsGraphSettingsPage(this, graph);
    myAddGraphPages({QStringLiteral("経時変化グラフ")}, m_graphPage->Frame(),
                    std::unique_ptr<clsSensorGraphPage>(m_graphPage));
}

frmSensorT2::~frmSensorT2() = default;

QGroupBox *frmSensorT2::myBuildParamPage()
{
    auto *page = new QGroupBox(QStringLiteral("校正値設定"), this);
    auto *v = new QVBoxLayout(page);
    auto *buttons = new QHBoxLayout;
    auto *cmdEditCoefficient = gNamed(new QPushButton(QStringLiteral("校正係数(&F)..."), page), "cmdEditCoefficient");
    auto *cmdEditZeroOffset = gNamed(new QPushButton(QStringLiteral("ゼロバランス(&Z)..."), page), "cmdEditZeroOffset");
    for (QPushButton *b : {cmdEditCoefficient, cmdEditZeroOffset}) {
        // Push buttons in a QDialog are auto-default, so without this the Enter key could press
        // one of them and open a bulk edit.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    buttons->addStretch(1);
    connect(cmdEditCoefficient, &QPushButton::clicked, this, &frmSensorT2::cmdEditCoefficient_Click);
    connect(cmdEditZeroOffset, &QPushButton::clicked, this, &frmSensorT2::cmdEditZeroOffset_Click);
    v->addLayout(buttons);
    // The stretch factor 1 gives the list the spare height; the labels below keep their natural
    // size. The two parameters named here are the ones the accessors and buttons use.
    v->addWidget(myBuildParamList(page, {ParamCoefficient, ParamZero}), 1);
    v->addWidget(gNamed(new QLabel(QStringLiteral("校正係数単位：　℃ / 生データ"), page), "lblCoefficientUnit"));
    v->addWidget(new QLabel(QStringLiteral("※　複数行を選択すると、選択行すべてに対して同時に編集を行うことができます。"), page));
    v->addWidget(gNamed(new QLabel(QStringLiteral("実データ　＝　（生データ　－　ゼロバランス）　×　校正係数"), page),
                        "lblFormula"));
    return page;
}

// Reads the list, not the sensor, so it returns edits that have not been collected yet.
double frmSensorT2::Coefficient(qint32 lngSensorNum) const
{
    return myParamValue(lngSensorNum, ParamCoefficient);
}

void frmSensorT2::setCoefficient(qint32 lngSensorNum, double v)
{
    mySetParamValue(lngSensorNum, ParamCoefficient, v);
}

qint32 frmSensorT2::ZeroOffset(qint32 lngSensorNum) const
{
    // The list hands out doubles, and the cast drops any fraction towards zero: 12.7 becomes 12
    // and -3.9 becomes -3. Whole 32-bit values survive the trip through double exactly.
    return qint32(myParamValue(lngSensorNum, ParamZero));
}

void frmSensorT2::setZeroOffset(qint32 lngSensorNum, qint32 v)
{
    mySetParamValue(lngSensorNum, ParamZero, v);
}

void frmSensorT2::cmdEditCoefficient_Click()
{
    // The kit's bulk edit is told only which parameter to change; which rows it applies to comes
    // from the selection in the list.
    myBulkEditParam(ParamCoefficient);
}

void frmSensorT2::cmdEditZeroOffset_Click()
{
    myBulkEditParam(ParamZero);
}

void frmSensorT2::myHideWholePageControls()
{
    // Only the graph page has controls to hide here; the other pages are left alone.
    m_graphPage->HideWholePageControls();
}
