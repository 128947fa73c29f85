/*
 * Checks gRemovableVolumes() first against the volumes of the running machine, then against a
 * fixed list put in through gSetRemovableVolumeSource().
 */
#include "import/modRemovableVolumes.h"

#include "QStringPrint.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

TEST(RemovableVolumes, OnlyTheDesktopsMountsOfRemovableMediaByLabel)
{
    // This machine's: whatever is mounted, only the places where the desktop
    // mounts cards and sticks count.
    for (const RemovableVolume &v : gRemovableVolumes()) {
        EXPECT_TRUE(v.rootPath.startsWith("/media/") || v.rootPath.startsWith("/run/media/")) << v.rootPath.toStdString();
        EXPECT_TRUE(v.rootPath.endsWith('/')) << v.rootPath.toStdString();
        EXPECT_FALSE(v.label.isEmpty()) << v.rootPath.toStdString();
    }

    // The list is given out of order and comes back by label: by path, "/run/media/u/B/" would be
    // last, not first.
    gSetRemovableVolumeSource([] {
        return QList<RemovableVolume>{{"sdcard", "/media/u/sdcard/"}, {"LOGGER", "/media/u/LOGGER/"},
                                      {"B", "/run/media/u/B/"}};
    });
    QStringList labels;
    for (const RemovableVolume &v : gRemovableVolumes())
        labels << v.label;
    EXPECT_EQ(labels, (QStringList{"B", "LOGGER", "sdcard"}));
    // The source outlives the test, so the empty one ends its use here.
    gSetRemovableVolumeSource({});
}

} // namespace
