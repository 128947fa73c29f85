/*
 * Words and sizes itself for one kind of reset and hands the user's answers back through
 * SelectedLevel() and IsSpeedReset(), without touching any alarm state. The constructor builds the
 * full layout, and InitDialog then hides, moves and renames controls to suit. Call InitDialog once
 * per instance, before showing it, because controls hidden for one kind are not brought back for
 * another.
 */
#include "alarm/widgets/frmAlarmReset.h"

#include "alarm/clsAlarm.h"
#include "alarm/modAlarm.h"
#include "core/modMain.h"
#include "core/modScreenUnits.h"
#include "core/widgets/modMainForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

namespace {
// The window's width and its height in the full layout (twips).
constexpr int kWidth = 5070;
// The full height holds both frames with the arrow between them, the short one a single frame and
// the check box: 240 and 153 pixels at 96 dpi.
constexpr int kFullHeight = 3600;
constexpr int kShortHeight = 2295;
} // namespace

frmAlarmReset::frmAlarmReset(QWidget *parent) : clsAlarmResetDialog(parent, true)
{
    setObjectName(QStringLiteral("frmAlarmReset"));
    fraCur = new QGroupBox(QStringLiteral("現在の全体警戒レベル"), this);
    fraCur->setObjectName(QStringLiteral("fraCur"));
    lblCur = gNewLabel(fraCur, QStringLiteral("lblCur"), QStringLiteral("現在の警戒レベル名"));
    lblCur->setWordWrap(true);
    lblArrow = gNewLabel(this, QStringLiteral("lblArrow"), QStringLiteral("↓"));
    QFont arrowFont = lblArrow->font();
    arrowFont.setBold(true);
    arrowFont.setPointSize(arrowFont.pointSize() * 2);
    lblArrow->setFont(arrowFont);
    lblArrow->setAlignment(Qt::AlignCenter);
    fraNew = new QGroupBox(QStringLiteral("変更後の全体警戒レベルを選択"), this);
    fraNew->setObjectName(QStringLiteral("fraNew"));
    cmbNew = new QComboBox(fraNew);
    cmbNew->setObjectName(QStringLiteral("cmbNew"));
    chkIsSpeedReset = new QCheckBox(QStringLiteral("全てのセンサーの移動速度をリセットする"), this);
    chkIsSpeedReset->setObjectName(QStringLiteral("chkIsSpeedReset"));
    chkIsSpeedReset->setChecked(true);
    cmdOK = myNewOKButton();
    cmdCancel = myNewCancelButton();
    cmdHelp = gNewButton(this, QStringLiteral("cmdHelp"), QStringLiteral("ヘルプ(&H)"));
    connect(cmdHelp, &QPushButton::clicked, this, &frmAlarmReset::cmdHelp_Click);

    myPlace(fraCur, 120, 120, 3375, 855);
    // Positions are relative to the parent, so lblCur and cmbNew are measured from the corner of
    // their frame, the others from the window's.
    myPlace(lblCur, 120, 330, 3135, 435);
    myPlace(lblArrow, 120, 1035, 3375, 435);
    myPlace(fraNew, 120, 1530, 3375, 855);
    myPlace(cmbNew, 120, 360, 3135, 330);
    myPlace(chkIsSpeedReset, 180, 2565, 3375, 330);
    myPlace(cmdOK, 3660, 180, 1275, 375);
    myPlace(cmdCancel, 3660, 630, 1275, 375);
    myPlace(cmdHelp, 3660, 1080, 1275, 375);

    gSetupDialogFrame(this, QStringLiteral("警戒レベルのリセット"));
    setFixedSize(gTwipsToPixels(kWidth, logicalDpiX()), gTwipsToPixels(kFullHeight, logicalDpiY()));

    // The entries follow the order of the level list, which lets SelectedLevel() derive the level
    // number from the position.
    for (const clsAlarmLevel *level : gAlarm.AlarmLevels())
        cmbNew->addItem(level->Name());
    if (cmbNew->count() > 0)
        cmbNew->setCurrentIndex(0);
}

