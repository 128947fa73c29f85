/*
 * Builds the property dialog of the borehole water-level gauge, whose graph page depends on its
 * base page. LevelBasePage edits the ground elevation, kept as Param1 of point 1, and
 * LevelGraphPage reads the text of that box whenever its elevation switch is applied, to turn the
 * Y scale from depths into elevations or back. The base page is therefore created first and handed
 * to the graph page. The calibration page is the shared formula page, supplied here with its
 * texts, a drawn picture and access to the calculation type.
 */
#include "sensors/rain_waterlevel/widgets/frmSensorWL.h"

#include "sensors/common/widgets/clsLevelFormulaPage.h"
#include "sensors/common/widgets/clsGraphSettingsPage.h"
#include "sensors/common/widgets/clsSinglePointBasePage.h"
#include "sensors/common/widgets/modSensorDialogKit.h"
#include "sensors/rain_waterlevel/clsSensor_WaterLevel.h"

#include "core/KvError.h"
#include "core/modNumberText.h"
#include "core/modVocabulary.h"
#include "graph/clsGraphChild.h"
#include "model/clsSensorPart.h"
#include "model/clsSensorParts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QVBoxLayout>

namespace {

// A borehole in section: the ground, the water in the hole, the sensor
// hanging in it, and the two depths measured from the ground surface.
QPixmap drawBorehole()
{
    QPixmap pm(317, 149);
    pm.fill(Qt::white);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // Pixel positions, with y growing downwards: the water at 62 lies below the ground at 28 and
    // above the sensor at 118. The drawing and both depth arrows use these values, so moving one
    // keeps the picture consistent.
    const int ground = 28, left = 70, right = 110, bottom = 140, water = 62, sensor = 118;
    // Later fills cover earlier ones, so the order is soil, empty hole, water. The soil is 140 -
    // 28 + 9 = 121 high and so reaches the lower edge, 28 + 121 = 149.
    p.fillRect(QRect(0, ground, 317, bottom - ground + 9), QColor(222, 200, 160));
    p.fillRect(QRect(left, ground, right - left, bottom - ground), Qt::white);
    p.fillRect(QRect(left, water, right - left, bottom - water), QColor(150, 200, 255));
    p.setPen(QPen(Qt::black, 2));
    p.drawLine(0, ground, 317, ground);
    p.drawLine(left, ground, left, bottom);
    p.drawLine(right, ground, right, bottom);
    p.setPen(QPen(Qt::black, 1));
    const int mid = (left + right) / 2;
    // The cable ends at y 110, the top of the sensor body, which is 16 high and so centred on 118.
    p.drawLine(mid, 4, mid, sensor - 8);
    p.setBrush(Qt::darkGray);
    p.drawRect(mid - 5, sensor - 8, 10, 16);
    p.setFont(QFont(QStringLiteral("IPAPGothic"), 8));
    p.drawText(QPoint(4, ground - 6), QStringLiteral("地表面"));
    p.drawText(QPoint(right + 4, water + 4), QStringLiteral("水位"));
    p.drawText(QPoint(mid + 8, sensor + 12), QStringLiteral("水位計"));
    // The head is drawn 5 pixels above y2, so y2 must be the lower end. The label sits beside the
    // middle: for 28 to 62 its baseline is at 45 + 4 = 49.
    const auto arrow = [&p](int x, int y1, int y2, const QString &label) {
        p.drawLine(x, y1, x, y2);
        p.drawLine(x - 3, y2 - 5, x, y2);
        p.drawLine(x + 3, y2 - 5, x, y2);
        p.drawText(QPoint(x + 6, (y1 + y2) / 2 + 4), label);
    };
    arrow(160, ground, water, QStringLiteral("設置時水位"));
    arrow(240, ground, sensor, QStringLiteral("センサ設置深度"));
    return pm;
}

} // namespace

// ---- Base page ------------------------------------------------------------------

