#pragma once

// One graph of a page: one graph type of one sensor, with its value scale
// and grid, its drawing template and display options, its channels (the
// sensor's points with use flag and colour), base lines and extraction
// filter, the rectangle the page gives it, and the data buffer it shares
// with the other graphs of the same sensor on the page (owned by the page's
// graph list, never by the graph).
//
// Settings: section "GraphChild" + Index of a file the caller names (the
// custom graphs' "graphitem_" + ID + ".ini"). Every key is read with the
// present value as its default, so a missing key leaves the property as it
// was; the older names YScaleDev1/2 and HouganDevX/Y are read when the new
// key is missing or empty and never written.

#include "graph/clsArea.h"
#include "graph/clsGraphUseChs.h"
#include "graph/clsPlotPaths.h"
#include "graph/clsPlotPoints.h"

#include <QDateTime>
#include <QObject>
#include <QRectF>
#include <QString>

#include <memory>
#include <vector>

class clsBaseLines;
class clsCsvLine;
class clsCsvLines;
class clsDrawSurface;
class clsExtractData;
class clsIniFile;
class clsLabelControl;
class clsLineControl;
class clsSensor;

class clsGraphChild : public QObject
{
    Q_OBJECT

public:
    clsGraphChild();
    ~clsGraphChild() override;

    // These trap their errors: a failure adds "clsGraphChild.LoadParameter()
    // Err = " (or SaveParameter) with the description to the debug log and
    // gives False. A load stops at the first value that does not convert
    // (what was read before stays); a graph without a sensor reads up to
    // HeightPercent and fails at its channels. A save writes every key it
    // can and gives False when any could not be written.
    bool LoadParameter(const QString &strIniFileName);
    [[nodiscard]] bool SaveParameter(const QString &strIniFileName);

    // The settings keys in the current section of an open file, in their
    // order, without trapping (KvError on a value that does not convert);
    // the sensor types' graph defaults reuse the channel and filter parts.
    void LoadKeys(clsIniFile &ini);
    [[nodiscard]] bool SaveKeys(clsIniFile &ini) const;
    // lngPointCount channels (drawn, blue), then each one's NUM<i>-IsUse
    // and NUM<i>-LineColor.
    void LoadChannelKeys(const clsIniFile &ini, qint32 lngPointCount);
    [[nodiscard]] bool SaveChannelKeys(clsIniFile &ini) const;
    // ExtractIsUseRange, ExtractRangeStart and ExtractRangeEnd (only with
    // bWithRange), then ExtractIsUseInterval, ExtractInterval,
    // ExtractBaseTime, ExtractBaseDateTime, ExtractBaseDateTimeIsDateOnly.
    void LoadExtractKeys(const clsIniFile &ini, bool bWithRange);
    [[nodiscard]] bool SaveExtractKeys(clsIniFile &ini, bool bWithRange) const;

