#pragma once

// The property dialog of the borehole tilt meter (type 2): the frame of
// clsSensorPropertyDialog with eight pages, base (0), logger links (1),
// calibration (2), move speed with the calculation start time (3) and the
// four graph pages (4-7). The depth setting of a new sensor must be
// confirmed once, before any page but the base page can be shown.
//
// The pipe-strain dialog (frmSensorPH) is this dialog built without the
// tilt meter's extras: the decimals and depth-mode choices, the zero
// balance and span columns with their buttons, the preview button and the
// last-depth option of the graphs. Those controls do not exist there and
// the load and collect steps leave their members alone.
//
// The values being edited live in the controls only; the typed properties
// below write and read them. No property traps errors: a text that does not
// convert, or a point beyond the rows, throws KvError and changes nothing.

#include "sensors/common/widgets/clsSensorPropertyDialog.h"

#include <QDateTime>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QTableWidget;
class QTreeWidget;
class QTreeWidgetItem;
class clsGraphChild;

class frmSensorKS : public clsSensorPropertyDialog
{
    Q_OBJECT
public:
    explicit frmSensorKS(QWidget *parent = nullptr);
    ~frmSensorKS() override;

    // True for the tilt meter's dialog, False for the pipe-strain one.
    bool IsTilt() const { return m_isTilt; }

    // ---- Base page ---------------------------------------------------------
    qint32 SensorCount() const;
    void setSensorCount(qint32 v);
    double SensorDepth(qint32 lngSensorNum) const;
    void setSensorDepth(qint32 lngSensorNum, double v);
    double StartValue(qint32 lngSensorNum) const;
    void setStartValue(qint32 lngSensorNum, double v);
    bool IsUseRuiseki() const;
    void setIsUseRuiseki(bool v);
    bool IsUseStartValue() const;
    void setIsUseStartValue(bool v);
    qint32 NameColor() const;
    void setNameColor(qint32 v);
    qint32 DepthMode() const;
    void setDepthMode(qint32 v);
    qint32 FigureNum() const;
    void setFigureNum(qint32 v);

    // ---- Link page ---------------------------------------------------------
    QString LinkSerialNum(qint32 lngSensorNum) const;
    void setLinkSerialNum(qint32 lngSensorNum, const QString &v);
    QString LinkIsAB(qint32 lngSensorNum) const;
    void setLinkIsAB(qint32 lngSensorNum, const QString &v);
    qint16 LinkChNum(qint32 lngSensorNum) const;
    void setLinkChNum(qint32 lngSensorNum, qint16 v);

    // ---- Calibration page ----------------------------------------------------
    double Coefficient(qint32 lngSensorNum) const;
    void setCoefficient(qint32 lngSensorNum, double v);
    qint32 Zero(qint32 lngSensorNum) const;   // tilt only
    void setZero(qint32 lngSensorNum, qint32 v);
    double Span(qint32 lngSensorNum) const;   // tilt only
    void setSpan(qint32 lngSensorNum, double v);

    // ---- Move-speed page -----------------------------------------------------
    bool MoveSpeedEditEnabled() const;
    QString MoveSpeed1_Unit() const;
    qint32 MoveSpeed1_Value() const;
    void SetMoveSpeed1(const QString &strUnit, qint32 lngValue);
    QString MoveSpeed2_Unit() const;
    qint32 MoveSpeed2_Value() const;
    void SetMoveSpeed2(const QString &strUnit, qint32 lngValue);
    // The zero date-time for an empty box.
    QDateTime BaseTime() const;
    void setBaseTime(const QDateTime &v);

