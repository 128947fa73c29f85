/*
 * Checks that CR, LF and CR LF each end a line, and that a line end closing the text adds no empty
 * line after it.
 */
#include "core/modTextLines.h"

#include <gtest/gtest.h>

TEST(SplitLines, AcceptsEveryLineEnd)
{
    struct Case { QString text; QStringList lines; };
    // LF followed by CR is two line ends, not one.
    const Case cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\nb", {"a", "b"}},
        {"a\nb\rc", {"a", "b", "c"}},
        {"a\r\n", {"a"}},
        {"\r\n", {""}},
        {"a\r\n\r\nb", {"a", "", "b"}},
        {"a\r\r\nb", {"a", "", "b"}},
        {"a\n\r", {"a", ""}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(gSplitLines(c.text), c.lines) << c.text.toStdString();
}
