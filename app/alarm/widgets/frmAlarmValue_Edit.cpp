/*
 * Lays out a pair of limit boxes per limit step and carries numbers between them and the caller,
 * an empty box and NoLimit standing for each other. The constructor makes the first step, so the
 * step list is never empty; InitDialog then adds the steps that the level count needs and fills
 * the boxes. Upper and Lower hand the boxes back as numbers, with steps counted from 1. OK reaches
 * the base class only when every box has passed its check.
 */
#include "alarm/widgets/frmAlarmValue_Edit.h"

#include "alarm/clsAlarm.h"
#include "alarm/clsAlarmValue.h"
#include "alarm/modAlarm.h"
#include "alarm/widgets/frmAlarmValue.h"
#include "core/modNumberText.h"
#include "core/modScreenUnits.h"
#include "core/modTextCheckTool.h"
#include "core/widgets/modMainForm.h"
#include "core/widgets/modPlainMsgBox.h"
#include "core/widgets/modTextCheckToolWidgets.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
constexpr int kWidth = 5055;
constexpr int kFrameLeft = 120;
constexpr int kFrameTop = 60;
// A set of characters says nothing of their order, so text such as "1-2" is left to the check at
// OK.
const QString kAllowed = QStringLiteral("-.0123456789");
} // namespace

frmAlarmValue_Edit::frmAlarmValue_Edit(QWidget *parent) : clsModalDialog(parent, true)
{
    setObjectName(QStringLiteral("frmAlarmValue_Edit"));
    cmdOK = myNewOKButton();
    cmdCancel = myNewCancelButton();
    myPlace(cmdOK, 3600, 120, 1335, 375);
    myPlace(cmdCancel, 3600, 570, 1335, 375);
    myAddStep();
    gSetupDialogFrame(this, QStringLiteral("警報値の編集"));
    setFixedSize(gTwipsToPixels(kWidth, logicalDpiX()), gTwipsToPixels(BaseHeight, logicalDpiY()));
}

void frmAlarmValue_Edit::myPlace(QWidget *w, int left, int top, int width, int height)
{
    const double dx = logicalDpiX();
    const double dy = logicalDpiY();
    w->setGeometry(gTwipsToPixels(left, dx), gTwipsToPixels(top, dy), gTwipsToPixels(width, dx),
                   gTwipsToPixels(height, dy));
}

void frmAlarmValue_Edit::myAddStep()
{
    const qint32 index = qint32(m_steps.size());
    Step s;
    s.fraLevel = new QGroupBox(QStringLiteral("ﾚﾍﾞﾙ") + QString::number(index + 1), this);
    s.fraLevel->setObjectName(QStringLiteral("fraLevel%1").arg(index));
    QFont f = s.fraLevel->font();
    f.setBold(true);
    s.fraLevel->setFont(f);
    s.lblUpper = gNewLabel(s.fraLevel, QStringLiteral("lblUpper%1").arg(index), QStringLiteral("上限値："));
    s.lblLower = gNewLabel(s.fraLevel, QStringLiteral("lblLower%1").arg(index), QStringLiteral("下限値："));
    s.txtUpper = new QLineEdit(s.fraLevel);
    s.txtUpper->setObjectName(QStringLiteral("txtUpper%1").arg(index));
    s.txtLower = new QLineEdit(s.fraLevel);
    s.txtLower->setObjectName(QStringLiteral("txtLower%1").arg(index));
    // The labels and boxes take over the bold font of their group box; it is taken off again here
    // so that only the title stays bold.
    QFont plain = s.lblUpper->font();
    plain.setBold(false);
    for (QWidget *w : {static_cast<QWidget *>(s.lblUpper), static_cast<QWidget *>(s.lblLower),
                       static_cast<QWidget *>(s.txtUpper), static_cast<QWidget *>(s.txtLower)})
        w->setFont(plain);
    for (QLineEdit *box : {s.txtUpper, s.txtLower}) {
        box->setAlignment(Qt::AlignRight);
        gSetTypedCharFilter(box, kAllowed);
        gSelectAllTextOnFocus(box);
    }
    // The frames stand one below another: step 3 has index 2 and sits at 60 + 1080 * 2 = 2220
    // twips.
    myPlace(s.fraLevel, kFrameLeft, kFrameTop + FrameSpacing * index, 3360, 975);
    myPlace(s.lblUpper, 180, 300, 900, 255);
    myPlace(s.txtUpper, 1140, 240, 2040, 300);
    myPlace(s.lblLower, 180, 630, 900, 255);
    myPlace(s.txtLower, 1140, 570, 2040, 300);
    // A child added to a window that is already visible stays hidden until it is shown.
    s.fraLevel->show();
    m_steps.append(s);
}

