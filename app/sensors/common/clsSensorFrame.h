#pragma once

// What every sensor type shares behind the sensor interface: the common
// data (inherited from the base object), the objects a sensor owns (points,
// logger links, monitored values, move speeds), the number format built
// from FigureNum, the settings file "sensor.ini" with its error lines, and
// the pieces of "sensor.ini" that all types write the same way.
//
// A type derives from this class, passes its type number (its number, code
// and name come from the type's descriptor, SensorTypeInfo), its data-type
// count and whether it has move speeds, and supplies its own keys (the key
// table of section "SensorSetting", myBuildSettingKeys, and the table of
// its point keys) and its own row layout and pipeline.

#include "core/modIniKeys.h"
#include "core/modIniValue.h"
#include "model/clsCsvLine.h"
#include "model/clsSensorBase.h"
#include "sensors/common/SensorPointKey.h"
#include "sensors/common/clsSettingKeys.h"
#include "model/modMoveSpeedColumns.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <type_traits>
#include <typeinfo>

class clsAlarm;
class clsAlarmValues;
class clsGraphChild;
class clsGraphFrame;
class clsCsvLines;
class clsIniFile;
class clsLinkTms;
class clsSensorMoveSpeed;
class clsSensorParts;
struct SensorTypeInfo;

class clsSensorFrame : public clsSensorBase
{
public:
    ~clsSensorFrame() override;

    // The two-letter type code ("KS", "PH", ...) used in the error lines.
    QString TypeCode() const;
    // The number and the name of the type's descriptor.
    qint32 SensorType() const override;
    QString SensorTypeName() const override;

    // Reads / writes "sensor.ini" in DataDir. Load: a missing file is no
    // error; a value that does not convert stops the load with the line
    // "clsSensor<code>.LoadSensorParameter()Err = " and False (the values
    // read before stay). Save: the file is written once, at the end; False
    // when anything could not be written. A save that finds the file's
    // parsed copy as the last save left it, after that save changed nothing,
    // first only compares its writes with that save's (clsIniWriteCheck)
    // and, when they are the same, is done: they would write nothing.
    bool LoadSensorParameter() override;
    [[nodiscard]] bool SaveSensorParameter() override;
    QString SettingsFileName() const;

    // Stores the value, then rebuilds the number format from it; a negative
    // count throws KvError and leaves the number format as it was, a count
    // above MaxFigureNum throws KvError and changes nothing.
    void setFigureNum(qint32 v) override;
    static constexpr qint32 MaxFigureNum = 15;
    QString NumberFormat() const { return m_numberFormat; }
    // A number written with the sensor's number format.
    QString FormatNumber(double value) const;
    // A computed value as a cell: written with the number format within
    // -99999..99999, "OVER_F" outside or when it is not finite.
    QString ValueText(double value) const;
    // The number the cell ValueText(value) reads as, NaN for "OVER_F".
    double ValueTextNumber(double value) const;

    QString NameWithType() const override;
    QString FormatValue(const QString &strValue) const override;
    // The stored last row padded to Cols cells, with the display options
    // applied when bIsOption is set.
    QString GetLastLine(bool bIsOption = false) const override;
    // A displayed row becomes the stored last row (ReCalcValue); "" resets
    // only its date-time to the zero date.
    void SetLastLine(const QString &strTemp) override;

    // ---- Built-in graphs -------------------------------------------------------
    // Makes the page show built-in graph lngNum of this sensor alone: the
    // new graph (sharing the loaded data buffer of a graph of the same data
    // file when bIsBufLoad is set) filled from the graph defaults, then the
    // other graphs removed; the page takes the graph's time scale, unit and
    // display size and anchors its axis at the last data row (time option
    // 1). A number outside 1..GraphTypeCount, or a full page, throws
    // KvError after the page was reduced to one graph; errors of the page
    // reach the caller.
    void CreateBuiltInGraph(clsGraphFrame &objGraphFrame, qint32 lngNum, bool bIsBufLoad) override;
    // Read / write section "GRAPH_TYPE" + lngGraphType of "graph.ini" in
    // DataDir through the type's table of that graph (myBuildGraphKeys).
    // A missing file or section gives every key its default. A value that
    // does not convert stops the load with "clsSensor<code>.
    // LoadGraphDefault()Err = " and False (what was read stays on the
    // graph); a save writes every key it can and gives False with its line
    // when any could not be written.
    bool LoadGraphDefault(clsGraphChild &objGraph, qint32 lngGraphType) override;
    [[nodiscard]] bool SaveGraphDefault(clsGraphChild &objGraph, qint32 lngGraphType) override;
    QString GraphDefaultsFileName() const;
    // Recomputes the derived columns of one grid row: GridReCalcLineOn on
    // the grid's rows; nothing for a type without derived columns.
    void GridReCalcLine(clsDataGridModel &objGrid, qint32 lngCurRow) override;

