/*
 * Turns the program's live global state (alarm, folders, sensors, graphs, log and web settings)
 * into XML text. Each public function hands gWebWriteXmlFile a builder that opens the root, calls
 * the block helpers in the order of the file and closes the root. The helpers append to the one
 * string they are given and return nothing; a block's caller writes the surrounding tags, and the
 * indent level grows by one for what is inside. Nothing is copied beforehand, so the text shows
 * the state at the moment the builder runs. The builders only read, except that the alarm limits
 * need a sensor option switched for a short time.
 */
#include "web/modWebXmlFiles.h"

#include "alarm/clsAlarm.h"
#include "alarm/clsAlarmLog.h"
#include "alarm/clsAlarmLogs.h"
#include "alarm/clsAlarmValue.h"
#include "alarm/clsAlarmValues.h"
#include "alarm/modAlarm.h"
#include "core/modIniFileIO.h"
#include "customgraph/clsGraphItems.h"
#include "model/SensorTypeInfo.h"
#include "model/clsFolders.h"
#include "model/clsSensorMoveSpeed.h"
#include "model/clsSensorParts.h"
#include "model/clsSensors.h"
#include "model/modSensorFactory.h"
#include "web/modWebAsp.h"
#include "web/modWebSetting.h"
#include "web/modWebXml.h"

#include <QScopeGuard>

