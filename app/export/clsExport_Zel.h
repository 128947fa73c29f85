#pragma once

// The ZEL export: one ZEL file per output item, one channel per column of
// the item (sensor, data type, point), its records the item's rows merged
// by date-time. Values are taken as stored (display options never apply);
// the values of a sensor that has a factor to seconds of arc (the ground
// tilt meter) are converted by it. The header texts and every channel are
// set afresh for each item, each channel by the rule of its sensor's type
// (SensorTypeInfo::Zel).

#include "export/clsExportEngine.h"
#include "export/clsZelFile.h"

class clsExport_Zel : public clsExportEngine
{
public:
    // The most channels a file can show: its count field has three digits.
    static constexpr qint32 MaxChannels = 999;

    // The file of the engine, as filled for the last item.
    const clsZelFile &ZelFile() const { return m_zel; }

protected:
    qint32 myExportItem(clsExportItem &item) override;
    QString myClassName() const override { return QStringLiteral("clsExport_Zel"); }

private:
    void mySetZelChannels(const clsExportItem &item);

    clsZelFile m_zel;
};
