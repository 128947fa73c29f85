/*
 * Holds the behaviour shared by the sensor types: loading, saving and copying the settings in
 * "sensor.ini", the built-in graphs with their defaults in "graph.ini", number texts, and the last
 * data line. Tables of keys drive the settings, the points and the graph defaults, so load, save
 * and copy work from one description. A load reads the setting keys, then the points, the last
 * line and the owned objects, and a save writes them in the same order. Methods that change the
 * sensor move its change stamp, and the save relies on that stamp to see that nothing needs
 * writing.
 */
#include "sensors/common/clsSensorFrame.h"

#include "alarm/clsAlarm.h"
#include "alarm/clsAlarmValues.h"
#include "alarm/modAlarm.h"
#include "alarm/modAlarmValuesCopy.h"
#include "core/KvError.h"
#include "core/clsIndexedNames.h"
#include "core/clsIniFile.h"
#include "core/modNumberText.h"
#include "core/modGlobals.h"
#include "core/modIniFileIO.h"
#include "core/modIniKeys.h"
#include "core/modIniValue.h"
#include "graph/clsGraphChild.h"
#include "graph/clsGraphFrame.h"
#include "graph/clsGraphUseChs.h"
#include "core/modMyApp.h"
#include "import/clsLinkTms.h"
#include "import/modSensorChangeStamp.h"
#include "import/modSensorLinks.h"
#include "model/clsBaseLines.h"
#include "model/clsCsvLine.h"
#include "model/clsCsvLines.h"
#include "model/clsDataGridModel.h"
#include "model/clsDataJitu.h"
#include "model/clsExtractData.h"
#include "model/clsSensorMoveSpeed.h"
#include "model/clsSensorParts.h"
#include "model/modSensorFactory.h"

#include <QStringBuilder>

#include <cmath>
#include <exception>
#include <limits>
#include <map>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

// Called from the constructor's initialiser list, so an unknown type code makes the construction
// itself throw and no sensor without type data can exist.
const SensorTypeInfo &myTypeInfo(qint32 lngSensorType)
{
    const SensorTypeInfo *t = gSensorTypeInfo(lngSensorType);
    if (!t)
        throw KvError(KvMsg::IndexOutOfRange());
    return *t;
}

} // namespace

clsSensorFrame::clsSensorFrame(qint32 lngSensorType, qint32 lngDataTypeCount, bool hasMoveSpeeds,
                               const QString &strUnit1, const QString &strUnit2)
    : m_type(myTypeInfo(lngSensorType)),
      m_parts(std::make_unique<clsSensorParts>()),
      m_links(std::make_unique<clsLinkTms>()),
      m_alarmValues(std::make_unique<clsAlarmValues>())
{
    m_alarmValues->SetParent(this);
    // Both move speeds are made or neither; for a type without them the pointers stay null, which
    // the load, the save and myHasDerivedColumns test.
    if (hasMoveSpeeds) {
        m_moveSpeed1 = std::make_unique<clsSensorMoveSpeed>();
        m_moveSpeed1->setUnit(strUnit1);
        m_moveSpeed1->setValue(1);
        m_moveSpeed2 = std::make_unique<clsSensorMoveSpeed>();
        m_moveSpeed2->setUnit(strUnit2);
        m_moveSpeed2->setValue(1);
    }
    setWebDataTypeCount(lngDataTypeCount);
    // The same mask the load takes when "WebPermission" is missing.
    setWebPermissionNum(255);
}

// Defined here because deleting through std::unique_ptr needs the complete types of the owned
// objects.
clsSensorFrame::~clsSensorFrame() = default;

QString clsSensorFrame::TypeCode() const
{
    return QString::fromLatin1(m_type.Code);
}

qint32 clsSensorFrame::SensorType() const
{
    return m_type.Type;
}

QString clsSensorFrame::SensorTypeName() const
{
    return m_type.TypeName.toString();
}

QString clsSensorFrame::SettingsFileName() const
{
    return DataDirFile(QLatin1String("sensor.ini"));
}

void clsSensorFrame::myThrowTypeMismatch()
{
    throw KvError(KvMsg::TypeMismatch());
}

void clsSensorFrame::myLogError(const char *member, const QString &description) const
{
    gLogDebug.Add(1, QStringLiteral("clsSensor") + TypeCode() + QLatin1Char('.') + QLatin1String(member)
                         + QStringLiteral("()Err = ") + description);
}

bool clsSensorFrame::LoadSensorParameter()
{
    // The stamp moves before anything is read, so a load that breaks off half way also counts as a
    // change. Values set before the failure stay in the sensor.
    TouchChangeStamp();
    try {
        clsIniFile ini(SettingsFileName());
        // Every key of the load is read from one checked copy of the file.
        clsIniBatch batch(ini);
        // A file that is there but cannot be read is no file of defaults.
        const QString readError = ini.ReadError();
        if (!readError.isEmpty())
            throw KvError(readError + QStringLiteral(" IniFileName = ") + ini.FileName());
        myLoadSettings(ini);
        return true;
    } catch (const std::exception &e) {
        myLogError("LoadSensorParameter", gErrorDescription(e));
    }
    return false;
}

namespace {

// Sets the file's write check and takes it off again on every exit.
struct WriteCheckScope
{
    WriteCheckScope(clsIniFile &ini, clsIniWriteCheck &check) : m_ini(ini) { m_ini.setWriteCheck(&check); }
    // Taking the check off in the destructor matters when mySaveSettings throws: the file must not
    // keep pointing at the check.
    ~WriteCheckScope() { m_ini.setWriteCheck(nullptr); }
    WriteCheckScope(const WriteCheckScope &) = delete;
    WriteCheckScope &operator=(const WriteCheckScope &) = delete;
    clsIniFile &m_ini;
};

} // namespace

