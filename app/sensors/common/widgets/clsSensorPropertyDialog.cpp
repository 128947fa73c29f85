/*
 * Runs a tabbed dialog that edits a sensor through a working copy. One of three openings, for
 * settings, calibration or a single graph, makes the copy, fills the pages and shows the first
 * one; tab clicks then pass through mySwitchPage, which lets the old page refuse to be left. On OK
 * the mode decides the path: settings and calibration are collected into the copy, copied to the
 * real sensor and saved, while graph mode writes into the caller's graph object. Ordinary pages
 * come first and the graph tabs follow, sharing one page object, so a tab's distance from the
 * first graph page gives its graph type.
 */
#include "sensors/common/widgets/clsSensorPropertyDialog.h"

#include "sensors/common/widgets/clsSensorDialogPage.h"

#include "core/KvError.h"
#include "core/modGlobals.h"
#include "core/modMain.h"
#include "core/modVocabulary.h"
#include "core/widgets/clsSaveReport.h"
#include "core/widgets/modMainForm.h"
#include "core/widgets/modPlainMsgBox.h"
#include "customgraph/modRenameGraphTitles.h"
#include "graph/clsGraphChild.h"
#include "model/clsFolders.h"
#include "model/clsSensor.h"
#include "model/clsSensors.h"
#include "model/modSensorFactory.h"

#include <QApplication>
#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The hourglass for the life of the object.
struct WaitCursor
{
    // Qt keeps override cursors on a stack, so each set needs its restore; the destructor supplies
    // it even when an exception leaves the block.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

} // namespace

