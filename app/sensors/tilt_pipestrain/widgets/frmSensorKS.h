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


class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QTableWidget;
class QTreeWidget;
class QTreeWidgetItem;
class clsGraphChild;
class clsGraphSettingsPage;
class clsLinkPage;
class clsMoveSpeedPage;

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

    // ---- The pages of the kit --------------------------------------------------
    clsLinkPage &LinkPage() const { return *m_linkPage; }
    clsMoveSpeedPage &MoveSpeedPage() const { return *m_speedPage; }
    clsGraphSettingsPage &GraphSettings() const { return *m_graphPage; }

    // ---- Calibration page ----------------------------------------------------
    double Coefficient(qint32 lngSensorNum) const;
    void setCoefficient(qint32 lngSensorNum, double v);
    qint32 Zero(qint32 lngSensorNum) const;   // tilt only
    void setZero(qint32 lngSensorNum, qint32 v);
    double Span(qint32 lngSensorNum) const;   // tilt only
    void setSpan(qint32 lngSensorNum, double v);

public Q_SLOTS:
    void picColor_Click();
    void chkIsUseStartValue_Click();
    void chkIsUseRuiseki_Click();
    void cmdSensorDepthSet_Click();
    void cmdStartValueImport_Click();
    void cmdEditCoefficient_Click();
    void cmdEditZero_Click();
    void cmdEditSpan_Click();
    void cmdEditStartValueFromPreview_Click();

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
    class ParamPage;
    friend class BasePage;
    friend class ParamPage;

    void myBuild();

    QGroupBox *myBuildBasePage();
    QGroupBox *myBuildParamPage();
    void myFillDepthModeCombo();
    void myFillFigureNumCombo();

    // Leaving the base page: False when the user declined the confirmation.
    bool myLeaveBasePage();
    void myApplyDepthSetting();
    void myCollectBasePage(clsSensor &objWork);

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
    // The grid row (1-based) or list item of a point; throws beyond them.
    void myCheckRow(qint32 lngSensorNum) const;

    bool m_isTilt = true;
    bool mblnSetByCode = false;
    bool m_cellEditorClosing = false;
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
    QLineEdit *txtEdit;
    QTreeWidget *cLViewParam;
    class QPushButton *cmdEditCoefficient;
    class QPushButton *cmdEditZero = nullptr;
    class QPushButton *cmdEditSpan = nullptr;
    class QPushButton *cmdEditStartValueFromPreview = nullptr;
    clsLinkPage *m_linkPage;
    clsMoveSpeedPage *m_speedPage;
    clsGraphSettingsPage *m_graphPage;
};