    // Recomputes the derived columns of grid row lngCurRow from the rows
    // shown in the grid (displayed form) and writes the row back, for a
    // type with derived columns. The grid is used only through the members
    // the data grid offers for this: DataRows(), CsvLine(row) and
    // setCsvLine(row, text), rows counted from 1.
    template <class Grid>
    void GridReCalcLineOn(Grid &objGrid, qint32 lngCurRow)
    {
        if (!myHasDerivedColumns())
            return;
        clsCsvLine row(QString(objGrid.CsvLine(lngCurRow)));
        const MoveSpeedGridRows rows = MoveSpeedGridRows::Of(objGrid);
        myCalcDerivedColumns(row, nullptr, &rows, MoveSpeedValues::Parse);
        objGrid.setCsvLine(lngCurRow, row.Line());
    }

    clsSensorParts *Parts() const override { return m_parts.get(); }
    clsLinkTms *LinkTms() const override { return m_links.get(); }
    clsAlarmValues *AlarmValues() const override { return m_alarmValues.get(); }
    clsSensorMoveSpeed *MoveSpeed1() const override { return m_moveSpeed1.get(); }
    clsSensorMoveSpeed *MoveSpeed2() const override { return m_moveSpeed2.get(); }

    // ---- The data types of a type with move speeds ----------------------------
    // 1 the value, 2 and 3 its change over the windows of MoveSpeed1 and
    // MoveSpeed2; any other data type gives "".
    // The short label: "変位値" while the start value is shown, else
    // "測定値"; the speed's name ("時間変位", "6時間変位", ...).
    QString MoveSpeedLabel(qint32 lngDataType) const;
    // The data type's name: the label, with "値" after a speed's name.
    QString MoveSpeedDataTypeName(qint32 lngDataType) const;
    // The unit: strValueUnit, with "/" and the speed's suffix for 2 and 3.
    QString MoveSpeedUnit(const QString &strValueUnit, qint32 lngDataType) const;

    // ---- Settings copies (the property dialogs' working copies) -------------
    // The links, the alarm limits (sized to gAlarm's levels) and the move
    // speeds, in this order, after the type's members and points.
    static void myCopyOwnedObjects(const clsSensor &objSrc, clsSensor &objDst);
    // The per-type settings copy of class Type (myCopySettingsFrom). Both
    // sensors must be of class Type exactly: KvError otherwise, nothing
    // copied.
    template <class Type>
    static void CopySettingsOf(const clsSensor &objSrc, clsSensor &objDst)
    {
        if (typeid(objSrc) != typeid(Type) || typeid(objDst) != typeid(Type))
            myThrowTypeMismatch();
        static_cast<clsSensorFrame &>(static_cast<Type &>(objDst))
            .myCopySettingsFrom(static_cast<const Type &>(objSrc));
    }

protected:
    // Creates the owned objects; with hasMoveSpeeds the two definitions get
    // the given units and count 1, otherwise MoveSpeed1/2 give nullptr. A
    // type number without a descriptor throws KvError.
    clsSensorFrame(qint32 lngSensorType, qint32 lngDataTypeCount, bool hasMoveSpeeds,
                   const QString &strUnit1 = QStringLiteral("d"),
                   const QString &strUnit2 = QStringLiteral("m"));