namespace {

// Plain decimal digits, used for values and also to number element names: "LevelName" with 1 gives
// "LevelName1".
QString myInt(qint64 v)
{
    return QString::number(v);
}

// The declaration carries no line end of its own, so the CR LF before "<" puts the root on the
// second line. The root name goes in unescaped, and myRootEnd must get the same one or the file is
// not well formed.
void myRootStart(QString &out, const QString &root)
{
    out += gXmlDeclaration();
    out += QLatin1String("\r\n<");
    out += root;
    out += QLatin1String(">\r\n");
}

void myRootEnd(QString &out, const QString &root)
{
    out += QLatin1String("</");
    out += root;
    out += QLatin1String(">\r\n");
}

// The level count stands ahead of the names, so a reader knows how many numbered elements follow:
// with a count of 3 they are LevelName1 to LevelName3. The same count sets how many limit pairs
// each alarm value gets in myXmlAlarmValue.
void myXmlAlarmStatus(QString &out, int nLevel)
{
    const clsAlarmStatus &st = gAlarm.AlarmStatus();
    const clsAlarmLevels &levels = gAlarm.AlarmLevels();
    gXmlAppendTag(out, nLevel, QStringLiteral("<alarm_status>"));
    const int e = nLevel + 1;
    gXmlAppendNumber(out, e, QStringLiteral("AlarmMode"), gAlarm.AlarmMode());
    gXmlAppendElement(out, e, QStringLiteral("IsUseAlarm"), gXmlBool(gAlarm.IsUseAlarm()));
    gXmlAppendNumber(out, e, QStringLiteral("ZentaiLevel"), st.ZentaiLevel());
    gXmlAppendElement(out, e, QStringLiteral("ZentaiAlarmON"), gXmlBool(st.IsZentaiAlarmON()));
    gXmlAppendElement(out, e, QStringLiteral("KobetuAlarmON"), gXmlBool(st.IsKobetuAlarmON()));
    gXmlAppendElement(out, e, QStringLiteral("IsFlash"), gXmlBool(st.IsFlash()));
    gXmlAppendNumber(out, e, QStringLiteral("AlarmLevelCount"), levels.Count());
    for (qint32 i = 1; i <= levels.Count(); ++i)
        gXmlAppendElement(out, e, QStringLiteral("LevelName") + myInt(i), levels.Item(i)->Name());
    gXmlAppendTag(out, nLevel, QStringLiteral("</alarm_status>"));
}

// Only the inner elements; myXmlFolders adds the tag, because sensor folders and graph folders
// share this form under different tag names.
void myXmlFolder(QString &out, int nLevel, const clsFolder &objFolder)
{
    gXmlAppendNumber(out, nLevel, QStringLiteral("Index"), objFolder.Index());
    gXmlAppendElement(out, nLevel, QStringLiteral("Fid"), objFolder.FolderID());
    gXmlAppendElement(out, nLevel, QStringLiteral("Name"), objFolder.Name());
}

// The folders of one list whose own flag is set, each block followed by an
// empty line.
void myXmlFolders(QString &out, int nLevel, const clsFolders &objFolders, const QString &strTag)
{
    for (const clsFolder *f : objFolders) {
        if (!f->IsWebOutput())
            continue;
        // strTag comes as the bare name, so "sfolder" becomes "<sfolder>" here and "</sfolder>"
        // below.
        gXmlAppendTag(out, nLevel, u'<' + strTag + u'>');
        myXmlFolder(out, nLevel + 1, *f);
        gXmlAppendTag(out, nLevel, QStringLiteral("</") + strTag + u'>');
        out += QLatin1String("\r\n");
    }
}

// Whole numbers and reals go through different helpers. gXmlAppendNumber takes a qint64, so a
// getter that is changed to return a double would still compile there but lose its fraction; it
// would have to move to gXmlAppendReal.
void myXmlSensorPart(QString &out, int nLevel, const clsSensorPart &objPart)
{
    gXmlAppendNumber(out, nLevel, QStringLiteral("Index"), objPart.Index());
    gXmlAppendReal(out, nLevel, QStringLiteral("Depth"), objPart.Depth());
    gXmlAppendNumber(out, nLevel, QStringLiteral("DepthMode"), objPart.DepthMode());
    gXmlAppendReal(out, nLevel, QStringLiteral("Cof"), objPart.Coefficient());
    gXmlAppendReal(out, nLevel, QStringLiteral("StartJitu"), objPart.StartJitu());
    gXmlAppendNumber(out, nLevel, QStringLiteral("StartNama"), objPart.StartNama());
    gXmlAppendNumber(out, nLevel, QStringLiteral("Zero"), objPart.Zero());
    gXmlAppendReal(out, nLevel, QStringLiteral("Param1"), objPart.Param1());
    gXmlAppendReal(out, nLevel, QStringLiteral("Param2"), objPart.Param2());
    gXmlAppendReal(out, nLevel, QStringLiteral("Param3"), objPart.Param3());
}

void myXmlSensorParts(QString &out, int nLevel, const clsSensorParts *objParts)
{
    // A sensor without a part list gets no sensor_part block at all, not an empty one.
    if (!objParts)
        return;
    for (const clsSensorPart *p : *objParts) {
        gXmlAppendTag(out, nLevel, QStringLiteral("<sensor_part>"));
        myXmlSensorPart(out, nLevel + 1, *p);
        gXmlAppendTag(out, nLevel, QStringLiteral("</sensor_part>"));
    }
}

// The limits are asked for by level number from 1, and the number of levels comes from the global
// alarm levels, not from the alarm value itself. With two levels the elements are Up1, Lo1, Up2,
// Lo2 in that order.
void myXmlAlarmValue(QString &out, int nLevel, const clsAlarmValue &objAlarmValue)
{
    gXmlAppendNumber(out, nLevel, QStringLiteral("PartIndex"), objAlarmValue.SensorNum());
    gXmlAppendNumber(out, nLevel, QStringLiteral("DataType"), objAlarmValue.DataType());
    gXmlAppendNumber(out, nLevel, QStringLiteral("Level"), objAlarmValue.Level());
    gXmlAppendElement(out, nLevel, QStringLiteral("IsBadStatus"), gXmlBool(objAlarmValue.IsBadStatus()));
    const qint32 n = gAlarm.AlarmLevels().Count();
    for (qint32 i = 1; i <= n; ++i) {
        gXmlAppendReal(out, nLevel, QStringLiteral("Up") + myInt(i), objAlarmValue.Upper(i));
        gXmlAppendReal(out, nLevel, QStringLiteral("Lo") + myInt(i), objAlarmValue.Lower(i));
    }
}

// The stored limits: a type that shows its limits as altitudes has its
// altitude option off while they are read, and back as it was after.
void myXmlAlarmValues(QString &out, int nLevel, clsSensor &objSensor, const clsAlarmValues *objAlarmValues)
{
    if (!objAlarmValues)
        return;
    const SensorTypeInfo *info = gSensorTypeInfo(objSensor.SensorType());
    const bool wasAltitude = objSensor.IsUseAltitude();
    // All three conditions must hold. A type without an info entry, a type whose limits are not
    // shown as altitudes, or a sensor with the option already off is read as it stands and never
    // touched.
    const bool switchOff = info && info->LimitsAsAltitude && wasAltitude;
    if (switchOff)
        objSensor.setIsUseAltitude(false);
    // The setter works on the live sensor, which the rest of the program also uses. The guard puts
    // the option back on each way out, an exception from the loop included; a plain call after the
    // loop would be skipped then and leave the sensor changed.
    const auto restore = qScopeGuard([&] {
        if (switchOff)
            objSensor.setIsUseAltitude(wasAltitude);
    });
    for (const clsAlarmValue *v : *objAlarmValues) {
        gXmlAppendTag(out, nLevel, QStringLiteral("<alarm_value>"));
        myXmlAlarmValue(out, nLevel + 1, *v);
        gXmlAppendTag(out, nLevel, QStringLiteral("</alarm_value>"));
    }
}

// The sensor is taken by non-const reference only because myXmlAlarmValues may switch its altitude
// option. IsUseAltitude is written before that happens, so the file keeps the user's setting even
// where the limits that follow are read with the option off.
void myXmlSensor(QString &out, int nLevel, clsSensor &objSensor)
{
    gXmlAppendNumber(out, nLevel, QStringLiteral("Index"), objSensor.Index());
    gXmlAppendElement(out, nLevel, QStringLiteral("Sid"), objSensor.SensorID());
    gXmlAppendElement(out, nLevel, QStringLiteral("Fid"), objSensor.FolderID());
    gXmlAppendElement(out, nLevel, QStringLiteral("Name"), objSensor.Name());
    gXmlAppendNumber(out, nLevel, QStringLiteral("FigureNum"), objSensor.FigureNum());
    gXmlAppendElement(out, nLevel, QStringLiteral("IsUseStartValue"), gXmlBool(objSensor.IsUseStartValue()));
    gXmlAppendElement(out, nLevel, QStringLiteral("IsUseRuiseki"), gXmlBool(objSensor.IsUseRuiseki()));
    gXmlAppendElement(out, nLevel, QStringLiteral("IsUseAltitude"), gXmlBool(objSensor.IsUseAltitude()));
    // The two move speeds are optional and independent: a null one leaves out both its unit and
    // its value, so a reader cannot count on these elements being there.
    if (const clsSensorMoveSpeed *m = objSensor.MoveSpeed1()) {
        gXmlAppendElement(out, nLevel, QStringLiteral("MoveSpeed1_Unit"), m->Unit());
        gXmlAppendNumber(out, nLevel, QStringLiteral("MoveSpeed1_Value"), m->Value());
    }
    if (const clsSensorMoveSpeed *m = objSensor.MoveSpeed2()) {
        gXmlAppendElement(out, nLevel, QStringLiteral("MoveSpeed2_Unit"), m->Unit());
        gXmlAppendNumber(out, nLevel, QStringLiteral("MoveSpeed2_Value"), m->Value());
    }
    gXmlAppendElement(out, nLevel, QStringLiteral("SensorTypeName"), objSensor.SensorTypeName());
    gXmlAppendElement(out, nLevel, QStringLiteral("Unit"), objSensor.Unit(1));
    gXmlAppendNumber(out, nLevel, QStringLiteral("WebPermission"), objSensor.WebPermissionNum());
    // One element per data type, numbered from 1: a count of 2 gives WebDataTypePermission1 and
    // WebDataTypePermission2, a count of 0 gives none.
    for (qint32 t = 1; t <= objSensor.DataTypeCount(); ++t)
        gXmlAppendElement(out, nLevel, QStringLiteral("WebDataTypePermission") + myInt(t),
                          myInt(objSensor.WebDataTypePermissionNum(t)));
    gXmlAppendElement(out, nLevel, QStringLiteral("LastDataLine"), objSensor.GetLastLine(false));
    myXmlSensorParts(out, nLevel, objSensor.Parts());
    myXmlAlarmValues(out, nLevel, objSensor, objSensor.AlarmValues());
}

void myXmlSensors(QString &out, int nLevel)
{
    // Unpublished sensors leave no trace in the file. The Index inside a block is the sensor's own
    // and not a running number, so gaps in it are normal. The loop variable is non-const because
    // myXmlSensor needs it so.
    for (clsSensor *s : gSensors) {
        if (!gIsWebPublished(*s))
            continue;
        gXmlAppendTag(out, nLevel, QStringLiteral("<sensor>"));
        myXmlSensor(out, nLevel + 1, *s);
        gXmlAppendTag(out, nLevel, QStringLiteral("</sensor>"));
        out += QLatin1String("\r\n");
    }
}

void myXmlCustomGraph(QString &out, int nLevel, const clsGraphItem &objGraphItem)
{
    gXmlAppendNumber(out, nLevel, QStringLiteral("Index"), objGraphItem.Index());
    gXmlAppendElement(out, nLevel, QStringLiteral("Gid"), objGraphItem.GraphItemID());
    gXmlAppendElement(out, nLevel, QStringLiteral("Fid"), objGraphItem.FolderID());
    gXmlAppendElement(out, nLevel, QStringLiteral("Name"), objGraphItem.Name());
}

// Publication is decided by gIsWebPublished, as for sensors, whereas folders go by their own
// output flag alone.
void myXmlCustomGraphs(QString &out, int nLevel)
{
    for (const clsGraphItem *g : gCustomGraphs) {
        if (!gIsWebPublished(*g))
            continue;
        gXmlAppendTag(out, nLevel, QStringLiteral("<custom_graph>"));
        myXmlCustomGraph(out, nLevel + 1, *g);
        gXmlAppendTag(out, nLevel, QStringLiteral("</custom_graph>"));
        out += QLatin1String("\r\n");
    }
}

// "<log>" and "</log>" stand unindented; the elements at the level.
void myXmlAlarmLogs(QString &out, int nLevel)
{
    // Log lines are numbered from 1, and the blocks keep the order of the log.
    for (qint32 i = 1; i <= gLogAlarm.Count(); ++i) {
        out += QLatin1String("<log>\r\n");
        // Made anew for each line, so that no field of an earlier entry can show up in a later
        // one.
        clsAlarmLog log;
        // A line that cannot be converted still gets its tags, with nothing between them, so the
        // number of log blocks equals the number of log lines.
        if (clsAlarmLogs::ConvToAlarmLog(gLogAlarm.Line(i), log)) {
            gXmlAppendElement(out, nLevel, QStringLiteral("DateTime"), log.DateTimeText());
            gXmlAppendNumber(out, nLevel, QStringLiteral("Type"), log.LogType());
            gXmlAppendElement(out, nLevel, QStringLiteral("Text"), log.Text());
            gXmlAppendElement(out, nLevel, QStringLiteral("Sid"), log.SensorID());
            gXmlAppendNumber(out, nLevel, QStringLiteral("DataType"), log.DataType());
            gXmlAppendNumber(out, nLevel, QStringLiteral("PartIndex"), log.SensorNum());
            gXmlAppendElement(out, nLevel, QStringLiteral("Value"), log.Value());
            gXmlAppendElement(out, nLevel, QStringLiteral("AlarmValue"), log.AlarmValue());
            gXmlAppendElement(out, nLevel, QStringLiteral("UL"), log.UL());
            gXmlAppendNumber(out, nLevel, QStringLiteral("Level"), log.Level());
        }
        out += QLatin1String("</log>\r\n");
    }
}

} // namespace

