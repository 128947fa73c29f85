/*
 * Checks a progress counter that shows its position on a QProgressBar bound to it. ProgStart sets
 * the maximum and returns the position to 0, Increment and setPos move it, and the bar gets
 * position / maximum scaled to 1000 steps. SetControl has to come first: without a bar the calls
 * raise KvError.
 */
#include "core/KvError.h"
#include "core/widgets/clsProgBar.h"

#include <gtest/gtest.h>

#include <QProgressBar>

namespace {

class clsProgBarTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Differs from the 0 to 1000 expected later, which shows that binding replaces the bar's
        // own range.
        m_bar.setRange(5, 50);
        m_prog.SetControl(&m_bar);
    }
    // Declared before m_prog and so destroyed after it: the pointer m_prog holds outlives its use.
    QProgressBar m_bar;
    clsProgBar m_prog;
};

TEST_F(clsProgBarTest, BindingSetsTheScaleAndStartShowsTheBarAtZero)
{
    EXPECT_EQ(m_prog.GetControl(), &m_bar);
    EXPECT_EQ(m_bar.minimum(), 0);
    EXPECT_EQ(m_bar.maximum(), 1000);
    m_bar.hide();
    m_prog.ProgStart(200);
    EXPECT_FALSE(m_bar.isHidden());
    EXPECT_EQ(m_bar.value(), 0);
    EXPECT_EQ(m_prog.pos(), 0);
}

TEST_F(clsProgBarTest, IncrementsScaleToThousandAndWrapPastTheMaximum)
{
    m_prog.ProgStart(200);
    for (int i = 0; i < 100; ++i)
        m_prog.Increment();
    EXPECT_EQ(m_bar.value(), 500);
    EXPECT_EQ(m_prog.Percent(), 50);
    for (int i = 0; i < 100; ++i)
        m_prog.Increment();
    EXPECT_EQ(m_bar.value(), 1000);
    EXPECT_EQ(m_prog.Percent(), 100);
    m_prog.Increment();   // the 201st
    // A step past the maximum of 200 starts again at 0; it does not stay at 200.
    EXPECT_EQ(m_prog.pos(), 0);
    EXPECT_EQ(m_bar.value(), 0);
}

TEST_F(clsProgBarTest, RoundsToTheNearestStep)
{
    m_prog.ProgStart(3);
    m_prog.Increment();
    EXPECT_EQ(m_bar.value(), 333);
    EXPECT_EQ(m_prog.Percent(), 33);
    m_prog.Increment();
    EXPECT_EQ(m_bar.value(), 667);
    // Percent cuts where the bar rounds: 2 of 3 is 66.67 percent and gives 66, while 666.67 steps
    // give 667.
    EXPECT_EQ(m_prog.Percent(), 66);
    m_prog.setPos(3);
    EXPECT_EQ(m_bar.value(), 1000);
    // 1/8 of 1000 is 125 exactly; 1/16 is 62.5, a half, to the even 62
    m_prog.ProgStart(16);
    m_prog.setPos(1);
    EXPECT_EQ(m_bar.value(), 62);
    m_prog.setPos(3);   // 187.5 -> 188
    EXPECT_EQ(m_bar.value(), 188);
}

TEST_F(clsProgBarTest, ZeroOrNegativeMaximumShowsZero)
{
    for (const qint32 maximum : {0, -5}) {
        // Neither maximum can serve as a divisor for the scale, so position and percentage must
        // come out as 0.
        m_prog.ProgStart(maximum);
        EXPECT_NO_THROW(m_prog.Increment());
        EXPECT_EQ(m_bar.value(), 0);
        EXPECT_EQ(m_prog.Percent(), 0);
    }
}

TEST_F(clsProgBarTest, ProgressWhileHiddenIsIgnored)
{
    m_prog.ProgStart(10);
    m_prog.setPos(4);
    m_prog.ProgStop();
    EXPECT_TRUE(m_bar.isHidden());
    m_prog.Increment();
    m_prog.setPos(9);
    // Both calls after ProgStop were dropped: position 4 of 10 still stands at 400 steps.
    EXPECT_EQ(m_prog.pos(), 4);
    EXPECT_EQ(m_bar.value(), 400);
    m_prog.ProgStart(10);
    EXPECT_EQ(m_prog.pos(), 0);
    m_prog.Increment();
    EXPECT_EQ(m_bar.value(), 100);
}

TEST(clsProgBar, WithoutABarRaisesToTheCaller)
{
    clsProgBar prog;
    EXPECT_EQ(prog.GetControl(), nullptr);
    EXPECT_THROW(prog.ProgStart(10), KvError);
    EXPECT_THROW(prog.Increment(), KvError);
    EXPECT_THROW(prog.Percent(), KvError);
}

} // namespace