    // ---- "sensor.ini" ------------------------------------------------------------
    // Every file is laid out alike: section "SensorSetting" with the keys of
    // the type's table in their order; for a type with point sections,
    // "SensorCount" and each point's section "SensorNum<i>"
    // (myLoadPointSections); "LastLine"; the monitored values, the move
    // speeds and the links (myLoadOwnedObjects). Load throws KvError on a
    // bad value (the keys read before stay applied); save returns False
    // when a key could not be written.
    using Keys = clsSettingKeys<clsSensorFrame>;
    void myLoadSettings(clsIniFile &objIniFile);
    [[nodiscard]] bool mySaveSettings(clsIniFile &objIniFile);
    // The keys of section "SensorSetting", in their order; built once per
    // class, so they depend on nothing but the class (counts that vary, as
    // the data types' web masks, are taken when a key is read or written).
    virtual void myBuildSettingKeys(Keys &keys) const = 0;
    // The keys of each point's own section, for a type whose points have
    // one; empty (the default) for a type without point sections.
    virtual std::span<const SensorPointKey> myPointSectionKeys() const { return {}; }
    // Pieces of the tables: Name, Memo and NameColor (the last with a fixed
    // default), none of them carried by the settings copy (see below);
    // a FigureNum that is not stored but set on every load; the web keys.
    static void myAddNameKeys(Keys &keys, qint32 lngNameColorDefault);
    static void myAddFixedFigureNum(Keys &keys, qint32 lngFigureNum);
    enum class WebKeys { All, SensorMask, DataTypeMasks };
    static void myAddWebKeys(Keys &keys, WebKeys which);
    // The settings copy from objSrc, a sensor of this object's own class
    // (never its identity, import and web flags or last line): Name, Memo,
    // NameColor and FigureNum, the members of the table's keys marked for
    // the copy in key order, the points rebuilt with the fields of the
    // point-section keys (types with point sections), then the links, the
    // monitored values and the move speeds.
    virtual void myCopySettingsFrom(const clsSensorFrame &objSrc);
    // ---- Graph defaults ("graph.ini") -------------------------------------------
    // What a key of a graph's defaults reads and writes: the graph, and the
    // sensor whose defaults they are.
    struct GraphKeyTarget
    {
        clsGraphChild *Graph;
        const clsSensorFrame *Sensor;
    };
    using GraphKeys = clsSettingKeys<GraphKeyTarget>;
    // `of` of a key bound to a member of the graph.
    struct OnGraph
    {
        clsGraphChild *operator()(const GraphKeyTarget &t) const { return t.Graph; }
    };
    // The keys of section "GRAPH_TYPE" + lngGraphType, in their order (the
    // graph type is set on the graph before they are read); the settings
    // that the graph type fixes are steps of the load at their place in the
    // list (myAddGraphStep). Built once per class and graph type, so they
    // depend on nothing but these two. A load throws KvError on a bad value
    // (what was read before stays on the graph); a save returns False when
    // a key could not be written.
    virtual void myBuildGraphKeys(GraphKeys &keys, qint32 lngGraphType) const = 0;
    // The title of a graph whose "GraphTitle" key is missing.
    virtual QString myGraphTitleDefault(qint32) const { return QString(); }

    // ---- Pieces of the graph tables ----------------------------------------------
    // A key of a member of the graph; def as for clsSettingKeys::Add (no
    // default: the graph's present value stays when the key is missing).
    template <class Get, class Set, class Default = std::nullopt_t>
    static void myAddGraphKey(GraphKeys &keys, const QString &name, Get get, Set set, Default def = std::nullopt)
    {
        keys.AddOf(name, OnGraph{}, get, set, def);
    }
    // A key of a member of the graph that is written but never read.
    template <class Get, class Set>
    static void myAddWrittenGraphKey(GraphKeys &keys, const QString &name, Get get, Set set)
    {
        myAddGraphKey(keys, name, get, set);
        keys.Last().load = nullptr;
    }
    // A renamed key of a whole or real member: read under name, or under
    // oldName when that is missing or empty, or else def (no default: the
    // graph's present value); written under name only.
    template <class Get, class Set, class Default = std::nullopt_t>
    static void myAddRenamedGraphKey(GraphKeys &keys, const QString &oldName, const QString &name, Get get, Set set,
                                     Default def = std::nullopt)
    {
        using Value = std::decay_t<decltype(std::invoke(get, std::declval<const clsGraphChild &>()))>;
        static_assert(std::is_same_v<Value, double> || std::is_same_v<Value, qint32>);
        std::optional<Value> fixed;
        if constexpr (!std::is_same_v<Default, std::nullopt_t>)
            fixed = Value(def);
        myAddGraphKey(keys, name, get, set);
        keys.Last().load = [oldName, name, fixed, set](GraphKeyTarget &t, const clsIniFile &ini) {
            QStringView text;
            if ((ini.TryReadView(name, text) && !text.isEmpty()) || (ini.TryReadView(oldName, text) && !text.isEmpty())) {
                if constexpr (std::is_same_v<Value, double>)
                    std::invoke(set, *t.Graph, gIniTextToDouble(text));
                else
                    std::invoke(set, *t.Graph, gIniTextToLong(text));
            } else if (fixed) {
                std::invoke(set, *t.Graph, *fixed);
            }
        };
    }
    // A step of the load that reads no key: a setting the graph type fixes.
    static void myAddGraphStep(GraphKeys &keys, std::function<void(GraphKeyTarget &)> step);

