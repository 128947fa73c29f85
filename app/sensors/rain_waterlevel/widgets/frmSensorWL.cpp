#include "sensors/rain_waterlevel/widgets/frmSensorWL.h"

#include "sensors/common/widgets/clsCalibrationPage.h"
#include "sensors/common/widgets/clsGraphSettingsPage.h"
#include "sensors/common/widgets/clsSinglePointBasePage.h"
#include "sensors/common/widgets/modSensorDialogKit.h"
#include "sensors/rain_waterlevel/clsSensor_WaterLevel.h"

#include "core/KvError.h"
#include "core/modConvert.h"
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

const QString kCrLf = QStringLiteral("\r\n");

const QString kFormula[2] = {
    QStringLiteral("実データ　＝　設置時水位（m）　－　（生データ　－　初期値）×校正係数"),
    QStringLiteral("実データ　＝　センサ設置深度（m）　－　（生データ　－　ゼロバランス）×校正係数")};

// A borehole in section: the ground, the water in the hole, the sensor
// hanging in it, and the two depths measured from the ground surface.
QPixmap drawBorehole()
{
    QPixmap pm(317, 149);
    pm.fill(Qt::white);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const int ground = 28, left = 70, right = 110, bottom = 140, water = 62, sensor = 118;
    p.fillRect(QRect(0, ground, 317, bottom - ground + 9), QColor(222, 200, 160));
    p.fillRect(QRect(left, ground, right - left, bottom - ground), Qt::white);
    p.fillRect(QRect(left, water, right - left, bottom - water), QColor(150, 200, 255));
    p.setPen(QPen(Qt::black, 2));
    p.drawLine(0, ground, 317, ground);
    p.drawLine(left, ground, left, bottom);
    p.drawLine(right, ground, right, bottom);
    p.setPen(QPen(Qt::black, 1));
    const int mid = (left + right) / 2;
    p.drawLine(mid, 4, mid, sensor - 8);
    p.setBrush(Qt::darkGray);
    p.drawRect(mid - 5, sensor - 8, 10, 16);
    p.setFont(QFont(QStringLiteral("IPAPGothic"), 8));
    p.drawText(QPoint(4, ground - 6), QStringLiteral("地表面"));
    p.drawText(QPoint(right + 4, water + 4), QStringLiteral("水位"));
    p.drawText(QPoint(mid + 8, sensor + 12), QStringLiteral("水位計"));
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
    QString AltitudeText() const { return txtAltitude->text(); }

protected:
    void myLoadExtra(const clsSensor &objWork) override
    {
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

// ---- Calibration page --------------------------------------------------------------

class frmSensorWL::LevelParamPage : public clsCalibrationPage
{
public:
    explicit LevelParamPage(clsSensorPropertyDialog *dialog) : clsCalibrationPage(dialog, QString(), false)
    {
        SetValueUnit(QStringLiteral("M"));
        QGroupBox *group = myValueGroup();
        QGridLayout *g = myValueLayout();
        cmbWLCalcType = gNamed(new QComboBox(group), "cmbWLCalcType");
        g->addWidget(new QLabel(QStringLiteral("計算式タイプ："), group), 0, 3);
        g->addWidget(cmbWLCalcType, 1, 3);
        const auto pair = [&](int index, const char *frameName, const QString &label1, QLineEdit *&box1,
                              const char *name1, const QString &allowed1, const QString &label2, QLineEdit *&box2,
                              const char *name2) {
            auto *f = gNamed(new QGroupBox(group), frameName);
            f->setFlat(true);
            f->setStyleSheet(QStringLiteral("QGroupBox { border: 0; }"));
            auto *fg = new QGridLayout(f);
            fg->setContentsMargins(0, 0, 0, 0);
            box1 = gNewPageTextBox(f, name1, allowed1);
            box2 = gNewPageTextBox(f, name2, QStringLiteral("-.0123456789"));
            fg->addWidget(new QLabel(label1, f), 0, 0);
            fg->addWidget(box1, 0, 1);
            fg->addWidget(new QLabel(label2, f), 1, 0);
            fg->addWidget(box2, 1, 1);
            fg->addWidget(new QLabel(QStringLiteral("M"), f), 1, 2);
            g->addWidget(f, 1, 0, 1, 3);
            m_frames[index] = f;
        };
        pair(0, "fraWLCalc_0", QStringLiteral("初期値生データ："), txtStartValue, "txtStartValue",
             QStringLiteral("-0123456789"), QStringLiteral("設置時水位："), txtStartWL, "txtStartWL");
        pair(1, "fraWLCalc_1", QStringLiteral("ゼロバランス値："), txtZeroOffset, "txtZeroOffset",
             QStringLiteral("-+0123456789"), QStringLiteral("センサ設置深度："), txtSensorDepth, "txtSensorDepth");
        lblWLCalcType = gNamed(new QLabel(QStringLiteral("計算式タイプ別に計算式を表示"), group), "lblWLCalcType");
        g->addWidget(lblWLCalcType, 2, 0, 1, 4);
        auto *pic = gNamed(new QLabel(Frame()), "picParamImage");
        pic->setPixmap(drawBorehole());
        myPageLayout()->insertWidget(1, pic);
        QObject::connect(cmbWLCalcType, &QComboBox::currentIndexChanged, this, [this] { myShowFormula(); });
        cmbWLCalcType->addItems({QStringLiteral("設置時水位から水位を計算"), QStringLiteral("センサ設置深度から水位を計算")});
        cmbWLCalcType->setCurrentIndex(0);
    }

    // The formula the page stands for: the item, or the loaded value while
    // nothing is selected.
    qint32 WLCalcType() const
    {
        const int i = cmbWLCalcType->currentIndex();
        return i < 0 ? m_loadedType : i;
    }
    void setWLCalcType(qint32 v)
    {
        m_loadedType = v;
        cmbWLCalcType->setCurrentIndex(v == 0 || v == 1 ? v : -1);
        myShowFormula();
    }

protected:
    void myLoadExtra(const clsSensor &objWork) override
    {
        setWLCalcType(static_cast<const clsSensor_WaterLevel &>(objWork).WLCalcType());
        if (const clsSensorPart *p = objWork.Parts()->Item(1)) {
            gSetBoxDouble(txtStartWL, p->StartJitu());
            gSetBoxLong(txtStartValue, p->StartNama());
            gSetBoxDouble(txtSensorDepth, p->Depth());
            gSetBoxLong(txtZeroOffset, p->Zero());
        }
    }
    bool myCheckExtra() override
    {
        if (WLCalcType() == 0)
            return gRunFieldChecks(myDialog(), {{txtStartWL, FieldCheck::Real, -99999, 99999},
                                                {txtStartValue, FieldCheck::Long, -32000, 32000}});
        return gRunFieldChecks(myDialog(), {{txtSensorDepth, FieldCheck::Real, -99999, 99999},
                                            {txtZeroOffset, FieldCheck::Long, -32000, 32000}});
    }
    void myCollectExtra(clsSensor &objWork) override
    {
        static_cast<clsSensor_WaterLevel &>(objWork).setWLCalcType(WLCalcType());
        clsSensorPart *p = objWork.Parts()->Item(1);
        if (!p)
            return;
        if (WLCalcType() == 0) {
            p->setStartJitu(gBoxDouble(txtStartWL));
            p->setStartNama(gBoxLong(txtStartValue));
        } else {
            p->setDepth(gBoxDouble(txtSensorDepth));
            p->setZero(gBoxLong(txtZeroOffset));
        }
    }

private:
    // A value other than 0 computes by the sensor-depth formula.
    void myShowFormula()
    {
        const int shown = WLCalcType() == 0 ? 0 : 1;
        m_frames[0]->setVisible(shown == 0);
        m_frames[1]->setVisible(shown == 1);
        lblWLCalcType->setText(kFormula[shown]);
    }

    QComboBox *cmbWLCalcType;
    QGroupBox *m_frames[2] = {};
    QLineEdit *txtStartValue;
    QLineEdit *txtStartWL;
    QLineEdit *txtZeroOffset;
    QLineEdit *txtSensorDepth;
    QLabel *lblWLCalcType;
    qint32 m_loadedType = 0;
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
        SetYScaleUnits(unit, unit, QStringLiteral("M"), QStringLiteral("M"));
        const auto u = gTextToDouble(myYScaleUBox()->text());
        const auto d = gTextToDouble(myYScaleDBox()->text());
        const auto alt = gTextToDouble(m_base->AltitudeText());
        if (!u || !d || !alt)
            return;
        if (on ? *u < *d : *u > *d) {
            setYScaleU(*alt - *u);
            setYScaleD(*alt - *d);
        }
    }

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
    myAddCalibrationPage(new LevelParamPage(this));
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
    BasePage().LoadPage(*myWork());
}
