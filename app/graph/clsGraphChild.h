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

#include <QDateTime>
#include <QObject>
#include <QString>

#include <memory>

class clsBaseLines;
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
    bool SaveParameter(const QString &strIniFileName);

    // The settings keys in the current section of an open file, in their
    // order, without trapping (KvError on a value that does not convert);
    // the sensor types' graph defaults reuse the channel and filter parts.
    void LoadKeys(clsIniFile &ini);
    bool SaveKeys(clsIniFile &ini) const;
    // lngPointCount channels (drawn, blue), then each one's NUM<i>-IsUse
    // and NUM<i>-LineColor.
    void LoadChannelKeys(const clsIniFile &ini, qint32 lngPointCount);
    bool SaveChannelKeys(clsIniFile &ini) const;
    // ExtractIsUseRange, ExtractRangeStart and ExtractRangeEnd (only with
    // bWithRange), then ExtractIsUseInterval, ExtractInterval,
    // ExtractBaseTime, ExtractBaseDateTime, ExtractBaseDateTimeIsDateOnly.
    void LoadExtractKeys(const clsIniFile &ini, bool bWithRange);
    bool SaveExtractKeys(clsIniFile &ini, bool bWithRange) const;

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
    // Scales of the last drawing: twips per minute of the time axis and
    // per unit of the value axis.
    float TwipsPerMinute() const { return m_twipsPerMinute; }
    float TwipsPerValue() const { return m_twipsPerValue; }

    // ---- Drawing and mouse --------------------------------------------------------
    // Draws the graph into Area1 of the surface (mode 0 screen with the
    // scroll buttons, 1 preview, 2 print, 3 screen without buttons; the
    // zoom scales the fonts). Raises ProtStart first. Errors reach the
    // caller (a graph without a data buffer among them). For now it raises
    // ProtStart and outlines Area1, in the foreground colour.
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
    // Moves the cross-hair lines and the two read-out labels to the point.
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

    // drawing state of the last drawing
    clsArea m_plotArea;
    clsArea m_btnUpArea;
    clsArea m_btnDownArea;
    float m_zoom = 1;
    float m_twipsPerMinute = 0;
    float m_twipsPerValue = 0;
};
