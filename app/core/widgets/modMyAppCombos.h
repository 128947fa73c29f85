#pragma once

// The shared drop-down lists (thinning interval, logger model, movement-speed
// unit and length, time-axis unit and span, graph grid, depth display) and
// the two warnings of the sensor property dialogs. Each procedure takes the
// box (or boxes) and keeps no state. Item data is a 32-bit number per item.
// "Select by item data" selects the first item whose data equals the value,
// or the first item when none does.

#include <QString>

#include <array>

class QComboBox;
class QWidget;

// Thinning interval: three empty boxes (minutes, hours, days), filled once.
void gFillIntervalCombos(QComboBox *cboMinutes, QComboBox *cboHours, QComboBox *cboDays);
// 0 when option 0 is set; else the selected item data of the minutes box
// (option 1), the hours box (option 2) or the days box.
qint16 gGetIntervalMinutes(const std::array<bool, 4> &options, QComboBox *cboMinutes, QComboBox *cboHours,
                           QComboBox *cboDays);
// 1..60 selects in the minutes box, 61..1440 in the hours box, any other
// value in the days box.
void gSelectIntervalCombo(qint16 minutes, QComboBox *cboMinutes, QComboBox *cboHours, QComboBox *cboDays);
void gSelectComboByMinutes(QComboBox *box, qint16 value);

// Logger model of a link: "" (no block), "A" or "B".
void gFillLoggerTypeCombo(QComboBox *box);
QString gGetLoggerTypeIsAB(QComboBox *box);
// Any text other than "", "A" and "B" leaves the selection as it is.
void gSelectLoggerTypeCombo(QComboBox *box, const QString &isAB);

// Movement-speed unit ("h", "d", "m") and length.
void gFillTimeUnitCombo(QComboBox *box);
QString gGetTimeUnit(QComboBox *box);
void gFillTimeValueCombo(QComboBox *box, const QString &unit);
qint16 gGetTimeValue(QComboBox *box);
// Selects the unit, then length value - 1 when it is below the number of
// lengths, else the first length. A value of 0 or less selects no length.
void gSelectTimeUnitValue(QComboBox *cboUnit, QComboBox *cboValue, const QString &unit, qint32 value);

// Time-axis unit ("n", "h", "d", "m", "yyyy") and span.
void gFillXTimeUnitCombo(QComboBox *box);
QString gGetXTimeUnit(QComboBox *box);
void gSelectXTimeUnit(QComboBox *box, const QString &unit);
void gFillXTimeSpanCombo(QComboBox *box, const QString &unit);
// The selected item's data; 0 when nothing is selected.
qint32 gGetComboItemData(QComboBox *box);
void gSelectComboByItemData(QComboBox *box, qint32 value);

// Graph grid mode (index 0 to 2).
void gFillGridModeCombo(QComboBox *box);
qint16 gGetGridMode(QComboBox *box);
void gSelectGridMode(QComboBox *box, qint32 mode);

// Depth display of a multi-point graph: template 1 or 3.
void gFillDepthDisplayCombo(QComboBox *box);
qint32 gGetDepthGraphTemplate(QComboBox *box);
void gSelectDepthGraphTemplate(QComboBox *box, qint32 graphTemplate);

// The warnings, in the system's message box with one OK button.
void gShowAlarmBaseSettingWarning(QWidget *owner);
void gShowMoveSpeedChangeWarning(QWidget *owner);
// Their texts (CR LF between lines).
QString gAlarmBaseSettingWarningText();
QString gMoveSpeedChangeWarningText();
