/*
 * Checks that a checkpoint puts a sensor's last line and the import times of its links back when
 * it goes out of scope, unless Commit was called first. LinkedSensor doubles values for display
 * and halves them on the way in, so a rollback that mixed stored and displayed values would show
 * up as a changed number.
 */
#include "core/modDateText.h"
#include "core/modNumberText.h"
#include "import/clsImportCheckpoint.h"
#include "import/clsLinkTms.h"
#include "model/clsSensorBase.h"

#include <gtest/gtest.h>

namespace {

// A sensor whose display option would change its last line if it were
// applied on the way (every value shown doubled).
class LinkedSensor : public clsSensorBase
{
public:
    clsLinkTms *LinkTms() const override { return m_links.get(); }
    void CalcValue(clsCsvLine &row) const override { myScale(row, 2.0); }
    void ReCalcValue(clsCsvLine &row) const override { myScale(row, 0.5); }
    QString GetLastLine(bool bIsOption) const override
    {
        clsCsvLine row(LastLine().Line());
        if (bIsOption)
            CalcValue(row);
        return row.Line();
    }
    // Takes the text as displayed and stores half of each value: "20" is kept as 10. Passing a
    // stored line here would therefore halve it wrongly.
    void SetLastLine(const QString &text) override
    {
        clsCsvLine row(text);
        ReCalcValue(row);
        LastLine() = row;
    }

private:
    void myScale(clsCsvLine &row, double f) const
    {
        if (!IsUseStartValue())
            return;
        for (qint32 i = 1; i <= row.ChCount(); ++i)
            row.setItem(i, gDoubleToText(gTextToDouble(row.Item(i)).value_or(0) * f));
    }
    std::unique_ptr<clsLinkTms> m_links = std::make_unique<clsLinkTms>();
};

// The result is dereferenced unchecked, so h must be a valid hour.
QDateTime at(int h) { return *gMakeDateTime(2024, 1, 1, h, 0); }

} // namespace

TEST(ImportCheckpoint, RollsBackUnlessCommitted)
{
    LinkedSensor s;
    // Without this option myScale does nothing, and the test could not tell stored values from
    // displayed ones.
    ASSERT_TRUE(s.IsUseStartValue());
    s.LastLine().setLine(QStringLiteral("2024/01/01 01:00,10"));
    s.LinkTms()->Add()->setLastImportDateTime(at(1));
    s.LinkTms()->Add()->setLastImportDateTime(at(2));

    {
        // The checkpoint must be made before the changes, as it restores the state found at that
        // moment.
        clsImportCheckpoint cp(s);
        s.LastLine().setLine(QStringLiteral("2024/01/01 05:00,30"));
        s.LinkTms()->Item(1)->setLastImportDateTime(at(5));
        s.LinkTms()->Item(2)->setLastImportDateTime(at(5));
    }   // the data file could not be saved
    EXPECT_EQ(s.LastLine().Line(), QStringLiteral("2024/01/01 01:00,10"));
    EXPECT_EQ(s.LinkTms()->Item(1)->LastImportDateTime(), at(1));
    EXPECT_EQ(s.LinkTms()->Item(2)->LastImportDateTime(), at(2));
    EXPECT_TRUE(s.IsUseStartValue());

    {
        clsImportCheckpoint cp(s);
        s.LastLine().setLine(QStringLiteral("2024/01/01 06:00,40"));
        s.LinkTms()->Item(1)->setLastImportDateTime(at(6));
        cp.Commit();
    }
    EXPECT_EQ(s.LastLine().Line(), QStringLiteral("2024/01/01 06:00,40"));
    EXPECT_EQ(s.LinkTms()->Item(1)->LastImportDateTime(), at(6));
}
