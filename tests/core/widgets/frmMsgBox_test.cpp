/*
 * Checks the message box by driving it directly and through gShowMsgBox, whose bool is the cancel
 * answer: true for No or the close box, false for OK or Yes. A handler passed to gOnNextModal has
 * to be armed first, because the launcher returns only once the box is answered; the handler then
 * works the open box from inside that call.
 */
#include "core/widgets/frmMsgBox.h"
#include "core/widgets/modFrmShow.h"

#include "ModalDriver.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>


#include <gtest/gtest.h>

namespace {

QPushButton *button(QWidget *w, const char *name)
{
    return w->findChild<QPushButton *>(name);
}

TEST(frmMsgBox, SingleButtonNotice)
{
    frmMsgBox dlg;
    // The default button asked for is the second, but 0 hides cmdCancel, so cmdOK has to take both
    // the default and the focus. The \r\n must reach the label as a single \n.
    dlg.InitDlg("一行目\r\n二行目", 0, 2);
    dlg.show();
    QApplication::setActiveWindow(&dlg);
    ASSERT_TRUE(gWaitActive(&dlg));
    QPushButton *ok = button(&dlg, "cmdOK");
    EXPECT_EQ(ok->text(), "OK(&O)");
    EXPECT_TRUE(ok->isDefault());
    EXPECT_TRUE(button(&dlg, "cmdCancel")->isHidden());
    EXPECT_TRUE(ok->hasFocus());
    EXPECT_EQ(dlg.findChild<QLabel *>("lblTitle")->text(), "－－－　注意　－－－");
    EXPECT_EQ(dlg.findChild<QLabel *>("lblMsg")->text(), "一行目\n二行目");
    EXPECT_EQ(dlg.windowTitle(), "Kelvara");
    ok->click();
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_FALSE(dlg.IsCancel());
}

TEST(frmMsgBox, QuestionAnsweredWithEnterChoosesNo)
{
    bool sawTwoButtons = false;
    gOnNextModal("frmMsgBox", [&](QWidget *w) {
        sawTwoButtons = button(w, "cmdOK")->isVisible() && button(w, "cmdCancel")->isVisible()
                        && button(w, "cmdOK")->text() == "はい(&Y)" && button(w, "cmdCancel")->text() == "いいえ(&N)";
        gKeyClick(QApplication::focusWidget() ? QApplication::focusWidget() : w, Qt::Key_Return);
    });
    // The last argument picks the button Enter presses: 2 is いいえ and gives true, 1 further down is
    // はい and gives false.
    EXPECT_TRUE(gShowMsgBox(nullptr, "削除しますか？", 4, 2));
    EXPECT_TRUE(sawTwoButtons);

    gOnNextModal("frmMsgBox", [](QWidget *w) {
        gKeyClick(QApplication::focusWidget() ? QApplication::focusWidget() : w, Qt::Key_Return);
    });
    EXPECT_FALSE(gShowMsgBox(nullptr, "よろしいですか？", 4, 1));
}

TEST(frmMsgBox, CloseBoxAnswersNoAndEscapeDoesNothing)
{
    bool stayedAfterEscape = false;
    gOnNextModal("frmMsgBox", [&](QWidget *w) {
        gKeyClick(w, Qt::Key_Escape);
        stayedAfterEscape = w->isVisible();
        w->close();
    });
    EXPECT_TRUE(gShowMsgBox(nullptr, "削除しますか？", 4, 1));
    EXPECT_TRUE(stayedAfterEscape);

    // The close is refused: the box is hidden but alive for the launcher.
    frmMsgBox dlg;
    dlg.InitDlg("x", 4, 1);
    dlg.show();
    QCloseEvent ev;
    QApplication::sendEvent(&dlg, &ev);
    EXPECT_FALSE(ev.isAccepted());
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_TRUE(dlg.IsCancel());
}

TEST(frmMsgBox, EachLaunchIsANewDialogAndMayNest)
{
    bool innerAnswered = false;
    gOnNextModal("frmMsgBox", [&](QWidget *outer) {
        // Armed only once the outer box is open, so this handler meets the second box. The outer
        // one is still alive then, so different addresses mean different dialogs.
        gOnNextModal("frmMsgBox", [&](QWidget *inner) {
            innerAnswered = inner != outer;
            button(inner, "cmdOK")->click();
        });
        EXPECT_FALSE(gShowMsgBox(outer, "内側", 0, 1));
        button(outer, "cmdCancel")->click();
    });
    EXPECT_TRUE(gShowMsgBox(nullptr, "外側", 4, 2));
    EXPECT_TRUE(innerAnswered);
}

} // namespace