// Tells whether a save can be skipped, in two stages. If the file still has the revision
// m_saveCheck knows and the sensor still has the stamp remembered from then, nothing can differ
// and no key is visited. If just the stamp moved, the save runs once under the check to compare
// the values. With any other revision the answer is false and the full save follows.
bool clsSensorFrame::mySaveWritesNothing(clsIniFile &ini, quint64 revision)
{
    if (!m_saveCheck.IsProofFor(revision))
        return false;
    // Every value the save writes is the sensor's (its settings, points,
    // move speeds, monitored values, links and last line), and each change
    // of any of them moves the sensor's change stamp.
    if (m_saveStamp != 0 && gSensorChangeStamp(*this) == m_saveStamp)
        return true;
    // 0 means that no stamp is remembered. It is cleared before the comparison, so that a
    // difference or a failure leaves nothing for the short way to trust next time.
    m_saveStamp = 0;
    if (!m_saveCheck.BeginCheck(revision))
        return false;
    bool ok = false;
    try {
        WriteCheckScope scope(ini, m_saveCheck);
        ok = mySaveSettings(ini);
    } catch (const std::exception &) {
        ok = false;   // the real save that follows meets it again and logs it
    }
    // EndCheck stands first so that it runs even when ok is false; the other way round, && would
    // skip it and leave the check open.
    const bool same = m_saveCheck.EndCheck() && ok;
    // The values were found equal although the stamp had moved, so the new stamp is remembered and
    // the next unchanged save takes the short way.
    if (same)
        m_saveStamp = gSensorChangeStamp(*this);
    return same;
}

bool clsSensorFrame::SaveSensorParameter()
{
    // A save that finds the file already holding every value leaves the
    // change stamp alone (nothing of the sensor changed); every other save
    // moves it, as before.
    try {
        clsIniFile ini(SettingsFileName());
        clsIniBatch batch(ini);
        // Taken before any write: it decides whether the earlier record still fits the file, and
        // later marks the start of the new record.
        const quint64 before = ini.Revision();
        bool keysOk = true;
        bool fileOk = true;
        if (mySaveWritesNothing(ini, before)) {
            fileOk = batch.result();   // nothing to write
        } else {
            // Must come before the stamp is remembered below. Moving it afterwards would make the
            // remembered stamp outdated at once.
            TouchChangeStamp();
            m_saveCheck.BeginRecord();
            try {
                WriteCheckScope scope(ini, m_saveCheck);
                keysOk = mySaveSettings(ini);
            } catch (...) {
                // A recording broken off by an exception is discarded before the exception goes on
                // to the outer handler, which logs it.
                m_saveCheck.Clear();
                throw;
            }
            fileOk = batch.result();
            const quint64 after = ini.Revision();
            m_saveCheck.EndRecord(keysOk && fileOk, before, after);
            // The stamp is remembered just when the record is valid for the file as it now is;
            // otherwise 0 makes the next save compare or write again.
            m_saveStamp = m_saveCheck.IsProofFor(after) ? gSensorChangeStamp(*this) : 0;
        }
        if (keysOk && fileOk)
            return true;
        // Reached without an exception, when a key or the file as a whole could not be written.
        myLogError("SaveSensorParameter", QStringLiteral("設定を書き込めませんでした。 IniFileName = ")
                                              + ini.FileName());
    } catch (const std::exception &e) {
        TouchChangeStamp();
        myLogError("SaveSensorParameter", gErrorDescription(e));
    }
    return false;
}

// ---- Built-in graphs ------------------------------------------------------------------

QString clsSensorFrame::GraphDefaultsFileName() const
{
    return DataDirFile(QLatin1String("graph.ini"));
}

// Replaces the frame's graphs by one built-in graph of the given type and takes the frame's time
// axis and size from it.
void clsSensorFrame::CreateBuiltInGraph(clsGraphFrame &objGraphFrame, qint32 lngNum, bool bIsBufLoad)
{
    TouchChangeStamp();
    clsGraphChilds &graphs = objGraphFrame.GraphChilds();
    // Removing from the front leaves the last graph of the list. It stays for now as the possible
    // giver of its buffer.
    while (graphs.Count() > 1)
        graphs.Remove(1);
    // The list has already been cut to at most one graph here, so a wrong number throws with that
    // graph still in place.
    if (lngNum < 1 || lngNum > GraphTypeCount())
        throw KvError(KvMsg::IndexOutOfRange());
    // The old graph goes only after the new one was added, so that a graph
    // of the same data file hands its loaded buffer over.
    clsGraphChild *graph = graphs.Add(this, lngNum, bIsBufLoad);
    if (!graph)
        throw KvError(KvMsg::IndexOutOfRange());
    LoadGraphDefault(*graph, lngNum);
    // The new graph was added behind the old one, so removing from the front drops the old one and
    // keeps the new one.
    while (graphs.Count() > 1)
        graphs.Remove(1);
    // These values come from the graph's defaults, so they can be copied only after
    // LoadGraphDefault has run.
    objGraphFrame.setXTimeScale(graph->XTimeScale());
    objGraphFrame.setXTimeUnit(graph->XTimeUnit());
    objGraphFrame.setXTimeOption(1);
    objGraphFrame.setDisplaySizeW(graph->DisplaySizeW());
    objGraphFrame.setDisplaySizeH(graph->DisplaySizeH());
}

