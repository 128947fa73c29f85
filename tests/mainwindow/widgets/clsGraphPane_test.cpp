/*
 * Checks the graph pane inside the running main window: when it draws, how it scrolls, what its
 * combos and axis buttons store, and how it behaves while the window is busy or closing. The
 * fixture counts the page's ProtStart signals in `draws`, so a test can tell a real drawing from a
 * mere move of the finished picture. Most tests call show(), which opens the tilt meter's graph
 * and fills the widget pointers, then send events to those widgets and compare the pane, the page
 * and the stored "graph.ini". A graph template has to be set before show().
 */
#include "PaneFixture.h"

#include "graph/clsGraphChild.h"
#include "graph/clsGraphFrame.h"
#include "mainwindow/modSensorTabs.h"
#include "mainwindow/widgets/clsGraphPane.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTimer>
#include <QAction>
#include <QMenu>
#include <QMessageBox>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

namespace {

class GraphPaneTest : public PaneFixture
{
protected:
    void SetUp() override
    {
        PaneFixture::SetUp();
        // Connected after the window has started, so `draws` counts from zero for the test body
        // whatever the start did.
        connect();
    }

    void connect()
    {
        QObject::connect(&form->GraphFrame(), &clsGraphFrame::ProtStart, form.get(), [this] { ++draws; });
    }

    // The graph template of graph type 1 in the sensor's "graph.ini".
    void setTemplate(int t)
    {
        // Writes straight to the file the sensor's graph settings are kept in and drops the ini
        // cache; a graph that is already shown stays as it is until show() is called again.
        clsIniFile ini(sensor->DataDir() + QStringLiteral("graph.ini"));
        ini.setSection(QStringLiteral("GRAPH_TYPE1"));
        ASSERT_TRUE(ini.WriteStr(QStringLiteral("GraphTemplate"), QString::number(t)));
        clsIniFile::ClearCache();
    }

    void show()
    {
        // The widget pointers are null until this has run, so mouse() and plotPoint() need show()
        // first.
        form->myTabShowGraph(*sensor, 1);
        panel = child<QFrame>("picPanel");
        graph = child<QLabel>("picGraph");
        h = child<QScrollBar>("cHScroll");
        v = child<QScrollBar>("cVscroll");
    }

    // A point of the picture (pixels) inside the first plot area.
    QPoint plotPoint() const
    {
        const clsGraphFrame &page = form->GraphFrame();
        // The page measures in units of 1440 to the inch and the label in pixels: at 96 dpi k is
        // 15, so pixel 20 is asked as 300.
        const double k = 1440.0 / graph->logicalDpiX();
        // A 10 pixel raster, row by row from (20, 20), is enough to meet a plot area; the first
        // hit wins.
        for (int y = 20; y < graph->height(); y += 10)
            for (int x = 20; x < graph->width(); x += 10)
                if (page.GraphAreaHitTest(float(x * k), float(y * k)))
                    return {x, y};
        // Tells the caller that no plot area was met; the test asserts on x before using the
        // point.
        return {-1, -1};
    }

    void mouse(QEvent::Type type, Qt::MouseButton button, QPoint at)
    {
        // As Qt reports it, a release no longer counts its button among those held, while a press
        // and a move do.
        QMouseEvent e(type, QPointF(at), graph->mapToGlobal(QPointF(at)), button,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button), Qt::NoModifier);
        QApplication::sendEvent(graph, &e);
    }

    int draws = 0;
    QFrame *panel = nullptr;
    QLabel *graph = nullptr;
    QScrollBar *h = nullptr;
    QScrollBar *v = nullptr;
};

