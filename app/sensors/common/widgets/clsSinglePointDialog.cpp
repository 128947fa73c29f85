/*
 * Assembles a one-point sensor's dialog from ready-made pages and answers the frame's hooks by
 * passing them on to those pages. Each myAdd method hands a page to the frame, which then owns it,
 * and keeps a typed plain pointer for later calls. The unit and move speed pages are optional and
 * tested before use; the base, calibration and graph pages are used untested and must have been
 * added first.
 */
#include "sensors/common/widgets/clsSinglePointDialog.h"

#include "sensors/common/widgets/clsCalibrationPage.h"
#include "sensors/common/widgets/clsGraphSettingsPage.h"
#include "sensors/common/widgets/clsLinkPage.h"
#include "sensors/common/widgets/clsMoveSpeedPage.h"
#include "sensors/common/widgets/clsSinglePointBasePage.h"
#include "sensors/common/widgets/clsUnitBasePage.h"

#include <QGroupBox>

clsSinglePointDialog::clsSinglePointDialog(QWidget *parent, qint32 lngSensorType, const QString &strTypeCaption)
    : clsSensorPropertyDialog(parent, lngSensorType, strTypeCaption)
{
    mySetLoadAllPagesOnNew(true);
}

void clsSinglePointDialog::myAddBasePage(clsSinglePointBasePage *page)
{
    m_basePage = page;
    // Null when the base page offers no unit choice, which turns off the unit steps in
    // myLoadPointsOnly and myAfterInitMode.
    m_unitPage = dynamic_cast<clsUnitBasePage *>(page);
    myAddPage(QStringLiteral("基本設定"), QStringLiteral("PAGE_BASE"), page->Frame(),
              std::unique_ptr<clsSensorDialogPage>(page));
}

void clsSinglePointDialog::myAddLinkPage()
{
    m_linkPage = new clsLinkPage(this, clsLinkPage::SinglePoint);
    myAddPage(QStringLiteral("接続情報"), QStringLiteral("PAGE_LINK"), m_linkPage->Frame(),
              std::unique_ptr<clsSensorDialogPage>(m_linkPage));
}

void clsSinglePointDialog::myAddCalibrationPage(clsCalibrationPage *page)
{
    m_paramPage = page;
    // Must come before myAddPage: the count at this moment is the index the new page will get, for
    // example 2 after the base and link pages. Taken afterwards, it would point one page too far.
    mySetParamPage(myPageCount());
    myAddPage(QStringLiteral("校正値"), QStringLiteral("PAGE_PARAM"), page->Frame(),
              std::unique_ptr<clsSensorDialogPage>(page));
}

void clsSinglePointDialog::myAddMoveSpeedPage()
{
    m_speedPage = new clsMoveSpeedPage(this);
    myAddPage(QStringLiteral("移動速度"), QStringLiteral("PAGE_SPEED"), m_speedPage->Frame(),
              std::unique_ptr<clsSensorDialogPage>(m_speedPage));
}

void clsSinglePointDialog::myAddGraphPages(const QStringList &tabCaptions, clsGraphSettingsPage *page)
{
    m_graphPage = page;
    // The class name is needed because this method hides the frame's method of the same name.
    clsSensorPropertyDialog::myAddGraphPages(tabCaptions, page->Frame(), std::unique_ptr<clsSensorGraphPage>(page));
}

void clsSinglePointDialog::mySetValueUnit(const QString &unit)
{
    // Call this only after the base, calibration and graph pages have been added, as all three
    // pointers are used without a test.
    m_basePage->SetStartValueUnit(unit);
    m_paramPage->SetValueUnit(unit);
    m_graphPage->SetYScaleUnit(unit);
}

void clsSinglePointDialog::myLoadBasePage(const clsSensor &objReal)
{
    (void)objReal;
    // Reads the working copy instead of the sensor passed in, so that copy must exist before the
    // frame calls this hook.
    m_basePage->LoadPage(*myWork());
}

void clsSinglePointDialog::myLoadPointsOnly(const clsSensor &objReal)
{
    (void)objReal;
    if (m_unitPage)
        m_unitPage->ShowUnitOf(*myWork());
}

void clsSinglePointDialog::myAfterInitMode()
{
    if (m_unitPage)
        m_unitPage->SetChoosable(DialogMode() == QLatin1String("NEW"));
    // "PARAM" leaves the speed page untouched; otherwise it is told true for "NEW" and false for
    // "EDIT".
    if (m_speedPage && DialogMode() != QLatin1String("PARAM"))
        m_speedPage->SetMode(DialogMode() == QLatin1String("NEW"));
}

void clsSinglePointDialog::myHideWholePageControls()
{
    m_graphPage->HideWholePageControls();
}
