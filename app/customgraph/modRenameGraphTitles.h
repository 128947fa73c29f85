#pragma once

// Renaming the graph titles that carry a sensor's name or move-speed texts,
// run by every sensor type's property dialog on OK in the edit mode, before
// the working copy goes back into the real sensor: the dialog's own graph
// list (saved afterwards by the dialog) and every saved custom graph that
// shows the sensor (saved here). Traps no errors. Both answer the custom
// graphs' files that could not be written (each logged its line).

#include <QStringList>

#include <span>

class clsGraphChild;
class clsSensor;

// Stops at once when neither the name nor a speed's display name changed;
// otherwise renames the dialog's graphs, then the custom graphs.
[[nodiscard]] QStringList gRenameGraphTitles(const clsSensor &objReal, const clsSensor &objWork,
                        std::span<clsGraphChild *const> objGraphs);

// Loads each custom graph of gCustomGraphs in turn into one scratch page
// (no data buffers), renames the graphs of the real sensor's SensorID and
// saves a page in which any rename was applied, once. A page that does not
// load is skipped and not written; untouched pages are not written.
[[nodiscard]] QStringList gRenameCustomGraphTitles(const clsSensor &objReal, const clsSensor &objWork, bool bIsNameChanged,
                              bool bIsSpeed1Changed, bool bIsSpeed2Changed);
