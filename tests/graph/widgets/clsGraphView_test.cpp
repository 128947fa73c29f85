// The shared graph view's scroll steps and keys, on a panel and a picture
// of given sizes (no drawing needed).

#include "graph/clsGraphFrame.h"
#include "graph/widgets/clsGraphView.h"

#include <QFrame>
#include <QLabel>
#include <QScrollBar>

#include <gtest/gtest.h>

namespace {

struct View
{
    QFrame panel;
    QLabel *picture = new QLabel(&panel);
    QScrollBar *h = new QScrollBar(Qt::Horizontal, &panel);
    QScrollBar *v = new QScrollBar(Qt::Vertical, &panel);
    clsGraphFrame page;
    clsGraphView view{nullptr, page, {&panel, picture, h, v}};

    // A viewport of visW x visH pixels beside and above the bars.
    View(int visW, int visH, int pageW, int pageH)
    {
        h->setFixedHeight(16);
        v->setFixedWidth(16);
        panel.resize(visW + 16, visH + 16);
        picture->resize(pageW, pageH);
        view.picPanel_Resize();
    }
};

} // namespace

TEST(GraphViewTest, StepsFollowTheShareOfThePageInView)
{
    struct Case
    {
        int visible, page;
        int small, large;
        bool enabled;
    };
    const Case cases[] = {
        {200, 800, 5, 50, true},     // a quarter in view
        {133, 2000, 2, 20, true},    // the lower limit
        {800, 800, 20, 200, false},  // the page fits
        {900, 300, 20, 200, false},
    };
    for (const Case &c : cases) {
        View t(400, c.visible, 300, c.page);
        EXPECT_EQ(t.v->singleStep(), c.small) << c.visible << "/" << c.page;
        EXPECT_EQ(t.v->pageStep(), c.large) << c.visible << "/" << c.page;
        EXPECT_EQ(t.v->isEnabled(), c.enabled) << c.visible << "/" << c.page;
    }
}

TEST(GraphViewTest, KeysStepTheBarsWithinTheirRangeAndMoveThePage)
{
    struct Case
    {
        int key;   // 33 Page Up, 34 Page Down, 38 Up, 40 Down
        int from, to;
    };
    const Case cases[] = {{34, 90, 100}, {33, 30, 0}, {34, 0, 50}, {40, 10, 15}, {38, 3, 0}};
    for (const Case &c : cases) {
        View t(400, 200, 300, 800);   // SmallChange 5, LargeChange 50
        t.v->setValue(c.from);
        t.view.picPanel_KeyDown(c.key);
        EXPECT_EQ(t.v->value(), c.to) << c.key << " from " << c.from;
        EXPECT_EQ(t.picture->y(), (200 - 800) * c.to / 100);
    }
}

TEST(GraphViewTest, AGapBelowAScrolledPageClosesWhenTheViewportGrows)
{
    View t(400, 200, 300, 800);
    t.v->setValue(100);
    EXPECT_EQ(t.picture->y(), -600);
    t.panel.resize(416, 516);   // 500 in view
    t.view.picPanel_Resize();
    EXPECT_EQ(t.picture->y() + t.picture->height(), 500);
}
