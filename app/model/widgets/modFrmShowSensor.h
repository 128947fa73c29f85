#pragma once

// The launchers of the sensor dialogs: the property dialog chosen by the
// sensor's type code, in its three modes, and the new-sensor flow. Each
// sensor type's dialog registers itself under its type code
// (gRegisterSensorDialog); the launchers follow the modal protocol of
// modFrmShow (a new dialog per launch, initialised, shown modally over the
// owner, IsCancel read before it is destroyed) and trap nothing.

#include <QString>

#include <functional>

class QWidget;
class clsDataGrid;
class clsFolder;
class clsGraphChild;
class clsSensor;
class clsSensorDialog;

// Makes a new property dialog owned by `owner`.
using SensorDialogFactory = std::function<clsSensorDialog *(QWidget *owner)>;
// Registers (or, with an empty factory, forgets) the dialog of a type code.
void gRegisterSensorDialog(int lngSensorType, SensorDialogFactory factory);
bool gIsSensorDialogRegistered(int lngSensorType);

// The results are IsCancel: True when the dialog was cancelled, and True
// when no dialog is registered for the sensor's type (then the information
// message "センサ対応漏れエラー" shows and no dialog is made).
//
// Edit or new mode: InitDialog with the mode ("EDIT", "NEW") and the start
// page ("PAGE_BASE", "PAGE_GRAPH" & graph-type number, "").
bool gShowSensorProperty(QWidget *owner, clsSensor *sensor, const QString &strDialogMode = QStringLiteral("EDIT"),
                         const QString &strStartPage = QString());
// Calibration mode: InitDialogForParam, with the raw-value preview grid for
// type 2 only.
bool gShowSensorCalibration(QWidget *owner, clsSensor *sensor, clsDataGrid *grid);
// Graph mode: InitDialogForGraph with the graph.
bool gShowSensorGraphSetting(QWidget *owner, clsSensor *sensor, clsGraphChild *graph = nullptr);

// The type picker, then a new sensor of the picked type in the folder
// (gSensors.Add with a new ID), then its property dialog in the mode "NEW"
// from "PAGE_BASE". A cancelled dialog takes the sensor back out of the
// register (its data folder deleted). True when no sensor was added (picker
// cancelled, the register could not create it, or the dialog cancelled);
// saving the register and refreshing the views is the caller's task.
bool gShowNewSensor(QWidget *owner, const clsFolder &objFolder);
