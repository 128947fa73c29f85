#pragma once

// The frame of every sensor type's property dialog: the four modes ("NEW",
// "EDIT" for any other word, "PARAM", "GRAPH"), the working copy made with
// gCreateSensorOfSameType and gCopySensorSettings and copied back on OK,
// the graph objects 1 .. GraphTypeCount (the caller's own in "GRAPH"), the
// page tabs optTab_<i> with one shared frame for the graph pages, the leave
// checks, OK by mode, Cancel and the close box (clsModalDialog), and help.
//
// A type's dialog builds its pages in its constructor (myAddPage for each
// page before the graph pages, then myAddGraphPages) and fills in the hooks
// of its base page and depth setting. Pages are reached only through
// clsSensorDialogPage and clsSensorGraphPage.

#include "model/widgets/clsSensorDialog.h"

#include <QString>

#include <memory>
#include <vector>

class clsSaveReport;
class QGridLayout;
class QGroupBox;
class QPushButton;
class QRadioButton;
class QWidget;
class clsSensorDialogPage;
class clsSensorGraphPage;

class clsSensorPropertyDialog : public clsSensorDialog
{
    Q_OBJECT
public:
    // strTypeCaption begins the captions ("孔内傾斜計" -> "孔内傾斜計センサの新規作成").
    clsSensorPropertyDialog(QWidget *parent, qint32 lngSensorType, const QString &strTypeCaption);
    ~clsSensorPropertyDialog() override;

    void InitDialog(clsSensor *objSensor, const QString &strDialogMode, const QString &strStartPage) override;
    void InitDialogForParam(clsSensor *objSensor, clsDataGrid *objFgNama) override;
    void InitDialogForGraph(clsSensor *objSensor, clsGraphChild *objGraph) override;

    QString DialogMode() const { return m_mode; }
    // 9999 before the first page was shown.
    int CurrentPage() const { return m_curPage; }
    // 1050000 + 100 x type + page + 1, the graph pages sharing the number of
    // the first; type 99 uses 1054901 onwards.
    qint32 HelpContextId(int page) const;
    // The graph object of a type (1-based); nullptr when there is none.
    clsGraphChild *Graph(int lngGraphType) const;
    bool IsDepthFixed() const { return m_depthFixed; }
    // What the pages of the kit reach of their dialog: the caller's sensor,
    // the working copy (nullptr before an opening) and a page button's text.
    clsSensor *RealSensor() const { return m_real; }
    clsSensor *WorkSensor() const { return m_work.get(); }
    QString TabText(int page) const;
    int FirstGraphPage() const { return int(m_pages.size()); }

public Q_SLOTS:
    void cmdOK_Click() override;
    void cmdHelp_Click();

protected:
    // ---- Building the pages -------------------------------------------------
    // The next page before the graph pages: its tab caption, start-page key,
    // its frame (shown while the page is) and its steps (owned by the dialog).
    void myAddPage(const QString &tabCaption, const QString &startKey, QGroupBox *frame,
                   std::unique_ptr<clsSensorDialogPage> page);
    // One tab per graph type, keys "PAGE_GRAPH1" onwards, all showing `frame`.
    void myAddGraphPages(const QStringList &tabCaptions, QGroupBox *frame, std::unique_ptr<clsSensorGraphPage> page);
    // The page index of the calibration page ("PARAM" shows it alone, checks
    // it on OK and collects it); -1 when none.
    void mySetParamPage(int page) { m_paramPage = page; }
    // "NEW" loads every page from the working copy at opening (a dialog whose
    // points are known before its first page is left).
    void mySetLoadAllPagesOnNew(bool on) { m_loadAllOnNew = on; }
    QRadioButton *myTab(int page) const;
    // The frame's widgets that a type's layout puts controls next to.
    QGroupBox *fraTab() const { return m_fraTab; }
    clsSensorDialogPage *myPage(int page) const;
    clsSensorGraphPage *myGraphPage() const { return m_graphPage.get(); }
    int myPageCount() const { return int(m_pages.size()); }
    int myFirstGraphPage() const { return int(m_pages.size()); }
    // Tabs 0 .. count - 1, then the graph tabs.
    int myTabCount() const;

