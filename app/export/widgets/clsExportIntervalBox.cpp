/*
 * Lets the user choose how exported rows are thinned out by time: no thinning, or steps in
 * minutes, hours or days with a base time or base date. ReadExtractSetting copies a clsExtractData
 * into the controls and WriteExtractSetting copies them back, both through the accessors below.
 * The checked radio button, numbered 0 to 3, is the shared state: it decides which controls are
 * enabled, which combo gives the interval and which base values are written.
 */
#include "export/widgets/clsExportIntervalBox.h"

#include "core/modConvert.h"
#include "core/widgets/modMainForm.h"
#include "core/widgets/modMyAppCombos.h"
#include "model/clsExtractData.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QRadioButton>
#include <QTimeEdit>

clsExportIntervalBox::clsExportIntervalBox(QWidget *parent)
    : QGroupBox(QStringLiteral("出力時間のインターバル抽出"), parent)
{
    setObjectName(QStringLiteral("fraInterval"));
    auto *group = new QButtonGroup(this);
    const char *captions[4] = {"すべて", "分単位で抽出", "時間単位で抽出", "日単位で抽出"};
    for (int i = 0; i < 4; ++i) {
        optInterval[size_t(i)] = new QRadioButton(QString::fromUtf8(captions[i]), this);
        optInterval[size_t(i)]->setObjectName(QStringLiteral("optInterval_") + QString::number(i));
        // The button id is the unit number that myEnableFor and setIntervalUnit work with, so the
        // captions must keep this order.
        group->addButton(optInterval[size_t(i)], i);
    }
    auto combo = [this](const char *name) {
        auto *box = new QComboBox(this);
        box->setObjectName(QString::fromLatin1(name));
        return box;
    };
    cmbIntervalMinute = combo("cmbIntervalMinute");
    cmbIntervalHour = combo("cmbIntervalHour");
    cmbIntervalDay = combo("cmbIntervalDay");
    lblBaseTime = gNewLabel(this, QStringLiteral("lblBaseTime"), QStringLiteral("基準時刻："));
    cBaseTime = new QTimeEdit(this);
    cBaseTime->setObjectName(QStringLiteral("cBaseTime"));
    cBaseTime->setDisplayFormat(QStringLiteral(" HH 時 mm 分"));
    // UTC has no daylight saving gaps, so no time entered here can be missing or shifted by the
    // machine's zone.
    cBaseTime->setTimeSpec(Qt::UTC);
    lblBaseDateTime = gNewLabel(this, QStringLiteral("lblBaseDateTime"), QStringLiteral("基準日付："));
    cBaseDateTime1 = new QDateEdit(this);
    cBaseDateTime1->setObjectName(QStringLiteral("cBaseDateTime1"));
    cBaseDateTime1->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
    cBaseDateTime1->setTimeSpec(Qt::UTC);
    cBaseDateTime2 = new QTimeEdit(this);
    cBaseDateTime2->setObjectName(QStringLiteral("cBaseDateTime2"));
    cBaseDateTime2->setDisplayFormat(QStringLiteral(" HH 時"));
    cBaseDateTime2->setTimeSpec(Qt::UTC);
    chkIsDateOnly = new QCheckBox(QStringLiteral("時刻部は比較対象としない"), this);
    chkIsDateOnly->setObjectName(QStringLiteral("chkIsDateOnly"));

    auto *grid = new QGridLayout(this);
    // Grid rows 0 to 3 match the unit numbers; the check box in row 4 spans the date and hour
    // columns it belongs to.
    grid->addWidget(optInterval[0], 0, 0);
    grid->addWidget(optInterval[1], 1, 0);
    grid->addWidget(cmbIntervalMinute, 1, 1);
    grid->addWidget(optInterval[2], 2, 0);
    grid->addWidget(cmbIntervalHour, 2, 1);
    grid->addWidget(lblBaseTime, 2, 2);
    grid->addWidget(cBaseTime, 2, 3);
    grid->addWidget(optInterval[3], 3, 0);
    grid->addWidget(cmbIntervalDay, 3, 1);
    grid->addWidget(lblBaseDateTime, 3, 2);
    grid->addWidget(cBaseDateTime1, 3, 3);
    grid->addWidget(cBaseDateTime2, 3, 4);
    grid->addWidget(chkIsDateOnly, 4, 3, 1, 2);
    // idClicked comes from user clicks, not from setChecked, which is why setIntervalUnit calls
    // myEnableFor itself.
    connect(group, &QButtonGroup::idClicked, this, &clsExportIntervalBox::myEnableFor);

    // The combos need their entries before setInterval can select one. The calls after it give the
    // same state as reading a setting without an interval.
    gFillIntervalCombos(cmbIntervalMinute, cmbIntervalHour, cmbIntervalDay);
    setIntervalUnit(0);
    setBaseTime(*gMakeDateTime(1900, 1, 1));
    setBaseDateTime(*gMakeDateTime(2000, 1, 1));
    setBaseDateTimeIsDateOnly(false);
}

