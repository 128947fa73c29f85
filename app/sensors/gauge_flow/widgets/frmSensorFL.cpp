/*
 * Builds the property dialog of the weir flow meter and moves its settings between the widgets and
 * the sensor. The constructor puts together the base, link, calibration and graph pages, and a
 * callback carries the unit shown on the base page to the Y-scale labels of the graph page.
 * WeirParamPage adds the weir values to the common calibration page: myLoadExtra fills the boxes
 * from the sensor, myCheckFirst and myCheckExtra test them, and myCollectExtra writes them back.
 * The codes behind its two lists are also kept as loaded, so that a code without an item survives
 * an edit.
 */
#include "sensors/gauge_flow/widgets/frmSensorFL.h"

#include "sensors/common/widgets/clsCalibrationPage.h"
#include "sensors/common/widgets/clsGraphSettingsPage.h"
#include "sensors/common/widgets/clsUnitBasePage.h"
#include "sensors/common/widgets/modSensorDialogKit.h"
#include "sensors/gauge_flow/clsSensor_Flow.h"

#include "core/modNumberText.h"
#include "graph/clsGraphChild.h"
#include "model/clsSensorPart.h"
#include "model/clsSensorParts.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QVBoxLayout>

namespace {

// A weir plate with a right-angled V-notch across a channel, the water
// over the notch, and the level sensor beside it.
QPixmap drawWeir()
{
    QPixmap pm(287, 149);
    pm.fill(Qt::white);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setFont(QFont(QStringLiteral("IPAPGothic"), 8));
    const int bottom = 135, left = 30, right = 170, vertexY = 85, top = 30, water = 62;
    const int vx = (left + right) / 2;
    // The water is painted first and the half-transparent plate over it, so the water shows
    // through the plate and stands clear in the notch.
    p.fillRect(QRect(left, water, right - left, bottom - water), QColor(150, 200, 255));
    QPolygon plate;
    // The notch runs from (45, 30) down to (100, 85) and up to (155, 30): 55 across and 55 down on
    // each side, which makes the right angle at the vertex.
    plate << QPoint(left, top) << QPoint(vx - (vertexY - top), top) << QPoint(vx, vertexY)
          << QPoint(vx + (vertexY - top), top) << QPoint(right, top) << QPoint(right, bottom) << QPoint(left, bottom);
    p.setBrush(QColor(200, 200, 200, 200));
    p.setPen(QPen(Qt::black, 2));
    p.drawPolygon(plate);
    p.setPen(QPen(Qt::black, 1));
    p.drawLine(0, bottom, 287, bottom);
    // The head sits at y2 with its strokes drawn 5 pixels below it, so y1 has to be the lower end
    // (the larger y) for the arrow to look right.
    const auto arrow = [&p](int x, int y1, int y2, const QString &label, int dx) {
        p.drawLine(x, y1, x, y2);
        p.drawLine(x - 3, y2 + 5, x, y2);
        p.drawLine(x + 3, y2 + 5, x, y2);
        p.drawText(QPoint(x + dx, (y1 + y2) / 2 + 4), label);
    };
    arrow(vx, vertexY, water, QStringLiteral("越流水位"), 4);
    arrow(right + 12, bottom, vertexY, QStringLiteral("頂点位置"), 4);
    p.drawLine(left, bottom + 8, right, bottom + 8);
    p.drawText(QPoint(left + 4, bottom + 7), QStringLiteral("水路幅"));
    p.setBrush(Qt::darkGray);
    p.drawRect(245, 108, 10, 16);
    p.drawLine(250, 10, 250, 108);
    arrow(268, bottom, 116, QStringLiteral("センサ位置"), -60);
    return pm;
}

// An unknown code gives an empty text, which blanks the unit labels instead of showing a wrong
// unit.
QString paramUnitText(qint32 unit)
{
    switch (unit) {
    case 0:
        return QStringLiteral("M");
    case 1:
        return QStringLiteral("cm");
    case 2:
        return QStringLiteral("mm");
    default:
        return QString();
    }
}

} // namespace