// Reads one section per graph type, for example "GRAPH_TYPE3" for type 3, and SaveGraphDefault
// writes the same one. The key table is run against a target that joins the graph with this
// sensor, because some defaults, such as the title, come from the sensor.
bool clsSensorFrame::LoadGraphDefault(clsGraphChild &objGraph, qint32 lngGraphType)
{
    TouchChangeStamp();
    return gTrapIniLoad(QStringLiteral("clsSensor") + TypeCode() + QStringLiteral(".LoadGraphDefault()Err = "),
                        GraphDefaultsFileName(), QStringLiteral("GRAPH_TYPE") + QString::number(lngGraphType),
                        [&](clsIniFile &ini) {
        objGraph.setGraphType(lngGraphType);
        GraphKeyTarget target{&objGraph, this};
        myGraphKeys(lngGraphType).Load(target, ini);
    });
}

bool clsSensorFrame::SaveGraphDefault(clsGraphChild &objGraph, qint32 lngGraphType)
{
    TouchChangeStamp();
    return gTrapIniSave(QStringLiteral("clsSensor") + TypeCode() + QStringLiteral(".SaveGraphDefault()Err = "),
                        GraphDefaultsFileName(), QStringLiteral("GRAPH_TYPE") + QString::number(lngGraphType),
                        [&](clsIniFile &ini) {
        return myGraphKeys(lngGraphType).Save(GraphKeyTarget{&objGraph, this}, ini);
    });
}

const clsSensorFrame::GraphKeys &clsSensorFrame::myGraphKeys(qint32 lngGraphType) const
{
    // One table per class and graph type, made when first read or written.
    static std::map<std::pair<std::type_index, qint32>, std::unique_ptr<GraphKeys>> tables;
    // typeid(*this) gives the class of the actual object, so each derived type gets its own
    // tables. As sensors of that class share a table, its functions must take the sensor from the
    // target and not capture one.
    std::unique_ptr<GraphKeys> &keys = tables[{std::type_index(typeid(*this)), lngGraphType}];
    if (!keys) {
        // Built aside and stored when complete. If building throws, the entry stays null and the
        // next call builds it again.
        auto made = std::make_unique<GraphKeys>();
        myBuildGraphKeys(*made, lngGraphType);
        keys = std::move(made);
    }
    return *keys;
}

// Adds an entry without a name and without a save function. It runs at its place in the load
// order, reads nothing from the file and can therefore override what earlier keys have set.
void clsSensorFrame::myAddGraphStep(GraphKeys &keys, std::function<void(GraphKeyTarget &)> step)
{
    GraphKeys::Key k;
    k.load = [step = std::move(step)](GraphKeyTarget &t, const clsIniFile &) { step(t); };
    keys.AddKey(std::move(k));
}

void clsSensorFrame::myAddGraphAxisKeys(GraphKeys &keys, const GraphScaleDefaults &d, bool bWithYScaleD)
{
    using G = clsGraphChild;
    GraphKeys::Key unit;
    unit.name = QStringLiteral("XTimeUnit");
    // When the key is missing, the graph keeps the unit it already has.
    unit.load = [](GraphKeyTarget &t, const clsIniFile &ini) {
        t.Graph->setXTimeUnit(ini.ReadStr(QStringLiteral("XTimeUnit"), t.Graph->XTimeUnit()));
    };
    unit.save = [](const GraphKeyTarget &t, clsIniFile &ini) {
        return ini.WriteStr(QStringLiteral("XTimeUnit"), t.Graph->XTimeUnit());
    };
    keys.AddKey(std::move(unit));
    myAddGraphKey(keys, QStringLiteral("XtimeScale"), &G::XTimeScale, &G::setXTimeScale);
    myAddGraphKey(keys, QStringLiteral("YScaleU"), &G::YScaleU, &G::setYScaleU, d.YScaleU);
    if (bWithYScaleD)
        myAddGraphKey(keys, QStringLiteral("YScaleD"), &G::YScaleD, &G::setYScaleD, d.YScaleD);
    myAddRenamedGraphKey(keys, QStringLiteral("YScaleDev1"), QStringLiteral("YScaleDiv1"), &G::YScaleDiv1,
                         &G::setYScaleDiv1, d.YScaleDiv1);
    myAddRenamedGraphKey(keys, QStringLiteral("YScaleDev2"), QStringLiteral("YScaleDiv2"), &G::YScaleDiv2,
                         &G::setYScaleDiv2, d.YScaleDiv2);
}

void clsSensorFrame::myAddGraphGridKeys(GraphKeys &keys)
{
    using G = clsGraphChild;
    myAddRenamedGraphKey(keys, QStringLiteral("HouganDevX"), QStringLiteral("HouganDivX"), &G::HouganDivX,
                         &G::setHouganDivX);
    myAddRenamedGraphKey(keys, QStringLiteral("HouganDevY"), QStringLiteral("HouganDivY"), &G::HouganDivY,
                         &G::setHouganDivY);
}

void clsSensorFrame::myAddGraphSizeKeys(GraphKeys &keys)
{
    using G = clsGraphChild;
    // A missing size gives 650 by 400, which CreateBuiltInGraph then hands on to the frame.
    myAddGraphKey(keys, QStringLiteral("DisplaySizeW"), &G::DisplaySizeW, &G::setDisplaySizeW, 650);
    myAddGraphKey(keys, QStringLiteral("DisplaySizeH"), &G::DisplaySizeH, &G::setDisplaySizeH, 400);
}

