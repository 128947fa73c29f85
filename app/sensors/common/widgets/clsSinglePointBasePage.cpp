/*
 * Builds the controls of a single-point sensor's base page and carries their values to and from a
 * clsSensor. LoadPage fills the controls, CheckPage validates them and CollectPage writes them
 * back, while LeavePage joins the last two when the options ask for it. Controls that the options
 * leave out stay null: loading, checking and collecting skip them, but their own getters and
 * setters throw. A derived page joins each of the three steps through its myLoadExtra,
 * myCheckExtra and myCollectExtra hooks.
 */
#include "sensors/common/widgets/clsSinglePointBasePage.h"

#include "sensors/common/widgets/clsSensorPropertyDialog.h"
#include "sensors/common/widgets/modSensorDialogKit.h"

#include "alarm/clsAlarm.h"
#include "alarm/modAlarm.h"
#include "core/KvError.h"
#include "core/widgets/modMyAppCombos.h"
#include "model/clsSensor.h"
#include "model/clsSensorPart.h"
#include "model/clsSensorParts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

clsSinglePointBasePage::clsSinglePointBasePage(clsSensorPropertyDialog *dialog, const Options &options)
    : m_dialog(dialog), m_opt(options)
{
    // The dialog is the Qt parent of the frame and so deletes the widgets; the page keeps plain
    // pointers to them and must not delete them itself.
    m_frame = new QGroupBox(QStringLiteral("基本設定"), dialog);
    auto *v = new QVBoxLayout(m_frame);
    auto *info = gNamed(new QGroupBox(QStringLiteral("基本情報"), m_frame), "fraBaseInfo");
    auto *g = new QGridLayout(info);
    txtName = gNewPageTextBox(info, "txtName");
    txtMemo = gNewPageTextBox(info, "txtMemo");
    picColor = gNewColorSwatch(info, "picColor");
    connect(picColor, &QPushButton::clicked, this, &clsSinglePointBasePage::picColor_Click);
    g->addWidget(new QLabel(QStringLiteral("名前："), info), 0, 0);
    g->addWidget(txtName, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("説明："), info), 1, 0);
    g->addWidget(txtMemo, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("表示色："), info), 2, 0);
    g->addWidget(picColor, 2, 1, Qt::AlignLeft);
    v->addWidget(info);
    // The two inner flags count only inside this group: with hasOptionGroup false, the decimals
    // and start value controls and m_optionLayout stay null even if hasFigureNum or hasStartValue
    // is true.
    if (m_opt.hasOptionGroup) {
        m_fraOption = gNamed(new QGroupBox(QStringLiteral("オプション"), m_frame), "fraOption");
        auto *o = m_optionLayout = new QGridLayout(m_fraOption);
        if (m_opt.hasFigureNum) {
            cmbFigureNum = gNamed(new QComboBox(m_fraOption), "cmbFigureNum");
            for (int i = m_opt.figureNumFirst; i <= m_opt.figureNumItems; ++i)
                cmbFigureNum->addItem(QString::number(i) + QStringLiteral("桁"));
            // With the default list from 1 to 3 digits, index 1 is "2桁", which agrees with the
            // initial m_loadedFigureNum of 2.
            cmbFigureNum->setCurrentIndex(1);
            o->addWidget(new QLabel(QStringLiteral("小数点以下の桁数："), m_fraOption), 0, 3);
            o->addWidget(cmbFigureNum, 0, 4);
        }
        if (m_opt.hasStartValue) {
            txtStartJitu = gNewPageTextBox(m_fraOption, "txtStartJitu", QStringLiteral("-.0123456789"));
            lblStartJitu_Unit = gNamed(new QLabel(QStringLiteral("mm"), m_fraOption), "lblStartJitu_Unit");
            chkIsUseStartValue = gNamed(new QCheckBox(QStringLiteral("初期値からの変位値で表示"), m_fraOption),
                                        "chkIsUseStartValue");
            // Connected to clicked and not toggled, because setChecked in setIsUseStartValue also
            // emits toggled, and loading a sensor could then raise the warning.
            connect(chkIsUseStartValue, &QCheckBox::clicked, this, &clsSinglePointBasePage::chkIsUseStartValue_Click);
            o->addWidget(new QLabel(QStringLiteral("初期値："), m_fraOption), 2, 0);
            o->addWidget(txtStartJitu, 2, 1);
            o->addWidget(lblStartJitu_Unit, 2, 2);
            o->addWidget(chkIsUseStartValue, 3, 0, 1, 5);
        }
        v->addWidget(m_fraOption);
    }
    v->addStretch(1);
}

void clsSinglePointBasePage::SetStartValueUnit(const QString &unit)
{
    if (lblStartJitu_Unit)
        lblStartJitu_Unit->setText(unit);
}