    // ---- Properties ------------------------------------------------------------------
    qint32 Index() const { return m_index; }
    void setIndex(qint32 v) { m_index = v; }
    QString GraphID() const { return m_graphID; }
    void setGraphID(const QString &v) { m_graphID = v; }
    clsSensor *Sensor() const { return m_sensor; }
    void setSensor(clsSensor *v) { m_sensor = v; }
    clsGraphUseChs &GraphUseChs() { return m_graphUseChs; }
    const clsGraphUseChs &GraphUseChs() const { return m_graphUseChs; }
    qint32 DataType() const { return m_dataType; }
    void setDataType(qint32 v) { m_dataType = v; }
    qint32 GraphType() const { return m_graphType; }
    void setGraphType(qint32 v) { m_graphType = v; }
    qint32 GraphTemplate() const { return m_graphTemplate; }
    void setGraphTemplate(qint32 v) { m_graphTemplate = v; }
    clsExtractData &Extract() const { return *m_extract; }
    clsCsvLines *DataBuf() const { return m_dataBuf; }
    void setDataBuf(clsCsvLines *v) { m_dataBuf = v; }
    clsArea &Area1() { return m_area1; }
    const clsArea &Area1() const { return m_area1; }
    double HeightPercent() const { return m_heightPercent; }
    void setHeightPercent(double v) { m_heightPercent = v; }
    QString Title() const { return m_title; }
    void setTitle(const QString &v) { m_title = v; }
    bool IsUseRuiseki() const { return m_isUseRuiseki; }
    void setIsUseRuiseki(bool v) { m_isUseRuiseki = v; }
    bool IsUseLastDepth() const { return m_isUseLastDepth; }
    void setIsUseLastDepth(bool v) { m_isUseLastDepth = v; }
    bool IsUseStartValue() const { return m_isUseStartValue; }
    void setIsUseStartValue(bool v) { m_isUseStartValue = v; }
    bool IsUseAltitude() const { return m_isUseAltitude; }
    void setIsUseAltitude(bool v) { m_isUseAltitude = v; }
    bool AlarmLineEnabled() const { return m_alarmLineEnabled; }
    void setAlarmLineEnabled(bool v) { m_alarmLineEnabled = v; }
    qint32 AlarmMode() const { return m_alarmMode; }
    void setAlarmMode(qint32 v) { m_alarmMode = v; }
    qint32 DisplaySizeW() const { return m_displaySizeW; }
    void setDisplaySizeW(qint32 v) { m_displaySizeW = v; }
    qint32 DisplaySizeH() const { return m_displaySizeH; }
    void setDisplaySizeH(qint32 v) { m_displaySizeH = v; }
    double YScaleU() const { return m_yScaleU; }
    void setYScaleU(double v) { m_yScaleU = v; }
    double YScaleD() const { return m_yScaleD; }
    void setYScaleD(double v) { m_yScaleD = v; }
    bool YScaleZeroFixed() const { return m_yScaleZeroFixed; }
    void setYScaleZeroFixed(bool v) { m_yScaleZeroFixed = v; }
    double YScaleDiv1() const { return m_yScaleDiv1; }
    void setYScaleDiv1(double v) { m_yScaleDiv1 = v; }
    double YScaleDiv2() const { return m_yScaleDiv2; }
    void setYScaleDiv2(double v) { m_yScaleDiv2 = v; }
    QDateTime XScaleR() const { return m_xScaleR; }
    void setXScaleR(const QDateTime &v) { m_xScaleR = v; }
    QDateTime XScaleL() const { return m_xScaleL; }
    void setXScaleL(const QDateTime &v) { m_xScaleL = v; }
    qint32 XTimeScale() const { return m_xTimeScale; }
    void setXTimeScale(qint32 v) { m_xTimeScale = v; }
    QString XTimeUnit() const { return m_xTimeUnit; }
    void setXTimeUnit(const QString &v) { m_xTimeUnit = v; }
    qint32 XBarWidth() const { return m_xBarWidth; }
    void setXBarWidth(qint32 v) { m_xBarWidth = v; }
    qint32 HouganMode() const { return m_houganMode; }
    void setHouganMode(qint32 v) { m_houganMode = v; }
    qint32 HouganDivX() const { return m_houganDivX; }
    void setHouganDivX(qint32 v) { m_houganDivX = v; }
    qint32 HouganDivY() const { return m_houganDivY; }
    void setHouganDivY(qint32 v) { m_houganDivY = v; }
    double ValuePerHougan() const { return m_valuePerHougan; }
    void setValuePerHougan(double v) { m_valuePerHougan = v; }
    clsBaseLines &BaseLines() const { return *m_baseLines; }

    // The plot area and the two value-axis scroll buttons of the last
    // drawing (empty before the first).
    clsArea &PlotArea() { return m_plotArea; }
    clsArea &BtnUpArea() { return m_btnUpArea; }
    clsArea &BtnDownArea() { return m_btnDownArea; }
    // Scales of the last drawing: twips per minute of the time axis, per
    // unit of the value axis and per metre of the depth axis (templates 3
    // and 4).
    float TwipsPerMinute() const { return m_twipsPerMinute; }
    float TwipsPerValue() const { return m_twipsPerValue; }
    float TwipsPerDepth() const { return m_twipsPerDepth; }
    // The data buffer's points as the last drawing parsed them.
    const clsPlotPoints &PlotPoints() const { return m_points; }
    // The boxes (twips) of the alarm-limit and base-line labels of the last
    // drawing, in the order they were placed.
    const std::vector<QRectF> &LineLabelBoxes() const { return m_lineLabelBoxes; }

