/*
 * Fills a ZEL file object from an item and has it saved. The channel count is checked first, then
 * the channels are described, then the rows are collected and handed over as comma-joined texts.
 * Channel numbers and row columns follow the same formula, which is how each channel finds its
 * values.
 */
#include "export/clsExport_Zel.h"

#include "core/KvError.h"
#include "core/modGlobals.h"
#include "core/modIniFileIO.h"
#include "core/modNumberText.h"
#include "export/clsExportRows.h"
#include "model/clsDataJitu.h"
#include "model/clsSensor.h"
#include "model/clsSensorPart.h"
#include "model/clsSensorParts.h"
#include "model/modSensorFactory.h"

#include <cmath>

namespace {

qint64 roundedCount(double v)
{
    const auto n = gDoubleToLong(v);
    return n ? *n : 40000;     // out of range: StartValue stores 0
}

// The sensor type's rule chooses where the start value comes from: the point's start reading,
// rounded to a whole number, its zero, or nothing, which gives 0.
qint64 startValueOf(SensorZelChannel::Start start, const clsSensorPart &part)
{
    switch (start) {
    case SensorZelChannel::Start::PointStartJitu: return roundedCount(part.StartJitu());
    case SensorZelChannel::Start::PointZero: return part.Zero();
    case SensorZelChannel::Start::None: break;
    }
    return 0;
}

} // namespace

qint32 clsExport_Zel::myExportItem(clsExportItem &item)
{
    const QString path = myOutputPath(item);
    // Tested before m_zel is touched, so an item with too many columns leaves the file object as
    // the previous item filled it.
    if (item.CalcCols() > MaxChannels) {
        gLogDebug.Add(1, QStringLiteral("clsExport_Zel.mySaveToFile()Err=") + KvMsg::Overflow());
        gLogDebug.Add(1, QStringLiteral("filename=") + path);
        myAddErrMsg(SaveFailedMessage(item));
        return 1;
    }
    mySetZelChannels(item);
    clsExportRows rows(item.CalcCols());
    for (clsExportChild *child : item.Childs()) {
        clsSensor &s = *child->Sensor();
        ValueConvert convert;
        if (const auto factor = s.SecondsOfArcFactor()) {
            const double f = *factor;
            // The factor is captured by value because convert is used after this if block has
            // ended; the sensor reference stays valid for the whole turn of the loop. Text that is
            // not a number passes through unchanged.
            convert = [&s, f](const QString &value) {
                if (!gDataJitu.AnalyzeText(value))
                    return value;
                return s.FormatValue(gDoubleToText(gDataJitu.Value() * f));
            };
        }
        const qint32 r = myExportChildRows(item, *child, Export().Extract(), false, rows, convert);
        if (r != 0)
            return r;
    }
    if (!m_zel.SaveToFile(path, rows.RowTexts())) {
        myAddErrMsg(SaveFailedMessage(item));
        return 1;
    }
    return 0;
}

void clsExport_Zel::mySetZelChannels(const clsExportItem &item)
{
    m_zel.setCompanyName(gCompanyName);
    m_zel.setComment(QStringLiteral("Kelvara"));
    // Comes before the loop, because ChInfo throws for a channel beyond the count. Channels are
    // kept from item to item, so each setter below has to be called even where the rule gives 0.
    m_zel.setChCount(item.CalcCols());
    for (const clsExportChild *child : item.Childs()) {
        const clsSensor &s = *child->Sensor();
        const qint32 start = item.CalcStartCols(*child);
        const qint32 p = child->PointCount();
        const clsSensorParts &parts = *s.Parts();
        const clsSensorPart *first = parts.Item(1);
        const double factor = s.SecondsOfArcFactor().value_or(1.0);
        const SensorTypeInfo *type = gSensorTypeInfo(s.SensorType());
        // A type without a descriptor gets the default rule. Its type pointer is null, and the
        // OwnCode choice below dereferences it, so the default must leave OwnCode off.
        const SensorZelChannel rule = type ? type->Zel : SensorZelChannel{};
        for (const clsExportType *t : child->Types()) {
            const bool type1 = t->DataType() == 1;
            for (qint32 i = 1; i <= p; ++i) {
                // Channels run by data type, then by point. With start 4, 3 points and the second
                // data type, point 2 gets 4 + 1 * 3 + 2 - 1 = 8. Col takes the same number, so
                // channel 8 reads value column 8.
                clsZelFileCh &ch = m_zel.ChInfo(start + (t->Index() - 1) * p + i - 1);
                const clsSensorPart &part = *parts.Item(i);
                ch.setCol(start + (t->Index() - 1) * p + i - 1);
                ch.setSensorNum(rule.OwnCode ? type->ZelSensorNum : t->ZelSensorNum());
                ch.setSensorName(rule.SensorName ? s.Name() : s.SensorPartName(i));
                ch.setCoefficient(rule.Coefficient);
                // Zero and start value are set for data type 1 only. The zero comes from the first
                // point for all points of the sensor, and takes the same seconds-of-arc factor as
                // the values so that both are in one unit.
                ch.setZero(type1 && first && rule.ZeroScale != 0
                               ? gRoundHalfEven(first->StartJitu() * rule.ZeroScale * factor)
                               : 0);
                ch.setDepth(rule.Depth ? part.Depth() : 0);
                ch.setMaxDepth(rule.MaxDepth ? part.Param1() : 0);
                ch.setAltitude(rule.Altitude && first ? first->Param1() : 0);
                ch.setStartWL(rule.StartWL && first ? -first->StartJitu() : 0);
                ch.setStartValue(type1 ? startValueOf(rule.StartValue, part) : 0);
            }
        }
    }
}