void frmAlarmValue_Edit::myCreateLevelFrames(qint32 lngLevelCount)
{
    // There is one step fewer than levels, but at least one: 4 levels give 3 steps, and 0 or 1
    // level still gives 1. Steps already there are kept and only the lacking ones are added.
    const qint32 steps = qMax(1, lngLevelCount - 1);
    while (qint32(m_steps.size()) < steps)
        myAddStep();
    // BaseHeight already holds one step, so 3 steps give 2 * 1080 + 1575 = 3735 twips.
    setFixedHeight(gTwipsToPixels((steps - 1) * FrameSpacing + BaseHeight, logicalDpiY()));
    // The buttons are created before the boxes, so creation order would put them first. This chain
    // runs upper, lower, the next step's upper and so on, then OK and Cancel.
    QWidget *previous = nullptr;
    for (const Step &s : m_steps) {
        for (QWidget *w : {static_cast<QWidget *>(s.txtUpper), static_cast<QWidget *>(s.txtLower)}) {
            if (previous)
                setTabOrder(previous, w);
            previous = w;
        }
    }
    setTabOrder(previous, cmdOK);
    setTabOrder(cmdOK, cmdCancel);
}

void frmAlarmValue_Edit::InitDialog(const frmAlarmValue &objWindow)
{
    myCreateLevelFrames(gAlarm.AlarmLevels().Count());
    if (gAlarm.AlarmMode() == 0)
        m_steps.first().fraLevel->setTitle(QStringLiteral("警報値"));
    const qint32 row = objWindow.FocusedRow();
    // Without a focused row the boxes are emptied rather than left as they were.
    for (qint32 k = 1; k <= qint32(m_steps.size()); ++k) {
        setUpper(k, row > 0 ? objWindow.GetUpper(row, k) : clsAlarmValue::NoLimit);
        setLower(k, row > 0 ? objWindow.GetLower(row, k) : clsAlarmValue::NoLimit);
    }
    m_steps.first().txtUpper->setFocus();
}

double frmAlarmValue_Edit::myBoxValue(const QLineEdit *box)
{
    const QString text = box->text();
    if (text.isEmpty())
        return clsAlarmValue::NoLimit;
    // Text that does not convert reads as no limit, the same as an empty box.
    return gTextToDouble(text).value_or(clsAlarmValue::NoLimit);
}

void frmAlarmValue_Edit::mySetBoxValue(QLineEdit *box, double value)
{
    // A double holds 999999 exactly, so the plain comparison is reliable.
    box->setText(value == clsAlarmValue::NoLimit ? QString() : gDoubleToText(value));
}

double frmAlarmValue_Edit::Upper(qint32 step) const
{
    // Any step outside 1 to the step count reads as no limit, and the setters ignore it.
    return step >= 1 && step <= m_steps.size() ? myBoxValue(m_steps[step - 1].txtUpper) : clsAlarmValue::NoLimit;
}

double frmAlarmValue_Edit::Lower(qint32 step) const
{
    return step >= 1 && step <= m_steps.size() ? myBoxValue(m_steps[step - 1].txtLower) : clsAlarmValue::NoLimit;
}

void frmAlarmValue_Edit::setUpper(qint32 step, double value)
{
    if (step >= 1 && step <= m_steps.size())
        mySetBoxValue(m_steps[step - 1].txtUpper, value);
}

void frmAlarmValue_Edit::setLower(qint32 step, double value)
{
    if (step >= 1 && step <= m_steps.size())
        mySetBoxValue(m_steps[step - 1].txtLower, value);
}

bool frmAlarmValue_Edit::myCheckBox(QLineEdit *box)
{
    if (box->text().isEmpty())
        return true;
    // A typed 999999 lies beyond 99999 and is refused here, so it cannot pass for the "no limit"
    // number.
    const QString problem = gCheckDoubleRange(box->text(), -clsAlarmValue::MaxActual, clsAlarmValue::MaxActual);
    if (problem.isEmpty())
        return true;
    gPlainMsgBox(this, problem, QMessageBox::Information);
    box->setFocus();
    return false;
}

void frmAlarmValue_Edit::cmdOK_Click()
{
    // The first bad box ends the check, so one press of OK brings at most one message and the
    // dialog stays open.
    for (const Step &s : m_steps)
        if (!myCheckBox(s.txtUpper) || !myCheckBox(s.txtLower))
            return;
    clsModalDialog::cmdOK_Click();
}
