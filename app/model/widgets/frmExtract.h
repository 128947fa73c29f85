#pragma once

// The thinning interval of an extraction filter: all rows, or one row every
// so many minutes, hours or days, with the base time (hour intervals) or
// base date and hour (day intervals). The dialog knows nothing of the
// filter: its launcher loads it, sets Interval, IntervalUnit and the base
// that belongs to the unit, shows it and, unless IsCancel, reads them back.
// Every combination is accepted by OK. OK and Cancel only hide the dialog.
//
// The controls are those of the interval box with one base date-time
// picker (clsIntervalBox::Pickers::DateTime).

#include "core/widgets/clsModalDialog.h"

#include <QDateTime>

class QPushButton;
class clsIntervalBox;

class frmExtract : public clsModalDialog
{
    Q_OBJECT
public:
    explicit frmExtract(QWidget *parent = nullptr);

    // The interval box's settings (see clsIntervalBox).
    clsIntervalBox *IntervalBox() const { return fraInterval; }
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

public Q_SLOTS:
    void cmdHelp_Click();

private:
    clsIntervalBox *fraInterval;
    QPushButton *cmdOK;
    QPushButton *cmdCancel;
    QPushButton *cmdHelp;
};