// The picture is drawn once and afterwards only moved, so the count taken at the start must still
// be 1 after all the scrolling, keys and resizing.
TEST_F(GraphPaneTest, ShowingDrawsOnceAndScrollingResizingAndKeysNeverRedraw)
{
    show();
    ASSERT_EQ(draws, 1);
    EXPECT_FALSE(form->GraphPane().Image().isNull());
    EXPECT_EQ(graph->size(), form->GraphPane().Image().size());
    EXPECT_EQ(graph->pos(), QPoint(0, 0));
    EXPECT_FALSE(panel->isHidden());
    EXPECT_TRUE(child<QFrame>("picBack")->isHidden());
    EXPECT_FALSE(form->myIsActiveMode());
    // The combos show the page's axis.
    EXPECT_EQ(form->GraphPane().XTimeUnit(), form->GraphFrame().XTimeUnit());
    EXPECT_EQ(form->GraphPane().XTimeScale(), form->GraphFrame().XTimeScale());

    // A panel smaller than the page both ways: the bars move the picture by
    // their share of the scrollable distance.
    panel->resize(300, 250);
    ASSERT_TRUE(h->isEnabled() && v->isEnabled());
    // The bars lie inside the panel, so the visible part is the panel less the thickness of the
    // opposite bar.
    const int visW = panel->width() - v->width(), visH = panel->height() - h->height();
    // The page step grows with the visible share of the picture: a quarter visible gives 50, and a
    // share under a tenth is held at 20. The single step is a tenth of it in whole numbers, so 47
    // gives 4.
    const int m = std::clamp(int(double(visH) / graph->height() * 200), 20, 200);
    EXPECT_EQ(v->pageStep(), m);
    EXPECT_EQ(v->singleStep(), m / 10);
    h->setValue(100);
    // At the end of the range the picture's right edge meets the visible edge, which makes x
    // negative.
    EXPECT_EQ(graph->x(), visW - graph->width());
    h->setValue(50);
    // The product is taken before the division, in whole numbers: a distance of -401 gives -20050
    // / 100 = -200.
    EXPECT_EQ(graph->x(), (visW - graph->width()) * 50 / 100);

    // Keys on the panel step the bars, clamped at both ends.
    panel->setFocus();
    struct Key { int key; int hv; int vv; };
    v->setValue(0);
    h->setValue(0);
    auto c = [](int x) { return std::clamp(x, 0, 100); };
    const int small = v->singleStep(), large = v->pageStep(), hsmall = h->singleStep();
    // Each entry holds the values expected after its key, starting from what the key before left.
    // With steps of 60 and 6 the vertical bar goes 60, 66, 6, 0, 0; with a page step of 200 it
    // goes 100, 100, 0, 0, 0.
    for (const Key &k : {Key{Qt::Key_PageDown, 0, c(large)}, Key{Qt::Key_Down, 0, c(c(large) + small)},
                         Key{Qt::Key_PageUp, 0, c(c(c(large) + small) - large)}, Key{Qt::Key_PageUp, 0, 0},
                         Key{Qt::Key_Up, 0, 0}, Key{Qt::Key_Right, hsmall, 0}, Key{Qt::Key_Left, 0, 0},
                         Key{Qt::Key_Home, 0, 0}}) {
        gKeyClick(panel, k.key);
        EXPECT_EQ(h->value(), k.hv) << k.key;
        EXPECT_EQ(v->value(), k.vv) << k.key;
    }
    // Sent to the picture instead of the panel, so the keys must work from there too. The smallest
    // page step is 20, so twenty presses run well past the end and the bar must stop at 100.
    for (int i = 0; i < 20; ++i)
        gKeyClick(graph, Qt::Key_PageDown);
    EXPECT_EQ(v->value(), 100);
    EXPECT_EQ(graph->y(), visH - graph->height());

    // Enlarging while at the bottom pulls the page down to the visible
    // bottom; the bar keeps its value.
    panel->resize(300, 250 + 40);
    EXPECT_EQ(v->value(), 100);
    EXPECT_EQ(graph->y() + graph->height(), panel->height() - h->height());

    // A panel larger than the page disables both bars at 0.
    panel->resize(graph->width() + 400, graph->height() + 400);
    EXPECT_FALSE(h->isEnabled());
    EXPECT_FALSE(v->isEnabled());
    EXPECT_EQ(h->value(), 0);
    EXPECT_EQ(v->value(), 0);
    EXPECT_EQ(graph->pos(), QPoint(0, 0));
    // Resizing the whole window lays the panel out again, and that must not cost a drawing either.
    form->resize(900, 650);
    gProcessEvents(50);
    EXPECT_EQ(draws, 1);
}