// Uses the root name "lumo", the same as lumo.xml, though the content differs. The elements are
// written at level 0 and so stand unindented.
void myCreateXml_WebTitle()
{
    // gWebWriteXmlFile logs a failure; the run goes on with its next file.
    static_cast<void>(gWebWriteXmlFile(QStringLiteral("myCreateXml_WebTitle"), QStringLiteral("web_title.xml"), [](QString &out) {
        const QString root = QStringLiteral("lumo");
        myRootStart(out, root);
        // The title may hold several lines; the escaping keeps CR and LF, so the line breaks reach
        // the file.
        gXmlAppendElement(out, 0, QStringLiteral("web_title"), gWebTitle);
        // One element carries both the switch and the minutes: 30 with the notice on gives "30",
        // with it off "0". The settings page accepts 1 as the smallest time, so 0 stays free to
        // mean off.
        gXmlAppendElement(out, 0, QStringLiteral("delay_notice"),
                          gIsUseDelayNotice ? myInt(gDelayNoticeTime) : QStringLiteral("0"));
        myRootEnd(out, root);
    }));
}

void myCreateXml_Lumo()
{
    // gWebWriteXmlFile logs a failure; the run goes on with its next file.
    static_cast<void>(gWebWriteXmlFile(QStringLiteral("myCreateXml_Lumo"), QStringLiteral("lumo.xml"), [](QString &out) {
        const QString root = QStringLiteral("lumo");
        // An estimate that saves repeated growing, not a limit: ten sensors reserve 4096 + 20480 =
        // 24576 characters, and a longer text still fits because the string grows by itself.
        out.reserve(4096 + 2048 * gSensors.Count());
        myRootStart(out, root);
        myXmlAlarmStatus(out, 1);
        out += QLatin1String("\r\n");
        // Sensor folders and graph folders come from separate lists but share one builder; only
        // the tag tells them apart in the file.
        myXmlFolders(out, 1, gFolders, QStringLiteral("sfolder"));
        myXmlFolders(out, 1, gCustomGraphFolders, QStringLiteral("gfolder"));
        myXmlSensors(out, 1);
        myXmlCustomGraphs(out, 1);
        myRootEnd(out, root);
    }));
}

// The entries are parsed again from the log's text lines on each call, so the cost grows with the
// length of the log.
void myCreateXml_AlarmLog()
{
    // gWebWriteXmlFile logs a failure; the run goes on with its next file.
    static_cast<void>(gWebWriteXmlFile(QStringLiteral("myCreateXml_AlarmLog"), QStringLiteral("alarm_log.xml"), [](QString &out) {
        const QString root = QStringLiteral("alarm_log");
        // For 100 log lines this is 1024 + 51200 = 52224 characters.
        out.reserve(1024 + 512 * gLogAlarm.Count());
        myRootStart(out, root);
        myXmlAlarmLogs(out, 1);
        myRootEnd(out, root);
    }));
}
