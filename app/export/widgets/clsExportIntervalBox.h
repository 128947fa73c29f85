#pragma once

// The interval filter of an exported data type, as the export pickers and
// editors show it: the frame "出力時間のインターバル抽出" with all rows, or
// every so many minutes, hours (from a base time) or days (from a base date
// and hour, optionally comparing dates only). Choosing a unit, by the user
// or the program, enables the controls of that unit only.
//
// Controls: optInterval_0 .. optInterval_3, cmbIntervalMinute,
// cmbIntervalHour, cmbIntervalDay, lblBaseTime, cBaseTime,
// lblBaseDateTime, cBaseDateTime1 (date), cBaseDateTime2 (hour),
// chkIsDateOnly.

#include <QDateTime>
#include <QGroupBox>

#include <array>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QRadioButton;
class QTimeEdit;
class clsExtractData;

class clsExportIntervalBox : public QGroupBox
{
    Q_OBJECT
public:
    // Filled and set to all rows, 00:00, 2000/01/01 00:00, dates and times.
    explicit clsExportIntervalBox(QWidget *parent = nullptr);

    // Shows the filter's interval (the unit by its mode) and its base.
    void ReadExtractSetting(const clsExtractData &x);
    // IsUseInterval, and when on the interval and the base of the unit;
    // fields not written keep their values.
    void WriteExtractSetting(clsExtractData &x) const;

    bool IsUseInterval() const;
    qint16 Interval() const;
    void setInterval(qint16 minutes);
    qint16 IntervalUnit() const;
    void setIntervalUnit(qint16 unit);
    QDateTime BaseTime() const;
    void setBaseTime(const QDateTime &value);
    QDateTime BaseDateTime() const;
    void setBaseDateTime(const QDateTime &value);
    bool BaseDateTimeIsDateOnly() const;
    void setBaseDateTimeIsDateOnly(bool value);

private:
    void myEnableFor(int unit);
    std::array<bool, 4> myOptions() const;

    std::array<QRadioButton *, 4> optInterval{};
    QComboBox *cmbIntervalMinute;
    QComboBox *cmbIntervalHour;
    QComboBox *cmbIntervalDay;
    QLabel *lblBaseTime;
    QTimeEdit *cBaseTime;
    QLabel *lblBaseDateTime;
    QDateEdit *cBaseDateTime1;
    QTimeEdit *cBaseDateTime2;
    QCheckBox *chkIsDateOnly;
};
