#pragma once

// The property dialog of the borehole thermometer (type 7): the depth
// frame's base page with the depth table fixed once, the point list of the
// links, the calibration list (coefficient and zero balance of every point,
// edited in bulk) and the time-series graph with its depth display types
// and the points' use and line colours. Only the graph page is checked.

#include "sensors/common/widgets/clsDepthPointDialog.h"

class clsGraphSettingsPage;
class clsLinkPage;

class frmSensorT2 : public clsDepthPointDialog
{
    Q_OBJECT
public:
    explicit frmSensorT2(QWidget *parent = nullptr);
    ~frmSensorT2() override;

    clsLinkPage &LinkPage() const { return *m_linkPage; }
    clsGraphSettingsPage &GraphSettings() const { return *m_graphPage; }

    double Coefficient(qint32 lngSensorNum) const;
    void setCoefficient(qint32 lngSensorNum, double v);
    qint32 ZeroOffset(qint32 lngSensorNum) const;
    void setZeroOffset(qint32 lngSensorNum, qint32 v);

public Q_SLOTS:
    void cmdEditCoefficient_Click();
    void cmdEditZeroOffset_Click();

protected:
    void myHideWholePageControls() override;

private:
    class ParamPage;
    QGroupBox *myBuildParamPage();

    clsLinkPage *m_linkPage;
    clsGraphSettingsPage *m_graphPage;
};
