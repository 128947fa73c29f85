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
// The base page's depth table, its fixing and the calibration list are
// those of clsDepthPointDialog; the table has the start values as a third
// column. The values being edited live in the controls only; the typed
// properties below write and read them. No property traps errors: a text
// that does not convert, or a point beyond the rows, throws KvError and
// changes nothing.

#include "sensors/common/widgets/clsDepthPointDialog.h"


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

class frmSensorKS : public clsDepthPointDialog
{
    Q_OBJECT
public:
    explicit frmSensorKS(QWidget *parent = nullptr);
    ~frmSensorKS() override;

    // True for the tilt meter's dialog, False for the pipe-strain one.
    bool IsTilt() const { return m_isTilt; }

    // ---- Base page ---------------------------------------------------------
    double StartValue(qint32 lngSensorNum) const;
    void setStartValue(qint32 lngSensorNum, double v);
    bool IsUseRuiseki() const;
    void setIsUseRuiseki(bool v);
    bool IsUseStartValue() const;
    void setIsUseStartValue(bool v);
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
    void chkIsUseStartValue_Click();
    void chkIsUseRuiseki_Click();
    void cmdStartValueImport_Click();
    void cmdEditCoefficient_Click();
    void cmdEditZero_Click();
    void cmdEditSpan_Click();
    void cmdEditStartValueFromPreview_Click();

protected:
    // The pipe-strain dialog's constructor: lngSensorType 1 without the
    // tilt meter's extras.
    frmSensorKS(QWidget *parent, qint32 lngSensorType, const QString &strTypeCaption, bool isTilt);

    void myLoadBasePage(const clsSensor &objReal) override;
    void myCollectBasePage(clsSensor &objWork) override;
    QString myCheckExtraCell(const QString &text) const override;
    void myStoreExtraCell(qint32 lngSensorNum, double v) override;
    void myAfterDepthEditor() override;
    void mySetGraphTabCaptions(const clsSensor &objReal) override;
    void myAfterInitMode() override;
    void myHideWholePageControls() override;

private:
    class ParamPage;
    friend class ParamPage;

    void myBuild();

    void myBuildDepthControls();
    QGroupBox *myBuildParamPage();
    void myFillDepthModeCombo();
    void myFillFigureNumCombo();

    bool m_isTilt = true;
    bool mblnSetByCode = false;
    bool m_warnedStartValue = false;
    bool m_warnedRuiseki = false;

    QComboBox *cmbFigureNum = nullptr;
    QComboBox *cmbDepthMode = nullptr;
    QCheckBox *chkIsUseStartValue;
    QCheckBox *chkIsUseRuiseki;
    class QPushButton *cmdStartValueImport;
    class QPushButton *cmdEditCoefficient;
    class QPushButton *cmdEditZero = nullptr;
    class QPushButton *cmdEditSpan = nullptr;
    class QPushButton *cmdEditStartValueFromPreview = nullptr;
    clsLinkPage *m_linkPage;
    clsMoveSpeedPage *m_speedPage;
    clsGraphSettingsPage *m_graphPage;
};