// Appends the end of a graph table: the title, the channels, the base lines and, if wanted, the
// extraction keys. The entries' names stand for whole groups where a load or save function handles
// several keys.
void clsSensorFrame::myAddGraphTail(GraphKeys &keys, qint32 lngGraphType, GraphChannels channels, bool bWithExtract)
{
    GraphKeys::Key title;
    title.name = QStringLiteral("GraphTitle");
    title.load = [lngGraphType](GraphKeyTarget &t, const clsIniFile &ini) {
        // The default title is made by a function, so the sensor is asked for it just when the key
        // is missing. It is encoded first because it takes the place of a text from the file.
        t.Graph->setTitle(gReadIniValue(ini, u"GraphTitle", gIniTextToText, [&] {
            return gEncodeIniText(t.Sensor->myGraphTitleDefault(lngGraphType));
        }));
    };
    title.save = [](const GraphKeyTarget &t, clsIniFile &ini) {
        return gWriteIniText(ini, QStringLiteral("GraphTitle"), t.Graph->Title());
    };
    keys.AddKey(std::move(title));

    // The channels: the one place that reads and writes a graph's channel
    // list among the graph defaults.
    GraphKeys::Key chs;
    if (channels == GraphChannels::One) {
        chs.name = QStringLiteral("LineColor");
        chs.load = [](GraphKeyTarget &t, const clsIniFile &ini) {
            clsGraphUseChs &list = t.Graph->GraphUseChs();
            // The list is emptied before the one channel is added, so loading twice still leaves a
            // single channel. Its own initial colour serves as the default.
            list.Clear();
            clsGraphUseCh *ch = list.Add();
            ch->setLineColor(gReadIniLong(ini, QStringLiteral("LineColor"), ch->LineColor()));
        };
        chs.save = [](const GraphKeyTarget &t, clsIniFile &ini) {
            // Channels count from 1. A graph without channels writes the default colour, so the
            // key is present in either case.
            const clsGraphUseCh *ch = t.Graph->GraphUseChs().Item(1);
            return gWriteIniLong(ini, QStringLiteral("LineColor"), ch ? ch->LineColor() : clsGraphUseCh::DefaultLineColor);
        };
    } else {
        chs.name = QStringLiteral("GraphUseChCount");
        chs.load = [](GraphKeyTarget &t, const clsIniFile &ini) {
            t.Graph->LoadChannelKeys(ini, t.Sensor->Parts()->Count());
        };
        chs.save = [](const GraphKeyTarget &t, clsIniFile &ini) {
            // The channel keys are written even when the count could not be; the result is true
            // just when both succeeded.
            const bool ok = gWriteIniLong(ini, QStringLiteral("GraphUseChCount"), t.Graph->GraphUseChs().Count());
            return t.Graph->SaveChannelKeys(ini) && ok;
        };
    }
    keys.AddKey(std::move(chs));

    GraphKeys::Key baseLines;
    baseLines.name = QStringLiteral("BaseLineCount");
    baseLines.load = [](GraphKeyTarget &t, const clsIniFile &ini) {
        // The list holds its keys in one batch of the file, which the load
        // was given as its own (LoadGraphDefault's, never a const one).
        t.Graph->BaseLines().LoadList(const_cast<clsIniFile &>(ini));
    };
    baseLines.save = [](const GraphKeyTarget &t, clsIniFile &ini) { return t.Graph->BaseLines().SaveList(ini); };
    keys.AddKey(std::move(baseLines));

    if (!bWithExtract)
        return;
    GraphKeys::Key extract;
    extract.name = QStringLiteral("ExtractIsUseInterval");
    extract.load = [](GraphKeyTarget &t, const clsIniFile &ini) {
        t.Graph->Extract().setIsUseRange(false);
        t.Graph->LoadExtractKeys(ini, false);
    };
    extract.save = [](const GraphKeyTarget &t, clsIniFile &ini) { return t.Graph->SaveExtractKeys(ini, false); };
    keys.AddKey(std::move(extract));
}

void clsSensorFrame::setFigureNum(qint32 v)
{
    // More decimals than a double holds digits come from no dialog, only
    // from a damaged file: its load fails here.
    if (v > MaxFigureNum)
        throw KvError(KvMsg::IndexOutOfRange());
    clsSensorBase::setFigureNum(v);
    // Read back from the base class, so that the format text and m_decimals follow the value it
    // stored. FormatNumber works from m_decimals, so the number of decimals must be changed
    // through this method.
    const qint32 decimals = FigureNum();
    m_numberFormat = gGetDecimalFormat(decimals);
    m_decimals = decimals;
}

QString clsSensorFrame::FormatNumber(double value) const
{
    return gFormatFixed(value, m_decimals);
}

// Gives the text of a cell, or "OVER_F" for infinity, for NaN and for a number the cell parser
// refuses, such as 100000.
QString clsSensorFrame::ValueText(double value) const
{
    clsDataJitu jitu;
    if (!std::isfinite(value) || !jitu.AnalyzeNum(value))
        return QStringLiteral("OVER_F");
    return FormatNumber(value);
}

// Gives the number a reader of the cell would get, without making the text: 1.26 with one decimal
// gives 1.3. NaN stands where ValueText would write "OVER_F", so a caller must test for it before
// calculating.
double clsSensorFrame::ValueTextNumber(double value) const
{
    // ValueText's tests (the range of clsDataJitu), then the number of the
    // text FormatNumber writes, as the cell's reader takes it (within the
    // range)
    const auto inRange = [](double x) { return x >= -99999.0 && x <= 99999.0; };
    double read = 0;
    if (!std::isfinite(value) || !inRange(value) || !gFixedTextValue(value, m_decimals, read) || !inRange(read))
        return std::numeric_limits<double>::quiet_NaN();
    return read;
}

QString clsSensorFrame::NameWithType() const
{
    return QStringLiteral("（") % SensorTypeName() % QStringLiteral("）") % Name();
}