// The weir formula and its parameters. A stored formula or length unit
// without an item shows none and is written back unless one is picked.
class frmSensorFL::WeirParamPage : public clsCalibrationPage
{
public:
    explicit WeirParamPage(clsSensorPropertyDialog *dialog) : clsCalibrationPage(dialog, QString(), false)
    {
        QGroupBox *group = myValueGroup();
        QGridLayout *g = myValueLayout();
        auto *unitRow = new QHBoxLayout;
        cmbParamUnit = gNamed(new QComboBox(Frame()), "cmbParamUnit");
        cmbParamUnit->addItems({QStringLiteral("M"), QStringLiteral("cm"), QStringLiteral("mm")});
        unitRow->addWidget(new QLabel(QStringLiteral("校正値の単位："), Frame()));
        unitRow->addWidget(cmbParamUnit);
        unitRow->addStretch(1);
        myPageLayout()->insertLayout(0, unitRow);

        cmbFlowType = gNamed(new QComboBox(group), "cmbFlowType");
        cmbFlowType->addItems({QStringLiteral("JIS B 8302 直角三角せき"), QStringLiteral("JIS K 0094 トムソンの公式")});
        txtParam1 = gNewPageTextBox(group, "txtParam1", QStringLiteral("-.0123456789"));
        txtParam2 = gNewPageTextBox(group, "txtParam2", QStringLiteral("-.0123456789"));
        lblParam1Unit = gNamed(new QLabel(group), "lblParam1Unit");
        lblParam2Unit = gNamed(new QLabel(group), "lblParam2Unit");
        lblParam2 = gNamed(new QLabel(QStringLiteral("水路幅："), group), "lblParam2");
        // The formula block takes columns 3 to 5 of rows 0 to 3 and the level gauge values take
        // columns 0 to 2 from row 4 on, so the two blocks share no cell.
        g->addWidget(new QLabel(QStringLiteral("流量計算式："), group), 0, 3);
        g->addWidget(cmbFlowType, 1, 3, 1, 3);
        g->addWidget(gNamed(new QLabel(QStringLiteral("頂点位置："), group), "lblParam1"), 2, 3);
        g->addWidget(txtParam1, 2, 4);
        g->addWidget(lblParam1Unit, 2, 5);
        g->addWidget(lblParam2, 3, 3);
        g->addWidget(txtParam2, 3, 4);
        g->addWidget(lblParam2Unit, 3, 5);

        txtZeroOffset = gNewPageTextBox(group, "txtZeroOffset", QStringLiteral("-+0123456789"));
        txtSensorDepth = gNewPageTextBox(group, "txtSensorDepth", QStringLiteral("-.0123456789"));
        lblSensorDepthUnit = gNamed(new QLabel(group), "lblSensorDepthUnit");
        g->addWidget(new QLabel(QStringLiteral("－－－水位計校正値－－－"), group), 4, 0, 1, 3);
        g->addWidget(new QLabel(QStringLiteral("ゼロバランス値："), group), 5, 0);
        g->addWidget(txtZeroOffset, 5, 1);
        g->addWidget(new QLabel(QStringLiteral("センサ位置："), group), 6, 0);
        g->addWidget(txtSensorDepth, 6, 1);
        g->addWidget(lblSensorDepthUnit, 6, 2);
        auto *formula = gNamed(
            new QLabel(QStringLiteral("越流水位　＝　（生データ　－　ゼロバランス値）×校正係数　＋　センサ位置　－　頂点位置"), group),
            "lblWLCalcType");
        QPalette pal = formula->palette();
        pal.setColor(QPalette::WindowText, Qt::blue);
        formula->setPalette(pal);
        g->addWidget(formula, 7, 0, 1, 6);
        auto *pic = gNamed(new QLabel(Frame()), "picParamImage");
        pic->setPixmap(drawWeir());
        // Index 2 counts the unit row inserted at 0 above; without that row the picture would land
        // one place further down.
        myPageLayout()->insertWidget(2, pic);

        connect(cmbFlowType, &QComboBox::currentIndexChanged, this, [this] { myShowWidth(); });
        // Index -1 means a stored unit without an item. It is skipped here because setParamUnit
        // shows the text for that code itself.
        connect(cmbParamUnit, &QComboBox::currentIndexChanged, this, [this](int i) {
            if (i >= 0)
                myShowParamUnit(i);
        });
        // Both setters run after all the labels and boxes exist, since they show, hide and relabel
        // them.
        setFlowType(0);
        setParamUnit(0);
        QWidget::setTabOrder(cmbParamUnit, cmbFlowType);
        QWidget::setTabOrder(cmbFlowType, txtParam1);
        QWidget::setTabOrder(txtParam1, txtParam2);
        // The coefficient box belongs to the common page and is found by its object name, so
        // renaming it there would break this tab order.
        QWidget::setTabOrder(txtParam2, findCoefficientBox());
        QWidget::setTabOrder(findCoefficientBox(), txtZeroOffset);
        QWidget::setTabOrder(txtZeroOffset, txtSensorDepth);
    }