// Covers both directions between the combos and the stored axis: a pick is drawn and written, and
// a later showing reads it back.
TEST_F(GraphPaneTest, PickingAUnitRedrawsWithItsDefaultSpanAndStoresIt)
{
    show();
    auto *unit = child<QComboBox>("cmbXTimeUnit");
    auto *span = child<QComboBox>("cmbXTimeScale");
    ASSERT_EQ(unit->count(), 5);
    unit->setCurrentIndex(unit->findText(QStringLiteral("分単位で")));
    // The unit pick changes the span combo as well, yet the count goes from 1 to 2 and not to 3.
    EXPECT_EQ(draws, 2);
    EXPECT_EQ(span->currentText(), QStringLiteral("360分"));
    EXPECT_EQ(form->GraphFrame().XTimeUnit(), QStringLiteral("n"));
    EXPECT_EQ(form->GraphFrame().XTimeScale(), 360);
    // Without dropping the cache the reads below could be answered from memory and prove nothing
    // about the file.
    clsIniFile::ClearCache();
    clsIniFile ini((sensor->DataDir() + QStringLiteral("graph.ini")));
    ini.setSection(QStringLiteral("GRAPH_TYPE1"));
    EXPECT_EQ(ini.ReadStr(QStringLiteral("XTimeUnit"), QString()), QStringLiteral("n"));
    EXPECT_EQ(ini.ReadStr(QStringLiteral("XTimeScale"), QString()), QStringLiteral("360"));

    // findData looks for the number held with the item, not for the text shown ("360分" and the
    // like).
    span->setCurrentIndex(span->findData(120));
    EXPECT_EQ(draws, 3);
    EXPECT_FALSE(form->myIsActiveMode());

    // Showing the graph again takes the stored axis into the combos with
    // one drawing only.
    unit->setCurrentIndex(unit->findText(QStringLiteral("日単位で")));
    ASSERT_EQ(draws, 4);
    clsIniFile::ClearCache();
    form->myTabShowGraph(*sensor, 1);
    // Both combos are set from the file here; if that counted as a pick by the user, the drawings
    // would go beyond 5.
    EXPECT_EQ(draws, 5);
    EXPECT_EQ(unit->currentText(), QStringLiteral("日単位で"));
    EXPECT_EQ(span->currentData().toInt(), 31);
}

// Runs the same steps for two graph templates because the value label depends on the template.
TEST_F(GraphPaneTest, CrossHairFollowsALeftPressInAPlotAreaAndGoesOnRelease)
{
    for (int t : {3, 1}) {
    SCOPED_TRACE(t);
    setTemplate(t);
    // The counter lives through both rounds; without the reset the last check would see 2 in the
    // second one.
    draws = 0;
    show();
    auto *lineH = child<QFrame>("cLineH");
    auto *lineV = child<QFrame>("cLineV");
    auto *lblX = child<QLabel>("lblX");
    auto *lblY = child<QLabel>("lblY");
    const QPoint in = plotPoint();
    ASSERT_GE(in.x(), 0);

    // Outside every plot area and button: nothing.
    mouse(QEvent::MouseButtonPress, Qt::LeftButton, QPoint(2, 2));
    EXPECT_FALSE(form->GraphPane().IsCrossHair());
    EXPECT_TRUE(lineH->isHidden());
    mouse(QEvent::MouseButtonRelease, Qt::LeftButton, QPoint(2, 2));

    // The right button does nothing either.
    mouse(QEvent::MouseButtonPress, Qt::RightButton, in);
    EXPECT_FALSE(form->GraphPane().IsCrossHair());
    mouse(QEvent::MouseButtonRelease, Qt::RightButton, in);

    mouse(QEvent::MouseButtonPress, Qt::LeftButton, in);
    EXPECT_TRUE(form->GraphPane().IsCrossHair());
    EXPECT_FALSE(lineH->isHidden());
    EXPECT_FALSE(lineV->isHidden());
    EXPECT_FALSE(lblX->isHidden());
    // Makes sure that the template written to the file has reached the page; otherwise the label
    // check below would test the wrong case.
    ASSERT_EQ(form->GraphFrame().GraphChilds().Item(1)->GraphTemplate(), t);
    // Template 3 shows no value label, only the one on the time axis; template 1 shows both.
    EXPECT_EQ(lblY->isHidden(), t == 3);
    EXPECT_FALSE(lblX->text().isEmpty());
    // The vertical line passes through the point.
    EXPECT_LE(lineV->x(), in.x() + 1);
    // Together with the check above this allows one pixel either side, whatever the thickness of
    // the line.
    EXPECT_GE(lineV->x() + lineV->width(), in.x() - 1);
    mouse(QEvent::MouseMove, Qt::LeftButton, in + QPoint(0, 3));
    EXPECT_NEAR(lineH->y(), in.y() + 3, 1);
    // Released at the first point, not where the move ended: the cross hair goes wherever the
    // button is let go.
    mouse(QEvent::MouseButtonRelease, Qt::LeftButton, in);
    EXPECT_FALSE(form->GraphPane().IsCrossHair());
    for (QWidget *w : std::initializer_list<QWidget *>{lineH, lineV, lblX, lblY})
        EXPECT_TRUE(w->isHidden());
    // Following the mouse moves the line widgets over the picture and never draws the page again.
    EXPECT_EQ(draws, 1);
    }
}