// Unit 0 disables every detail control. Disabled controls keep their values, so switching back
// shows the earlier choice.
void clsExportIntervalBox::myEnableFor(int unit)
{
    cmbIntervalMinute->setEnabled(unit == 1);
    for (QWidget *w : std::initializer_list<QWidget *>{cmbIntervalHour, lblBaseTime, cBaseTime})
        w->setEnabled(unit == 2);
    for (QWidget *w : std::initializer_list<QWidget *>{cmbIntervalDay, lblBaseDateTime, cBaseDateTime1, cBaseDateTime2, chkIsDateOnly})
        w->setEnabled(unit == 3);
}

std::array<bool, 4> clsExportIntervalBox::myOptions() const
{
    std::array<bool, 4> on{};
    for (size_t i = 0; i < on.size(); ++i)
        on[i] = optInterval[i]->isChecked();
    return on;
}

// Any mode other than M or H is taken as days. Base values of units not in use are left as they
// were in the controls.
void clsExportIntervalBox::ReadExtractSetting(const clsExtractData &x)
{
    if (x.IsUseInterval()) {
        setInterval(x.Interval());
        const QString mode = x.IntervalMode();
        if (mode == QLatin1String("M")) {
            setIntervalUnit(1);
        } else if (mode == QLatin1String("H")) {
            setIntervalUnit(2);
            setBaseTime(x.BaseTime());
        } else {
            setIntervalUnit(3);
            setBaseDateTime(x.BaseDateTime());
            setBaseDateTimeIsDateOnly(x.BaseDateTimeIsDateOnly());
        }
    } else {
        setIntervalUnit(0);
        setBaseTime(*gMakeDateTime(1900, 1, 1));
        setBaseDateTime(*gMakeDateTime(2000, 1, 1));
        setBaseDateTimeIsDateOnly(false);
    }
}

// Without an interval only the flag is written, so x keeps its former interval and base values.
// The minute unit has no base value to write.
void clsExportIntervalBox::WriteExtractSetting(clsExtractData &x) const
{
    x.setIsUseInterval(IsUseInterval());
    if (!IsUseInterval())
        return;
    x.setInterval(Interval());
    switch (IntervalUnit()) {
    case 2:
        x.setBaseTime(BaseTime());
        break;
    case 3:
        x.setBaseDateTime(BaseDateTime());
        x.setBaseDateTimeIsDateOnly(BaseDateTimeIsDateOnly());
        break;
    default:
        break;
    }
}

bool clsExportIntervalBox::IsUseInterval() const
{
    return !optInterval[0]->isChecked();
}

// As qint16 the result ends at 32767 minutes: 22 days (31680) fit, 23 days (33120) do not.
qint16 clsExportIntervalBox::Interval() const
{
    return gGetIntervalMinutes(myOptions(), cmbIntervalMinute, cmbIntervalHour, cmbIntervalDay);
}

void clsExportIntervalBox::setInterval(qint16 minutes)
{
    gSelectIntervalCombo(minutes, cmbIntervalMinute, cmbIntervalHour, cmbIntervalDay);
}

// Days are the fallback when none of the first three buttons is checked.
qint16 clsExportIntervalBox::IntervalUnit() const
{
    const std::array<bool, 4> on = myOptions();
    for (qint16 i = 0; i < 3; ++i)
        if (on[size_t(i)])
            return i;
    return 3;
}

// A unit outside 0 to 3 is ignored and the current choice stays.
void clsExportIntervalBox::setIntervalUnit(qint16 unit)
{
    if (unit < 0 || unit > 3)
        return;
    optInterval[size_t(unit)]->setChecked(true);
    myEnableFor(unit);
}

// The date part is fixed at 1900/01/01 and seconds are dropped: 08:30 in the field gives
// 1900/01/01 08:30:00.
QDateTime clsExportIntervalBox::BaseTime() const
{
    const QTime t = cBaseTime->time();
    return *gMakeDateTime(1900, 1, 1, t.hour(), t.minute());
}

void clsExportIntervalBox::setBaseTime(const QDateTime &value)
{
    cBaseTime->setTime(QTime(value.time().hour(), value.time().minute()));
}

QDateTime clsExportIntervalBox::BaseDateTime() const
{
    const QDate d = cBaseDateTime1->date();
    return *gMakeDateTime(d.year(), d.month(), d.day(), cBaseDateTime2->time().hour());
}

// Minutes are cut off because the field shows hours only: 2024/05/10 13:45 reads back through
// BaseDateTime as 13:00 that day.
void clsExportIntervalBox::setBaseDateTime(const QDateTime &value)
{
    cBaseDateTime1->setDate(value.date());
    cBaseDateTime2->setTime(QTime(value.time().hour(), 0));
}

bool clsExportIntervalBox::BaseDateTimeIsDateOnly() const
{
    return chkIsDateOnly->checkState() != Qt::Unchecked;
}

void clsExportIntervalBox::setBaseDateTimeIsDateOnly(bool value)
{
    chkIsDateOnly->setChecked(value);
}