    // ---- Drawing and mouse --------------------------------------------------------
    // Draws the graph into Area1 of the surface: mode 0 the screen with the
    // value-axis scroll buttons, 1 preview, 2 print, 3 the screen without
    // buttons; the zoom scales the fonts (10 and 8 points at 1). Raises
    // ProtStart first and ProtStatus every tenth row. While it draws, the
    // sensor shows its values with the graph's IsUseStartValue, IsUseRuiseki
    // and IsUseAltitude; the sensor's own flags are back when it returns,
    // also when it fails. Leaves the graph's filter on the drawn time range.
    // Errors reach the caller: no data buffer or sensor, a time axis without
    // length (XScaleL = XScaleR), a value or depth axis without length
    // (YScaleU = YScaleD), 0 cells across or down where the grid or a depth
    // axis needs them, ValuePerHougan 0 on a depth axis, a channel without
    // its measuring point on a depth axis. A template 3 or 4 graph without
    // the grid of mode 2 takes its cell size from the plot area and
    // HouganDivX / HouganDivY as that grid would.
    void ProtGraph(clsDrawSurface &objDevice, qint32 lngPrintMode, float sngZoom);
    // True when the point lies strictly inside a scroll button.
    bool BtnHitTest(float sngPosX, float sngPosY) const;
    // Moves the value axis by YScaleDiv1 (rounded to one decimal) for the
    // button under the point: the top only on a bar graph or with
    // YScaleZeroFixed, else both ends; then redraws this graph in mode 0 at
    // zoom 1 and gives True. False when the point is on neither button.
    bool BtnClick(clsDrawSurface &objDevice, float sngPosX, float sngPosY);
    // True when the point lies strictly inside the plot area.
    bool GraphAreaHitTest(float sngPosX, float sngPosY) const;
    // Moves the cross-hair lines and the two read-out labels to the point:
    // the value (FormatValue) 100 twips right of the plot's left edge above
    // the horizontal line, the time (to the nearest minute) 100 twips left
    // of the vertical line above the plot's bottom edge.
    void GraphAreaMouseMove(float sngPosX, float sngPosY, clsLineControl &cLineH, clsLineControl &cLineV,
                            clsLabelControl &lblX, clsLabelControl &lblY);

signals:
    void ProtStart(clsGraphChild *objGraph, qint32 lngDataCount);
    void ProtStatus(clsGraphChild *objGraph, qint32 lngRow);

private:
    qint32 m_index = 0;
    QString m_graphID;
    clsSensor *m_sensor = nullptr;
    clsGraphUseChs m_graphUseChs;
    qint32 m_dataType = 1;
    qint32 m_graphType = 1;
    qint32 m_graphTemplate = 1;
    std::unique_ptr<clsExtractData> m_extract;
    clsCsvLines *m_dataBuf = nullptr;
    clsArea m_area1;
    double m_heightPercent = 100;
    QString m_title;
    bool m_isUseRuiseki = false;
    bool m_isUseLastDepth = false;
    bool m_isUseStartValue = true;
    bool m_isUseAltitude = false;
    bool m_alarmLineEnabled = true;
    qint32 m_alarmMode = 0;
    qint32 m_displaySizeW = 0;
    qint32 m_displaySizeH = 0;
    double m_yScaleU = 10;
    double m_yScaleD = 0;
    bool m_yScaleZeroFixed = false;
    double m_yScaleDiv1 = 2;
    double m_yScaleDiv2 = 1;
    QDateTime m_xScaleR;
    QDateTime m_xScaleL;
    qint32 m_xTimeScale = 30;
    QString m_xTimeUnit = QStringLiteral("d");
    qint32 m_xBarWidth = 60;
    qint32 m_houganMode = 1;
    qint32 m_houganDivX = 20;
    qint32 m_houganDivY = 20;
    double m_valuePerHougan = 0;
    std::unique_ptr<clsBaseLines> m_baseLines;