    // A stored formula 5 leaves the list at -1 and is returned as 5; once the user picks the
    // second item, the result is 1.
    qint32 FlowType() const { return cmbFlowType->currentIndex() < 0 ? m_loadedFlowType : cmbFlowType->currentIndex(); }
    void setFlowType(qint32 v)
    {
        // Set before the list changes: the change signal runs myShowWidth, which asks FlowType()
        // and falls back to this value at index -1.
        m_loadedFlowType = v;
        cmbFlowType->setCurrentIndex(v == 0 || v == 1 ? v : -1);
        // Called directly as well, because the list sends no signal when its index stays the same,
        // for example when one unknown code follows another.
        myShowWidth();
    }
    qint32 ParamUnit() const
    {
        return cmbParamUnit->currentIndex() < 0 ? m_loadedParamUnit : cmbParamUnit->currentIndex();
    }
    void setParamUnit(qint32 v)
    {
        m_loadedParamUnit = v;
        cmbParamUnit->setCurrentIndex(v >= 0 && v <= 2 ? v : -1);
        // Shown directly because the signal handler ignores -1 and does not run at all for an
        // unchanged index.
        myShowParamUnit(v);
    }

protected:
    void myLoadExtra(const clsSensor &objWork) override
    {
        const auto &flow = static_cast<const clsSensor_Flow &>(objWork);
        setFlowType(flow.FlowType());
        // Points are numbered from 1. Without the point the four boxes keep what they hold, while
        // the formula and the unit are still loaded.
        if (const clsSensorPart *p = objWork.Parts()->Item(1)) {
            gSetBoxDouble(txtParam1, p->Param1());
            gSetBoxDouble(txtParam2, p->Param2());
            gSetBoxLong(txtZeroOffset, p->Zero());
            gSetBoxDouble(txtSensorDepth, p->Depth());
        }
        setParamUnit(flow.ParamUnit());
    }
    bool myCheckFirst() override
    {
        if (!gRunFieldChecks(myDialog(), {{txtParam1, FieldCheck::Real, -99999, 99999}}))
            return false;
        // The width is checked for formula 0 alone. With any other formula its box is hidden, and
        // the user could not see or correct a rejected entry.
        return FlowType() != 0 || gRunFieldChecks(myDialog(), {{txtParam2, FieldCheck::Real, -99999, 99999}});
    }
    bool myCheckExtra() override
    {
        return gRunFieldChecks(myDialog(), {{txtZeroOffset, FieldCheck::Long, -32000, 32000},
                                            {txtSensorDepth, FieldCheck::Real, -99999, 99999}});
    }
    void myCollectExtra(clsSensor &objWork) override
    {
        auto &flow = static_cast<clsSensor_Flow &>(objWork);
        // The formula and the unit belong to the sensor and not to its point, so they are written
        // even when the point is missing.
        flow.setFlowType(FlowType());
        flow.setParamUnit(ParamUnit());
        clsSensorPart *p = objWork.Parts()->Item(1);
        if (!p)
            return;
        p->setParam1(gBoxDouble(txtParam1));
        // A hidden width that is no number keeps the loaded one.
        if (const auto width = gTextToDouble(txtParam2->text()))
            p->setParam2(*width);
        p->setZero(gBoxLong(txtZeroOffset));
        p->setDepth(gBoxDouble(txtSensorDepth));
    }

private:
    QLineEdit *findCoefficientBox() const { return Frame()->findChild<QLineEdit *>(QStringLiteral("txtCoefficient")); }
    void myShowWidth()
    {
        // Uses the effective code and not the list index, so a stored code without an item hides
        // the width just as formula 1 does.
        const bool width = FlowType() == 0;
        // The casts give the list one element type; QLabel and QLineEdit pointers together would
        // not let the compiler deduce it.
        for (QWidget *w : {static_cast<QWidget *>(lblParam2), static_cast<QWidget *>(lblParam2Unit),
                           static_cast<QWidget *>(txtParam2)})
            w->setVisible(width);
    }
    // One unit covers the vertex position, the channel width, the value unit of the common page
    // and the sensor position. Only labels change; the numbers in the boxes are not converted.
    void myShowParamUnit(qint32 unit)
    {
        const QString text = paramUnitText(unit);
        lblParam1Unit->setText(text);
        lblParam2Unit->setText(text);
        SetValueUnit(text);
        lblSensorDepthUnit->setText(text);
    }

