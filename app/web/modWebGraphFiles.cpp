/*
 * Builds the XML text of a graph page and has it written to the web folder. The two entry points
 * at the end check the ID, make the file name and pass a callback that fills an empty page;
 * myWriteGraphFile runs it inside the build function given to gWebWriteXmlFile. The text then
 * grows in one string handed down from frame to graph to channel and base line, so no level makes
 * a string of its own to be joined later. Nothing is kept between calls.
 */
#include "web/modWebGraphFiles.h"

#include "core/modDateText.h"
#include "customgraph/clsGraphItem.h"
#include "graph/clsGraphChild.h"
#include "graph/clsGraphFrame.h"
#include "graph/clsGraphUseChs.h"
#include "model/clsBaseLines.h"
#include "model/clsExtractData.h"
#include "customgraph/clsGraphItems.h"
#include "model/clsSensor.h"
#include "model/clsSensorBase.h"
#include "model/clsSensors.h"
#include "web/modWebXml.h"

namespace {

QString myInt(qint64 v)
{
    return QString::number(v);
}

// "yyyy/mm/dd", then " h:nn:ss" (hour not padded) unless it is midnight.
QString myDateText(const QDateTime &value)
{
    QString s = gFormatDateTime(value, QStringLiteral("yyyy/mm/dd"));
    // 2024/03/05 00:00:00 gives "2024/03/05", and 07:08:09 on that day gives "2024/03/05 7:08:09".
    // Midnight and a bare date so read alike here.
    if (value.time() != QTime(0, 0, 0))
        s += u' ' + gFormatDateTime(value, QStringLiteral("h:nn:ss"));
    return s;
}

// Writes only the inner elements; the caller puts the <graph_ch> tags around them, one level
// further out.
void myXmlGraphUseCh(QString &out, int nLevel, const clsGraphUseCh &objGraphUseCh)
{
    gXmlAppendNumber(out, nLevel, QStringLiteral("PartIndex"), objGraphUseCh.Index());
    gXmlAppendElement(out, nLevel, QStringLiteral("IsUse"), gXmlBool(objGraphUseCh.IsUse()));
    gXmlAppendNumber(out, nLevel, QStringLiteral("LineColor"), objGraphUseCh.LineColor());
}

void myXmlBaseLine(QString &out, int nLevel, const clsBaseLine &objBaseLine)
{
    gXmlAppendElement(out, nLevel, QStringLiteral("Name"), objBaseLine.Name());
    gXmlAppendReal(out, nLevel, QStringLiteral("Value"), objBaseLine.Value());
    gXmlAppendNumber(out, nLevel, QStringLiteral("Color"), objBaseLine.Color());
}

void myXmlGraphChild(QString &out, int nLevel, const clsGraphChild &g)
{
    const clsExtractData &ext = g.Extract();
    gXmlAppendNumber(out, nLevel, QStringLiteral("GraphTemplateType"), g.GraphTemplate());
    gXmlAppendElement(out, nLevel, QStringLiteral("Title"), g.Title());
    // A graph without a sensor still gets its Sid element, with an empty value.
    gXmlAppendElement(out, nLevel, QStringLiteral("Sid"), g.Sensor() ? g.Sensor()->SensorID() : QString());
    gXmlAppendNumber(out, nLevel, QStringLiteral("DataType"), g.DataType());
    gXmlAppendNumber(out, nLevel, QStringLiteral("GraphType"), g.GraphType());
    gXmlAppendReal(out, nLevel, QStringLiteral("YScaleU"), g.YScaleU());
    gXmlAppendReal(out, nLevel, QStringLiteral("YScaleD"), g.YScaleD());
    gXmlAppendReal(out, nLevel, QStringLiteral("YScaleDiv1"), g.YScaleDiv1());
    gXmlAppendReal(out, nLevel, QStringLiteral("YScaleDiv2"), g.YScaleDiv2());
    gXmlAppendNumber(out, nLevel, QStringLiteral("XBarWidth"), g.XBarWidth());
    gXmlAppendNumber(out, nLevel, QStringLiteral("HouganMode"), g.HouganMode());
    gXmlAppendNumber(out, nLevel, QStringLiteral("HouganDivX"), g.HouganDivX());
    gXmlAppendNumber(out, nLevel, QStringLiteral("HouganDivY"), g.HouganDivY());
    gXmlAppendReal(out, nLevel, QStringLiteral("ValuePerHougan"), g.ValuePerHougan());
    gXmlAppendElement(out, nLevel, QStringLiteral("IsUseStartValue"), gXmlBool(g.IsUseStartValue()));
    gXmlAppendElement(out, nLevel, QStringLiteral("IsUseRuiseki"), gXmlBool(g.IsUseRuiseki()));
    gXmlAppendElement(out, nLevel, QStringLiteral("IsUseLastDepth"), gXmlBool(g.IsUseLastDepth()));
    gXmlAppendElement(out, nLevel, QStringLiteral("IsUseAltitude"), gXmlBool(g.IsUseAltitude()));
    gXmlAppendElement(out, nLevel, QStringLiteral("ExtIsUseInterval"), gXmlBool(ext.IsUseInterval()));
    gXmlAppendNumber(out, nLevel, QStringLiteral("ExtInterval"), ext.Interval());
    // Only the exact text "D" takes the full base date and time; every other mode, a lower-case
    // "d" included, takes BaseTime.
    const bool byTimeOfDay = ext.IntervalMode() != QLatin1String("D");
    gXmlAppendElement(out, nLevel, QStringLiteral("ExtBaseTime"),
                      myDateText(byTimeOfDay ? ext.BaseTime() : ext.BaseDateTime()));
    gXmlAppendElement(out, nLevel, QStringLiteral("ExtIsDateOnly"), gXmlBool(ext.BaseDateTimeIsDateOnly()));
    // Tags stand at the level of the graph's own elements, their content one deeper. With the page
    // at level 1, the graph's elements are at level 2 (8 blanks) and the channel's at level 3 (12
    // blanks). Unused channels are written too, marked by IsUse.
    for (const clsGraphUseCh *ch : g.GraphUseChs()) {
        gXmlAppendTag(out, nLevel, QStringLiteral("<graph_ch>"));
        myXmlGraphUseCh(out, nLevel + 1, *ch);
        gXmlAppendTag(out, nLevel, QStringLiteral("</graph_ch>"));
    }
    for (const clsBaseLine *b : g.BaseLines()) {
        // Skipped before the opening tag, so that a line not meant for the web leaves no empty
        // <baseline> behind.
        if (!b->IsWebOutput())
            continue;
        gXmlAppendTag(out, nLevel, QStringLiteral("<baseline>"));
        myXmlBaseLine(out, nLevel + 1, *b);
        gXmlAppendTag(out, nLevel, QStringLiteral("</baseline>"));
    }
}

// The page is filled inside the build function, not before the call: gWebWriteXmlFile traps a
// std::exception thrown there, logs it under strWho and leaves the old file in place. The function
// is run before that call returns, so capturing by reference holds.
void myWriteGraphFile(const QString &strWho, const QString &strFileName,
                      const std::function<void(clsGraphFrame &)> &fill)
{
    // gWebWriteXmlFile logs a failure; the run goes on with its next file.
    static_cast<void>(gWebWriteXmlFile(strWho, strFileName, [&](QString &out) {
        clsGraphFrame page;
        fill(page);
        out += gXmlDeclaration();
        // gXmlDeclaration ends without a line break, hence the one in front of <lumo>.
        out += QLatin1String("\r\n<lumo>\r\n");
        myAppendXmlGraphFrame(out, 1, page);
        out += QLatin1String("</lumo>\r\n");
    }));
}

} // namespace

