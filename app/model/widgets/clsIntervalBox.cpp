/*
 * Builds the interval frame of four radio buttons with their combos and base pickers, and carries
 * its state to and from a clsExtractData. The number of a radio button is the unit used
 * throughout: 0 all rows, 1 minutes, 2 hours, 3 days. The constructor chooses between one base
 * date-time picker and a pair, and the accessors later tell the two forms apart by whether
 * cBaseDateTime is null. Reading a setting goes through the setters and writing one through the
 * getters, so the conversions sit in one place.
 */
#include "model/widgets/clsIntervalBox.h"

#include "core/modDateText.h"
#include "core/widgets/modMainForm.h"
#include "core/widgets/modMyAppCombos.h"
#include "model/clsExtractData.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QGridLayout>
#include <QLabel>
#include <QRadioButton>
#include <QTimeEdit>

// The controls must exist before they are laid out, filled or given values. The final -1 equals no
// unit, so the dependent controls start disabled. As no radio button is checked yet,
// IsUseInterval() is already true and IntervalUnit() returns 3 until a unit is chosen.
clsIntervalBox::clsIntervalBox(Pickers pickers, QWidget *parent)
    : QGroupBox(QStringLiteral("出力時間のインターバル抽出"), parent)
{
    setObjectName(QStringLiteral("fraInterval"));
    const bool one = pickers == Pickers::DateTime;
    myCreateControls(one);
    myLayOut(one);
    gFillIntervalCombos(cmbIntervalMinute, cmbIntervalHour, cmbIntervalDay);
    setBaseTime(*gMakeDateTime(1900, 1, 1));
    setBaseDateTime(*gMakeDateTime(2000, 1, 1));
    setBaseDateTimeIsDateOnly(false);
    myEnableFor(-1);
}

void clsIntervalBox::myCreateControls(bool one)
{
    // The id given to a button in the group is its unit number, so idClicked can feed myEnableFor
    // without a translation.
    auto *group = new QButtonGroup(this);
    const char *captions[4] = {"すべて", "分単位で抽出", "時間単位で抽出", "日単位で抽出"};
    for (int i = 0; i < 4; ++i) {
        optInterval[size_t(i)] = new QRadioButton(QString::fromUtf8(captions[i]), this);
        optInterval[size_t(i)]->setObjectName(QStringLiteral("optInterval_") + QString::number(i));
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
    cBaseTime->setDisplayFormat(one ? QStringLiteral("HH時 mm分") : QStringLiteral(" HH 時 mm 分"));
    cBaseTime->setTimeSpec(Qt::UTC);   // naive times: no daylight-saving gap
    lblBaseDateTime = gNewLabel(this, QStringLiteral("lblBaseDateTime"), QStringLiteral("基準日付："));
    // One form is created here; the pointers of the other form stay null, and the code that
    // touches these pickers has to allow for that.
    if (one) {
        cBaseDateTime = new QDateTimeEdit(this);
        cBaseDateTime->setObjectName(QStringLiteral("cBaseDateTime"));
        cBaseDateTime->setDisplayFormat(QStringLiteral("yyyy年 MM月 dd日 HH時"));
        cBaseDateTime->setTimeSpec(Qt::UTC);
    } else {
        cBaseDateTime1 = new QDateEdit(this);
        cBaseDateTime1->setObjectName(QStringLiteral("cBaseDateTime1"));
        cBaseDateTime1->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
        cBaseDateTime1->setTimeSpec(Qt::UTC);
        cBaseDateTime2 = new QTimeEdit(this);
        cBaseDateTime2->setObjectName(QStringLiteral("cBaseDateTime2"));
        cBaseDateTime2->setDisplayFormat(QStringLiteral(" HH 時"));
        cBaseDateTime2->setTimeSpec(Qt::UTC);
    }
    chkIsDateOnly = new QCheckBox(QStringLiteral("時刻部は比較対象としない"), this);
    chkIsDateOnly->setObjectName(QStringLiteral("chkIsDateOnly"));
    // idClicked is emitted for clicks by the user and not for setChecked, which is why
    // setIntervalUnit calls myEnableFor itself.
    connect(group, &QButtonGroup::idClicked, this, &clsIntervalBox::myEnableFor);
}

void clsIntervalBox::myLayOut(bool one)
{
    auto *grid = new QGridLayout(this);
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
    if (one) {
        grid->addWidget(cBaseDateTime, 3, 3);
        grid->addWidget(chkIsDateOnly, 4, 3);
    } else {
        grid->addWidget(cBaseDateTime1, 3, 3);
        grid->addWidget(cBaseDateTime2, 3, 4);
        grid->addWidget(chkIsDateOnly, 4, 3, 1, 2);
    }
}

void clsIntervalBox::myEnableFor(int unit)
{
    cmbIntervalMinute->setEnabled(unit == 1);
    for (QWidget *w : std::initializer_list<QWidget *>{cmbIntervalHour, lblBaseTime, cBaseTime})
        w->setEnabled(unit == 2);
    // The list names the pickers of both forms, so those that were not created are null and are
    // skipped.
    for (QWidget *w : std::initializer_list<QWidget *>{cmbIntervalDay, lblBaseDateTime, cBaseDateTime, cBaseDateTime1,
                                                       cBaseDateTime2, chkIsDateOnly})
        if (w)
            w->setEnabled(unit == 3);
}

std::array<bool, 4> clsIntervalBox::myOptions() const
{
    std::array<bool, 4> on{};
    for (size_t i = 0; i < on.size(); ++i)
        on[i] = optInterval[i]->isChecked();
    return on;
}

// A mode other than "M" and "H" is shown as days. Base fields that do not belong to the unit keep
// what they showed before: in minute mode both bases stay, in hour mode the base date does. With
// the filter off, the bases return to the constructor's defaults, while the combos keep their
// items.
void clsIntervalBox::ReadExtractSetting(const clsExtractData &x)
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

// The unit itself is not handed over here: x receives the interval in minutes, so six hours arrive
// as 360, and the base that goes with the unit.
void clsIntervalBox::WriteExtractSetting(clsExtractData &x) const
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
    // Minutes have no base to write; unit 0 has already returned above.
    default:
        break;
    }
}