// Rewrites a number with the sensor's decimals. A text that is no valid number comes back as the
// parser's own text and is not formatted.
QString clsSensorFrame::FormatValue(const QString &strValue) const
{
    clsDataJitu jitu;
    if (jitu.AnalyzeText(strValue))
        return FormatNumber(jitu.Value());
    return jitu.Text();
}

QString clsSensorFrame::GetLastLine(bool bIsOption) const
{
    const QString text = LastLineText(Cols());
    if (!bIsOption)
        return text;
    // The calculation works on a copy of the line, so asking for the calculated form leaves the
    // stored line as it was.
    clsCsvLine row(text);
    CalcValue(row);
    return row.Line();
}

void clsSensorFrame::SetLastLine(const QString &strTemp)
{
    // An empty text goes straight to the base class, as there is no row to recalculate.
    if (strTemp.isEmpty()) {
        clsSensorBase::SetLastLine(strTemp);
        return;
    }
    clsCsvLine row(strTemp);
    // Recalculated in a local row first; if this throws, the stored last line is still the old
    // one.
    ReCalcValue(row);
    LastLine() = row;
}

// ---- Data types with move speeds ----------------------------------------------

QString clsSensorFrame::MoveSpeedLabel(qint32 lngDataType) const
{
    switch (lngDataType) {
    case 1:
        return IsUseStartValue() ? QStringLiteral("変位値") : QStringLiteral("測定値");
    case 2:
        // Types 2 and 3 use the move speed objects without a test, so they may be asked for only
        // on a sensor constructed with move speeds.
        return MoveSpeed1()->GetName();
    case 3:
        return MoveSpeed2()->GetName();
    default:
        return QString();
    }
}

QString clsSensorFrame::MoveSpeedDataTypeName(qint32 lngDataType) const
{
    const QString label = MoveSpeedLabel(lngDataType);
    // The label of type 1 already ends in "値", so the ending is added to the two speeds alone; an
    // unknown type keeps its empty label.
    return lngDataType == 2 || lngDataType == 3 ? label + QStringLiteral("値") : label;
}

// Builds the unit of a speed from the unit of the value: "mm" with the suffix "d" gives "mm/d". An
// unknown data type gives an empty text.
QString clsSensorFrame::MoveSpeedUnit(const QString &strValueUnit, qint32 lngDataType) const
{
    switch (lngDataType) {
    case 1:
        return strValueUnit;
    case 2:
        return strValueUnit + QLatin1Char('/') + MoveSpeed1()->GetSuffix();
    case 3:
        return strValueUnit + QLatin1Char('/') + MoveSpeed2()->GetSuffix();
    default:
        return QString();
    }
}

// ---- Derived columns and the end of AddByJitu ---------------------------------------

bool clsSensorFrame::myHasDerivedColumns() const
{
    return m_moveSpeed1 && m_moveSpeed2;
}

void clsSensorFrame::myCalcDerivedColumns(clsCsvLine &row, const clsCsvLines *objCsvBuf,
                                          const MoveSpeedGridRows *objGrid, MoveSpeedValues values) const
{
    // Callers need not ask whether the type has derived columns; without move speeds the row stays
    // as it is.
    if (myHasDerivedColumns())
        gCalcMoveSpeedColumns(*this, NumberFormat(), row, objCsvBuf, objGrid, values);
}

void clsSensorFrame::GridReCalcLine(clsDataGridModel &objGrid, qint32 lngCurRow)
{
    TouchChangeStamp();
    GridReCalcLineOn(objGrid, lngCurRow);
}

void clsSensorFrame::myMergeRow(clsCsvLines &objCsvBuf, clsCsvLine &objAddLine, clsAlarm *objAlarm)
{
    TouchChangeStamp();
    // The order matters: the row goes to its sorted place first, because myBringLastLineForward
    // takes the last row of the buffer as the newest. The alarm check runs before the last line is
    // brought forward.
    objCsvBuf.AddSort(objAddLine);
    gCheckAlarmLine(*this, objAddLine, objAlarm);
    myBringLastLineForward(objCsvBuf);
}

void clsSensorFrame::myBringLastLineForward(const clsCsvLines &objCsvBuf)
{
    TouchChangeStamp();
    if (objCsvBuf.Count() == 0)
        return;
    // Rows count from 1 and the buffer is sorted, so the row at Count is the newest.
    const QString newest = objCsvBuf.RowText(objCsvBuf.Count());
    // The buffer has just reported at least one row, so an empty text is treated as an error and
    // does not overwrite the last line.
    if (newest.isEmpty())
        throw KvError(KvMsg::IndexOutOfRange());
    const qsizetype comma = newest.indexOf(QLatin1Char(','));
    // The time is the text before the first comma, or the whole row when it has no comma.
    const QStringView newestTime = QStringView(newest).left(comma < 0 ? newest.size() : comma);
    clsCsvLine &last = LastLine();
    // A last line without cells has an empty time, which sorts before any other text, so the
    // newest row replaces it.
    const QStringView lastTime = last.ChCount() < 0 ? QStringView() : last.ItemView(0);
    // The times are compared as text, which matches their order in time as long as they share one
    // fixed-width form. An equal time does not return here, so a corrected row of the same time
    // replaces the stored one.
    if (lastTime.compare(newestTime) > 0)
        return;
    // The stored row as it is, cut or padded to Cols cells.
    last.setLine(newest);
    last.setChCount(Cols());
}

// ---- Point keys ------------------------------------------------------------------

