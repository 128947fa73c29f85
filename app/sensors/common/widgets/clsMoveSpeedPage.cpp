/*
 * Edits a sensor's two move-speed definitions and the start time of their calculation. The
 * constructor builds and fills the controls, SetMode decides which of them can be used, LoadPage
 * shows the sensor's values and CollectPage writes them back. Each definition is a pair of combos
 * in which the unit decides the list of lengths, so a change of unit refills the other combo.
 * SetMode has to run before CollectPage, which recognises the new-sensor mode by the hidden check
 * box.
 */
#include "sensors/common/widgets/clsMoveSpeedPage.h"

#include "sensors/common/widgets/clsSensorPropertyDialog.h"
#include "sensors/common/widgets/modSensorDialogKit.h"

#include "core/KvError.h"
#include "core/modDateText.h"
#include "core/widgets/modMyAppCombos.h"
#include "model/clsSensor.h"
#include "model/clsSensorMoveSpeed.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

clsMoveSpeedPage::clsMoveSpeedPage(clsSensorPropertyDialog *dialog, bool filterBaseTime) : m_dialog(dialog)
{
    m_frame = new QGroupBox(QStringLiteral("移動速度"), dialog);
    auto *v = new QVBoxLayout(m_frame);
    auto *defs = gNamed(new QGroupBox(QStringLiteral("移動速度の定義"), m_frame), "fraMoveSpeed");
    auto *dg = new QGridLayout(defs);
    chkMoveSpeedEdit = gNamed(new QCheckBox(QStringLiteral("移動速度の定義を変更する"), defs), "chkMoveSpeedEdit");
    // clicked comes from the user and not from setChecked, so SetMode can untick the box without
    // raising the warning.
    connect(chkMoveSpeedEdit, &QCheckBox::clicked, this, &clsMoveSpeedPage::chkMoveSpeedEdit_Click);
    dg->addWidget(chkMoveSpeedEdit, 0, 0, 1, 4);
    cmbMoveSpeed1_Unit = gNamed(new QComboBox(defs), "cmbMoveSpeed1_Unit");
    cmbMoveSpeed1_Value = gNamed(new QComboBox(defs), "cmbMoveSpeed1_Value");
    cmbMoveSpeed2_Unit = gNamed(new QComboBox(defs), "cmbMoveSpeed2_Unit");
    cmbMoveSpeed2_Value = gNamed(new QComboBox(defs), "cmbMoveSpeed2_Value");
    auto *lbl1 = gNamed(new QLabel(QStringLiteral("移動速度1を"), defs), "lblMoveSpeed1Memo1");
    auto *lbl1b = gNamed(new QLabel(QStringLiteral("あたりの変位値で計算する"), defs), "lblMoveSpeed1Memo2");
    auto *lbl2 = gNamed(new QLabel(QStringLiteral("移動速度2を"), defs), "lblMoveSpeed2Memo1");
    auto *lbl2b = gNamed(new QLabel(QStringLiteral("あたりの変位値で計算する"), defs), "lblMoveSpeed2Memo2");
    dg->addWidget(lbl1, 1, 0);
    dg->addWidget(cmbMoveSpeed1_Unit, 1, 1);
    dg->addWidget(cmbMoveSpeed1_Value, 1, 2);
    dg->addWidget(lbl1b, 1, 3);
    dg->addWidget(lbl2, 2, 0);
    dg->addWidget(cmbMoveSpeed2_Unit, 2, 1);
    dg->addWidget(cmbMoveSpeed2_Value, 2, 2);
    dg->addWidget(lbl2b, 2, 3);
    // Holds what myEnableMoveSpeed switches together. The check box is left out, as it must stay
    // usable while the definitions are locked.
    m_moveSpeedControls = {lbl1, cmbMoveSpeed1_Unit, cmbMoveSpeed1_Value, lbl1b,
                           lbl2, cmbMoveSpeed2_Unit, cmbMoveSpeed2_Value, lbl2b};
    v->addWidget(defs);

    auto *base = gNamed(new QGroupBox(QStringLiteral("計算開始時刻"), m_frame), "fraBaseTime");
    auto *g = new QGridLayout(base);
    lblBaseTime = gNamed(new QLabel(QStringLiteral("計算開始時刻："), base), "lblBaseTime");
    txtBaseTime = filterBaseTime ? gNewPageTextBox(base, "txtBaseTime", QStringLiteral(" /:0123456789"))
                                 : gNamed(new QLineEdit(base), "txtBaseTime");
    cmdBaseTimeReset = gNamed(new QPushButton(QStringLiteral("計算開始時刻を最終データの観測時刻に設定する"), base),
                              "cmdBaseTimeReset");
    cmdBaseTimeReset->setAutoDefault(false);
    connect(cmdBaseTimeReset, &QPushButton::clicked, this, &clsMoveSpeedPage::cmdBaseTimeReset_Click);
    lblBaseTimeMemo = gNamed(
        new QLabel(QStringLiteral("※　「計算開始時刻」以降のデータを基準として移動速度が計算されます。"), base),
        "lblBaseTimeMemo");
    g->addWidget(lblBaseTime, 0, 0);
    g->addWidget(txtBaseTime, 0, 1);
    g->addWidget(cmdBaseTimeReset, 1, 0, 1, 2);
    g->addWidget(lblBaseTimeMemo, 2, 0, 1, 2);
    v->addWidget(base);
    v->addStretch(1);

    // The units are filled first because each value list depends on the unit currently selected.
    // The handlers are connected after this, so the first fill of the value lists is done
    // explicitly.
    gFillTimeUnitCombo(cmbMoveSpeed1_Unit);
    gFillTimeUnitCombo(cmbMoveSpeed2_Unit);
    gFillTimeValueCombo(cmbMoveSpeed1_Value, gGetTimeUnit(cmbMoveSpeed1_Unit));
    gFillTimeValueCombo(cmbMoveSpeed2_Value, gGetTimeUnit(cmbMoveSpeed2_Unit));
    // currentIndexChanged also fires for changes made by code, so the value list follows the unit
    // however it is set.
    connect(cmbMoveSpeed1_Unit, &QComboBox::currentIndexChanged, this,
            [this] { gFillTimeValueCombo(cmbMoveSpeed1_Value, gGetTimeUnit(cmbMoveSpeed1_Unit)); });
    connect(cmbMoveSpeed2_Unit, &QComboBox::currentIndexChanged, this,
            [this] { gFillTimeValueCombo(cmbMoveSpeed2_Value, gGetTimeUnit(cmbMoveSpeed2_Unit)); });
}