TEST_F(GraphPaneTest, ValueAxisButtonRedrawsItsGraphAndStoresTheScale)
{
    setTemplate(1);
    show();
    const clsGraphFrame &page = form->GraphFrame();
    const double k = 1440.0 / graph->logicalDpiX();
    QPoint button(-1, -1);
    // The break below leaves only the inner loop; the test of button.x() ends the outer one after
    // the first hit.
    for (int y = 0; y < graph->height() && button.x() < 0; y += 2)
        for (int x = 0; x < graph->width(); x += 2)
            if (page.BtnHitTest(float(x * k), float(y * k))) {
                // The first hit is on the button's edge, so the click goes one pixel further in,
                // and the assertion after the loop confirms that this point still hits.
                button = {x + 1, y + 1};
                break;
            }
    ASSERT_GE(button.x(), 0);
    ASSERT_TRUE(page.BtnHitTest(float(button.x() * k), float(button.y() * k)));
    // copy() gives the image pixels of its own, so a redraw cannot change what is compared
    // against.
    const QImage before = form->GraphPane().Image().copy();
    const double before_u = form->GraphFrame().GraphChilds().Item(1)->YScaleU();
    mouse(QEvent::MouseButtonPress, Qt::LeftButton, button);
    mouse(QEvent::MouseButtonRelease, Qt::LeftButton, button);
    EXPECT_NE(form->GraphPane().Image(), before);
    const double after_u = form->GraphFrame().GraphChilds().Item(1)->YScaleU();
    EXPECT_NE(after_u, before_u);
    clsIniFile::ClearCache();
    clsIniFile ini(sensor->DataDir() + QStringLiteral("graph.ini"));
    ini.setSection(QStringLiteral("GRAPH_TYPE1"));
    // Compared exactly: the text in the file must read back as the very number the graph uses.
    EXPECT_EQ(ini.ReadStr(QStringLiteral("YScaleU"), QString()).toDouble(), after_u);
    EXPECT_FALSE(form->myIsActiveMode());
    EXPECT_FALSE(child<QFrame>("picPanel")->isHidden());
}

// The file disappears after the window has loaded; the pane must still make a picture with its one
// graph and must not stay busy.
TEST_F(GraphPaneTest, AMissingDataFileDrawsAnEmptyGraph)
{
    ASSERT_TRUE(QFile::remove(sensor->FileNameData()));
    show();
    EXPECT_FALSE(form->GraphPane().Image().isNull());
    EXPECT_FALSE(form->myIsActiveMode());
    EXPECT_FALSE(panel->isHidden());
    EXPECT_TRUE(child<QFrame>("picBack")->isHidden());
    EXPECT_EQ(form->GraphFrame().GraphChilds().Count(), 1);
}

