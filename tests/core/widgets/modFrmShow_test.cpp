/*
 * Checks that gShowGraphMain keeps a single graph window: it makes one through the bound factory
 * when none is loaded, and otherwise brings the existing one back. Loaded means the window object
 * exists, visible or not, so only after deleting it does the next show call the factory again.
 */
#include "core/widgets/modFrmShow.h"

#include <QApplication>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

int graphWindows()
{
    int n = 0;
    for (QWidget *w : QApplication::topLevelWidgets())
        n += (w->objectName() == "frmGraphMain");
    return n;
}

TEST(modFrmShow, OneCustomGraphWindowRestoredFromMinimised)
{
    gShowGraphMain();   // no window module bound: nothing happens
    EXPECT_FALSE(gIsGraphMainLoaded());

    int made = 0;
    gSetGraphMainFactory([&made] {
        ++made;
        auto *w = new QWidget(nullptr, Qt::Window);
        w->setObjectName("frmGraphMain");
        return w;
    });
    gShowGraphMain();
    ASSERT_TRUE(gIsGraphMainLoaded());
    QWidget *win = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == "frmGraphMain")
            win = w;
    ASSERT_TRUE(win);
    EXPECT_TRUE(win->isVisible());
    EXPECT_EQ(win->parentWidget(), nullptr);

    win->setWindowState(Qt::WindowMinimized);
    gShowGraphMain();
    EXPECT_EQ(made, 1);
    EXPECT_EQ(graphWindows(), 1);
    EXPECT_FALSE(win->isMinimized());

    win->hide();   // hidden is still loaded
    EXPECT_TRUE(gIsGraphMainLoaded());
    delete win;
    EXPECT_FALSE(gIsGraphMainLoaded());
    gShowGraphMain();
    EXPECT_EQ(made, 2);
    EXPECT_TRUE(gIsGraphMainLoaded());

    // The factory captures the local made by reference, so it is unbound before the test ends; the
    // window has no parent and is deleted by hand.
    gSetGraphMainFactory({});
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == "frmGraphMain")
            delete w;
}

} // namespace
