#include "export/clsExport_Zel.h"

#include "core/KvError.h"
#include "core/modGlobals.h"
#include "core/modIniFileIO.h"
#include "core/modNumberText.h"
#include "export/clsExportRows.h"
#include "export/modExportTilt.h"
#include "model/clsDataJitu.h"
#include "model/clsSensor.h"
#include "model/clsSensorPart.h"
#include "model/clsSensorParts.h"

#include <cmath>

namespace {

qint64 roundedCount(double v)
{
    const auto n = gDoubleToLong(v);
    return n ? *n : 40000;     // out of range: StartValue stores 0
}

} // namespace

qint32 clsExport_Zel::myExportItem(clsExportItem &item)
{
    const QString path = myOutputPath(item);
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
        if (const auto factor = gGroundTiltUnitFactor(s)) {
            const double f = *factor;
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
    m_zel.setChCount(item.CalcCols());
    for (const clsExportChild *child : item.Childs()) {
        const clsSensor &s = *child->Sensor();
        const qint32 start = item.CalcStartCols(*child);
        const qint32 p = child->PointCount();
        const clsSensorParts &parts = *s.Parts();
        const clsSensorPart *first = parts.Item(1);
        const double factor = gGroundTiltUnitFactor(s).value_or(1.0);
        for (const clsExportType *t : child->Types()) {
            const bool type1 = t->DataType() == 1;
            for (qint32 i = 1; i <= p; ++i) {
                clsZelFileCh &ch = m_zel.ChInfo(start + (t->Index() - 1) * p + i - 1);
                const clsSensorPart &part = *parts.Item(i);
                ch.setCol(start + (t->Index() - 1) * p + i - 1);
                ch.setSensorName(s.SensorPartName(i));
                ch.setCoefficient(0.01);
                ch.setZero(0);
                ch.setDepth(0);
                ch.setMaxDepth(0);
                ch.setAltitude(0);
                ch.setStartWL(0);
                ch.setStartValue(0);
                ch.setSensorNum(t->ZelSensorNum());
                switch (s.SensorType()) {
                case 1:
                    ch.setSensorNum(10);
                    ch.setSensorName(s.Name());
                    ch.setCoefficient(0);
                    ch.setDepth(part.Depth());
                    ch.setStartValue(type1 ? roundedCount(part.StartJitu()) : 0);
                    break;
                case 2:
                    ch.setSensorNum(35);
                    ch.setSensorName(s.Name());
                    ch.setCoefficient(0.1);
                    ch.setDepth(part.Depth());
                    ch.setMaxDepth(part.Param1());
                    ch.setStartValue(type1 ? part.Zero() : 0);
                    break;
                case 3:
                    ch.setSensorNum(40);
                    ch.setSensorName(s.Name());
                    ch.setAltitude(first ? first->Param1() : 0);
                    break;
                case 4:
                    ch.setSensorNum(25);
                    ch.setSensorName(s.Name());
                    ch.setZero(type1 && first ? gRoundHalfEven(first->StartJitu() * 100) : 0);
                    break;
                case 5:
                    ch.setSensorNum(66);
                    ch.setSensorName(s.Name());
                    ch.setCoefficient(0.1);
                    break;
                case 6:
                case 7:
                    ch.setSensorNum(70);
                    break;
                case 10:
                    ch.setSensorNum(37);
                    ch.setSensorName(s.Name());
                    ch.setCoefficient(0.1);
                    ch.setZero(type1 && first ? gRoundHalfEven(first->StartJitu() * 10 * factor) : 0);
                    break;
                case 99:
                    ch.setStartWL(first ? -first->StartJitu() : 0);
                    break;
                default:
                    break;
                }
            }
        }
    }
}
