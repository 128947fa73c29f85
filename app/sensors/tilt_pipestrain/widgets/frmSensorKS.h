#pragma once

// The property dialog of the borehole tilt meter (type 2): the frame of
// clsSensorPropertyDialog with eight pages, base (0), logger links (1),
// calibration (2), move speed with the calculation start time (3) and the
// four graph pages (4-7). The depth setting of a new sensor must be
// confirmed once, before any page but the base page can be shown.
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

class frmSensorKS : public clsSensorPropertyDialog
{
    Q_OBJECT
public:
    explicit frmSensorKS(QWidget *parent = nullptr);
    ~frmSensorKS() override;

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

    // ---- Move-speed page: the calculation start time ------------------------
    // The zero date-time for an empty box.
    QDateTime BaseTime() const;
    void setBaseTime(const QDateTime &v);

public Q_SLOTS:
    void picColor_Click();
    void chkIsUseStartValue_Click();
    void chkIsUseRuiseki_Click();
    void cmdSensorDepthSet_Click();
    void cmdLinkInfoEdit_Click();
    void cmdBaseTimeReset_Click();

protected:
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
    class StartTimePage;
    friend class BasePage;
    friend class LinkPage;
    friend class StartTimePage;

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

    // The grid row (1-based) or list item of a point; throws beyond them.
    void myCheckRow(qint32 lngSensorNum) const;
    class QTreeWidgetItem *myLinkItem(qint32 lngSensorNum) const;

    bool mblnSetByCode = false;
    bool m_warnedStartValue = false;
    bool m_warnedRuiseki = false;

    QLineEdit *txtName;
    QLineEdit *txtMemo;
    class QPushButton *picColor;
    QComboBox *cmbFigureNum;
    QComboBox *cmbDepthMode;
    QCheckBox *chkIsUseStartValue;
    QCheckBox *chkIsUseRuiseki;
    class QPushButton *cmdSensorDepthSet;
    class QPushButton *cmdStartValueImport;
    QTableWidget *cFGrid;
    QLabel *lblDepthMsg;
    QTreeWidget *cLViewLink;
    class QPushButton *cmdLinkInfoEdit;
    class QPushButton *cmdEditStartValueFromPreview;
    QCheckBox *chkMoveSpeedEdit;
    QComboBox *cmbMoveSpeed1_Unit;
    QComboBox *cmbMoveSpeed2_Unit;
    QLabel *lblBaseTime;
    QLineEdit *txtBaseTime;
    QLabel *lblBaseTimeMemo;
    class QPushButton *cmdBaseTimeReset;
    QList<QWidget *> m_wholePageControls;
};
