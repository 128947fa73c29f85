/*
 * Narrows Qt's mounted volumes to those under the two removable mount roots, or takes the whole
 * list from a replacement source, and sorts either result by label.
 */
#include "import/modRemovableVolumes.h"

#include "core/modMain.h"

#include <QDir>
#include <QStorageInfo>

#include <algorithm>

namespace {

RemovableVolumeSource gSource;

QList<RemovableVolume> myMountedVolumes()
{
    QList<RemovableVolume> out;
    for (const QStorageInfo &v : QStorageInfo::mountedVolumes()) {
        if (!v.isValid() || !v.isReady())
            continue;
        // cleanPath drops a trailing "/", so dirName can name the folder and the "/" is put back
        // when the entry is made.
        const QString root = QDir::cleanPath(v.rootPath());
        if (!root.startsWith(QLatin1String("/media/")) && !root.startsWith(QLatin1String("/run/media/")))
            continue;
        const QString label = v.name().isEmpty() ? QDir(root).dirName() : v.name();
        out.append({label, gAddTrailingBackslash(root)});
    }
    return out;
}

} // namespace

QList<RemovableVolume> gRemovableVolumes()
{
    QList<RemovableVolume> out = gSource ? gSource() : myMountedVolumes();
    // Stable, so labels that differ only in case keep the order of the source.
    std::stable_sort(out.begin(), out.end(), [](const RemovableVolume &a, const RemovableVolume &b) {
        return a.label.compare(b.label, Qt::CaseInsensitive) < 0;
    });
    return out;
}

void gSetRemovableVolumeSource(RemovableVolumeSource source)
{
    gSource = std::move(source);
}