const std::pair<const char *, QString> *clsSensorFrame::myPointKeyTexts(std::span<const SensorPointKey> keys)
{
    // Every point reads and writes the same keys: their texts are made once
    // and kept while the same key table comes back (a key's name is a
    // literal, told by its address). Valid until the next call.
    KV_LOADER_THREAD_LOCAL std::vector<std::pair<const char *, QString>> texts;
    // The list grows but never shrinks. After a table of five keys, a table of three replaces at
    // most the first three texts and leaves the other two, so callers must stay within the size of
    // their own table.
    for (size_t i = 0; i < keys.size(); ++i) {
        const char *name = keys[i].Key;
        if (i >= texts.size())
            texts.emplace_back(name, QString::fromLatin1(name));
        else if (texts[i].first != name)
            texts[i] = {name, QString::fromLatin1(name)};
    }
    return texts.data();
}

void clsSensorFrame::myLoadPointKeys(const clsIniFile &ini, clsSensorPart &part,
                                     std::span<const SensorPointKey> keys)
{
    // For a single point. A loop over points fetches the texts once and calls the other overload.
    myLoadPointKeys(ini, part, keys, myPointKeyTexts(keys));
}

void clsSensorFrame::myLoadPointKeys(const clsIniFile &ini, clsSensorPart &part,
                                     std::span<const SensorPointKey> keys,
                                     const std::pair<const char *, QString> *kept)
{
    // kept must hold the texts of this same table in the same order, since key and text are paired
    // by index.
    for (size_t i = 0; i < keys.size(); ++i) {
        const SensorPointKey &k = keys[i];
        const QString &key = kept[i].second;
        // The current value is the default, made into text only when the
        // key is missing.
        const double current = k.Read(part);
        const auto currentText = [current] { return gDoubleToText(current); };
        switch (k.Kind) {
        case PointKeyKind::Double:
            k.Write(part, gReadIniValue(ini, key, gIniTextToDouble, currentText));
            break;
        case PointKeyKind::Long:
            // The default is written as a whole number, the form the whole-number reader expects,
            // so 5.0 becomes "5".
            k.Write(part, gReadIniValue(ini, key, gIniTextToLong,
                                        [current] { return QString::number(qint64(current)); }));
            break;
        case PointKeyKind::WholeDouble: {
            // Read as a number and then rounded, halves to even: "2.5" gives 2 and "3.5" gives 4.
            // A result beyond 32 bits comes back empty and ends the load with an overflow.
            const auto whole = gDoubleToLong(gReadIniValue(ini, key, gIniTextToDouble, currentText));
            if (!whole)
                throw KvError(KvMsg::Overflow());
            k.Write(part, double(*whole));
            break;
        }
        }
    }
}

bool clsSensorFrame::mySavePointKeys(clsIniFile &ini, const clsSensorPart &part,
                                     std::span<const SensorPointKey> keys)
{
    bool ok = true;
    const std::pair<const char *, QString> *kept = myPointKeyTexts(keys);
    for (size_t i = 0; i < keys.size(); ++i) {
        const SensorPointKey &k = keys[i];
        const QString &key = kept[i].second;
        // Only Long is written as a whole number; Double and WholeDouble share the other branch.
        // Each write stands before "&& ok", so one failed key does not stop the following ones.
        if (k.Kind == PointKeyKind::Long)
            ok = gWriteIniLong(ini, key, qint64(k.Read(part))) && ok;
        else
            ok = gWriteIniDouble(ini, key, k.Read(part)) && ok;
    }
    return ok;
}

void clsSensorFrame::myCopyPointKeys(const clsSensorPart &src, clsSensorPart &dst,
                                     std::span<const SensorPointKey> keys)
{
    // The values travel as double, which holds every 32-bit whole number exactly, so the Long keys
    // lose nothing.
    for (const SensorPointKey &k : keys)
        k.Write(dst, k.Read(src));
}

// ---- Points of a type with a variable number of points -----------------------------

void clsSensorFrame::mySetPointCount(qint32 lngCount)
{
    TouchChangeStamp();
    // A negative count, for example from the file, becomes 0 and removes all points.
    const qint32 n = lngCount < 0 ? 0 : lngCount;
    clsSensorParts *parts = m_parts.get();
    if (parts->Count() < n) {
        parts->Reserve(n);
        while (parts->Count() < n)
            parts->Add();
    } else {
        // Points are removed from the end, so the remaining ones keep their numbers and the links
        // to them stay right.
        while (parts->Count() > n)
            parts->Remove(parts->Count());
        for (clsLinkTm *tm : *m_links) {
            clsLinkChs &chs = tm->LinkChs();
            // Runs backwards because a removal moves the later entries down; going forwards would
            // skip the next one. With n = 3 and links to points 2, 5 and 4, only the link to 2
            // remains.
            for (qint32 j = chs.Count(); j >= 1; --j) {
                if (chs.Item(j)->LinkSensNum() > n)
                    chs.Remove(j);
            }
        }
    }
    // One cell for each point and data type: 4 points with 3 data types give 12 cells.
    LastLine().setChCount(n * DataTypeCount());
}

qint32 clsSensorFrame::myGroupedCol(qint32 lngSensorNum, qint32 lngDataType) const
{
    // The cells of one data type stand together: with 4 points, data type 3 of point 2 is column
    // (3 - 1) x 4 + 2 = 10. The product is taken in 64 bits, so the range test sees the true value
    // and not one that has already overflowed.
    const qint64 c = (qint64(lngDataType) - 1) * m_parts->Count() + lngSensorNum;
    if (c > std::numeric_limits<qint32>::max() || c < std::numeric_limits<qint32>::min())
        throw KvError(KvMsg::Overflow());
    return qint32(c);
}