bool clsIntervalBox::IsUseInterval() const
{
    return !optInterval[0]->isChecked();
}

qint16 clsIntervalBox::Interval() const
{
    return gGetIntervalMinutes(myOptions(), cmbIntervalMinute, cmbIntervalHour, cmbIntervalDay);
}

void clsIntervalBox::setInterval(qint16 minutes)
{
    gSelectIntervalCombo(minutes, cmbIntervalMinute, cmbIntervalHour, cmbIntervalDay);
}

// Day is the fallback rather than a tested case, so a frame without a chosen option reports 3, in
// line with Interval(), which then reads the day box.
qint16 clsIntervalBox::IntervalUnit() const
{
    const std::array<bool, 4> on = myOptions();
    for (qint16 i = 0; i < 3; ++i)
        if (on[size_t(i)])
            return i;
    return 3;
}

// A unit outside 0 to 3 is ignored and leaves both the selection and the enabled controls as they
// were.
void clsIntervalBox::setIntervalUnit(qint16 unit)
{
    if (unit < 0 || unit > 3)
        return;
    optInterval[size_t(unit)]->setChecked(true);
    myEnableFor(unit);
}

// The date is a fixed carrier for the time: 08:30 in the picker gives 1900/01/01 08:30.
QDateTime clsIntervalBox::BaseTime() const
{
    const QTime t = cBaseTime->time();
    return *gMakeDateTime(1900, 1, 1, t.hour(), t.minute());
}

// Seconds are dropped. An invalid value yields an invalid QTime, which the picker ignores, so it
// keeps its time.
void clsIntervalBox::setBaseTime(const QDateTime &value)
{
    cBaseTime->setTime(QTime(value.time().hour(), value.time().minute()));
}

QDateTime clsIntervalBox::BaseDateTime() const
{
    const QDate d = cBaseDateTime ? cBaseDateTime->date() : cBaseDateTime1->date();
    const int hour = cBaseDateTime ? cBaseDateTime->time().hour() : cBaseDateTime2->time().hour();
    return *gMakeDateTime(d.year(), d.month(), d.day(), hour);
}

// Minutes are cut off, not rounded: 2024/05/06 13:45 is shown as 2024/05/06 at 13 hours, and
// BaseDateTime() then returns 13:00.
void clsIntervalBox::setBaseDateTime(const QDateTime &value)
{
    const QTime hour(value.time().hour(), 0);
    if (cBaseDateTime) {
        cBaseDateTime->setDate(value.date());
        cBaseDateTime->setTime(hour);
    } else {
        cBaseDateTime1->setDate(value.date());
        cBaseDateTime2->setTime(hour);
    }
}

bool clsIntervalBox::BaseDateTimeIsDateOnly() const
{
    return chkIsDateOnly->checkState() != Qt::Unchecked;
}

void clsIntervalBox::setBaseDateTimeIsDateOnly(bool value)
{
    chkIsDateOnly->setChecked(value);
}
