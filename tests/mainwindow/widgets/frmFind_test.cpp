/*
 * Tests the search dialog and the version dialog through their child widgets, which are found by
 * object name. The search dialog is reused across inputs, so each step builds on the state the
 * previous one left.
 */
#include "mainwindow/widgets/frmFind.h"
#include "mainwindow/widgets/frmAbout.h"

#include "core/modMain.h"

#include "ModalDriver.h"

#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

TEST(FindDialog, OkNeedsAWholeNumberOfAtLeastOneAndTheCloseBoxCancels)
{
    frmFind dlg;
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("検索ダイアログ"));
    EXPECT_FALSE(dlg.IsCancel());
    auto *box = dlg.findChild<QLineEdit *>(QStringLiteral("txtSpanLimit"));
    EXPECT_EQ(box->text(), QStringLiteral("1440"));
    EXPECT_EQ(dlg.SpanLimit(), 1440);
    auto *ok = dlg.findChild<QPushButton *>(QStringLiteral("cmdOK"));
    EXPECT_EQ(ok->text(), QStringLiteral("検索(&O)"));

    for (const char *bad : {"0", "-3", "abc", "", "1.5x"}) {
        SCOPED_TRACE(bad);
        dlg.show();
        box->setText(QString::fromLatin1(bad));
        QString text;
        // The answer must be armed before the click, because the message box is modal and blocks
        // inside click(). A non-empty text proves that a box was shown.
        gAnswerNextPlainBox(QMessageBox::Ok, &text);
        ok->click();
        EXPECT_FALSE(text.isEmpty());
        EXPECT_TRUE(dlg.isVisible());
    }
    box->setText(QStringLiteral("90"));
    ok->click();
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_FALSE(dlg.IsCancel());
    EXPECT_EQ(dlg.SpanLimit(), 90);
    dlg.setSpanLimit(30);
    EXPECT_EQ(box->text(), QStringLiteral("30"));

    dlg.findChild<QPushButton *>(QStringLiteral("cmdCancel"))->click();
    EXPECT_TRUE(dlg.IsCancel());

    frmFind closed;
    // exec() blocks, so the close has to come from a timer that fires inside its event loop. The
    // flag starts out false, as checked on the first dialog, so true here comes from the closing.
    QTimer::singleShot(50, &closed, [&] { closed.close(); });
    closed.exec();
    EXPECT_TRUE(closed.IsCancel());
}

TEST(AboutDialog, ShowsTheVersion)
{
    frmAbout dlg;
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("バージョン情報"));
    EXPECT_EQ(dlg.findChild<QLabel *>(QStringLiteral("lblVersion"))->text(), gGetAppVersion());
    EXPECT_EQ(dlg.findChild<QLabel *>(QStringLiteral("lblAppName"))->text(), QStringLiteral("Kelvara"));
    dlg.show();
    dlg.findChild<QPushButton *>(QStringLiteral("cmdOK"))->click();
    EXPECT_FALSE(dlg.isVisible());
}

} // namespace