class frmSensorWL::LevelBasePage : public clsSinglePointBasePage
{
public:
    explicit LevelBasePage(clsSensorPropertyDialog *dialog) : clsSinglePointBasePage(dialog, {true, true, false})
    {
        QGroupBox *group = myOptionGroup();
        txtAltitude = gNewPageTextBox(group, "txtAltitude", QStringLiteral("-.0123456789"));
        chkIsUseAltitude = gNamed(new QCheckBox(QStringLiteral("標高換算で水位を表示する"), group), "chkIsUseAltitude");
        myOptionLayout()->addWidget(new QLabel(QStringLiteral("標高："), group), 0, 0);
        myOptionLayout()->addWidget(txtAltitude, 0, 1);
        myOptionLayout()->addWidget(gNamed(new QLabel(QStringLiteral("(m)"), group), "lblAltitudeUnit"), 0, 2);
        myOptionLayout()->addWidget(chkIsUseAltitude, 1, 0, 1, 5);
    }
    // Gives the text as it stands in the box, not the stored value, so the graph page converts
    // with an elevation just typed and can itself detect a text that is no number.
    QString AltitudeText() const { return txtAltitude->text(); }

protected:
    void myLoadExtra(const clsSensor &objWork) override
    {
        // Without a point 1 the box is left as it was, and myCollectExtra likewise stores no
        // elevation; the display flag belongs to the sensor and is handled in either case.
        if (const clsSensorPart *p = objWork.Parts()->Item(1))
            gSetBoxDouble(txtAltitude, p->Param1());
        chkIsUseAltitude->setChecked(objWork.IsUseAltitude());
    }
    bool myCheckExtra() override
    {
        return gRunFieldChecks(myDialog(), {{txtAltitude, FieldCheck::Real, -99999, 99999}});
    }
    void myCollectExtra(clsSensor &objWork) override
    {
        if (clsSensorPart *p = objWork.Parts()->Item(1))
            p->setParam1(gBoxDouble(txtAltitude));
        objWork.setIsUseAltitude(chkIsUseAltitude->checkState() != Qt::Unchecked);
    }

private:
    QLineEdit *txtAltitude;
    QCheckBox *chkIsUseAltitude;
};

// ---- Graph page -----------------------------------------------------------------------

class frmSensorWL::LevelGraphPage : public clsGraphSettingsPage
{
public:
    LevelGraphPage(clsSensorPropertyDialog *dialog, const LevelBasePage *base)
        : clsGraphSettingsPage(dialog, {}), m_base(base)
    {
        chkGraphIsUseAltitude = gNamed(new QCheckBox(QStringLiteral("標高表示"), myOtherGroup()), "chkGraphIsUseAltitude");
        myOtherLayout()->addWidget(chkGraphIsUseAltitude, myOtherLayout()->rowCount(), 0, 1, 4);
        // QCheckBox emits clicked for a user's click but not for setChecked, so
        // setGraphIsUseAltitude has to call myAltitudeSwitch itself. With toggled instead, a
        // change made there would run the switch twice.
        QObject::connect(chkGraphIsUseAltitude, &QCheckBox::clicked, this, [this] { myAltitudeSwitch(); });
        myAltitudeSwitch();
    }