void clsMoveSpeedPage::SetMode(bool isNew)
{
    // A new sensor has no definitions to protect, so the box is hidden and they are open at once.
    // Otherwise they stay locked until the box is ticked.
    chkMoveSpeedEdit->setVisible(!isNew);
    chkMoveSpeedEdit->setChecked(false);
    myEnableMoveSpeed(isNew);
    // The casts give the braced list a single element type; without them the loop could not deduce
    // one from labels, a line edit and a button.
    for (QWidget *w : {static_cast<QWidget *>(lblBaseTime), static_cast<QWidget *>(txtBaseTime),
                       static_cast<QWidget *>(lblBaseTimeMemo), static_cast<QWidget *>(cmdBaseTimeReset)})
        w->setEnabled(!isNew);
}

bool clsMoveSpeedPage::MoveSpeedEditEnabled() const
{
    return chkMoveSpeedEdit->checkState() != Qt::Unchecked;
}

QString clsMoveSpeedPage::MoveSpeed1_Unit() const
{
    return gGetTimeUnit(cmbMoveSpeed1_Unit);
}

qint32 clsMoveSpeedPage::MoveSpeed1_Value() const
{
    return gGetTimeValue(cmbMoveSpeed1_Value);
}

void clsMoveSpeedPage::SetMoveSpeed1(const QString &strUnit, qint32 lngValue)
{
    gSelectTimeUnitValue(cmbMoveSpeed1_Unit, cmbMoveSpeed1_Value, strUnit, lngValue);
}

