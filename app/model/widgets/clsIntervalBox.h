#pragma once

// The interval filter of an extraction, as the extraction dialog and the
// export pickers and editors show it: the frame "出力時間のインターバル抽出"
// with all rows, or every so many minutes, hours (from a base time) or days
// (from a base date and hour, optionally comparing dates only). Choosing a
// unit, by the user or the program, enables the controls of that unit only.
//
// Controls: optInterval_0 .. optInterval_3, cmbIntervalMinute,
// cmbIntervalHour, cmbIntervalDay, lblBaseTime, cBaseTime,
// lblBaseDateTime, chkIsDateOnly, and for the base date either one picker
// cBaseDateTime (date and hour) or the two cBaseDateTime1 (date) and
// cBaseDateTime2 (hour).

#include <QDateTime>
#include <QGroupBox>

#include <array>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QDateTimeEdit;
class QLabel;
class QRadioButton;
class QTimeEdit;
class clsExtractData;

class clsIntervalBox : public QGroupBox
{
    Q_OBJECT
public:
    enum class Pickers {
        DateTime,    // cBaseTime "HH時 mm分", cBaseDateTime "yyyy年 MM月 dd日 HH時"
        DateAndHour  // cBaseTime " HH 時 mm 分", cBaseDateTime1 "yyyy/MM/dd", cBaseDateTime2 " HH 時"
    };

    // Filled, with 00:00, 2000/01/01 00:00, dates and times, and no unit
    // chosen yet (every unit's controls disabled).
    explicit clsIntervalBox(Pickers pickers, QWidget *parent = nullptr);

    // Shows the filter's interval (the unit by its mode) and its base.
    void ReadExtractSetting(const clsExtractData &x);
    // IsUseInterval, and when on the interval and the base of the unit;
    // fields not written keep their values.
    void WriteExtractSetting(clsExtractData &x) const;

    // False for option 0 ("すべて"), True otherwise (also with no option).
    bool IsUseInterval() const;
    // Minutes: 0 for option 0, else the item data of the box of the selected
    // option (the day box when none of options 0 to 2 is selected). Set:
    // selects the item for that many minutes in its box; the options stay.
    qint16 Interval() const;
    void setInterval(qint16 minutes);
    // 0, 1 or 2 for the first of options 0 to 2 that is selected, else 3.
    // Set: selects option 0..3 and enables the controls that belong to it.
    qint16 IntervalUnit() const;
    void setIntervalUnit(qint16 unit);
    // 1900/01/01 at the hour and minute shown.
    QDateTime BaseTime() const;
    void setBaseTime(const QDateTime &value);
    // The date and hour shown, minute 0.
    QDateTime BaseDateTime() const;
    void setBaseDateTime(const QDateTime &value);
    bool BaseDateTimeIsDateOnly() const;
    void setBaseDateTimeIsDateOnly(bool value);

private:
    // one: the base date-time is one picker (date and hour) rather than a
    // date picker and an hour picker.
    void myCreateControls(bool one);
    void myLayOut(bool one);
    void myEnableFor(int unit);
    std::array<bool, 4> myOptions() const;

    std::array<QRadioButton *, 4> optInterval{};
    QComboBox *cmbIntervalMinute;
    QComboBox *cmbIntervalHour;
    QComboBox *cmbIntervalDay;
    QLabel *lblBaseTime;
    QTimeEdit *cBaseTime;
    QLabel *lblBaseDateTime;
    // One picker of date and hour, or a date picker and an hour picker.
    QDateTimeEdit *cBaseDateTime = nullptr;
    QDateEdit *cBaseDateTime1 = nullptr;
    QTimeEdit *cBaseDateTime2 = nullptr;
    QCheckBox *chkIsDateOnly;
};
