// The frame of the sensor property dialogs, with pages that record which of
// their steps it calls: the order of load, leave, check and collect, the
// refused switch that keeps the tab, the click on the shown tab, the OK
// check that keeps everything unchanged, and the help numbers.

#include "sensors/common/widgets/clsSensorDialogPage.h"
#include "sensors/common/widgets/clsSensorPropertyDialog.h"

#include "ModalDriver.h"
#include "TestDataDir.h"
#include "core/clsIniFile.h"
#include "core/modGlobals.h"
#include "core/modMyApp.h"
#include "graph/clsGraphChild.h"
#include "model/clsSensors.h"
#include "model/widgets/modFrmShowSensor.h"
#include "sensors/tilt_pipestrain/modTiltPipeStrainTypes.h"

#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace {

// The pages are built inside the dialog's constructor and handed over to it, so they report
// through this shared list instead of through objects the tests hold. Tests clear it between
// actions to see only the steps of the latest one.
QStringList steps;
// These flags are the answers of the CheckPage overrides. Tests flip them while the dialog is open
// to make it refuse a switch or an OK.
bool graphCheckPasses = true;
bool pageCheckPasses = true;

class RecordingPage : public clsSensorDialogPage
{
public:
    explicit RecordingPage(QString name) : m_name(std::move(name)) {}
    void LoadPage(const clsSensor &) override { steps << "load " + m_name; }
    bool LeavePage() override
    {
        steps << "leave " + m_name;
        return true;
    }
    bool CheckPage() override
    {
        steps << "check " + m_name;
        return pageCheckPasses;
    }
    void CollectPage(clsSensor &) override { steps << "collect " + m_name; }

private:
    QString m_name;
};

class RecordingGraphPage : public clsSensorGraphPage
{
public:
    void LoadPointList(const clsSensor &) override { steps << "points"; }
    void LoadGraph(clsGraphChild &, int type) override { steps << "graph " + QString::number(type); }
    bool CheckPage() override
    {
        steps << "graph check";
        return graphCheckPasses;
    }
    // Records the type of the graph object received, which shows that the frame passes the graph
    // being left and not the one being opened.
    void WriteGraph(clsGraphChild &g) override { steps << "write " + QString::number(g.GraphType()); }
};

class TestDialog : public clsSensorPropertyDialog
{
public:
    TestDialog(QWidget *parent, qint32 type) : clsSensorPropertyDialog(parent, type, QStringLiteral("試験"))
    {
        // The modal driver finds the dialog by this name, so it must match the one given to
        // gOnNextModal.
        setObjectName(QStringLiteral("frmSensorFrameTest"));
        myAddPage("A", "PAGE_BASE", new QGroupBox, std::make_unique<RecordingPage>("A"));
        myAddPage("B", "PAGE_LINK", new QGroupBox, std::make_unique<RecordingPage>("B"));
        // Two tabs share one graph page and one group box, so moving between them has to write one
        // graph out before loading the other into the same controls.
        myAddGraphPages({"G1", "G2"}, new QGroupBox, std::make_unique<RecordingGraphPage>());
    }

protected:
    // The base page is filled through this override, which is why "base" appears in the recorded
    // steps and "load A" does not.
    void myLoadBasePage(const clsSensor &) override { steps << "base"; }
};

class SensorFrameTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        clsIniFile::ClearCache();
        gSetDataDir(dir.path());
        gRegisterTiltPipeStrainTypes();
        // Sensors of type 2 are the ones the tests add, so opening their properties now creates
        // the recording dialog.
        gRegisterSensorDialog(2, [](QWidget *owner) { return new TestDialog(owner, 2); });
        steps.clear();
        graphCheckPasses = pageCheckPasses = true;
    }
    void TearDown() override
    {
        // A handler whose dialog never opened would otherwise stay queued and fire in a later
        // test.
        gCancelModalDrivers();
        gRegisterSensorDialog(2, {});
        // The list counts from 1 and shrinks with each removal, so removing item 1 until none is
        // left empties it.
        while (gSensors.Count() > 0)
            gSensors.Remove(1);
        gSetDataDir(QString());
    }
    // Tabs count from 0 in the order the pages were added: A, B, G1, G2.
    static QRadioButton *tab(QWidget *w, int i)
    {
        return w->findChild<QRadioButton *>(QStringLiteral("optTab_") + QString::number(i));
    }

    TestDataDir dir;
    QWidget owner;
};

} // namespace