QString clsMoveSpeedPage::MoveSpeed2_Unit() const
{
    return gGetTimeUnit(cmbMoveSpeed2_Unit);
}

qint32 clsMoveSpeedPage::MoveSpeed2_Value() const
{
    return gGetTimeValue(cmbMoveSpeed2_Value);
}

void clsMoveSpeedPage::SetMoveSpeed2(const QString &strUnit, qint32 lngValue)
{
    gSelectTimeUnitValue(cmbMoveSpeed2_Unit, cmbMoveSpeed2_Value, strUnit, lngValue);
}

QDateTime clsMoveSpeedPage::BaseTime() const
{
    const QString text = txtBaseTime->text();
    if (text.isEmpty())
        return gZeroDate();
    const auto v = gTextToDateTime(text);
    if (!v)
        throw KvError(KvMsg::TypeMismatch());
    return *v;
}

void clsMoveSpeedPage::setBaseTime(const QDateTime &v)
{
    // The zero date and an invalid one both give an empty box, which BaseTime reads back as the
    // zero date.
    txtBaseTime->setText(gIsZeroDate(v) || !v.isValid() ? QString() : gDateTimeToText(v));
}

void clsMoveSpeedPage::myEnableMoveSpeed(bool on)
{
    for (QWidget *w : m_moveSpeedControls)
        w->setEnabled(on);
}

void clsMoveSpeedPage::chkMoveSpeedEdit_Click()
{
    // The check state has already changed when clicked arrives, so the warning comes on ticking
    // the box and not on unticking it.
    if (MoveSpeedEditEnabled())
        gShowMoveSpeedChangeWarning(m_dialog);
    myEnableMoveSpeed(MoveSpeedEditEnabled());
}

void clsMoveSpeedPage::cmdBaseTimeReset_Click()
{
    // Asks the real sensor for its last line, not the working copy. The part before the first
    // comma is taken as the time: "2024/01/31 12:00,1.5" gives "2024/01/31 12:00". A part that
    // does not convert becomes the zero date and empties the box.
    const clsSensor *real = m_dialog->RealSensor();
    const QString line = real ? real->GetLastLine(true) : QString();
    const auto t = gTextToDateTime(line.section(QLatin1Char(','), 0, 0));
    setBaseTime(t ? *t : gZeroDate());
    txtBaseTime->setFocus();
}

void clsMoveSpeedPage::LoadPage(const clsSensor &objWork)
{
    // Either definition may be absent; its combos then keep their selection, and CollectPage skips
    // it as well.
    if (const clsSensorMoveSpeed *m = objWork.MoveSpeed1())
        SetMoveSpeed1(m->Unit(), m->Value());
    if (const clsSensorMoveSpeed *m = objWork.MoveSpeed2())
        SetMoveSpeed2(m->Unit(), m->Value());
    setBaseTime(objWork.BaseTime());
}

bool clsMoveSpeedPage::CheckPage()
{
    // CollectPage calls BaseTime, which throws on text that is no date, so this check has to come
    // first. LeavePage runs it too, which covers a page the user left before pressing OK.
    return gRunFieldChecks(m_dialog, {{txtBaseTime, FieldCheck::Date}});
}

void clsMoveSpeedPage::CollectPage(clsSensor &objWork)
{
    // The definitions are written for a new sensor, where the box is hidden, or after the user
    // ticked it; otherwise the sensor keeps its own. isHidden looks at the box's own state,
    // whereas isVisible would also be false whenever another page is in front.
    if (chkMoveSpeedEdit->isHidden() || MoveSpeedEditEnabled()) {
        if (clsSensorMoveSpeed *m = objWork.MoveSpeed1()) {
            m->setUnit(MoveSpeed1_Unit());
            m->setValue(MoveSpeed1_Value());
        }
        if (clsSensorMoveSpeed *m = objWork.MoveSpeed2()) {
            m->setUnit(MoveSpeed2_Unit());
            m->setValue(MoveSpeed2_Value());
        }
    }
    objWork.setBaseTime(BaseTime());
}
