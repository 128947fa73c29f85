/*
 * Puts a clsIntervalBox into a modal dialog with OK, Cancel and Help. The box is the only holder
 * of the settings: the dialog keeps no copy, and its accessors pass straight through. Values set
 * before showing therefore go directly into the box, and its edits are still there after Cancel,
 * which is why the caller must look at IsCancel before reading.
 */
#include "model/widgets/frmExtract.h"

#include "core/modMain.h"
#include "core/widgets/modMainForm.h"
#include "model/widgets/clsIntervalBox.h"

#include <QPushButton>
#include <QVBoxLayout>

frmExtract::frmExtract(QWidget *parent) : clsModalDialog(parent)
{
    setObjectName(QStringLiteral("frmExtract"));
    // Load: the boxes with their default items, 00:00, 2000/01/01 00:00, no
    // option yet (the launcher selects one through IntervalUnit).
    fraInterval = new clsIntervalBox(clsIntervalBox::Pickers::DateTime, this);

    cmdOK = myNewOKButton();
    cmdCancel = myNewCancelButton();
    cmdHelp = gNewButton(this, QStringLiteral("cmdHelp"), QStringLiteral("ヘルプ(&H)"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(fraInterval);
    layout->addLayout(gNewButtonRow({cmdOK, cmdCancel, cmdHelp}));

    // Only Help is connected here; OK and Cancel come from the helpers of the base class.
    connect(cmdHelp, &QPushButton::clicked, this, &frmExtract::cmdHelp_Click);
    gSetupDialogFrame(this, QStringLiteral("出力条件設定"));
}

// IsUseInterval has no setter in this dialog; the launcher influences it only through the box's
// other settings.
bool frmExtract::IsUseInterval() const { return fraInterval->IsUseInterval(); }
qint16 frmExtract::Interval() const { return fraInterval->Interval(); }
void frmExtract::setInterval(qint16 minutes) { fraInterval->setInterval(minutes); }
qint16 frmExtract::IntervalUnit() const { return fraInterval->IntervalUnit(); }
void frmExtract::setIntervalUnit(qint16 unit) { fraInterval->setIntervalUnit(unit); }
QDateTime frmExtract::BaseTime() const { return fraInterval->BaseTime(); }
void frmExtract::setBaseTime(const QDateTime &value) { fraInterval->setBaseTime(value); }
QDateTime frmExtract::BaseDateTime() const { return fraInterval->BaseDateTime(); }
void frmExtract::setBaseDateTime(const QDateTime &value) { fraInterval->setBaseDateTime(value); }
bool frmExtract::BaseDateTimeIsDateOnly() const { return fraInterval->BaseDateTimeIsDateOnly(); }
void frmExtract::setBaseDateTimeIsDateOnly(bool value) { fraInterval->setBaseDateTimeIsDateOnly(value); }

void frmExtract::cmdHelp_Click()
{
    gShowHelpTopic(1140200);
}
