/*
 * Looks up the name, type text and file extension of a TALVEN kind in one table, and chooses the
 * date-time format by its number.
 */
#include "export/clsTalvenSensor.h"

namespace {

struct Kind
{
    const char16_t *name;
    const char *typeString;
    const char *ext;
};

// The position in the table is the kind number, so the rows must keep the order that IsUseNR,
// Is2Way, IsRain and the TALVEN export test by number. Raising KindCount without adding a row
// would leave null pointers in the last entry.
const Kind kKinds[clsTalvenSensor::KindCount] = {
    {u"パイプ式歪計 1方向", "DST", "tds"},
    {u"パイプ式歪計 2方向", "DST", "tds"},
    {u"孔内傾斜計 1方向", "ICL", "tic"},
    {u"孔内傾斜計 2方向", "ICL", "tic"},
    {u"孔内水位計", "WAT", "twa"},
    {u"地盤傾斜計 1方向", "TLT", "ttl"},
    {u"地盤傾斜計 2方向", "TLT", "ttl"},
    {u"地盤伸縮計", "EXP", "tex"},
    {u"降水量（01時間雨量）", "RIN", "tri"},
    {u"降水量（24時間雨量）", "RIN", "tri"},
    {u"気温", "TPR", "ttp"},
};

const Kind *kindOf(qint32 type)
{
    // Null for a number outside the table, which the callers turn into an empty text.
    return type >= 0 && type < clsTalvenSensor::KindCount ? &kKinds[type] : nullptr;
}

} // namespace

QString clsTalvenSensor::SensorTypeName() const
{
    const Kind *k = kindOf(m_sensorType);
    return k ? QString::fromUtf16(k->name) : QString();
}

QString clsTalvenSensor::SensorTypeString() const
{
    const Kind *k = kindOf(m_sensorType);
    return k ? QString::fromLatin1(k->typeString) : QString();
}

QString clsTalvenSensor::FileExt() const
{
    const Kind *k = kindOf(m_sensorType);
    return k ? QString::fromLatin1(k->ext) : QString();
}

QString clsTalvenSensor::DateTimeFormatString() const
{
    switch (m_dateTimeFormat) {
    // The comma in formats 0 and 1 puts date and time into separate fields of the line.
    case 0: return QStringLiteral("yyyy/mm/dd, hh:nn");
    case 1: return QStringLiteral("yyyy/mm/dd, hh");
    case 2: return QStringLiteral("yyyy/mm/dd");
    default: return QString();
    }
}
