#pragma once

// The thinning interval of an extraction filter: all rows, or one row every
// so many minutes, hours or days, with the base time (hour intervals) or
// base date and hour (day intervals). The dialog knows nothing of the
// filter: its launcher loads it, sets Interval, IntervalUnit and the base
// that belongs to the unit, shows it and, unless IsCancel, reads them back.
// Every combination is accepted by OK. OK and Cancel only hide the dialog.
//
// The four option buttons are "optInterval_0" .. "optInterval_3".

#include "core/widgets/clsModalDialog.h"

#include <QDateTime>

#include <array>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTimeEdit;

class frmExtract : public clsModalDialog
{
    Q_OBJECT
public:
    explicit frmExtract(QWidget *parent = nullptr);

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

public Q_SLOTS:
    void cmdHelp_Click();

private:
    void myEnableFor(int option);
    std::array<bool, 4> myOptions() const;

    QGroupBox *fraInterval;
    std::array<QRadioButton *, 4> optInterval{};
    QButtonGroup *m_options;
    QComboBox *cmbIntervalMinute;
    QComboBox *cmbIntervalHour;
    QComboBox *cmbIntervalDay;
    QLabel *lblBaseTime;
    QTimeEdit *cBaseTime;
    QLabel *lblBaseDateTime;
    QDateTimeEdit *cBaseDateTime;
    QCheckBox *chkIsDateOnly;
    QPushButton *cmdOK;
    QPushButton *cmdCancel;
    QPushButton *cmdHelp;
};
