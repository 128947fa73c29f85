/*
 * Builds the generic sensor's dialog from the kit's pages plus a base page with two extra boxes,
 * type name and unit. Loading fills the boxes from a sensor, the check refuses empty ones, and
 * collecting writes them to the sensor handed in. The unit also takes a second path: leaving its
 * box calls back into the dialog, which relabels the value fields at once without touching the
 * sensor.
 */
#include "sensors/soilmoisture_generic/widgets/frmSensorAY.h"

#include "sensors/common/widgets/clsCalibrationPage.h"
#include "sensors/common/widgets/clsGraphSettingsPage.h"
#include "sensors/common/widgets/clsSinglePointBasePage.h"
#include "sensors/common/widgets/modSensorDialogKit.h"
#include "sensors/soilmoisture_generic/clsSensor_Any.h"

#include "graph/clsGraphChild.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <functional>

// The generic sensor's base page: the group "センサタイプ情報" between the
// base information and the options.
class frmSensorAY::TypeBasePage : public clsSinglePointBasePage
{
public:
    TypeBasePage(clsSensorPropertyDialog *dialog, std::function<void(const QString &)> onUnitLeft)
        : clsSinglePointBasePage(dialog, options()), m_onUnitLeft(std::move(onUnitLeft))
    {
        auto *group = gNamed(new QGroupBox(QStringLiteral("センサタイプ情報"), Frame()), "fraSensorType");
        auto *g = new QGridLayout(group);
        txtSensorTypeName = gNewPageTextBox(group, "txtSensorTypeName");
        txtUnit = gNewPageTextBox(group, "txtUnit");
        // The filter is installed after txtUnit is set, because eventFilter recognises the box by
        // that pointer.
        txtUnit->installEventFilter(this);
        g->addWidget(new QLabel(QStringLiteral("タイプ名："), group), 0, 0);
        g->addWidget(txtSensorTypeName, 0, 1);
        g->addWidget(new QLabel(QStringLiteral("単位："), group), 1, 0);
        g->addWidget(txtUnit, 1, 1);
        // Index 1 makes the group the second item of the frame. The cast is unchecked, so the base
        // page's frame must keep a QVBoxLayout.
        static_cast<QVBoxLayout *>(Frame()->layout())->insertWidget(1, group);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Setting the text from code raises no focus event, so loading does not come through here.
        // The event is only observed and still goes on to the base filter.
        if (watched == txtUnit && event->type() == QEvent::FocusOut)
            m_onUnitLeft(txtUnit->text());
        return clsSinglePointBasePage::eventFilter(watched, event);
    }
    void myLoadExtra(const clsSensor &objWork) override
    {
        txtSensorTypeName->setText(objWork.SensorTypeName());
        txtUnit->setText(objWork.Unit(1));
    }
    bool myCheckExtra() override
    {
        // The name is tested first, so with both boxes empty only its message appears. isEmpty
        // does not trim: a single space counts as input.
        if (txtSensorTypeName->text().isEmpty())
            return gFailFieldCheck(myDialog(), QStringLiteral("センサタイプ名が入力されていません。"), txtSensorTypeName);
        if (txtUnit->text().isEmpty())
            return gFailFieldCheck(myDialog(), QStringLiteral("単位が入力されていません。"), txtUnit);
        return true;
    }
    void myCollectExtra(clsSensor &objWork) override
    {
        // The cast relies on the dialog being built for clsSensor_Any::kSensorType; a sensor of
        // another class must not get here.
        auto &any = static_cast<clsSensor_Any &>(objWork);
        any.SetSensorTypeName(txtSensorTypeName->text());
        any.SetUnit(txtUnit->text());
    }

private:
    // Static because it runs as an argument of the base constructor, before any member of this
    // page exists.
    static Options options()
    {
        Options o;
        o.figureNumFirst = 0;
        return o;
    }

    std::function<void(const QString &)> m_onUnitLeft;
    QLineEdit *txtSensorTypeName;
    QLineEdit *txtUnit;
};

frmSensorAY::frmSensorAY(QWidget *parent)
    : clsSinglePointDialog(parent, clsSensor_Any::kSensorType, QStringLiteral("汎用"))   // "汎用センサの…"
{
    setObjectName(QStringLiteral("frmSensorAY"));
    // Typing "mm" and leaving the box ends in mySetValueUnit("mm").
    myAddBasePage(new TypeBasePage(this, [this](const QString &unit) { mySetValueUnit(unit); }));
    myAddLinkPage();
    auto *param = new clsCalibrationPage(
        this, QStringLiteral("実データ　＝　生データ　×　校正係数　－　オフセット"), true);
    // The generic sensor's names of the two unit labels.
    param->Frame()->findChild<QLabel *>(QStringLiteral("lblCoefficientUnit"))->setObjectName(QStringLiteral("lblCoefficient_Unit"));
    // Both labels are found by the name the calibration page gave them and used without a null
    // check, so that page must go on creating them under these names.
    param->Frame()->findChild<QLabel *>(QStringLiteral("lblOffsetUnit"))->setObjectName(QStringLiteral("lblOffset_Unit"));
    myAddCalibrationPage(param);
    clsGraphSettingsPage::Options graph;
    graph.hasStartValue = true;
    myAddGraphPages({QStringLiteral("経時変化グラフ")}, new clsGraphSettingsPage(this, graph));
}

// The unit is passed on by hand after the base has loaded, since filling txtUnit does not trigger
// the focus callback. Without this the labels would not follow the loaded sensor's unit.
void frmSensorAY::myLoadBasePage(const clsSensor &objReal)
{
    clsSinglePointDialog::myLoadBasePage(objReal);
    mySetValueUnit(objReal.Unit(1));
}

void frmSensorAY::myLoadPointsOnly(const clsSensor &objReal)
{
    clsSinglePointDialog::myLoadPointsOnly(objReal);
    mySetValueUnit(objReal.Unit(1));
}

QString frmSensorAY::myNewGraphTitle(int lngGraphType, const clsGraphChild &objGraph) const
{
    (void)lngGraphType;
    return RealSensor()->Name() + QStringLiteral("　") + RealSensor()->SensorTypeName() + QStringLiteral("　") +
           objGraph.Title();
}