TEST_F(GraphPaneTest, GraphTabEnablesTheGraphCommandsAndTheTrayKeepsTheToolbar)
{
    auto *tree = child<QTreeWidget>("cTView");
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        if ((*it)->data(0, Qt::UserRole).toString() == ksId) {
            tree->setCurrentItem(*it);
            // setCurrentItem alone does not emit itemClicked, so the click is emitted by hand to
            // make the window load the sensor's page.
            emit tree->itemClicked(*it, 0);
        }
    form->myChangWindowEnabled();
    auto *graphMenu = child<QMenu>("mnuGraph")->menuAction();
    auto *axis = child<QWidget>("picToolXScale");
    auto *unit = child<QWidget>("cmbXTimeUnit");
    auto *edit = child<QAction>("BTN_EDITMODE");
    EXPECT_FALSE(graphMenu->isEnabled());
    EXPECT_FALSE(axis->isEnabled());
    EXPECT_TRUE(edit->isEnabled());

    // The sensor page's graph tab.
    qint16 graphTab = -1;
    // Takes the first tab of kind "G"; the second condition stops the search, as the layout can
    // hold more than one.
    for (qint16 i = 0; i < 8 && graphTab < 0; ++i)
        if (form->GetTabKind(i) == QLatin1String("G"))
            graphTab = i;
    ASSERT_GE(graphTab, 0);
    // Choosing the sensor may already have drawn, so the tab change is measured against the count
    // at this point.
    const int before = draws;
    form->setTabSelectedIndex(graphTab);
    EXPECT_EQ(draws, before + 1);
    EXPECT_TRUE(graphMenu->isEnabled());
    EXPECT_TRUE(axis->isEnabled());
    EXPECT_TRUE(unit->isEnabled());
    EXPECT_FALSE(edit->isEnabled());

    // In the tray an operation changes only the menus.
    form->myEnterTray();
    form->mySetActiveMode(true);
    EXPECT_FALSE(child<QMenu>("mnuFile")->menuAction()->isEnabled());
    EXPECT_FALSE(graphMenu->isEnabled());
    // WA_ForceDisabled is set on a widget that was disabled itself, whereas isEnabled() also turns
    // false through a disabled parent. The check thus shows that nobody touched the toolbar
    // widgets.
    EXPECT_FALSE(axis->testAttribute(Qt::WA_ForceDisabled));
    EXPECT_FALSE(unit->testAttribute(Qt::WA_ForceDisabled));
    form->mySetActiveMode(false);
    form->myLeaveTray();
    EXPECT_TRUE(graphMenu->isEnabled());
    EXPECT_TRUE(axis->isEnabled());
}

// A close that arrives in the middle of a load must wait: the load runs to its end, the graph is
// drawn, and the window unloads only when control is back in the event loop.
TEST_F(GraphPaneTest, CloseConfirmedWhileAPageLoadsUnloadsAfterItsGraphIsDrawn)
{
    // The page opens on its first graph tab: the grid loads, then the graph
    // draws, the window busy throughout.
    bool known = false;
    const auto layout = gSensorTabLayout(*sensor, known);
    qint16 graphTab = -1;
    for (size_t i = 0; i < layout.size() && graphTab < 0; ++i)
        if (layout[i].kind == QLatin1String("G"))
            graphTab = qint16(i);
    ASSERT_GE(graphTab, 0);
    // The page opens on the tab the sensor remembers, so this makes the load go on to draw the
    // graph.
    sensor->setLastTabIndex(graphTab);
    // Both flags start at the value the test rejects, so it also fails if the drawing never comes.
    bool busyAtDrawing = false;
    bool unloadedAtDrawing = true;
    QObject::connect(&form->GraphFrame(), &clsGraphFrame::ProtStart, form.get(), [&] {
        busyAtDrawing = form->myIsActiveMode();
        unloadedAtDrawing = form->myIsUnloaded();
    });
    // The close comes with the first events the load lets through.
    QTimer::singleShot(0, form.get(), [this] {
        ASSERT_TRUE(form->myIsActiveMode());
        // The answer is arranged before close(), because the question is modal and close() does
        // not return until it is answered.
        gAnswerNextPlainBox(QMessageBox::Yes);
        form->close();
    });
    auto *tree = child<QTreeWidget>("cTView");
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        if ((*it)->data(0, Qt::UserRole).toString() == ksId) {
            tree->setCurrentItem(*it);
            // The emit is a direct call: when it returns, the load, the close request and the
            // drawing have all taken place.
            emit tree->itemClicked(*it, 0);
        }
    EXPECT_EQ(draws, 1);
    EXPECT_TRUE(busyAtDrawing);
    EXPECT_FALSE(unloadedAtDrawing) << "never from inside the opening";
    EXPECT_FALSE(form->myIsActiveMode());
    EXPECT_FALSE(form->myIsUnloaded());
    // The confirmed close is still pending here; these events carry it out.
    gProcessEvents(50);
    EXPECT_TRUE(form->myIsUnloaded());
}

} // namespace
