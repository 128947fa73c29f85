/*
 * Compares the text of clsProgressBar with that of a plain QProgressBar given the same calls. The
 * first part runs through ranges, formats and two locales, setting value after value; the second
 * changes one property at a time on a pair of bars that live on, where a kept text could go stale.
 * The plain bar supplies the expected text, so only the last line spells one out.
 */
#include "core/widgets/clsProgressBar.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <climits>

namespace {

// The kept text is the one a plain bar gives, over whole runs of values
// and after each change of what the text shows.
TEST(ProgressBar, TextIsAlwaysThePlainBarsText)
{
    struct Case
    {
        int lo;
        int hi;
        const char *format;
    };
    const Case cases[] = {
        {0, 1000, "%p%"},  {0, 1000, "%p% of %m"}, {0, 1000, "%v/%m"}, {0, 7, "%p%"},
        {-50, 50, "%p%"},  {5, 5, "%p%"},          {0, 0, "%p%"},      {INT_MIN, INT_MAX, "%p%"},
        {0, 300, "done"},
    };
    // The Egyptian Arabic locale writes its own digits, so a text built with plain ASCII digits
    // would differ.
    for (const QLocale &loc : {QLocale::c(), QLocale(QLocale::Arabic, QLocale::Egypt)}) {
        for (const Case &c : cases) {
            SCOPED_TRACE(QStringLiteral("%1..%2 %3 %4").arg(c.lo).arg(c.hi).arg(QString::fromLatin1(c.format),
                                                                                  loc.name()).toStdString());
            QProgressBar plain;
            clsProgressBar kept;
            for (QProgressBar *b : {static_cast<QProgressBar *>(&plain), static_cast<QProgressBar *>(&kept)}) {
                b->setLocale(loc);
                b->setRange(c.lo, c.hi);
                b->setFormat(QString::fromLatin1(c.format));
            }
            EXPECT_EQ(kept.text(), plain.text()) << "before any value";
            // Taken in 64 bits, because INT_MAX - INT_MIN does not fit an int.
            const qint64 span = qint64(c.hi) - c.lo;
            // Short ranges are walked value by value; longer ones in about a thousand steps, as
            // the full int range would take far too long.
            const qint64 step = span > 2000 ? span / 997 : 1;
            // The counter is 64-bit too, so the last step can pass INT_MAX and end the loop
            // without overflowing.
            for (qint64 v = c.lo; v <= c.hi; v += step) {
                plain.setValue(int(v));
                kept.setValue(int(v));
                ASSERT_EQ(kept.text(), plain.text()) << v;
            }
            for (QProgressBar *b : {static_cast<QProgressBar *>(&plain), static_cast<QProgressBar *>(&kept)})
                b->reset();
            EXPECT_EQ(kept.text(), plain.text()) << "after a reset";
        }
    }

    // What the text shows changes while the value stays.
    QProgressBar plain;
    clsProgressBar kept;
    const auto both = [&](auto change) {
        change(plain);
        change(kept);
        EXPECT_EQ(kept.text(), plain.text());
    };
    both([](QProgressBar &b) { b.setRange(0, 1000); });
    both([](QProgressBar &b) { b.setValue(500); });
    // The value stays 500 but the percentage falls from 50 to 25, so a text kept by value alone
    // would be wrong.
    both([](QProgressBar &b) { b.setMaximum(2000); });
    both([](QProgressBar &b) { b.setFormat(QStringLiteral("%p% / %m")); });
    both([](QProgressBar &b) { b.setLocale(QLocale(QLocale::Arabic, QLocale::Egypt)); });
    both([](QProgressBar &b) { b.setMinimum(400); });
    both([](QProgressBar &b) { b.setFormat(QStringLiteral("%v")); });
    both([](QProgressBar &b) { b.setValue(501); });
    both([](QProgressBar &b) { b.setFormat(QStringLiteral("%p%")); });
    // With the range 400 to 2000, the value 501 is 101 of 1600, or 6.3 percent, cut to 6 and
    // written in the locale's digit.
    EXPECT_EQ(kept.text(), QStringLiteral("٦%"));
}

} // namespace