// Horizontal and vertical values are converted with their own dpi; 120 twips are 8 pixels at 96
// dpi.
void frmAlarmReset::myPlace(QWidget *w, int left, int top, int width, int height)
{
    const double dx = logicalDpiX();
    const double dy = logicalDpiY();
    w->setGeometry(gTwipsToPixels(left, dx), gTwipsToPixels(top, dy), gTwipsToPixels(width, dx),
                   gTwipsToPixels(height, dy));
}

// Serves the resets that offer no choice of level. The frame for the current level becomes the
// question box, and the check box moves up into the space of the hidden controls.
void frmAlarmReset::myShortLayout(const QString &caption, const QString &question)
{
    fraCur->setTitle(caption);
    lblCur->setText(question);
    lblArrow->hide();
    fraNew->hide();
    myPlace(chkIsSpeedReset, 180, 1260, 3375, 330);
    setFixedHeight(gTwipsToPixels(kShortHeight, logicalDpiY()));
}

void frmAlarmReset::InitDialog(const QString &strMode)
{
    m_mode = strMode;
    // This reset does not depend on the alarm mode, so it is settled first. Any other strMode is
    // treated as the level reset.
    if (strMode == QLatin1String("BAD_STATUS")) {
        setWindowTitle(QStringLiteral("全異常値状態のリセット"));
        myShortLayout(QStringLiteral("全異常値状態のリセット"),
                      QStringLiteral("全ての異常値状態をリセットします。よろしいですか？"));
        return;
    }
    switch (gAlarm.AlarmMode()) {
    case 0:
        setWindowTitle(QStringLiteral("全警報状態のリセット"));
        myShortLayout(QStringLiteral("全警報状態のリセット"), QStringLiteral("全ての警報状態をリセットします。よろしいですか？"));
        break;
    case 1:
        setWindowTitle(QStringLiteral("全個別警戒レベルの引き下げ"));
        // In mode 1 each monitored value has its own level, so there is no single current level to
        // show; the selection frame takes the top place instead.
        fraCur->hide();
        lblArrow->hide();
        myPlace(fraNew, 120, 180, 3375, 855);
        fraNew->setTitle(QStringLiteral("全ての個別警戒レベルを次のレベルに引き下げます"));
        myPlace(chkIsSpeedReset, 180, 1260, 3375, 330);
        setFixedHeight(gTwipsToPixels(kShortHeight, logicalDpiY()));
        break;
    default: {
        setWindowTitle(QStringLiteral("全体警戒レベルの引き下げ"));
        fraCur->setTitle(QStringLiteral("現在の全体警戒レベル"));
        // If no level is found for the stored number, the label stays empty.
        const clsAlarmLevel *current = gAlarm.AlarmLevels().Item(gAlarm.AlarmStatus().ZentaiLevel());
        lblCur->setText(current ? current->Name() : QString());
        fraNew->setTitle(QStringLiteral("変更後の全体警戒レベルを選択"));
        break;
    }
    }
}

qint32 frmAlarmReset::SelectedLevel() const
{
    // An empty list has index -1, which qMax turns into 0, giving level 1; the third entry, index
    // 2, gives 3. The hidden list of the short layouts still stands on its first entry and so also
    // gives 1.
    return qMax(0, cmbNew->currentIndex()) + 1;
}

bool frmAlarmReset::IsSpeedReset() const
{
    return chkIsSpeedReset->isChecked();
}

void frmAlarmReset::cmdHelp_Click()
{
    // Uses the same cases as InitDialog, so the help topic matches the wording on screen.
    if (m_mode == QLatin1String("BAD_STATUS")) {
        gShowHelpTopic(1121100);
        return;
    }
    switch (gAlarm.AlarmMode()) {
    case 0: gShowHelpTopic(1121001); break;
    case 1: gShowHelpTopic(1121002); break;
    default: gShowHelpTopic(1121003); break;
    }
}
