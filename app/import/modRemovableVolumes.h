#pragma once

// The removable volumes mounted on this machine, where the desktop puts a
// card or stick that is plugged in: udisks2 mounts them under
// "/media/<user>/<label>" (or "/run/media/<user>/<label>"). The Options
// offer them as the place of the SD card reader.

#include <QList>
#include <QString>

#include <functional>

struct RemovableVolume
{
    QString label;      // the volume's label, or its folder's name without one
    QString rootPath;   // where it is mounted, ending with "/"
};

// The mounted removable volumes, by label.
QList<RemovableVolume> gRemovableVolumes();

// Replaces where the list comes from (a test's own); an empty function puts
// the machine's mounted volumes back.
using RemovableVolumeSource = std::function<QList<RemovableVolume>()>;
void gSetRemovableVolumeSource(RemovableVolumeSource source);
