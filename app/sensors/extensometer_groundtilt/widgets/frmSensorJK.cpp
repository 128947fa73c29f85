#include "sensors/extensometer_groundtilt/widgets/frmSensorJK.h"

#include "sensors/common/widgets/clsSinglePointBasePage.h"
#include "sensors/common/widgets/modSensorDialogKit.h"
#include "sensors/extensometer_groundtilt/clsSensor_JibanKeisya.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPalette>

#include <functional>

// The base page with the unit row and its note.
class frmSensorJK::UnitBasePage : public clsSinglePointBasePage
{
public:
    explicit UnitBasePage(clsSensorPropertyDialog *dialog) : clsSinglePointBasePage(dialog, {})
    {
        QGroupBox *group = myOptionGroup();
        lblUnit = gNamed(new QLabel(QStringLiteral("単位："), group), "lblUnit");
        cmbUnit = gNamed(new QComboBox(group), "cmbUnit");
        cmbUnit->addItems({QStringLiteral("度"), QStringLiteral("分"), QStringLiteral("秒")});
        cmbUnit->setCurrentIndex(0);
        lblUnit->setEnabled(false);
        cmbUnit->setEnabled(false);
        auto *note = gNamed(
            new QLabel(QStringLiteral("単位はセンサの新規登録時のみ選択可能で、その後は変更できません。"), group), "Label11");
        note->setWordWrap(true);
        QPalette p = note->palette();
        p.setColor(QPalette::WindowText, Qt::red);
        note->setPalette(p);
        myOptionLayout()->addWidget(lblUnit, 0, 0);
        myOptionLayout()->addWidget(cmbUnit, 0, 1);
        myOptionLayout()->addWidget(note, 1, 0, 1, 5);
        QObject::connect(cmbUnit, &QComboBox::currentIndexChanged, this, [this](int i) {
            if (i >= 0 && onUnitShown)
                onUnitShown(i);
        });
    }

    qint32 Unit() const
    {
        const int i = cmbUnit->currentIndex();
        return i == 1 || i == 2 ? i : 0;
    }
    void setUnit(qint32 v) { cmbUnit->setCurrentIndex(v >= 0 && v <= 2 ? v : -1); }
    void SetChoosable(bool on)
    {
        lblUnit->setEnabled(on);
        cmbUnit->setEnabled(on);
    }

    // Relabels the dialog for a unit code.
    std::function<void(qint32)> onUnitShown;

protected:
    void myLoadExtra(const clsSensor &objWork) override
    {
        const qint32 unit = static_cast<const clsSensor_JibanKeisya &>(objWork).GetUnit();
        setUnit(unit);
        if (onUnitShown)
            onUnitShown(unit);
    }
    void myCollectExtra(clsSensor &objWork) override
    {
        if (cmbUnit->isEnabled())
            static_cast<clsSensor_JibanKeisya &>(objWork).SetUnit(Unit());
    }

private:
    QLabel *lblUnit;
    QComboBox *cmbUnit;
};

frmSensorJK::frmSensorJK(QWidget *parent)
    : frmSensorSS(parent, clsSensor_JibanKeisya::kSensorType, QStringLiteral("地盤傾斜計"),
                  [](clsSensorPropertyDialog *d) -> clsSinglePointBasePage * { return new UnitBasePage(d); })
{
    setObjectName(QStringLiteral("frmSensorJK"));
    auto &base = static_cast<UnitBasePage &>(BasePage());
    base.onUnitShown = [this](qint32 unit) { mySetValueUnit(clsSensor_JibanKeisya::GetUnitText(unit)); };
    mySetValueUnit(clsSensor_JibanKeisya::GetUnitText(0));
}

qint32 frmSensorJK::Unit() const
{
    return static_cast<const UnitBasePage &>(BasePage()).Unit();
}

void frmSensorJK::setUnit(qint32 v)
{
    static_cast<UnitBasePage &>(BasePage()).setUnit(v);
}

void frmSensorJK::myLoadPointsOnly(const clsSensor &objReal)
{
    (void)objReal;
    mySetValueUnit(clsSensor_JibanKeisya::GetUnitText(static_cast<const clsSensor_JibanKeisya *>(myWork())->GetUnit()));
}

void frmSensorJK::myAfterInitMode()
{
    frmSensorSS::myAfterInitMode();
    static_cast<UnitBasePage &>(BasePage()).SetChoosable(DialogMode() == QLatin1String("NEW"));
}