    // The value axis of a missing key.
    struct GraphScaleDefaults
    {
        double YScaleU;
        double YScaleD;
        double YScaleDiv1;
        double YScaleDiv2;
    };
    // The axis keys that begin every type's graph defaults: XTimeUnit (the
    // text as stored), XtimeScale (key names match without regard to case,
    // so an "XTimeScale" reads too), YScaleU, YScaleD (unless left out),
    // YScaleDiv1 and YScaleDiv2 (read from YScaleDev1/2 when missing or
    // empty); the time keys default to the graph's present values.
    static void myAddGraphAxisKeys(GraphKeys &keys, const GraphScaleDefaults &d, bool bWithYScaleD = true);
    // HouganDivX and HouganDivY (read from HouganDevX/Y when missing or
    // empty), defaulting to the graph's present values.
    static void myAddGraphGridKeys(GraphKeys &keys);
    // DisplaySizeW and DisplaySizeH (650 and 400 when missing).
    static void myAddGraphSizeKeys(GraphKeys &keys);
    // The tail of every graph's defaults: GraphTitle (myGraphTitleDefault
    // when missing); the channels; the base lines; with bWithExtract the
    // extraction filter's thinning keys (its date range switched off, never
    // stored). Channels One: exactly one channel, its colour in
    // "LineColor". PerPoint: "GraphUseChCount" (written only: the channels
    // follow the points), then NUM<i>-IsUse and NUM<i>-LineColor per point.
    enum class GraphChannels { One, PerPoint };
    static void myAddGraphTail(GraphKeys &keys, qint32 lngGraphType, GraphChannels channels, bool bWithExtract);

    // ---- A point's keys, driven by the type's table ---------------------------
    // Reads the keys in the current section, each with the point's current
    // value as default; a value that does not convert throws KvError.
    static void myLoadPointKeys(const clsIniFile &ini, clsSensorPart &part, std::span<const SensorPointKey> keys);
    // The same with the keys' texts of myPointKeyTexts (made once for all
    // the points of a load).
    static void myLoadPointKeys(const clsIniFile &ini, clsSensorPart &part, std::span<const SensorPointKey> keys,
                                const std::pair<const char *, QString> *texts);
    // Writes the keys in their order; False when one could not be written.
    [[nodiscard]] static bool mySavePointKeys(clsIniFile &ini, const clsSensorPart &part, std::span<const SensorPointKey> keys);
    // the keys' names as texts, kept for the next point of the same table
    static const std::pair<const char *, QString> *myPointKeyTexts(std::span<const SensorPointKey> keys);
    // Copies the fields behind the keys.
    static void myCopyPointKeys(const clsSensorPart &src, clsSensorPart &dst, std::span<const SensorPointKey> keys);

    // ---- Measuring points of a type with a variable number of points --------
    // Sets the number of points: adds points with their defaults, or removes
    // the last ones and, in every link, the mappings of points above the
    // count (also when the count did not change). The last row gets count x
    // DataTypeCount cells, the remaining ones keep their text. A negative
    // count counts as 0.
    void mySetPointCount(qint32 lngCount);
    // The cell of a point's data type when the cells are grouped by data
    // type: (lngDataType - 1) x points + lngSensorNum, unchecked; an overflow
    // throws KvError.
    qint32 myGroupedCol(qint32 lngSensorNum, qint32 lngDataType) const;
    // The most points a "sensor.ini" may hold; a larger "SensorCount" fails
    // the load rather than exhausting memory.
    static constexpr qint32 kMaxPointCount = 10000;
    // "SensorCount" of section "SensorSetting" (default 1; negative counts
    // as 0, above kMaxPointCount throws KvError), the point count set from
    // it (mySetPointCount), then for each point its section
    // "SensorNum<i>" with the keys, each defaulting to the point's value.
    void myLoadPointSections(clsIniFile &ini, std::span<const SensorPointKey> keys);
    // "SensorCount" in "SensorSetting", then each point's section; sections
    // of points beyond the count stay in the file as they are.
    [[nodiscard]] bool mySavePointSections(clsIniFile &ini, std::span<const SensorPointKey> keys) const;
    // The points rebuilt from objSrc's: cleared, then one new point per
    // source point with the fields behind the keys copied.
    void myCopyPoints(const clsSensorFrame &objSrc, std::span<const SensorPointKey> keys);