    // ---- Drawing (ProtGraph) -------------------------------------------------------
    void myGetArea(const QString &strName, clsArea &objArea) const;
    void myPrintAt(double x, double y, const QString &strText, const QString &strAlign);
    void mySetFont(qint16 intBase);
    double myX(const QDateTime &t) const;
    double myY(double value) const;
    void myCellWidth();
    void myCellHeight();
    void myDrawFrame();
    void myDrawYButtons();
    void myDrawGrid();
    void myDrawTimeScale();
    void myDrawTimeUnitLabel(const clsArea &row, const QString &strCaption);
    void myDrawTimeMajor(const clsArea &upper, const clsArea &lower, qint32 lngStep, const QString &strTickUnit,
                         char period);
    void myDrawTimeMinor(const clsArea &row, const QDateTime &start, const QDateTime &end, qint32 lngStep,
                         const QString &strUnit);
    void myDrawValueScale();
    void myDrawAlarmLines();
    bool myIsAlarmLineCommon(qint32 lngLevelCount) const;
    bool myIsAlarmStepCommon(qint32 lngStep) const;
    void myDrawAlarmLine(double y, char side, const QString &strText, bool bIsCurrent);
    void myDrawBaseLines();
    // Places the labels the alarm and base lines asked for apart from each
    // other and prints each on a clear box over the grid.
    void myDrawLineLabels();
    double myStartDepthScale(clsArea &ys, bool bValuesAcross);
    void myDrawDepthScale();
    void myDrawDepthScalePM();
    void myDrawDepthHeadingAndTicks(const clsArea &ys, double axisX, double cw);
    void mySetChannelOffsets();
    void myDrawTitle(const QDateTime &first, const QDateTime &last);
    void myPlotData();
    void myPlotRow(qint32 row, const QDateTime &t);
    void myPlotValueLine(qint32 row, qint32 pos, double x);
    void myPlotBar(qint32 row, qint32 pos, double x);
    // every channel of a depth trace on one row
    void myPlotDepthTraces(qint32 row, double x);
    void myPlotDepthProfile(qint32 row, qint32 pos, qint32 previous, double x0, qint32 lngColor);
    bool myChannelValue(qint32 row, qint32 pos, double &value) const;
    void myTraceTo(clsGraphUseCh &ch, qint32 pos, double x, double y);
    void myDrawEndLabels();

    // drawing state of the last drawing
    clsDrawSurface *m_device = nullptr;    // only while ProtGraph runs
    clsArea m_plotArea;
    clsArea m_btnUpArea;
    clsArea m_btnDownArea;
    float m_zoom = 1;
    float m_penWidth = 30;
    float m_titleHeight = 0;
    float m_scaleRowHeight = 0;
    float m_yLabelWidth = 0;
    float m_twipsPerMinute = 0;
    float m_twipsPerValue = 0;
    float m_twipsPerDepth = 0;
    float m_cellWidth = 0;
    float m_cellHeight = 0;
    // the labels of the horizontal lines: asked for while the lines are
    // drawn, placed after them
    struct LineLabel
    {
        double y;
        bool below;
        QString text;
    };
    std::vector<LineLabel> m_lineLabels;
    std::vector<QRectF> m_lineLabelBoxes;
    qint64 m_leftMinute = 0;               // minute number of XScaleL
    // per channel position (from 0) during the plot pass: the row cell
    // (-1 when the channel has none) and whether a number was plotted; and
    // the channels' lines
    std::vector<qint32> m_plotCols;
    std::vector<char> m_plotHadValue;
    clsPlotPaths m_plotPaths;
    // the points of the data buffer, parsed once per load or display option
    clsPlotPoints m_points;
};