    QComboBox *cmbParamUnit;
    QComboBox *cmbFlowType;
    QLineEdit *txtParam1;
    QLineEdit *txtParam2;
    QLineEdit *txtZeroOffset;
    QLineEdit *txtSensorDepth;
    QLabel *lblParam1Unit;
    QLabel *lblParam2;
    QLabel *lblParam2Unit;
    QLabel *lblSensorDepthUnit;
    // The codes last given to the setters, which FlowType() and ParamUnit() return while their
    // lists show no item.
    qint32 m_loadedFlowType = 0;
    qint32 m_loadedParamUnit = 0;
};

frmSensorFL::frmSensorFL(QWidget *parent)
    : clsSinglePointDialog(parent, clsSensor_Flow::kSensorType, QStringLiteral("せき流量計"))
{
    setObjectName(QStringLiteral("frmSensorFL"));
    clsSinglePointBasePage::Options options;
    options.hasStartValue = false;
    options.figureNumItems = 4;
    options.collectOnLeave = true;
    clsUnitBasePage::UnitChoice unit;
    unit.labelName = "lblFlowUnit";
    unit.comboName = "cmbFlowUnit";
    unit.items = {QStringLiteral("立方M/min"), QStringLiteral("立方M/sec"), QStringLiteral("L/min"), QStringLiteral("L/sec")};
    // Matched to the items by position, and the codes are not in list order: the first item is
    // code 1, the second code 0, then 11 and 10. Both lists have to be changed together.
    unit.codes = {1, 0, 11, 10};
    // The casts are unchecked and rely on this dialog being opened for type 8 sensors, the type
    // handed to the base class.
    unit.read = [](const clsSensor &s) { return static_cast<const clsSensor_Flow &>(s).GetUnit(); };
    unit.write = [](clsSensor &s, qint32 v) { static_cast<clsSensor_Flow &>(s).SetUnit(v); };
    auto *base = new clsUnitBasePage(this, options, unit);
    myAddBasePage(base);
    myAddLinkPage();
    myAddCalibrationPage(new WeirParamPage(this));
    auto *graph = new clsGraphSettingsPage(this, {});
    myAddGraphPages({QStringLiteral("経時変化グラフ")}, graph);
    base->onUnitShown = [graph](qint32 code) { graph->SetYScaleUnit(clsSensor_Flow::GetUnitText(code)); };
    base->setUnit(1);
    // Labels the scale for the starting code 1 directly, so that it does not depend on setUnit
    // reporting the code.
    graph->SetYScaleUnit(clsSensor_Flow::GetUnitText(1));
}

// The title is the sensor name, a full-width space and the graph's own title. The type is not
// needed, as the dialog has a single graph page.
QString frmSensorFL::myNewGraphTitle(int lngGraphType, const clsGraphChild &objGraph) const
{
    (void)lngGraphType;
    return RealSensor()->Name() + QStringLiteral("　") + objGraph.Title();
}
