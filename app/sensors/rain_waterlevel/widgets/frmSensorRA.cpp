/*
 * Builds the property dialog of the rain gauge by adding two pages of its own to the shared
 * single-point pages. RainParamPage copies the continuous and effective rainfall settings from a
 * sensor into its boxes, checks them and copies them back. RainGraphPage serves all four graphs
 * and fills its template list anew for the graph type being loaded. The constructor fixes the
 * order of the pages and of the graph names, and the graph page relies on the hourly graph being
 * type 1 and the daily graph type 2.
 */
#include "sensors/rain_waterlevel/widgets/frmSensorRA.h"

#include "sensors/common/widgets/clsCalibrationPage.h"
#include "sensors/common/widgets/clsGraphSettingsPage.h"
#include "sensors/common/widgets/clsSinglePointBasePage.h"
#include "sensors/common/widgets/modSensorDialogKit.h"
#include "sensors/rain_waterlevel/clsSensor_Rain.h"

#include "core/KvError.h"
#include "graph/clsGraphChild.h"
#include "model/clsExtractData.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

// Coefficient, then the continuous and the effective rainfall.
class frmSensorRA::RainParamPage : public clsCalibrationPage
{
public:
    explicit RainParamPage(clsSensorPropertyDialog *dialog)
        : clsCalibrationPage(dialog, QStringLiteral("実データ　＝　生データ　×　校正係数"), false)
    {
        auto *renzoku = gNamed(new QGroupBox(QStringLiteral("連続雨量計算オプション"), Frame()), "fraRenzoku");
        auto *g = new QGridLayout(renzoku);
        // Digits only, without a point, because the rain-free period is handled as whole hours
        // (Long); the threshold below and the half-life also list the point.
        txtRenzokuReset = gNewPageTextBox(renzoku, "txtRenzokuReset", QStringLiteral("0123456789"));
        txtRenzokuLimit = gNewPageTextBox(renzoku, "txtRenzokuLimit", QStringLiteral(".0123456789"));
        chkRenzokuResetExec = gNamed(new QCheckBox(QStringLiteral("次の取込データから連続雨量をリセットする"), renzoku),
                                     "chkRenzokuResetExec");
        g->addWidget(new QLabel(QStringLiteral("無降雨判定時間："), renzoku), 0, 0);
        g->addWidget(txtRenzokuReset, 0, 1);
        g->addWidget(new QLabel(QStringLiteral("時間"), renzoku), 0, 2);
        g->addWidget(new QLabel(QStringLiteral("無降雨判定しきい値："), renzoku), 1, 0);
        g->addWidget(txtRenzokuLimit, 1, 1);
        g->addWidget(new QLabel(QStringLiteral("mm/h 以下を少雨と判定"), renzoku), 1, 2);
        g->addWidget(new QLabel(QStringLiteral("－－－連続雨量手動リセット－－－"), renzoku), 2, 0, 1, 3);
        g->addWidget(chkRenzokuResetExec, 3, 0, 1, 3);
        g->addWidget(new QLabel(QStringLiteral("※リセット実行後は自動的にチェックが外れます"), renzoku), 4, 0, 1, 3);
        auto *jikkou = gNamed(new QGroupBox(QStringLiteral("実効雨量計算オプション"), Frame()), "fraHangenki");
        auto *h = new QGridLayout(jikkou);
        txtHangenki = gNewPageTextBox(jikkou, "txtHangenki", QStringLiteral(".0123456789"));
        h->addWidget(new QLabel(QStringLiteral("半減期："), jikkou), 0, 0);
        h->addWidget(txtHangenki, 0, 1);
        h->addWidget(new QLabel(QStringLiteral("時間"), jikkou), 0, 2);
        // The order matters: the first insert pushes whatever stood at position 1 down, and the
        // second then lands right below it, so the continuous group stays above the effective one.
        myPageLayout()->insertWidget(1, renzoku);
        myPageLayout()->insertWidget(2, jikkou);
    }

protected:
    void myLoadExtra(const clsSensor &objWork) override
    {
        // The cast is unchecked, so this page may only be given a rain gauge; the same holds for
        // myCollectExtra.
        const auto &rain = static_cast<const clsSensor_Rain &>(objWork);
        gSetBoxLong(txtRenzokuReset, rain.RenzokuReset());
        gSetBoxDouble(txtRenzokuLimit, rain.RenzokuLimit());
        chkRenzokuResetExec->setChecked(rain.RenzokuResetExecFlag());
        gSetBoxDouble(txtHangenki, rain.Hangenki());
    }
    bool myCheckExtra() override
    {
        // myCollectExtra tests nothing itself and relies on these ranges. A threshold of 0 is
        // allowed: the look-back asks for an hourly rainfall above the limit, so 0.5 mm then
        // counts as rain and 0 does not. The half-life starts at 0.1 because it is a divisor in
        // gRainEffective, which gives "OVER_F" for 0 or less.
        return gRunFieldChecks(myDialog(), {{txtRenzokuReset, FieldCheck::Long, 1, 999},
                                            {txtRenzokuLimit, FieldCheck::Real, 0, 999},
                                            {txtHangenki, FieldCheck::Real, 0.1, 999}});
    }
    void myCollectExtra(clsSensor &objWork) override
    {
        auto &rain = static_cast<clsSensor_Rain &>(objWork);
        rain.setRenzokuReset(gBoxLong(txtRenzokuReset));
        rain.setRenzokuLimit(gBoxDouble(txtRenzokuLimit));
        rain.setRenzokuResetExecFlag(chkRenzokuResetExec->checkState() != Qt::Unchecked);
        rain.setHangenki(gBoxDouble(txtHangenki));
    }

private:
    QLineEdit *txtRenzokuReset;
    QLineEdit *txtRenzokuLimit;
    QCheckBox *chkRenzokuResetExec;
    QLineEdit *txtHangenki;
};