    // ---- Raw counts ------------------------------------------------------------
    // count - zero in 32 bits; an overflow throws KvError.
    static qint32 myCountMinusZero(qint16 count, qint32 zero);

    // ---- Built-in graphs of a type that refuses a number outside its graphs --
    // A number outside 1..GraphTypeCount leaves the page as it is and adds
    // "clsSensor<code>.CreateBuiltInGraph()Err = " with the reason to the
    // debug log; any other number as CreateBuiltInGraph.
    void myCreateBuiltInGraphOrLog(clsGraphFrame &objGraphFrame, qint32 lngNum, bool bIsBufLoad);

    // ---- Blocks every type writes the same way ------------------------------
    // IsWebOutput, WebPermission, WebDataTypePermission_1..DataTypeCount in
    // the current section; a type that keeps keys of its own between the
    // sensor mask and the data-type masks reads and writes the two parts
    // apart.
    void myLoadWebKeys(const clsIniFile &ini, WebKeys which = WebKeys::All);
    [[nodiscard]] bool mySaveWebKeys(clsIniFile &ini, WebKeys which = WebKeys::All) const;
    // The monitored values, the move speeds (when the type has them) and the
    // links, in this order, each in its own sections.
    void myLoadOwnedObjects(clsIniFile &ini);
    [[nodiscard]] bool mySaveOwnedObjects(clsIniFile &ini) const;

    // ---- Derived columns and the end of every type's AddByJitu ------------------
    // Whether the type has derived columns (the grid's recalculation
    // applies; by default the move speeds), and their calculation for a row
    // about to enter objCsvBuf or shown in objGrid (exactly one is given;
    // by default gCalcMoveSpeedColumns for a type with move speeds, nothing
    // otherwise). Formatted: the value cells already hold their numbers
    // written with the number format.
    virtual bool myHasDerivedColumns() const;
    virtual void myCalcDerivedColumns(clsCsvLine &row, const clsCsvLines *objCsvBuf,
                                      const MoveSpeedGridRows *objGrid, MoveSpeedValues values) const;

    // Merges the row into the store (objAddLine receives the merged row),
    // checks the merged row against the alarm limits, and brings the last
    // line forward to the store's newest row, never back to an older one.
    void myMergeRow(clsCsvLines &objCsvBuf, clsCsvLine &objAddLine, clsAlarm *objAlarm);

private:
    [[noreturn]] static void myThrowTypeMismatch();
    const Keys &mySettingKeys() const;
    const GraphKeys &myGraphKeys(qint32 lngGraphType) const;
    void myLogError(const char *member, const QString &description) const;
    void myBringLastLineForward(const clsCsvLines &objCsvBuf);
    // The checking pass of a save: True when it made exactly the writes of
    // the last save, which changed nothing in the copy at this revision.
    // When nothing of the sensor changed since that save (its whole change
    // stamp is the one after it), the writes are the same without laying
    // them out.
    bool mySaveWritesNothing(clsIniFile &ini, quint64 revision);

    const SensorTypeInfo &m_type;
    clsIniWriteCheck m_saveCheck;   // the writes of the last save
    quint64 m_saveStamp = 0;        // gSensorChangeStamp after the save m_saveCheck proves; 0: none
    std::unique_ptr<clsSensorParts> m_parts;
    std::unique_ptr<clsLinkTms> m_links;
    std::unique_ptr<clsAlarmValues> m_alarmValues;
    std::unique_ptr<clsSensorMoveSpeed> m_moveSpeed1;
    std::unique_ptr<clsSensorMoveSpeed> m_moveSpeed2;
    QString m_numberFormat = QStringLiteral("0");
    qint32 m_decimals = 0;
};
