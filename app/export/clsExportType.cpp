/*
 * Pairs a data type with a ZEL code and a thinning filter of its own, turns codes into names, and
 * finds a sensor's code through the descriptor of its type.
 */
#include "export/clsExportType.h"

#include "model/clsSensor.h"
#include "model/modSensorFactory.h"

// The filter is created with the entry, because Extract() dereferences m_extract without a test.
clsExportType::clsExportType() : m_extract(std::make_unique<clsExtractData>()) {}

QString clsExportType::ZelSensorName() const
{
    return ZelSensorNameOf(m_zelSensorNum);
}

QString clsExportType::ZelSensorNameOf(qint32 code)
{
    switch (code) {
    case 10: return QStringLiteral("パイプ歪計");
    case 25: return QStringLiteral("伸縮計");
    case 35: return QStringLiteral("地中傾斜計");
    case 37: return QStringLiteral("地盤傾斜計");
    case 40: return QStringLiteral("水位計");
    case 66: return QStringLiteral("雨量計");
    case 70: return QStringLiteral("温度計");
    case 71: return QStringLiteral("土壌水分計");
    case 80: return QStringLiteral("土圧計");
    case 81: return QStringLiteral("クラック計");
    case 82: return QStringLiteral("鉄筋計");
    case 83: return QStringLiteral("荷重計");
    case 90: return QStringLiteral("変位計");
    default: return QString();
    }
}

qint32 clsExportType::ZelSensorNumOf(const clsSensor *sensor)
{
    // A null sensor and a type without a descriptor both end at the default code of
    // SensorTypeInfo.
    const SensorTypeInfo *type = sensor ? gSensorTypeInfo(sensor->SensorType()) : nullptr;
    return type ? type->ZelSensorNum : SensorTypeInfo{}.ZelSensorNum;
}