QString myXmlGraphFrame(int nLevel, const clsGraphFrame &objGraphFrame)
{
    QString out;
    out.reserve(2048);
    myAppendXmlGraphFrame(out, nLevel, objGraphFrame);
    return out;
}

// The <graph_frame> tags are never indented; nLevel counts for what lies between them. The text is
// added at the end, so what `out` already holds stays.
void myAppendXmlGraphFrame(QString &out, int nLevel, const clsGraphFrame &objGraphFrame)
{
    out += QLatin1String("<graph_frame>\r\n");
    gXmlAppendNumber(out, nLevel, QStringLiteral("XTimeScale"), objGraphFrame.XTimeScale());
    gXmlAppendElement(out, nLevel, QStringLiteral("XTimeUnit"), objGraphFrame.XTimeUnit());
    for (const clsGraphChild *g : objGraphFrame.GraphChilds()) {
        gXmlAppendTag(out, nLevel, QStringLiteral("<graph>"));
        myXmlGraphChild(out, nLevel + 1, *g);
        gXmlAppendTag(out, nLevel, QStringLiteral("</graph>"));
    }
    out += QLatin1String("</graph_frame>\r\n");
}

void myCreateXml_SensorGraph(clsSensor &objSensor, qint32 lngNum)
{
    if (!clsSensorBase::IsValidSensorID(objSensor.SensorID()))
        return;   // never a file name from an ID outside its pattern
    // Number 2 of a sensor "Ab1" would go to "graph_ab1_2.xml". The ID is lowered for the name
    // only, so IDs that differ just in case would share a file. lngNum is not checked here.
    myWriteGraphFile(QStringLiteral("myCreateXml_SensorGraph"),
                     QStringLiteral("graph_") + objSensor.SensorID().toLower() + u'_' + myInt(lngNum)
                         + QStringLiteral(".xml"),
                     [&](clsGraphFrame &page) { objSensor.CreateBuiltInGraph(page, lngNum, false); });
}

void myCreateXml_CustomGraph(clsGraphItem &objGraphItem)
{
    // The ID becomes part of a file name, so one that fails the check writes nothing and logs
    // nothing here.
    if (!clsGraphItems::IsValidGraphItemID(objGraphItem.GraphItemID()))
        return;
    myWriteGraphFile(QStringLiteral("myCreateXml_CustomGraph"),
                     QStringLiteral("graph_") + objGraphItem.GraphItemID().toLower() + QStringLiteral(".xml"),
                     [&](clsGraphFrame &page) { objGraphItem.LoadGraphFrame(page, gSensors, false); });
}