namespace {

clsGraphSettingsPage::Options rainGraphOptions()
{
    // One set of options serves all four graphs: the scale has no lower box, and its upper value
    // has the minimum 0.1. The template control is requested here for every type, and
    // myLoadTemplate hides it where it has no use.
    clsGraphSettingsPage::Options o;
    o.hasYScaleD = false;
    o.hasExtract = false;
    o.hasTemplate = true;
    o.yScaleUMinimum = 0.1;
    return o;
}

} // namespace

// The template (line or bars) of the hourly and daily graphs. A stored
// template without an item shows none and stays unless the user picks one.
class frmSensorRA::RainGraphPage : public clsGraphSettingsPage
{
public:
    explicit RainGraphPage(clsSensorPropertyDialog *dialog) : clsGraphSettingsPage(dialog, rainGraphOptions())
    {
        SetYScaleUnit(QStringLiteral("mm"));
    }

protected:
    void myLoadTemplate(clsGraphChild &objGraph, int lngGraphType) override
    {
        // The list is emptied for every type, so moving from the hourly to the daily graph leaves
        // no hourly items behind. Types 3 and 4 end with an empty, hidden list.
        QComboBox *combo = myTemplateCombo();
        combo->clear();
        if (lngGraphType == 1)
            combo->addItems({QStringLiteral("任意時間雨量（折線グラフ）"), QStringLiteral("定時時間雨量（棒グラフ）")});
        else if (lngGraphType == 2)
            combo->addItems({QStringLiteral("任意日雨量（折線グラフ）"), QStringLiteral("定時日雨量（棒グラフ）")});
        const bool shown = lngGraphType == 1 || lngGraphType == 2;
        combo->setVisible(shown);
        myTemplateLabel()->setVisible(shown);
        // Must follow addItems, since a combo box can only select an item it already holds.
        if (shown)
            setGraphTemplate(objGraph.GraphTemplate());
    }
    void myWriteTemplate(clsGraphChild &objGraph, int lngGraphType) override
    {
        // With no item selected the graph keeps both its template and its interval setting;
        // writing on would replace a stored template the list cannot show.
        if ((lngGraphType != 1 && lngGraphType != 2) || myTemplateCombo()->currentIndex() < 0)
            return;
        objGraph.setGraphTemplate(GraphTemplate());
        // Reads back the template stored on the line before, so the two lines must keep this
        // order. Template 2 turns the interval on, and any other choice turns it off again.
        objGraph.Extract().setIsUseInterval(objGraph.GraphTemplate() == 2);
    }
};

frmSensorRA::frmSensorRA(QWidget *parent) : clsSinglePointDialog(parent, clsSensor_Rain::kSensorType, QStringLiteral("雨量計"))
{
    setObjectName(QStringLiteral("frmSensorRA"));
    clsSinglePointBasePage::Options base;
    base.hasOptionGroup = false;
    myAddBasePage(new clsSinglePointBasePage(this, base));
    myAddLinkPage();
    myAddCalibrationPage(new RainParamPage(this));
    // The position in this list matters: the first two names are the types 1 and 2 for which
    // RainGraphPage offers templates. Putting another graph in front would attach the hourly and
    // daily items to the wrong graphs.
    myAddGraphPages({QStringLiteral("時間雨量グラフ"), QStringLiteral("日雨量グラフ"), QStringLiteral("連続雨量グラフ"),
                     QStringLiteral("実効雨量グラフ")},
                    new RainGraphPage(this));
}

QString frmSensorRA::myNewGraphTitle(int lngGraphType, const clsGraphChild &objGraph) const
{
    (void)lngGraphType;
    return RealSensor()->Name() + QStringLiteral("　") + objGraph.Title();
}
