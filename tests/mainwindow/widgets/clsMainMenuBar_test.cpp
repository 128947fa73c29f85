/*
 * Two windows with the same menus, one with a plain QMenuBar and one with clsMainMenuBar, go
 * through the same changes, the second while two nested holds are alive. Once the holds have
 * ended, the state and place of each title and the drawn picture must match, so the plain bar sets
 * the standard.
 */
#include "mainwindow/widgets/clsMainMenuBar.h"

#include <QImage>
#include <QMainWindow>
#include <QMenu>

#include <gtest/gtest.h>

#include <memory>

namespace {

struct BarWindow
{
    QMainWindow window;
    QMenuBar *bar = nullptr;
    std::vector<QMenu *> menus;

    // setMenuBar() gives the bar to the window, which deletes it, so callers pass a new one and do
    // not free it.
    explicit BarWindow(QMenuBar *menuBar)
        : bar(menuBar)
    {
        window.setMenuBar(bar);
        for (const char *title : {"ファイル(&F)", "編集(&E)", "表示(&V)", "グラフ(&G)", "ヘルプ(&H)"})
            menus.push_back(bar->addMenu(QString::fromUtf8(title)));
        window.resize(640, 200);
        window.show();
    }

    // A run of changes as the main window makes them when an operation
    // starts, plus a title that grows.
    void change()
    {
        bar->setEnabled(false);
        menus[1]->menuAction()->setEnabled(false);
        menus[3]->menuAction()->setEnabled(false);
        bar->setEnabled(true);
        menus[0]->setTitle(QStringLiteral("ファイルとその他(&F)"));
        menus[3]->menuAction()->setEnabled(true);
        menus[4]->menuAction()->setEnabled(false);
    }
};

TEST(MainMenuBar, ChangesHeldTogetherLeaveTheBarAsChangesOneByOne)
{
    BarWindow plain(new QMenuBar);
    BarWindow held(new clsMainMenuBar);
    plain.change();
    {
        // Both holds end at the closing brace, the inner one first, before anything is compared.
        const clsMainMenuBar::Hold outer(held.bar);
        const clsMainMenuBar::Hold inner(held.bar);
        held.change();
    }
    ASSERT_EQ(held.bar->actions().size(), plain.bar->actions().size());
    for (qsizetype i = 0; i < plain.bar->actions().size(); ++i) {
        QAction *a = plain.bar->actions()[i];
        QAction *b = held.bar->actions()[i];
        EXPECT_EQ(b->isEnabled(), a->isEnabled()) << i;
        EXPECT_EQ(held.bar->actionGeometry(b), plain.bar->actionGeometry(a)) << i;
    }
    // Two bars that both ignored the longer title would still match each other, so the shift is
    // checked by itself.
    EXPECT_TRUE(held.bar->actionGeometry(held.bar->actions()[1]).left()
                > held.bar->actionGeometry(held.bar->actions()[0]).left() + 100)
        << "the grown title moved the next one";
    EXPECT_EQ(held.bar->grab().toImage(), plain.bar->grab().toImage());

    // A hold on a plain bar changes nothing.
    const clsMainMenuBar::Hold none(plain.bar);
    plain.menus[2]->menuAction()->setEnabled(false);
    EXPECT_FALSE(plain.bar->actions()[2]->isEnabled());
}

} // namespace