// Reads the number of points, creates them and then fills each from its own section. The points
// must exist first, because their initial values are the defaults for missing keys.
void clsSensorFrame::myLoadPointSections(clsIniFile &ini, std::span<const SensorPointKey> keys)
{
    TouchChangeStamp();
    ini.setSection(QStringLiteral("SensorSetting"));
    const qint32 count = gReadIniValue(ini, u"SensorCount", gIniTextToLong, u"1");
    // Tested before any point is made, so a damaged count does not fill the memory. A negative
    // count passes here and becomes 0 in mySetPointCount.
    if (count > kMaxPointCount)
        throw KvError(KvMsg::Overflow() + QStringLiteral(" SensorCount = ") + QString::number(count));
    mySetPointCount(count);
    KV_LOADER_THREAD_LOCAL clsIndexedNames sections(u"SensorNum");
    const std::pair<const char *, QString> *texts = myPointKeyTexts(keys);
    for (clsSensorPart *part : *m_parts) {
        // Point 3 reads from the section "SensorNum3".
        ini.setSection(sections(part->Index()));
        myLoadPointKeys(ini, *part, keys, texts);
    }
}

bool clsSensorFrame::mySavePointSections(clsIniFile &ini, std::span<const SensorPointKey> keys) const
{
    ini.setSection(QStringLiteral("SensorSetting"));
    bool ok = gWriteIniLong(ini, QStringLiteral("SensorCount"), m_parts->Count());
    thread_local clsIndexedNames sections(u"SensorNum");
    for (const clsSensorPart *part : *m_parts) {
        ini.setSection(sections(part->Index()));
        // The call stands before "&& ok", so the points after a failed one are still written.
        ok = mySavePointKeys(ini, *part, keys) && ok;
    }
    return ok;
}

void clsSensorFrame::myCopyPoints(const clsSensorFrame &objSrc, std::span<const SensorPointKey> keys)
{
    TouchChangeStamp();
    // The points are built anew instead of being matched with the old ones. Unlike
    // mySetPointCount, this leaves the links and the last line alone.
    m_parts->Clear();
    for (const clsSensorPart *p : *objSrc.Parts())
        myCopyPointKeys(*p, *m_parts->Add(), keys);
}

qint32 clsSensorFrame::myCountMinusZero(qint16 count, qint32 zero)
{
    // Subtracted in 64 bits: 32767 minus -2147483648 is 2147516415, which does not fit 32 bits and
    // throws instead of wrapping round.
    const qint64 d = qint64(count) - zero;
    if (d > std::numeric_limits<qint32>::max() || d < std::numeric_limits<qint32>::min())
        throw KvError(KvMsg::Overflow());
    return qint32(d);
}

void clsSensorFrame::myCreateBuiltInGraphOrLog(clsGraphFrame &objGraphFrame, qint32 lngNum, bool bIsBufLoad)
{
    // Tested before the base method is called, so a wrong number is logged and the frame's graphs
    // stay untouched, whereas CreateBuiltInGraph would first cut the list and then throw.
    if (lngNum < 1 || lngNum > GraphTypeCount()) {
        gLogDebug.Add(1, QStringLiteral("clsSensor") + TypeCode() + QStringLiteral(".CreateBuiltInGraph()Err = ")
                             + KvMsg::IndexOutOfRange() + QStringLiteral(" lngNum = ") + QString::number(lngNum));
        return;
    }
    // The qualified name calls this class's own method, so an override may use this helper without
    // calling itself again.
    clsSensorFrame::CreateBuiltInGraph(objGraphFrame, lngNum, bIsBufLoad);
}

// ---- "sensor.ini" -------------------------------------------------------------------

const clsSensorFrame::Keys &clsSensorFrame::mySettingKeys() const
{
    // One table per class, made when its first sensor is read or written.
    static std::unordered_map<std::type_index, std::unique_ptr<Keys>> tables;
    // Chosen by the class of the actual object. The sensor is handed to the table on each load,
    // save or copy, so one table serves every sensor of the class.
    std::unique_ptr<Keys> &keys = tables[std::type_index(typeid(*this))];
    if (!keys) {
        auto made = std::make_unique<Keys>();
        myBuildSettingKeys(*made);
        keys = std::move(made);
    }
    return *keys;
}

void clsSensorFrame::myLoadSettings(clsIniFile &ini)
{
    TouchChangeStamp();
    ini.setSection(QStringLiteral("SensorSetting"));
    mySettingKeys().Load(*this, ini);
    // A type without point sections returns an empty table and skips this step.
    if (const auto points = myPointSectionKeys(); !points.empty())
        myLoadPointSections(ini, points);
    // Must follow the points: for types with a variable number of points, Cols depends on how many
    // there are.
    LoadLastLine(ini, Cols());
    myLoadOwnedObjects(ini);
}

bool clsSensorFrame::mySaveSettings(clsIniFile &ini)
{
    // The same order as in myLoadSettings. Each part is written even if an earlier one failed, and
    // the result is true just when all succeeded.
    ini.setSection(QStringLiteral("SensorSetting"));
    bool ok = mySettingKeys().Save(*this, ini);
    if (const auto points = myPointSectionKeys(); !points.empty())
        ok = mySavePointSections(ini, points) && ok;
    ok = SaveLastLine(ini, Cols()) && ok;
    ok = mySaveOwnedObjects(ini) && ok;
    return ok;
}

void clsSensorFrame::myAddNameKeys(Keys &keys, qint32 lngNameColorDefault)
{
    keys.Add(QStringLiteral("Name"), &clsSensor::Name, &clsSensor::setName, QString());
    keys.Add(QStringLiteral("Memo"), &clsSensor::Memo, &clsSensor::setMemo, QString());
    keys.Add(QStringLiteral("NameColor"), &clsSensor::NameColor, &clsSensor::setNameColor, lngNameColorDefault);
}