    // ---- Hooks of the type's dialog -----------------------------------------
    // The base page from the caller's sensor (at opening in "NEW" and "EDIT").
    virtual void myLoadBasePage(const clsSensor &objReal) { (void)objReal; }
    // The points of the caller's sensor into the dialog for "PARAM" and
    // "GRAPH" (count and depths).
    virtual void myLoadPointsOnly(const clsSensor &objReal) { (void)objReal; }
    // "EDIT": the depth setting can no longer change.
    virtual void myFixDepthSetting() { m_depthFixed = true; }
    // OK in "NEW"/"EDIT" before anything else: apply an open depth setting.
    virtual void myBeforeApplySettings() {}
    // The tab captions that follow the caller's sensor (graph type names).
    virtual void mySetGraphTabCaptions(const clsSensor &objReal);
    // After the mode is stored in "NEW", "EDIT" and "PARAM": the controls
    // that the mode enables or shows (DialogMode()).
    virtual void myAfterInitMode() {}
    // "GRAPH": hides the controls that belong to a custom graph page as a
    // whole (time axis, display size).
    virtual void myHideWholePageControls() {}
    // "NEW": the title graph t is saved with. By default the sensor's name,
    // type name and graph type name, joined by full-width spaces.
    virtual QString myNewGraphTitle(int lngGraphType, const clsGraphChild &objGraph) const;
    // Loads every page but the first from the working copy, and the point
    // list of the graph page.
    void myLoadOtherPages();

    clsSensor *myReal() const { return m_real; }
    clsSensor *myWork() const { return m_work.get(); }
    clsDataGrid *myRawGrid() const { return m_rawGrid; }
    void mySetDepthFixed() { m_depthFixed = true; }
    // Runs the page switch to n; False when the page left refused.
    bool mySwitchPage(int n);
    // The graph objects as the renamer takes them (empty entries left out).
    std::vector<clsGraphChild *> myGraphs() const;

private:
    void myOnTabClicked(int i);
    void mySelectTab(int i);
    void myShowFrames(int n);
    // The frame of a page (the graph pages share one); nullptr for none.
    QGroupBox *myPageFrame(int page) const;
    // "PARAM" and "GRAPH" show one page only: the others leave the page area.
    void myKeepOnlyPage(QGroupBox *kept);
    bool myApplySettings();
    bool myApplyCalibration();
    bool myApplyGraph();
    // The sensor's "sensor.ini".
    QString mySettingsFile() const;
    // Logs and tells the files that could not be written; answers whether
    // the dialog may close (every settings file saved).
    bool myAfterSave(const clsSaveReport &saved, bool bLogsChanged);
    void myMakeWorkCopy(clsSensor *objSensor);

    struct Page
    {
        QString key;
        QGroupBox *frame = nullptr;
        std::unique_ptr<clsSensorDialogPage> page;
    };

    qint32 m_sensorType;
    QString m_typeCaption;
    QGroupBox *m_fraTab;
    QGridLayout *m_pageArea;
    std::vector<QRadioButton *> m_tabs;
    std::vector<Page> m_pages;
    std::unique_ptr<clsSensorGraphPage> m_graphPage;
    QGroupBox *m_graphFrame = nullptr;
    int m_graphCount = 0;
    int m_paramPage = -1;
    bool m_loadAllOnNew = false;
    QPushButton *cmdOK;
    QPushButton *cmdCancel;
    QPushButton *cmdHelp;

    clsSensor *m_real = nullptr;
    std::unique_ptr<clsSensor> m_work;
    std::vector<std::unique_ptr<clsGraphChild>> m_ownGraphs;  // index 0 = graph type 1
    std::vector<clsGraphChild *> m_graphs;                   // index 0 = graph type 1
    clsDataGrid *m_rawGrid = nullptr;
    int m_curPage = 9999;
    bool m_depthFixed = false;
    QString m_mode;
};