    // ---- Graph pages -----------------------------------------------------------
    qint32 GraphTemplate() const;
    void setGraphTemplate(qint32 v);
    QString XTimeUnit() const;
    void setXTimeUnit(const QString &v);
    qint32 XTimeScale() const;
    void setXTimeScale(qint32 v);
    double YScaleU() const;
    void setYScaleU(double v);
    double YScaleD() const;
    void setYScaleD(double v);
    double YScaleDiv1() const;
    void setYScaleDiv1(double v);
    double YScaleDiv2() const;
    void setYScaleDiv2(double v);
    double ValuePerHougan() const;
    void setValuePerHougan(double v);
    qint32 HouganMode() const;
    void setHouganMode(qint32 v);
    qint32 HouganDivX() const;
    void setHouganDivX(qint32 v);
    qint32 HouganDivY() const;
    void setHouganDivY(qint32 v);
    bool IsUseGraphCh(qint32 lngSensorNum) const;
    void setIsUseGraphCh(qint32 lngSensorNum, bool v);
    qint32 LineColor(qint32 lngSensorNum) const;
    void setLineColor(qint32 lngSensorNum, qint32 v);
    bool GraphIsUseRuiseki() const;
    void setGraphIsUseRuiseki(bool v);
    bool GraphIsUseLastDepth() const;   // tilt only
    void setGraphIsUseLastDepth(bool v);
    bool GraphIsUseStartValue() const;
    void setGraphIsUseStartValue(bool v);
    qint32 SizeW() const;
    void setSizeW(qint32 v);
    qint32 SizeH() const;
    void setSizeH(qint32 v);

public Q_SLOTS:
    void picColor_Click();
    void chkIsUseStartValue_Click();
    void chkIsUseRuiseki_Click();
    void cmdSensorDepthSet_Click();
    void cmdLinkInfoEdit_Click();
    void cmdBaseTimeReset_Click();
    void cmdStartValueImport_Click();
    void cmdEditCoefficient_Click();
    void cmdEditZero_Click();
    void cmdEditSpan_Click();
    void cmdEditStartValueFromPreview_Click();
    void chkMoveSpeedEdit_Click();
    void cmbGraphTemplate_Click();
    void cmbHouganMode_Click();
    void cmbXTimeUnit_Click();
    void cmdEditLineColor_Click();
    void cmdEditLineColorAuto_Click();
    void cmdBaseLineAdd_Click();
    void cmdBaseLineEdit_Click();
    void cmdBaseLineDelete_Click();
    void cmdExtract_Click();

protected:
    // The pipe-strain dialog's constructor: lngSensorType 1 without the
    // tilt meter's extras.
    frmSensorKS(QWidget *parent, qint32 lngSensorType, const QString &strTypeCaption, bool isTilt);
    bool eventFilter(QObject *watched, QEvent *event) override;

    void myLoadBasePage(const clsSensor &objReal) override;
    void myLoadPointsOnly(const clsSensor &objReal) override;
    void myFixDepthSetting() override;
    void myBeforeApplySettings() override;
    void mySetGraphTabCaptions(const clsSensor &objReal) override;
    void myAfterInitMode() override;
    void myHideWholePageControls() override;

private:
    class BasePage;
    class LinkPage;
    class ParamPage;
    class SpeedPage;
    class GraphPage;
    friend class BasePage;
    friend class LinkPage;
    friend class ParamPage;
    friend class SpeedPage;
    friend class GraphPage;

    void myBuild();

    QGroupBox *myBuildBasePage();
    QGroupBox *myBuildLinkPage();
    QGroupBox *myBuildParamPage();
    QGroupBox *myBuildSpeedPage();
    QGroupBox *myBuildGraphPage();
    void myFillDepthModeCombo();
    void myFillFigureNumCombo();

    // Leaving the base page: False when the user declined the confirmation.
    bool myLeaveBasePage();
    void myApplyDepthSetting();
    void myCollectBasePage(clsSensor &objWork);
    void myLoadLinkPage(const clsSensor &objWork);
    void myCollectLinkPage(clsSensor &objWork);
    bool myCheckBaseTime();

