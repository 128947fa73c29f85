/*
 * Finds the dialog for a sensor by its type code and opens it in one of three modes. Dialog
 * factories are kept in one registry; the three mode launchers differ just in the initialisation
 * they hand to myShowByType, which does the lookup and the launch. gShowNewSensor builds on this:
 * it picks a type, adds the sensor, then runs the property launcher on it.
 */
#include "model/widgets/modFrmShowSensor.h"

#include "core/widgets/modFrmShowModal.h"
#include "core/widgets/modPlainMsgBox.h"
#include "model/clsFolder.h"
#include "model/clsSensor.h"
#include "model/clsSensors.h"
#include "model/modSensorFactory.h"
#include "model/widgets/clsSensorDialog.h"
#include "model/widgets/frmSensor_Select.h"

#include <map>

namespace {

// The map is created on the first call, so a dialog can register itself during static
// initialisation, whatever order the source files are initialised in.
std::map<int, SensorDialogFactory> &registry()
{
    static std::map<int, SensorDialogFactory> r;
    return r;
}

// Launches the dialog of the sensor's type with one initialisation.
template <typename Init>
bool myShowByType(QWidget *owner, clsSensor *sensor, Init init)
{
    // A null sensor takes the same way as an unregistered type: the message, then True.
    const auto it = sensor ? registry().find(sensor->SensorType()) : registry().end();
    if (it == registry().end() || !it->second) {
        gPlainMsgBox(owner ? owner : gMainForm(), QStringLiteral("センサ対応漏れエラー"),
                     QMessageBox::Information);
        return true;
    }
    // The factory is copied out of the map, so replacing or erasing the entry while the dialog is
    // open does not touch the one in use.
    const SensorDialogFactory factory = it->second;
    return gShowModalDialog(
        owner, [&](QWidget *parent) { return factory(parent); }, init,
        [](clsSensorDialog &d) { return d.IsCancel(); }, true);
}

} // namespace

void gRegisterSensorDialog(int lngSensorType, SensorDialogFactory factory)
{
    if (factory)
        registry()[lngSensorType] = std::move(factory);
    else
        registry().erase(lngSensorType);
}

bool gIsSensorDialogRegistered(int lngSensorType)
{
    return registry().count(lngSensorType) != 0;
}

bool gShowSensorProperty(QWidget *owner, clsSensor *sensor, const QString &strDialogMode,
                         const QString &strStartPage)
{
    return myShowByType(owner, sensor,
                        [&](clsSensorDialog &d) { d.InitDialog(sensor, strDialogMode, strStartPage); });
}

bool gShowSensorCalibration(QWidget *owner, clsSensor *sensor, clsDataGrid *grid)
{
    return myShowByType(owner, sensor, [&](clsSensorDialog &d) {
        const SensorTypeInfo *type = gSensorTypeInfo(sensor->SensorType());
        d.InitDialogForParam(sensor, type && type->IsCalibrationWithRawGrid ? grid : nullptr);
    });
}

bool gShowSensorGraphSetting(QWidget *owner, clsSensor *sensor, clsGraphChild *graph)
{
    return myShowByType(owner, sensor, [&](clsSensorDialog &d) { d.InitDialogForGraph(sensor, graph); });
}

bool gShowNewSensor(QWidget *owner, const clsFolder &objFolder)
{
    // Carries both answers out of the picker together, because the picker is gone once gShowModal
    // returns.
    struct Picked
    {
        bool cancelled;
        qint32 type;
    };
    const Picked picked = gShowModal<frmSensor_Select>(
        owner, [](frmSensor_Select &) {},
        [](frmSensor_Select &d) { return Picked{d.IsCancel(), d.SensorType()}; }, Picked{true, 0});
    if (picked.cancelled)
        return true;
    clsSensor *sensor = gSensors.Add(picked.type, objFolder.FolderID(), QString());
    if (!sensor)
        return true;
    // The ID is copied before the dialog opens, so that the removal after a cancel does not need
    // the sensor pointer.
    const QString id = sensor->SensorID();
    if (gShowSensorProperty(owner, sensor, QStringLiteral("NEW"), QStringLiteral("PAGE_BASE"))) {
        gSensors.Remove(id);
        return true;
    }
    return false;
}
