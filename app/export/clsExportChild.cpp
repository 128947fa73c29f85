/*
 * Derives a default file name and a column count from the referenced sensor and the chosen data
 * types; without a sensor these are an empty name and 0.
 */
#include "export/clsExportChild.h"

#include "core/modTextCheckTool.h"
#include "model/clsSensor.h"
#include "model/clsSensorParts.h"

QString clsExportChild::CreateDefaultFileName() const
{
    if (!m_sensor)
        return QString();
    return gReplaceFileNameChars(m_sensor->Name() + QStringLiteral("（") + m_sensor->SensorTypeName() + QStringLiteral("）"),
                                 QStringLiteral("_"));
}

qint32 clsExportChild::PointCount() const
{
    return m_sensor && m_sensor->Parts() ? m_sensor->Parts()->Count() : 0;
}

qint32 clsExportChild::CalcCols() const
{
    // Three points with two data types give 3 * 2 = 6 columns.
    return PointCount() * m_types.Count();
}