void clsSensorFrame::myAddFixedFigureNum(Keys &keys, qint32 lngFigureNum)
{
    Keys::Key k;
    k.name = QStringLiteral("FigureNum");
    // Ignores the file, so a type with a fixed number of decimals keeps it whatever "FigureNum"
    // says there. The entry has no save function.
    k.load = [lngFigureNum](clsSensorFrame &s, const clsIniFile &) { s.setFigureNum(lngFigureNum); };
    keys.AddKey(std::move(k));
}

void clsSensorFrame::myAddWebKeys(Keys &keys, WebKeys which)
{
    Keys::Key k;
    // One entry stands for the whole group of keys, and its name is just that of the group's first
    // part. The group's own load and save methods do the reading and writing.
    k.name = which == WebKeys::DataTypeMasks ? QStringLiteral("WebDataTypePermission_") : QStringLiteral("IsWebOutput");
    k.load = [which](clsSensorFrame &s, const clsIniFile &ini) { s.myLoadWebKeys(ini, which); };
    k.save = [which](const clsSensorFrame &s, clsIniFile &ini) { return s.mySaveWebKeys(ini, which); };
    keys.AddKey(std::move(k));
}

void clsSensorFrame::myCopySettingsFrom(const clsSensorFrame &objSrc)
{
    TouchChangeStamp();
    gCopyCommonSensorSettings(objSrc, *this);
    // The setting keys come from the source's class, the point keys below from this sensor's
    // class, so both sensors should be of the same type.
    objSrc.mySettingKeys().Copy(objSrc, *this);
    if (const auto points = myPointSectionKeys(); !points.empty())
        myCopyPoints(objSrc, points);
    myCopyOwnedObjects(objSrc, *this);
}

// ---- Common blocks -------------------------------------------------------------

void clsSensorFrame::myLoadWebKeys(const clsIniFile &ini, WebKeys which)
{
    TouchChangeStamp();
    const QStringView all = u"255";
    // SensorMask reads the first two keys alone, DataTypeMasks the masks of the data types alone,
    // and any other choice reads both groups. A missing mask counts as 255.
    if (which != WebKeys::DataTypeMasks) {
        setIsWebOutput(gReadIniValue(ini, u"IsWebOutput", gIniTextToFlag, u"1"));
        setWebPermissionNum(gReadIniValue(ini, u"WebPermission", gIniTextToLong, all));
    }
    if (which == WebKeys::SensorMask)
        return;
    KV_LOADER_THREAD_LOCAL clsIndexedNames keys(u"WebDataTypePermission_");
    // Data type 2 reads "WebDataTypePermission_2"; the types count from 1.
    for (qint32 t = 1; t <= DataTypeCount(); ++t)
        setWebDataTypePermissionNum(t, gReadIniValue(ini, keys(t), gIniTextToLong, all));
}

bool clsSensorFrame::mySaveWebKeys(clsIniFile &ini, WebKeys which) const
{
    bool ok = true;
    if (which != WebKeys::DataTypeMasks) {
        ok = gWriteIniFlag(ini, QStringLiteral("IsWebOutput"), IsWebOutput());
        ok = gWriteIniLong(ini, QStringLiteral("WebPermission"), WebPermissionNum()) && ok;
    }
    // The same split into groups as in myLoadWebKeys, so a type writes exactly the keys it reads.
    if (which == WebKeys::SensorMask)
        return ok;
    KV_LOADER_THREAD_LOCAL clsIndexedNames keys(u"WebDataTypePermission_");
    for (qint32 t = 1; t <= DataTypeCount(); ++t)
        ok = gWriteIniLong(ini, keys(t), WebDataTypePermissionNum(t)) && ok;
    return ok;
}

void clsSensorFrame::myLoadOwnedObjects(clsIniFile &ini)
{
    TouchChangeStamp();
    m_alarmValues->LoadAlarmValues(ini);
    // The numbers 1 and 2 tell the two speeds apart in the file and must match those in
    // mySaveOwnedObjects.
    if (m_moveSpeed1)
        m_moveSpeed1->LoadParameter(ini, 1);
    if (m_moveSpeed2)
        m_moveSpeed2->LoadParameter(ini, 2);
    // The list reads by appending; a second load must not double the links.
    m_links->Clear();
    m_links->LoadLinkList(ini);
}

bool clsSensorFrame::mySaveOwnedObjects(clsIniFile &ini) const
{
    bool ok = m_alarmValues->SaveAlarmValues(ini);
    if (m_moveSpeed1)
        ok = m_moveSpeed1->SaveParameter(ini, 1) && ok;
    if (m_moveSpeed2)
        ok = m_moveSpeed2->SaveParameter(ini, 2) && ok;
    // The links are written even when the alarm values or a speed failed before them.
    ok = m_links->SaveLinkList(ini) && ok;
    return ok;
}

// ---- Settings copies -------------------------------------------------------------

void clsSensorFrame::myCopyOwnedObjects(const clsSensor &objSrc, clsSensor &objDst)
{
    gCopySensorLinks(objSrc, objDst);
    // Either sensor may lack alarm values; this is reported as an error because the copy below
    // dereferences both pointers.
    if (!objSrc.AlarmValues() || !objDst.AlarmValues())
        throw KvError(KvMsg::ObjectNotSet());
    // The number of alarm levels comes from the global alarm settings, not from either sensor.
    gCopyAlarmValues(*objSrc.AlarmValues(), *objDst.AlarmValues(), gAlarm.AlarmLevels().Count());
    gCopyMoveSpeeds(objSrc, objDst);
}
