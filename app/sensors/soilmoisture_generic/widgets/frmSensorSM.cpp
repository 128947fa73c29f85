/*
 * Builds the soil-moisture meter's dialog, whose calibration page replaces the usual coefficient
 * with the two probe parameters a0 and a1. These travel between the text boxes and point 1 of the
 * sensor: loaded into the boxes, checked for range, then collected back. The formula and the probe
 * picture beside them are for reading only; nothing here computes with them.
 */
#include "sensors/soilmoisture_generic/widgets/frmSensorSM.h"

#include "core/modVocabulary.h"
#include "sensors/common/widgets/clsCalibrationPage.h"
#include "sensors/common/widgets/clsGraphSettingsPage.h"
#include "sensors/common/widgets/clsSinglePointBasePage.h"
#include "sensors/common/widgets/modSensorDialogKit.h"
#include "sensors/soilmoisture_generic/clsSensor_SoilMoist.h"

#include "graph/clsGraphChild.h"
#include "model/clsSensorPart.h"
#include "model/clsSensorParts.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QVBoxLayout>

namespace {

// The probe with its rods, and the parameter sets of the two soil kinds.
QPixmap drawProbe()
{
    QPixmap pm(188, 154);
    // A new pixmap has undefined content, so it is filled before anything is drawn.
    pm.fill(Qt::white);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setFont(QFont(QStringLiteral("IPAPGothic"), 8));
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(QColor(60, 60, 60));
    p.drawRoundedRect(QRect(20, 10, 24, 70), 4, 4);
    p.drawLine(32, 4, 32, 10);   // the cable
    p.setPen(QPen(QColor(150, 150, 150), 3));
    // The rods start at y = 80, the lower edge of the body (top 10 plus height 70), so moving the
    // body means moving them too.
    p.drawLine(27, 80, 27, 140);
    p.drawLine(37, 80, 37, 140);
    // Text is drawn in the pen's colour, so the pen goes back to black after the grey rods.
    p.setPen(QPen(Qt::black, 1));
    p.drawText(QPoint(62, 22), QStringLiteral("鉱質土壌"));
    p.drawText(QPoint(70, 40), QStringLiteral("a0 = 1.6"));
    p.drawText(QPoint(70, 56), QStringLiteral("a1 = 8.4"));
    p.drawText(QPoint(62, 88), QStringLiteral("有機質土壌"));
    p.drawText(QPoint(70, 106), QStringLiteral("a0 = 1.3"));
    p.drawText(QPoint(70, 122), QStringLiteral("a1 = 7.7"));
    return pm;
}

} // namespace

// a0 and a1 of point 1, in that order, each -99999..99999.
class frmSensorSM::ProbeParamPage : public clsCalibrationPage
{
public:
    // The base page gets an empty formula text, because this page shows its own formula in
    // lblCalc.
    explicit ProbeParamPage(clsSensorPropertyDialog *dialog) : clsCalibrationPage(dialog, QString(), false, false)
    {
        txtParam1 = gNewPageTextBox(myValueGroup(), "txtParam1", QStringLiteral("-.0123456789"));
        txtParam2 = gNewPageTextBox(myValueGroup(), "txtParam2", QStringLiteral("-.0123456789"));
        myValueLayout()->addWidget(new QLabel(QStringLiteral("a0："), myValueGroup()), 0, 0);
        myValueLayout()->addWidget(txtParam1, 0, 1);
        myValueLayout()->addWidget(new QLabel(QStringLiteral("a1："), myValueGroup()), 1, 0);
        myValueLayout()->addWidget(txtParam2, 1, 1);
        auto *caution = gNamed(new QLabel(QStringLiteral("※土壌水分計「Delta-T社 SM150」に対応"), myValueGroup()),
                               "lblCaution");
        caution->setStyleSheet(QStringLiteral("color: #ff0000;"));
        auto *calc = gNamed(new QLabel(FormulaText(), myValueGroup()), "lblCalc");
        calc->setStyleSheet(QStringLiteral("color: #0000ff;"));
        // Caution and formula span three columns, so that their long text does not widen the
        // column of the labels "a0：" and "a1：".
        myValueLayout()->addWidget(caution, 2, 0, 1, 3);
        myValueLayout()->addWidget(calc, 3, 0, 1, 3);
        auto *picture = gNamed(new QLabel(myValueGroup()), "picParamImage");
        picture->setPixmap(drawProbe());
        myPageLayout()->insertWidget(1, picture, 0, Qt::AlignLeft);
    }

protected:
    void myLoadExtra(const clsSensor &objWork) override
    {
        // Points are numbered from 1. If the sensor has no point 1, the boxes keep their content,
        // and myCollectExtra likewise writes nothing.
        if (const clsSensorPart *p = objWork.Parts()->Item(1)) {
            gSetBoxDouble(txtParam1, p->Param1());
            gSetBoxDouble(txtParam2, p->Param2());
        }
    }
    bool myCheckExtra() override
    {
        // Both boxes share one call, listed in screen order. The bounds apply to the parameters as
        // typed, before myCollectExtra converts them.
        return gRunFieldChecks(myDialog(), {{txtParam1, FieldCheck::Real, -99999, 99999},
                                            {txtParam2, FieldCheck::Real, -99999, 99999}});
    }
    void myCollectExtra(clsSensor &objWork) override
    {
        if (clsSensorPart *p = objWork.Parts()->Item(1)) {
            p->setParam1(gBoxDouble(txtParam1));
            p->setParam2(gBoxDouble(txtParam2));
        }
    }

private:
    QLineEdit *txtParam1;
    QLineEdit *txtParam2;
};

QString frmSensorSM::FormulaText()
{
    return QStringLiteral("土壌水分量(%)　＝　") + kCrLf + kCrLf +
           QStringLiteral("　(1.0 + 14.4396×V - 31.2587×V2 + 49.0575×V3 - 36.5575×V4 + 10.7117×V5 - a0) / a1") + kCrLf +
           kCrLf + QStringLiteral("　※ V = 生データ");
}

frmSensorSM::frmSensorSM(QWidget *parent)
    : clsSinglePointDialog(parent, clsSensor_SoilMoist::kSensorType, QStringLiteral("土壌水分計"))
{
    setObjectName(QStringLiteral("frmSensorSM"));
    clsSinglePointBasePage::Options base;
    base.hasStartValue = false;
    // Leaving the base page stores its fields into the working copy, so pages opened afterwards
    // can work from the edited values.
    base.collectOnLeave = true;
    myAddBasePage(new clsSinglePointBasePage(this, base));
    myAddLinkPage();
    myAddCalibrationPage(new ProbeParamPage(this));
    auto *graph = new clsGraphSettingsPage(this, {});
    // The unit is set once here, because this sensor type has no unit box that could change it.
    graph->SetYScaleUnit(QStringLiteral("%"));
    myAddGraphPages({QStringLiteral("経時変化グラフ")}, graph);
}

QString frmSensorSM::myNewGraphTitle(int lngGraphType, const clsGraphChild &objGraph) const
{
    (void)lngGraphType;
    return RealSensor()->Name() + QStringLiteral("　") + objGraph.Title();
}
