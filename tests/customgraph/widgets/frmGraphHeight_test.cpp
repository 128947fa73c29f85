// The heights dialog: even shares per column, the check of every shown row
// on OK, typing.

#include "customgraph/widgets/frmGraphHeight.h"

#include "ModalDriver.h"
#include "QStringPrint.h"

#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include <gtest/gtest.h>

#include <ostream>

namespace {

// Text boxes are numbered from 0, while HeightPercent and setHeightPercent count rows from 1; box
// 0 therefore belongs to row 1.
QLineEdit *box(QWidget &d, int i)
{
    return d.findChild<QLineEdit *>(QString("txtPercent_%1").arg(i));
}

QStringList texts(QWidget &d, int n)
{
    QStringList out;
    for (int i = 0; i < n; ++i)
        out << box(d, i)->text();
    return out;
}

} // namespace

TEST(GraphHeightTest, EvenSharesPerColumn)
{
    struct Case
    {
        int count;
        bool is2Col;
        // The 1-based number of the graph that starts the second column; it has no effect while
        // is2Col is false.
        int index;
        QStringList expected;
    };
    // Each column shares out 100 on its own, rounded to one decimal. Five graphs with index 3 put
    // two in the first column (50 each) and three in the second (33.3 each); six with index 2 give
    // 100 for the first and 20 for the other five.
    const Case cases[] = {
        {1, false, 2, {"100"}},
        {2, false, 2, {"50", "50"}},
        {3, false, 2, {"33.3", "33.3", "33.3"}},
        {4, false, 2, {"25", "25", "25", "25"}},
        {5, false, 2, {"20", "20", "20", "20", "20"}},
        {6, false, 2, {"16.7", "16.7", "16.7", "16.7", "16.7", "16.7"}},
        {5, true, 3, {"50", "50", "33.3", "33.3", "33.3"}},
        {6, true, 2, {"100", "20", "20", "20", "20", "20"}},
    };
    for (const Case &c : cases) {
        frmGraphHeight d;
        d.InitDialog(c.count, c.is2Col, c.index);
        d.findChild<QPushButton *>("cmdSetEven")->click();
        EXPECT_EQ(texts(d, c.count), c.expected) << c.count << c.is2Col;
        // The value is read back as displayed, so a third is 33.3 and not 33.333...
        EXPECT_EQ(d.HeightPercent(c.count), c.expected.last().toDouble());
    }
}

TEST(GraphHeightTest, RowsAndValues)
{
    frmGraphHeight d;
    EXPECT_EQ(d.windowTitle(), "グラフ高さ調整");
    d.InitDialog(3, false, 2);
    // Child widgets report isVisible() only once their window is shown, so the row check below
    // needs this.
    d.show();
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(box(d, i)->isVisible(), i < 3) << i;
        EXPECT_EQ(d.findChild<QLabel *>(QString("lblName_%1").arg(i))->text(), QString("グラフ %1：").arg(i + 1));
    }
    d.setHeightPercent(2, 33.3);
    d.setHeightPercent(3, 100);
    // Row 1 was not set and still has the 100 it got from InitDialog.
    EXPECT_EQ(texts(d, 3), (QStringList{"100", "33.3", "100"}));
    box(d, 0)->clear();
    // Typed letters and commas are dropped, so the keys 1a2.,5 leave 12.5.
    gKeyClicks(box(d, 0), "1a2.,5");
    EXPECT_EQ(box(d, 0)->text(), "12.5");
    EXPECT_DOUBLE_EQ(d.HeightPercent(1), 12.5);
}

TEST(GraphHeightTest, OkChecksEveryShownRowAndStopsAtTheFirstBadOne)
{
    const QString nan = "数値でない文字が入力されている項目があります。\n内容を確認してください。";
    const QString range = "入力された数値が入力範囲を超えています。\n10～100の範囲で入力してください。";
    struct Case
    {
        QStringList values;
        QString message;
        // 0-based row that must have the focus after OK is refused; -1 where OK passes.
        int focus;
    };
    // The limits themselves are valid: 10 and 100 pass, 9.9 and 100.1 do not. An empty box counts
    // as text that is no number, not as a value out of range.
    const Case cases[] = {
        {{"10", "100", "55.5"}, "", -1},
        {{"10", "9.9", "100"}, range, 1},
        {{"100.1", "50", "50"}, range, 0},
        {{"50", "0", "50"}, range, 1},
        {{"50", "", "50"}, nan, 1},
        {{"50", "50", "1.2.3"}, nan, 2},
        {{"50", "x", "50", "0"}, nan, 1},   // rows 2 and 4 wrong: only row 2
    };
    for (const Case &c : cases) {
        frmGraphHeight d;
        d.InitDialog(int(c.values.size()), false, 2);
        box(d, 5)->setText("0");   // a hidden row is never checked
        for (int i = 0; i < c.values.size(); ++i)
            box(d, i)->setText(c.values[i]);
        QString shown;
        gOnNextModal("frmGraphHeight", [&](QWidget *w) {
            // A box is expected only for bad input, so an answer is queued only then.
            if (!c.message.isEmpty())
                gAnswerNextPlainBox(QMessageBox::Ok, &shown);
            w->findChild<QPushButton *>("cmdOK")->click();
            // Still visible means OK was refused. The dialog is then closed by hand so that exec()
            // can return, and that close counts as a cancel.
            if (w->isVisible()) {
                EXPECT_EQ(w->focusWidget(), box(d, c.focus)) << c.values.join(",").toStdString();
                w->close();
            }
        });
        d.exec();
        EXPECT_EQ(shown, c.message) << c.values.join(",").toStdString();
        EXPECT_EQ(d.IsCancel(), !c.message.isEmpty()) << c.values.join(",").toStdString();
        // Drops a driver that was never used before it can act on the next case's dialog.
        gCancelModalDrivers();
    }
}
