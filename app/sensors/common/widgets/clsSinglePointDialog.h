#pragma once

// The property dialog of a sensor type with one measuring point, on the
// frame of clsSensorPropertyDialog. A type's dialog builds its pages from
// the kit in its constructor with the myAdd* members (base page first,
// then link, calibration, move speed if any, then the graph pages) and
// tells the rest through the frame's hooks. A base page that chooses a unit
// (clsUnitBasePage) is enabled in "NEW" only and labels the unit in every
// mode. The dialog loads every page at
// its "NEW" opening, since its one point is known from the start.

#include "sensors/common/widgets/clsSensorPropertyDialog.h"

class clsCalibrationPage;
class clsGraphSettingsPage;
class clsLinkPage;
class clsMoveSpeedPage;
class clsSinglePointBasePage;
class clsUnitBasePage;

class clsSinglePointDialog : public clsSensorPropertyDialog
{
    Q_OBJECT
public:
    clsSinglePointDialog(QWidget *parent, qint32 lngSensorType, const QString &strTypeCaption);

    clsSinglePointBasePage &BasePage() const { return *m_basePage; }
    clsLinkPage &LinkPage() const { return *m_linkPage; }
    clsCalibrationPage &CalibrationPage() const { return *m_paramPage; }
    // Only for the types that have one.
    clsMoveSpeedPage *MoveSpeedPage() const { return m_speedPage; }
    clsGraphSettingsPage &GraphSettings() const { return *m_graphPage; }

protected:
    // Each page is owned by the dialog once added.
    void myAddBasePage(clsSinglePointBasePage *page);
    void myAddLinkPage();
    void myAddCalibrationPage(clsCalibrationPage *page);
    void myAddMoveSpeedPage();
    void myAddGraphPages(const QStringList &tabCaptions, clsGraphSettingsPage *page);
    // The unit of the value on every label that shows it (start value,
    // coefficient, offset and the four Y-scale labels).
    void mySetValueUnit(const QString &unit);

    void myLoadBasePage(const clsSensor &objReal) override;
    // The calibration and graph openings label the unit of a unit base page.
    void myLoadPointsOnly(const clsSensor &objReal) override;
    void myAfterInitMode() override;
    void myHideWholePageControls() override;

private:
    clsSinglePointBasePage *m_basePage = nullptr;
    clsUnitBasePage *m_unitPage = nullptr;   // the base page when it chooses a unit
    clsLinkPage *m_linkPage = nullptr;
    clsCalibrationPage *m_paramPage = nullptr;
    clsMoveSpeedPage *m_speedPage = nullptr;
    clsGraphSettingsPage *m_graphPage = nullptr;
};
