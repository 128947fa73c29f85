#include "core/widgets/clsProgressBox.h"

#include "ModalDriver.h"

#include <QLabel>
#include <QProgressBar>

#include <gtest/gtest.h>

namespace {

int px(const QWidget *w, double twips) { return qRound(twips * w->logicalDpiX() / 1440.0); }

// Whether the label shows its whole text: on one line as wide as the text,
// or wrapped in a height that holds every line.
bool showsWhole(const QLabel *label)
{
    if (label->wordWrap())
        return label->heightForWidth(label->width()) <= label->height();
    const QFontMetrics fm = label->fontMetrics();
    return fm.horizontalAdvance(label->text()) <= label->width() && fm.height() <= label->height();
}

} // namespace

// The two lines of the busy box while the alarm events run, in windows of
// several widths: each line whole, the box at the window's bottom right
// and within it, the lines and the bar apart.
TEST(ProgressBox, ShowsItsLinesWholeWithinItsWindow)
{
    const QString main = QStringLiteral("警報イベントを実行しています・・・");
    const QString mail = QStringLiteral("「通報メールの送信」イベントの実行中．．．通報先グループ「東斜面 第2工区 "
                                        "夜間連絡班」へ送信中（2/3 回目の分割送信、1回目）");
    const QString shortLine = QStringLiteral("「警告灯の作動」イベントの実行中．．．");
    struct Case
    {
        const char *what;
        int windowWidth;
        QString sub;
        bool designWidth;   // the box keeps its design width
        bool wrapped;       // the second line wraps
    };
    const Case cases[] = {
        {"a short line", 1260, shortLine, true, false},
        {"a long line in a wide window", 1260, mail, false, false},
        {"a long line in a narrow window", 480, mail, false, true},
        {"a long line in a window narrower than the box", 300, mail, true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QWidget window;
        window.resize(c.windowWidth, 600);
        clsProgressBox box(&window);
        window.show();
        box.SetMsgA(main);
        box.Show();
        box.SetMsgB(c.sub);
        gProcessEvents(10);

        auto *msg = box.findChild<QLabel *>("lblProgMsg");
        auto *sub = box.findChild<QLabel *>("lblProgMsgSub");
        auto *bar = box.findChild<QProgressBar *>("cProgBar");
        EXPECT_EQ(sub->text(), c.sub);
        EXPECT_TRUE(showsWhole(msg));
        EXPECT_TRUE(showsWhole(sub));
        EXPECT_EQ(sub->wordWrap(), c.wrapped);
        EXPECT_EQ(box.width() == px(&box, 6015), c.designWidth) << box.width();
        EXPECT_GE(box.height(), px(&box, 1155));
        EXPECT_LE(msg->geometry().bottom(), sub->geometry().top());
        EXPECT_LE(sub->geometry().bottom(), bar->geometry().top());
        EXPECT_TRUE(box.rect().contains(bar->geometry()));
        EXPECT_TRUE(box.rect().contains(sub->geometry()));
        // Still where it stands: its bottom right corner 80 twips inside.
        EXPECT_EQ(box.x() + box.width(), c.windowWidth - px(&box, 80));
        EXPECT_EQ(box.y() + box.height(), 600 - px(&box, 80));
        if (c.windowWidth >= px(&box, 6015 + 2 * 80)) {
            EXPECT_GE(box.x(), px(&box, 80));
        }

        // A new first line clears the second: the box is of its design
        // size again.
        box.SetMsgA(main);
        EXPECT_EQ(box.size(), QSize(px(&box, 6015), px(&box, 1155)));
        EXPECT_EQ(box.x() + box.width(), c.windowWidth - px(&box, 80));
    }
}