    bool GraphIsUseAltitude() const { return chkGraphIsUseAltitude->checkState() != Qt::Unchecked; }
    void setGraphIsUseAltitude(bool v)
    {
        chkGraphIsUseAltitude->setChecked(v);
        myAltitudeSwitch();
    }

protected:
    void myAfterScaleLoaded(clsGraphChild &objGraph, int) override { setGraphIsUseAltitude(objGraph.IsUseAltitude()); }
    void myWriteExtra(clsGraphChild &objGraph, int) override { objGraph.setIsUseAltitude(GraphIsUseAltitude()); }
    bool myCheckScaleOrder() override
    {
        // Elevations use the normal order, maximum above minimum. Depths grow downwards, so the
        // top of the axis must be the smaller number: 0 over 10 passes, 10 over 0 is refused, and
        // so are equal values.
        if (GraphIsUseAltitude())
            return clsGraphSettingsPage::myCheckScaleOrder();
        const QString line = QStringLiteral("「GL-M」の場合、最大値は最小値より小さな値を設定してください。");
        if (YScaleU() > YScaleD())
            return gFailFieldCheck(myDialog(), QStringLiteral("Y軸最大値が最小値より大きいです。") + kCrLf + line,
                                   myYScaleUBox());
        if (YScaleU() == YScaleD())
            return gFailFieldCheck(myDialog(), QStringLiteral("Y軸最大値と最小値が同じ値です。") + kCrLf + line,
                                   myYScaleUBox());
        return true;
    }

private:
    // Relabels, then turns depths into elevations (or back) when the
    // order of the scale does not suit the switch; a text that is no number
    // stops it quietly.
    void myAltitudeSwitch()
    {
        const bool on = GraphIsUseAltitude();
        const QString unit = on ? QStringLiteral("標高 M") : QStringLiteral("GL-M");
        // The units change before the texts are tested, so the labels follow the switch even when
        // the scale cannot be converted.
        SetYScaleUnits(unit, unit, QStringLiteral("M"), QStringLiteral("M"));
        const auto u = gTextToDouble(myYScaleUBox()->text());
        const auto d = gTextToDouble(myYScaleDBox()->text());
        const auto alt = gTextToDouble(m_base->AltitudeText());
        if (!u || !d || !alt)
            return;
        // The same subtraction works both ways. With the elevation 50, depths 2 and 10 become 48
        // and 40 when switched on, and 50 - 48 and 50 - 40 give 2 and 10 when switched off. The
        // test on the order keeps a second call from converting again: 48 over 40 already suits
        // elevations. Equal values are left alone, as their order tells nothing.
        if (on ? *u < *d : *u > *d) {
            setYScaleU(*alt - *u);
            setYScaleD(*alt - *d);
        }
    }

    // Not owned here and used without a null test, so the base page must exist for as long as the
    // switch can be used.
    const LevelBasePage *m_base;
    QCheckBox *chkGraphIsUseAltitude;
};

// ---- The dialog ----------------------------------------------------------------------

frmSensorWL::frmSensorWL(QWidget *parent)
    : clsSinglePointDialog(parent, clsSensor_WaterLevel::kSensorType, QStringLiteral("孔内水位計"))
{
    setObjectName(QStringLiteral("frmSensorWL"));
    auto *base = new LevelBasePage(this);
    myAddBasePage(base);
    myAddLinkPage();
    clsLevelFormulaPage::Formulas f;
    // Items and lines pair up by index. By the first formula, an initial level of 5 m, an initial
    // value of 100, a reading of 150 and a coefficient of 0.01 give 5 - 50 x 0.01 = 4.5 m: a
    // higher reading means a smaller depth.
    f.items = {QStringLiteral("設置時水位から水位を計算"), QStringLiteral("センサ設置深度から水位を計算")};
    f.lines[0] = QStringLiteral("実データ　＝　設置時水位（m）　－　（生データ　－　初期値）×校正係数");
    f.lines[1] = QStringLiteral("実データ　＝　センサ設置深度（m）　－　（生データ　－　ゼロバランス）×校正係数");
    f.depthLabel = QStringLiteral("センサ設置深度：");
    f.picture = drawBorehole();
    // Both functions cast without a check, so the formula page may only pass them a water-level
    // gauge.
    f.read = [](const clsSensor &s) { return static_cast<const clsSensor_WaterLevel &>(s).WLCalcType(); };
    f.write = [](clsSensor &s, qint32 v) { static_cast<clsSensor_WaterLevel &>(s).setWLCalcType(v); };
    myAddCalibrationPage(new clsLevelFormulaPage(this, f));
    myAddGraphPages({QStringLiteral("経時変化グラフ")}, new LevelGraphPage(this, base));
}

QString frmSensorWL::myNewGraphTitle(int lngGraphType, const clsGraphChild &objGraph) const
{
    (void)lngGraphType;
    return RealSensor()->Name() + QStringLiteral("　") + objGraph.Title();
}

void frmSensorWL::myLoadPointsOnly(const clsSensor &objReal)
{
    (void)objReal;
    // Loads from the working copy, not from objReal. Without this the elevation box would not hold
    // this sensor's value, which the graph page's switch subtracts from.
    BasePage().LoadPage(*myWork());
}