    // Calibration page.
    void myLoadParamPage(const clsSensor &objWork);
    void myCollectParamPage(clsSensor &objWork);
    QTreeWidgetItem *myParamItem(qint32 lngSensorNum) const;
    void myBulkEdit(const QString &mode);
    // Point grid editor.
    void myOpenCellEditor();
    void myCloseCellEditor();
    void myCommitCellEditor();
    void mySetDefaultButtons(bool okDefault, bool cancelEsc);
    // Move-speed page.
    void myEnableMoveSpeed(bool on);
    void myLoadSpeedPage(const clsSensor &objWork);
    void myCollectSpeedPage(clsSensor &objWork);
    // Graph pages.
    void myLoadPointList(const clsSensor &objWork);
    void myLoadGraph(clsGraphChild &objGraph, int lngGraphType);
    bool myCheckGraphPage();
    void myWriteGraph(clsGraphChild &objGraph);
    void mySortBaseLines();
    void myFillBaseLines();
    QTreeWidgetItem *myGraphChItem(qint32 lngSensorNum) const;
    double myLastDepth() const;

    // The grid row (1-based) or list item of a point; throws beyond them.
    void myCheckRow(qint32 lngSensorNum) const;
    class QTreeWidgetItem *myLinkItem(qint32 lngSensorNum) const;

    bool m_isTilt = true;
    bool mblnSetByCode = false;
    bool m_cellEditorClosing = false;
    clsGraphChild *m_curGraph = nullptr;
    int m_curGraphType = 0;
    bool m_warnedStartValue = false;
    bool m_warnedRuiseki = false;

    QLineEdit *txtName;
    QLineEdit *txtMemo;
    class QPushButton *picColor;
    QComboBox *cmbFigureNum = nullptr;
    QComboBox *cmbDepthMode = nullptr;
    QCheckBox *chkIsUseStartValue;
    QCheckBox *chkIsUseRuiseki;
    class QPushButton *cmdSensorDepthSet;
    class QPushButton *cmdStartValueImport;
    QTableWidget *cFGrid;
    QLabel *lblDepthMsg;
    QTreeWidget *cLViewLink;
    class QPushButton *cmdLinkInfoEdit;
    class QPushButton *cmdEditStartValueFromPreview = nullptr;
    QCheckBox *chkMoveSpeedEdit;
    QComboBox *cmbMoveSpeed1_Unit;
    QComboBox *cmbMoveSpeed2_Unit;
    QLabel *lblBaseTime;
    QLineEdit *txtBaseTime;
    QLabel *lblBaseTimeMemo;
    class QPushButton *cmdBaseTimeReset;
    QLineEdit *txtEdit;
    QTreeWidget *cLViewParam;
    class QPushButton *cmdEditCoefficient;
    class QPushButton *cmdEditZero = nullptr;
    class QPushButton *cmdEditSpan = nullptr;
    QComboBox *cmbMoveSpeed1_Value;
    QComboBox *cmbMoveSpeed2_Value;
    QList<QWidget *> m_moveSpeedControls;
    // Graph page.
    QGroupBox *m_graphFrame;
    QLineEdit *txtGraphTitle;
    QComboBox *cmbGraphTemplate;
    QComboBox *cmbXTimeUnit;
    QComboBox *cmbXTimeScale;
    QLabel *lblYScaleU;
    QLabel *lblYScaleD;
    QList<QLabel *> m_yScaleUnits;
    QLineEdit *txtYScaleU;
    QLineEdit *txtYScaleD;
    QLineEdit *txtYScaleDiv1;
    QLineEdit *txtYScaleDiv2;
    QTreeWidget *cLViewBaseLines;
    QList<QWidget *> m_baseLineControls;
    QLabel *lblHouganMode;
    QComboBox *cmbHouganMode;
    QList<QWidget *> m_houganDivControls;
    QLineEdit *txtHouganDivX;
    QLineEdit *txtHouganDivY;
    QList<QWidget *> m_valuePerHouganControls;
    QLineEdit *txtValuePerHougan;
    QCheckBox *chkGraphIsUseRuiseki;
    QCheckBox *chkGraphIsUseStartValue;
    QCheckBox *chkGraphIsUseLastDepth = nullptr;
    QLineEdit *txtSizeW;
    QLineEdit *txtSizeH;
    QLabel *txtExtract;
    QTreeWidget *cLViewGraphUseCh;
    QList<QWidget *> m_wholePageControls;
};