clsSensorPropertyDialog::clsSensorPropertyDialog(QWidget *parent, qint32 lngSensorType,
                                                 const QString &strTypeCaption)
    : clsSensorDialog(parent, true), m_sensorType(lngSensorType), m_typeCaption(strTypeCaption)
{
    if (QWidget *main = gMainForm())
        setWindowIcon(main->windowIcon());
    auto *outer = new QVBoxLayout(this);
    m_fraTab = new QGroupBox(this);
    m_fraTab->setObjectName(QStringLiteral("fraTab"));
    // A layout constructed with a widget installs itself there, which is how the page functions
    // reach it through m_fraTab->layout().
    new QHBoxLayout(m_fraTab);
    outer->addWidget(m_fraTab);
    m_pageArea = new QGridLayout;
    outer->addLayout(m_pageArea, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    cmdOK = myNewOKButton();
    cmdCancel = myNewCancelButton();
    cmdHelp = new QPushButton(QStringLiteral("ヘルプ(&H)"), this);
    cmdHelp->setObjectName(QStringLiteral("cmdHelp"));
    cmdHelp->setAutoDefault(false);
    connect(cmdHelp, &QPushButton::clicked, this, &clsSensorPropertyDialog::cmdHelp_Click);
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    buttons->addWidget(cmdHelp);
    outer->addLayout(buttons);
}

// Destroying a unique_ptr needs the complete type it points to, and the page and graph classes are
// complete here.
clsSensorPropertyDialog::~clsSensorPropertyDialog() = default;

// ---- Pages -------------------------------------------------------------------

void clsSensorPropertyDialog::myAddPage(const QString &tabCaption, const QString &startKey, QGroupBox *frame,
                                        std::unique_ptr<clsSensorDialogPage> page)
{
    // The tab number must equal the page's position in m_pages. Graph tabs add to m_tabs alone, so
    // ordinary pages have to be added before them.
    const int index = int(m_tabs.size());
    auto *tab = new QRadioButton(tabCaption, m_fraTab);
    tab->setObjectName(QStringLiteral("optTab_") + QString::number(index));
    // mySelectTab sets the marks instead of Qt, so that a refused switch can leave the mark on the
    // old tab.
    tab->setAutoExclusive(false);
    m_fraTab->layout()->addWidget(tab);
    connect(tab, &QRadioButton::clicked, this, [this, index] { myOnTabClicked(index); });
    m_tabs.push_back(tab);
    if (frame) {
        frame->setObjectName(QStringLiteral("fraPage_") + QString::number(index));
        frame->setParent(this);
        // The page frames share this one cell, and myShowFrames decides which of them is visible.
        m_pageArea->addWidget(frame, 0, 0);
        frame->hide();
    }
    // A missing page is replaced by the base class, whose steps do nothing, so the loops over
    // m_pages need no null test.
    m_pages.push_back(Page{startKey, frame, page ? std::move(page) : std::make_unique<clsSensorDialogPage>()});
}

// One frame and one page object serve all graph tabs. After three ordinary pages, two captions
// give tabs 3 and 4, which stand for graph types 1 and 2.
void clsSensorPropertyDialog::myAddGraphPages(const QStringList &tabCaptions, QGroupBox *frame,
                                              std::unique_ptr<clsSensorGraphPage> page)
{
    const int first = int(m_pages.size());
    m_graphCount = int(tabCaptions.size());
    for (int t = 0; t < m_graphCount; ++t) {
        const int index = first + t;
        auto *tab = new QRadioButton(tabCaptions[t], m_fraTab);
        tab->setObjectName(QStringLiteral("optTab_") + QString::number(index));
        tab->setAutoExclusive(false);
        m_fraTab->layout()->addWidget(tab);
        connect(tab, &QRadioButton::clicked, this, [this, index] { myOnTabClicked(index); });
        m_tabs.push_back(tab);
    }
    m_graphFrame = frame;
    if (frame) {
        frame->setObjectName(QStringLiteral("fraPage_") + QString::number(first));
        frame->setParent(this);
        m_pageArea->addWidget(frame, 0, 0);
        frame->hide();
    }
    m_graphPage = page ? std::move(page) : std::make_unique<clsSensorGraphPage>();
}

QRadioButton *clsSensorPropertyDialog::myTab(int page) const
{
    return page >= 0 && page < int(m_tabs.size()) ? m_tabs[size_t(page)] : nullptr;
}

clsSensorDialogPage *clsSensorPropertyDialog::myPage(int page) const
{
    // Graph tabs and the marker 9999 lie outside m_pages and give null.
    return page >= 0 && page < int(m_pages.size()) ? m_pages[size_t(page)].page.get() : nullptr;
}

QString clsSensorPropertyDialog::TabText(int page) const
{
    const QRadioButton *tab = myTab(page);
    return tab ? tab->text() : QString();
}

QString clsSensorPropertyDialog::myNewGraphTitle(int lngGraphType, const clsGraphChild &objGraph) const
{
    (void)objGraph;
    return m_real->Name() + QStringLiteral("　") + m_real->SensorTypeName() + QStringLiteral("　") +
           m_real->GraphTypeName(lngGraphType);
}

int clsSensorPropertyDialog::myTabCount() const
{
    return int(m_tabs.size());
}

clsGraphChild *clsSensorPropertyDialog::Graph(int lngGraphType) const
{
    // Graph types count from 1 and slots from 0. A slot inside the range can still be null, as in
    // graph mode, where one type at most is filled.
    return lngGraphType >= 1 && lngGraphType <= int(m_graphs.size()) ? m_graphs[size_t(lngGraphType - 1)] : nullptr;
}

std::vector<clsGraphChild *> clsSensorPropertyDialog::myGraphs() const
{
    // Empty slots are skipped, so a position in the result does not tell the graph type.
    std::vector<clsGraphChild *> out;
    for (clsGraphChild *g : m_graphs)
        if (g)
            out.push_back(g);
    return out;
}

qint32 clsSensorPropertyDialog::HelpContextId(int page) const
{
    const int first = myFirstGraphPage();
    // The graph tabs share the help topic of the first one. For sensor type 3 with four ordinary
    // pages, tab 5 is taken back to 4 and gives 1050000 + 300 + 4 + 1 = 1050305. Type 99 has a
    // base of its own, so its page 0 gives 1054901.
    if (m_graphCount > 0 && page > first)
        page = first;
    if (m_sensorType == 99)
        return 1054900 + page + 1;
    return 1050000 + 100 * m_sensorType + page + 1;
}

void clsSensorPropertyDialog::mySetGraphTabCaptions(const clsSensor &objReal)
{
    (void)objReal;
}

void clsSensorPropertyDialog::myLoadOtherPages()
{
    // Starts at 1 because InitDialog fills the base page separately through myLoadBasePage.
    for (size_t i = 1; i < m_pages.size(); ++i)
        m_pages[i].page->LoadPage(*m_work);
    if (m_graphPage)
        m_graphPage->LoadPointList(*m_work);
}

// ---- Opening -----------------------------------------------------------------

void clsSensorPropertyDialog::myMakeWorkCopy(clsSensor *objSensor)
{
    // Pages load from and collect into m_work; m_real takes the settings over when OK applies
    // them, so edits collected from the pages do not reach it earlier.
    m_real = objSensor;
    m_work = gCreateSensorOfSameType(*objSensor);
    if (!m_work)
        throw KvError(QStringLiteral("clsSensorPropertyDialog: no class for sensor type ") +
                      QString::number(objSensor->SensorType()));
    gCopySensorSettings(*objSensor, *m_work);
}

void clsSensorPropertyDialog::InitDialog(clsSensor *objSensor, const QString &strDialogMode,
                                         const QString &strStartPage)
{
    myMakeWorkCopy(objSensor);
    // m_ownGraphs owns the graph objects and m_graphs lists them by type as plain pointers. Both
    // are emptied together, so that no pointer to a freed graph remains when the dialog is opened
    // again.
    m_ownGraphs.clear();
    m_graphs.clear();
    for (int t = 1; t <= objSensor->GraphTypeCount(); ++t) {
        auto g = std::make_unique<clsGraphChild>();
        objSensor->LoadGraphDefault(*g, t);
        m_graphs.push_back(g.get());
        m_ownGraphs.push_back(std::move(g));
    }
    myLoadBasePage(*objSensor);
    int start = 0;
    if (strDialogMode == QLatin1String("NEW")) {
        m_mode = QStringLiteral("NEW");
        setWindowTitle(m_typeCaption + QStringLiteral("センサの新規作成"));
        // The graph tabs stay disabled for a new sensor; the ordinary pages can be opened at once.
        for (int i = 0; i < myTabCount(); ++i)
            m_tabs[size_t(i)]->setEnabled(i < myFirstGraphPage());
        if (m_loadAllOnNew)
            myLoadOtherPages();
    } else {
        m_mode = QStringLiteral("EDIT");
        setWindowTitle(m_typeCaption + QStringLiteral("センサのプロパティ"));
        mySetGraphTabCaptions(*objSensor);
        myFixDepthSetting();
        myLoadOtherPages();
        // An unknown start key leaves page 0. With the first graph page at 4, "PAGE_GRAPH2" opens
        // tab 4 + 2 - 1 = 5.
        for (size_t i = 0; i < m_pages.size(); ++i)
            if (m_pages[i].key == strStartPage)
                start = int(i);
        for (int t = 1; t <= m_graphCount; ++t)
            if (strStartPage == QStringLiteral("PAGE_GRAPH") + QString::number(t))
                start = myFirstGraphPage() + t - 1;
    }
    myAfterInitMode();
    // 9999 means that no page is shown yet, so mySwitchPage neither checks nor writes a page that
    // was never filled by the user.
    m_curPage = 9999;
    mySwitchPage(start);
    mySelectTab(start);
}

void clsSensorPropertyDialog::InitDialogForParam(clsSensor *objSensor, clsDataGrid *objFgNama)
{
    myMakeWorkCopy(objSensor);
    m_rawGrid = objFgNama;
    myLoadPointsOnly(*objSensor);
    if (clsSensorDialogPage *p = myPage(m_paramPage))
        p->LoadPage(*m_work);
    m_mode = QStringLiteral("PARAM");
    setWindowTitle(m_typeCaption + QStringLiteral("センサの校正値設定"));
    myAfterInitMode();
    mySetGraphTabCaptions(*objSensor);
    // Falls back to page 0 when no calibration page is set; myPage gave null above in that case,
    // so nothing was loaded.
    const int page = m_paramPage >= 0 ? m_paramPage : 0;
    m_curPage = 9999;
    mySwitchPage(page);
    mySelectTab(page);
    // This mode works on one page, so the tabs are switched off and the user cannot leave it.
    m_fraTab->setEnabled(false);
    for (QRadioButton *tab : m_tabs)
        tab->setEnabled(false);
    myKeepOnlyPage(myPageFrame(page));
}

void clsSensorPropertyDialog::InitDialogForGraph(clsSensor *objSensor, clsGraphChild *objGraph)
{
    myMakeWorkCopy(objSensor);
    m_ownGraphs.clear();
    // One slot per graph type, with just the given graph filled in, so that Graph works as in the
    // other modes. The graph belongs to the caller, which is why m_ownGraphs stays empty.
    m_graphs.assign(size_t(std::max(0, objSensor->GraphTypeCount())), nullptr);
    const int type = objGraph ? objGraph->GraphType() : 0;
    if (type >= 1 && type <= int(m_graphs.size()))
        m_graphs[size_t(type - 1)] = objGraph;
    myLoadPointsOnly(*objSensor);
    if (m_graphPage)
        m_graphPage->LoadPointList(*m_work);
    // Without a graph the type is 0 and is raised to 1 here, so the page is never one before the
    // first graph page.
    const int page = myFirstGraphPage() + std::max(type, 1) - 1;
    m_curPage = 9999;
    mySwitchPage(page);
    mySelectTab(page);
    m_mode = QStringLiteral("GRAPH");
    // The title names the graph's own sensor where it has one, otherwise the sensor passed in.
    clsSensor *shown = objGraph && objGraph->Sensor() ? objGraph->Sensor() : objSensor;
    setWindowTitle(shown->NameWithType() + QLatin1Char(' ') + shown->GraphTypeName(type));
    mySetGraphTabCaptions(*objSensor);
    myHideWholePageControls();
    m_fraTab->hide();
    myKeepOnlyPage(m_graphFrame);
    // Pages at 120 twips from the top left, the form 1035 twips lower.
    layout()->setContentsMargins(8, 8, 8, 8);
    adjustSize();
    // 1035 twips are 69 pixels at 15 twips each. The height is not taken below what the layout
    // needs.
    resize(width(), std::max(minimumSizeHint().height(), height() - 69));
}

QGroupBox *clsSensorPropertyDialog::myPageFrame(int page) const
{
    if (page >= 0 && page < int(m_pages.size()))
        return m_pages[size_t(page)].frame;
    // All graph tabs answer with the one shared frame.
    return page >= myFirstGraphPage() ? m_graphFrame : nullptr;
}

void clsSensorPropertyDialog::myKeepOnlyPage(QGroupBox *kept)
{
    // The pages share one place and keep their room while hidden; the pages
    // this mode never shows leave that place, so that the dialog is as large
    // as the one page it shows.
    for (const Page &p : m_pages)
        if (p.frame && p.frame != kept)
            m_pageArea->removeWidget(p.frame);
    if (m_graphFrame && m_graphFrame != kept)
        m_pageArea->removeWidget(m_graphFrame);
}

// ---- Page switch -------------------------------------------------------------

bool clsSensorPropertyDialog::mySwitchPage(int n)
{
    const int first = myFirstGraphPage();
    if (m_curPage != 9999) {
        if (m_curPage < first) {
            // An ordinary page is checked but not collected here: its values stay in its controls
            // until OK collects all pages.
            if (!m_pages[size_t(m_curPage)].page->LeavePage())
                return false;
        } else if (m_graphPage) {
            if (!m_graphPage->CheckPage())
                return false;
            // The shared page must be written to the old graph before LoadGraph below fills it for
            // another type, or the edits would be lost.
            if (clsGraphChild *g = Graph(m_curPage - first + 1))
                m_graphPage->WriteGraph(*g);
        }
    }
    myShowFrames(n);
    // Changes after the old page has agreed, so on refusal m_curPage still names the page on
    // screen and myOnTabClicked can move the mark back to it.
    m_curPage = n;
    if (n >= first && m_graphPage) {
        if (clsGraphChild *g = Graph(n - first + 1))
            m_graphPage->LoadGraph(*g, n - first + 1);
    }
    return true;
}

void clsSensorPropertyDialog::myShowFrames(int n)
{
    const int first = myFirstGraphPage();
    for (size_t i = 0; i < m_pages.size(); ++i)
        if (m_pages[i].frame)
            m_pages[i].frame->setVisible(int(i) == n);
    if (m_graphFrame)
        m_graphFrame->setVisible(n >= first && n < first + m_graphCount);
}

void clsSensorPropertyDialog::mySelectTab(int i)
{
    // setChecked does not emit clicked, so setting the marks does not start another page switch.
    for (size_t k = 0; k < m_tabs.size(); ++k)
        m_tabs[k]->setChecked(int(k) == i);
}

void clsSensorPropertyDialog::myOnTabClicked(int i)
{
    // The buttons are not exclusive, so a click on the marked tab takes its mark away; it is put
    // back without switching.
    if (i == m_curPage) {
        mySelectTab(i);
        return;
    }
    if (!mySwitchPage(i)) {
        mySelectTab(m_curPage);
        return;
    }
    mySelectTab(i);
}

// ---- OK, help ----------------------------------------------------------------

void clsSensorPropertyDialog::cmdOK_Click()
{
    // Stays false for an unknown mode or a refused step, and the dialog then remains open.
    bool ok = false;
    {
        // The inner block ends the wait cursor before the base class handles OK.
        WaitCursor wait;
        if (m_mode == QLatin1String("NEW") || m_mode == QLatin1String("EDIT"))
            ok = myApplySettings();
        else if (m_mode == QLatin1String("PARAM"))
            ok = myApplyCalibration();
        else if (m_mode == QLatin1String("GRAPH"))
            ok = myApplyGraph();
    }
    if (ok)
        clsSensorDialog::cmdOK_Click();
}

bool clsSensorPropertyDialog::myApplySettings()
{
    const bool isNew = m_mode == QLatin1String("NEW");
    myBeforeApplySettings();
    const int first = myFirstGraphPage();
    const bool onGraph = m_curPage >= first && m_curPage < first + m_graphCount;
    // Checking the page on screen is enough for the pages the user has visited, since mySwitchPage
    // checked each one as it was left.
    if (onGraph) {
        if (m_graphPage && !m_graphPage->CheckPage())
            return false;
    } else if (clsSensorDialogPage *p = myPage(m_curPage)) {
        if (!p->CheckPage())
            return false;
    }
    // Collects every ordinary page, including those never opened, so a page has to cope with
    // controls the user did not touch.
    for (Page &p : m_pages)
        p.page->CollectPage(*m_work);
    // The other graph types were written when their tabs were left; the one on screen is still to
    // be written.
    if (onGraph && m_graphPage)
        if (clsGraphChild *g = Graph(m_curPage - first + 1))
            m_graphPage->WriteGraph(*g);
    clsSaveReport saved;
    if (!isNew) {
        // The dialog's graphs and the saved custom graphs follow a new name
        // or move speed.
        const std::vector<clsGraphChild *> graphs = myGraphs();
        // Has to run before the settings are copied, while m_real still holds the old name and
        // move speeds to compare with m_work. Each entry returned is recorded as a file that
        // failed.
        for (const QString &f : gRenameGraphTitles(*m_real, *m_work, graphs))
            saved.Check(false, f);
    }
    gCopySensorSettings(*m_work, *m_real);
    if (isNew) {
        gSensors.SortByFolder(gFolders);
        saved.Check(gSensors.SaveSensorList(), clsSensors::FilePath());
    }
    saved.Check(m_real->SaveSensorParameter(), mySettingsFile());
    for (int t = 1; t <= int(m_graphs.size()); ++t) {
        clsGraphChild *g = m_graphs[size_t(t - 1)];
        if (!g)
            continue;
        // The default title is built from the name in m_real, which a new sensor receives with the
        // copy above; an existing sensor keeps the title of its graph.
        if (isNew)
            g->setTitle(myNewGraphTitle(t, *g));
        saved.Check(m_real->SaveGraphDefault(*g, t), m_real->DataDir() + QStringLiteral("graph.ini"));
    }
    // The log tells of the new sensor only if all the saves above succeeded; otherwise myAfterSave
    // logs the failure instead.
    if (isNew && saved.IsOk()) {
        const QString line = QStringLiteral("センサ『") + m_real->NameWithType() + QStringLiteral("』が追加されました。");
        gLogNormal.Add(0, line);
        gLogDebug.Add(0, line);
    }
    return myAfterSave(saved, isNew);
}

QString clsSensorPropertyDialog::mySettingsFile() const
{
    return m_real->DataDir() + QStringLiteral("sensor.ini");
}

bool clsSensorPropertyDialog::myAfterSave(const clsSaveReport &saved, bool bLogsChanged)
{
    // The settings are in memory and stay there; the user learns which
    // files did not take them, and the dialog stays open with the edits,
    // so that OK can try again.
    if (!saved.IsOk())
        gLogNormal.Add(1, QStringLiteral("センサ『") + m_real->NameWithType()
                              + QStringLiteral("』の設定を保存できませんでした。（") + saved.Files().join(QStringLiteral("、"))
                              + QStringLiteral("）"));
    // A log that could not be written is told too, but keeps nothing
    // open: the settings themselves were saved.
    clsSaveReport told = saved;
    // Writes the logs when a line was added, either by the caller for a new sensor or just above
    // for a failure.
    if (bLogsChanged || !saved.IsOk())
        told.SaveLogs();
    told.Report(this);
    return saved.IsOk();
}

bool clsSensorPropertyDialog::myApplyCalibration()
{
    // Collects the calibration page alone; the other settings in m_work are still those copied at
    // opening, so copying back leaves them unchanged.
    if (clsSensorDialogPage *p = myPage(m_paramPage)) {
        if (!p->CheckPage())
            return false;
        p->CollectPage(*m_work);
    }
    gCopySensorSettings(*m_work, *m_real);
    clsSaveReport saved;
    saved.Check(m_real->SaveSensorParameter(), mySettingsFile());
    return myAfterSave(saved, false);
}

bool clsSensorPropertyDialog::myApplyGraph()
{
    if (m_graphPage && !m_graphPage->CheckPage())
        return false;
    // Writes into the graph object the caller passed in and saves no file. The result is true even
    // when no graph was given.
    if (m_graphPage)
        if (clsGraphChild *g = Graph(m_curPage - myFirstGraphPage() + 1))
            m_graphPage->WriteGraph(*g);
    return true;
}

void clsSensorPropertyDialog::cmdHelp_Click()
{
    // Before a page is shown, the help of page 0 is used.
    gShowHelpTopic(HelpContextId(m_curPage == 9999 ? 0 : m_curPage));
}
