#pragma once

// The launchers of the model's own dialogs (the folder dialog and the
// extraction dialog), by the modal protocol of modFrmShow. They trap nothing.

#include <QString>

class QWidget;
class clsExtractData;

// The folder dialog over `owner`: Arg1 the folder ID ("" creates a new
// folder), Arg2 the list ("SENSOR" the sensor folders, "GRAPH" the
// custom-graph folders). Its IsCancel.
bool gShowFolder(QWidget *owner, const QString &strFolderID, const QString &strList);

// The extraction dialog over `owner` with the filter's interval settings;
// on OK they go back into the filter. The range settings are neither shown
// nor written here, and IntervalMode follows from Interval. True when
// cancelled (the filter unchanged).
bool gShowExtract(QWidget *owner, clsExtractData &objExtract);