TEST_F(SensorFrameTest, EditCallsThePagesStepsInOrder)
{
    clsSensor *s = gSensors.Add(2, "DIR0001", QString());
    s->setName("old");
    // The handler has to be queued before gShowSensorProperty, since that call does not return
    // until the dialog closes. Everything inside runs while the dialog is open.
    gOnNextModal("frmSensorFrameTest", [](QWidget *w) {
        auto *d = static_cast<TestDialog *>(w);
        EXPECT_EQ(steps, QStringList({"base", "load B", "points", "graph 2"}));
        // PAGE_GRAPH2 was requested, so the dialog opens on the fourth tab.
        EXPECT_EQ(d->CurrentPage(), 3);
        steps.clear();

        tab(w, 3)->click();   // the tab shown: nothing, not even the check
        EXPECT_TRUE(steps.isEmpty());
        EXPECT_TRUE(tab(w, 3)->isChecked());

        // A click checks the radio button by itself, so after a refusal the frame must move the
        // mark back to tab 3 as well as keep the page.
        graphCheckPasses = false;
        tab(w, 0)->click();
        EXPECT_EQ(steps, QStringList({"graph check"}));
        EXPECT_TRUE(tab(w, 3)->isChecked());
        EXPECT_FALSE(tab(w, 0)->isChecked());
        EXPECT_EQ(d->CurrentPage(), 3);

        graphCheckPasses = true;
        steps.clear();
        tab(w, 2)->click();
        // Leaving a graph checks it, writes it back and only then loads the next. Loading first
        // would overwrite the input of graph 2 in the shared page.
        EXPECT_EQ(steps, QStringList({"graph check", "write 2", "graph 1"}));
        EXPECT_TRUE(w->findChild<QGroupBox *>("fraPage_2")->isVisibleTo(w));
        steps.clear();
        tab(w, 1)->click();
        tab(w, 0)->click();   // a page without checks leaves freely
        // Neither A nor B is loaded again on being shown, so what was entered there survives tab
        // changes.
        EXPECT_EQ(steps, QStringList({"graph check", "write 1", "leave B"}));

        steps.clear();
        pageCheckPasses = false;
        w->findChild<QPushButton *>("cmdOK")->click();
        // No collect step follows the failed check, so the sensor is still untouched and the
        // dialog stays open for correction.
        EXPECT_EQ(steps, QStringList({"check A"}));
        EXPECT_TRUE(w->isVisible());
        pageCheckPasses = true;
        steps.clear();
        w->findChild<QPushButton *>("cmdOK")->click();
        // Both ordinary pages are collected, although only A, the page on show, is checked. No
        // graph write appears, since each graph was already written when its tab was left.
        EXPECT_EQ(steps, QStringList({"check A", "collect A", "collect B"}));
    });
    // The result is false after OK, whereas the new-mode test gets true after Cancel.
    EXPECT_FALSE(gShowSensorProperty(&owner, s, "ANY", "PAGE_GRAPH2"));
    EXPECT_TRUE(QFile::exists(dir.file(s->SensorID() + "/graph.ini")));
}

TEST_F(SensorFrameTest, NewModeLoadsOnlyTheBasePageAndOffersThePagesBeforeTheGraphs)
{
    clsSensor *s = gSensors.Add(2, "DIR0001", QString());
    gOnNextModal("frmSensorFrameTest", [](QWidget *w) {
        // Unlike the edit case, neither the link page nor the graph page is loaded.
        EXPECT_EQ(steps, QStringList({"base"}));
        EXPECT_EQ(w->windowTitle(), "試験センサの新規作成");
        // PAGE_LINK was requested, yet a new sensor starts on the base tab.
        EXPECT_TRUE(tab(w, 0)->isChecked());
        EXPECT_TRUE(tab(w, 1)->isEnabled());
        EXPECT_FALSE(tab(w, 2)->isEnabled());
        EXPECT_FALSE(tab(w, 3)->isEnabled());
        w->findChild<QPushButton *>("cmdCancel")->click();
    });
    EXPECT_TRUE(gShowSensorProperty(&owner, s, "NEW", "PAGE_LINK"));
}

// The dialogs are only constructed, not shown, so the numbers depend on the type given to the
// constructor and the tab index alone.
TEST_F(SensorFrameTest, HelpNumbersByTypeAndPage)
{
    TestDialog generic(nullptr, 99);
    TestDialog strain(nullptr, 1);
    // The last digit is the tab index plus one, except that both graph tabs share the third number
    // because they are one page.
    const qint32 wantGeneric[] = {1054901, 1054902, 1054903, 1054903};
    const qint32 wantStrain[] = {1050101, 1050102, 1050103, 1050103};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(generic.HelpContextId(i), wantGeneric[i]) << i;
        EXPECT_EQ(strain.HelpContextId(i), wantStrain[i]) << i;
    }
}
