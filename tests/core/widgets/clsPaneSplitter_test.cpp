// Dragging the splitter bar: the line follows the mouse within 1500 twips
// of either edge, and the release tells the window where it ended.

#include "core/widgets/clsPaneSplitter.h"

#include <QCoreApplication>
#include <QFrame>
#include <QMouseEvent>
#include <QWidget>

#include <gtest/gtest.h>

#include <optional>

namespace {

class PaneSplitterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        parent.resize(px(12000), px(8000));
        bar()->setGeometry(px(3000), 0, px(150), px(8000));
    }
    int px(double twips) const { return qRound(twips * parent.logicalDpiX() / 1440.0); }
    QFrame *bar() const { return splitter.Bar(); }
    QFrame *line() const { return splitter.Line(); }
    // A mouse event at x pixels into the bar.
    void send(QEvent::Type type, int x)
    {
        const QPointF at(x, 5);
        QMouseEvent e(type, at, bar()->mapToGlobal(at), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(bar(), &e);
    }

    QWidget parent;
    std::optional<double> dropped;
    clsPaneSplitter splitter{&parent, [this](double left) { dropped = left; }};
};

} // namespace

TEST_F(PaneSplitterTest, TheLineFollowsWithinTheMarginsAndTheReleaseTellsWhere)
{
    send(QEvent::MouseButtonPress, 2);
    EXPECT_FALSE(line()->isHidden());
    EXPECT_EQ(line()->x(), bar()->x());

    send(QEvent::MouseMove, px(1000));
    EXPECT_EQ(line()->x(), px(4000));
    send(QEvent::MouseMove, -px(2500));   // past the left margin
    EXPECT_EQ(line()->x(), px(1500));
    send(QEvent::MouseMove, px(20000));   // past the right one
    EXPECT_EQ(line()->x(), px(12000 - 1500));
    EXPECT_FALSE(dropped);

    send(QEvent::MouseMove, px(1000));
    send(QEvent::MouseButtonRelease, px(1000));
    ASSERT_TRUE(dropped);
    EXPECT_NEAR(*dropped, 4000, 1440.0 / parent.logicalDpiX());
    EXPECT_TRUE(line()->isHidden());
}

TEST_F(PaneSplitterTest, AMoveOrReleaseWithoutAPressDoesNothing)
{
    send(QEvent::MouseMove, px(1000));
    send(QEvent::MouseButtonRelease, px(1000));
    EXPECT_FALSE(dropped);
    EXPECT_TRUE(line()->isHidden());

    splitter.SetLeft(5000);
    EXPECT_EQ(bar()->x(), px(5000));
    EXPECT_EQ(line()->x(), px(5000));
}