qint32 clsSinglePointBasePage::NameColor() const
{
    return gSwatchColor(picColor);
}

void clsSinglePointBasePage::setNameColor(qint32 v)
{
    gSetSwatchColor(picColor, v);
}

qint32 clsSinglePointBasePage::FigureNum() const
{
    if (!cmbFigureNum)
        throw KvError(KvMsg::IndexOutOfRange());
    const int i = cmbFigureNum->currentIndex();
    // Index plus first digit count gives the value: index 1 in a list from 1 is 2, in a list from
    // 0 it is 1. Without a selection the loaded value comes back, so collecting does not alter it.
    return i < 0 ? m_loadedFigureNum : i + m_opt.figureNumFirst;
}

void clsSinglePointBasePage::setFigureNum(qint32 v)
{
    if (!cmbFigureNum)
        throw KvError(KvMsg::IndexOutOfRange());
    // Kept before the index is worked out, since a value outside the list survives only here. For
    // a list of 1 to 3, a stored 5 gives i = 4, which is not below the count of 3, so the
    // selection is cleared and FigureNum() still returns 5.
    m_loadedFigureNum = v;
    const int i = v - m_opt.figureNumFirst;
    cmbFigureNum->setCurrentIndex(i >= 0 && i < cmbFigureNum->count() ? i : -1);
}

bool clsSinglePointBasePage::IsUseStartValue() const
{
    if (!chkIsUseStartValue)
        throw KvError(KvMsg::IndexOutOfRange());
    return chkIsUseStartValue->checkState() != Qt::Unchecked;
}

void clsSinglePointBasePage::setIsUseStartValue(bool v)
{
    if (!chkIsUseStartValue)
        throw KvError(KvMsg::IndexOutOfRange());
    chkIsUseStartValue->setChecked(v);
}

double clsSinglePointBasePage::StartJitu() const
{
    if (!txtStartJitu)
        throw KvError(KvMsg::IndexOutOfRange());
    return gBoxDouble(txtStartJitu);
}

void clsSinglePointBasePage::setStartJitu(double v)
{
    if (!txtStartJitu)
        throw KvError(KvMsg::IndexOutOfRange());
    gSetBoxDouble(txtStartJitu, v);
}

void clsSinglePointBasePage::picColor_Click()
{
    gPickSwatchColor(m_dialog, picColor);
}

void clsSinglePointBasePage::chkIsUseStartValue_Click()
{
    // Only a user's click comes here; loading sets the box silently.
    if (m_warnedStartValue || !gAlarm.IsUseAlarm())
        return;
    gShowAlarmBaseSettingWarning(m_dialog);
    m_warnedStartValue = true;
}

void clsSinglePointBasePage::LoadPage(const clsSensor &objWork)
{
    txtName->setText(objWork.Name());
    txtMemo->setText(objWork.Memo());
    setNameColor(objWork.NameColor());
    myLoadExtra(objWork);
    if (cmbFigureNum)
        setFigureNum(objWork.FigureNum());
    if (chkIsUseStartValue)
        setIsUseStartValue(objWork.IsUseStartValue());
    if (txtStartJitu)
        if (const clsSensorPart *p = objWork.Parts()->Item(1))
            setStartJitu(p->StartJitu());
}

bool clsSinglePointBasePage::LeavePage()
{
    if (!CheckPage())
        return false;
    // Collecting comes after the check, so refused input never reaches the working copy from here.
    // Before an opening there is no working copy; nothing is stored then and leaving still
    // succeeds.
    if (m_opt.collectOnLeave)
        if (clsSensor *work = m_dialog->WorkSensor())
            CollectPage(*work);
    return true;
}

bool clsSinglePointBasePage::CheckPage()
{
    // The derived page's check runs first, and its refusal ends the method before the start value
    // is looked at.
    if (!myCheckExtra())
        return false;
    if (txtStartJitu)
        return gRunFieldChecks(m_dialog, {{txtStartJitu, FieldCheck::Real, -99999, 99999}});
    return true;
}

// Does no checking of its own, so CheckPage should have passed before. It follows the order of
// LoadPage, with the hook between colour and decimals.
void clsSinglePointBasePage::CollectPage(clsSensor &objWork)
{
    objWork.setName(txtName->text());
    objWork.setMemo(txtMemo->text());
    objWork.setNameColor(NameColor());
    myCollectExtra(objWork);
    if (cmbFigureNum)
        objWork.setFigureNum(FigureNum());
    if (chkIsUseStartValue)
        objWork.setIsUseStartValue(IsUseStartValue());
    if (txtStartJitu)
        if (clsSensorPart *p = objWork.Parts()->Item(1))
            p->setStartJitu(StartJitu());
}
