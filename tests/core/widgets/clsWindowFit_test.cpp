#include "core/widgets/clsWindowFit.h"
#include "core/widgets/modMainForm.h"

#include "ModalDriver.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>

namespace {

bool waitFor(const std::function<bool()> &condition, int timeoutMs = 2000)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        gProcessEvents(5);
    }
    return true;
}

QString longText()
{
    return QStringLiteral("全ての個別警戒レベルを次のレベルに引き下げます");
}

// A dialog of controls placed at fixed places, as the windows place them.
struct PlacedDialog
{
    QDialog dialog;
    QLabel *narrow = new QLabel(longText(), &dialog);
    QPushButton *beside = new QPushButton(QStringLiteral("OK"), &dialog);
    QLabel *below = new QLabel(QStringLiteral("下"), &dialog);
    QCheckBox *fits = new QCheckBox(QStringLiteral("可"), &dialog);
    QGroupBox *frame = new QGroupBox(longText(), &dialog);
    QCheckBox *inFrame = new QCheckBox(longText() + QStringLiteral("する"), frame);
    QPushButton *farRight = new QPushButton(QStringLiteral("閉じる"), &dialog);
    QLabel *wrapped = new QLabel(longText() + longText() + longText(), &dialog);
    QLabel *underWrapped = new QLabel(QStringLiteral("次"), &dialog);
    QPushButton *cancel = new QPushButton(QStringLiteral("キャンセル(&C)"), &dialog);
    QPushButton *browse = new QPushButton(QStringLiteral("..."), &dialog);

    PlacedDialog()
    {
        narrow->setGeometry(10, 10, 40, 20);
        beside->setGeometry(60, 10, 80, 24);
        below->setGeometry(10, 40, 40, 20);
        fits->setGeometry(10, 70, 200, 22);
        frame->setGeometry(10, 100, 60, 60);
        inFrame->setGeometry(8, 24, 40, 22);
        farRight->setGeometry(300, 110, 80, 24);
        wrapped->setWordWrap(true);
        wrapped->setGeometry(10, 170, 120, 16);
        underWrapped->setGeometry(10, 190, 60, 16);
        cancel->setGeometry(220, 40, 40, 24);
        browse->setGeometry(300, 40, 24, 24);
        dialog.setFixedSize(400, 220);
    }
};

} // namespace

TEST(WindowFit, PlacedControlsGrowToTheirTextsAndPushTheirNeighboursAndTheWindow)
{
    PlacedDialog d;
    const QRect fitsBefore = d.fits->geometry();
    const QRect belowBefore = d.below->geometry();
    d.dialog.show();
    ASSERT_TRUE(waitFor([&] { return d.dialog.isVisible(); }));

    // A control whose text fits keeps its place and size.
    EXPECT_EQ(d.fits->geometry(), fitsBefore);
    EXPECT_EQ(d.below->geometry(), belowBefore);
    // A single-line label grows to its text; the button beside it moves
    // right and keeps its size.
    EXPECT_GE(d.narrow->width(), d.narrow->sizeHint().width());
    EXPECT_GE(d.beside->x(), d.narrow->geometry().right() + 1);
    EXPECT_EQ(d.beside->size(), QSize(80, 24));
    // A frame grows to its caption and to its grown check box, and pushes
    // what lies to its right.
    EXPECT_GE(d.inFrame->width(), d.inFrame->sizeHint().width());
    EXPECT_GE(d.frame->width(), d.frame->minimumSizeHint().width());
    EXPECT_GE(d.frame->width(), d.inFrame->geometry().right() + 1);
    EXPECT_GE(d.farRight->x(), d.frame->geometry().right() + 1);
    // A word-wrapped label keeps its width and grows down; the label under
    // it moves down.
    EXPECT_EQ(d.wrapped->width(), 120);
    EXPECT_GE(d.wrapped->height(), d.wrapped->heightForWidth(120));
    EXPECT_GE(d.underWrapped->y(), d.wrapped->geometry().bottom() + 1);
    // A button grows to its text with the margins its style keeps around
    // it, as wide as it asks to be; a narrow button whose text fits keeps
    // its width, below the least width the style gives a button.
    EXPECT_GE(d.cancel->width(), d.cancel->sizeHint().width());
    EXPECT_EQ(d.browse->size(), QSize(24, 24));
    // The fixed-size window holds everything and stays fixed.
    EXPECT_GE(d.dialog.width(), d.farRight->geometry().right() + 1);
    EXPECT_GE(d.dialog.height(), d.underWrapped->geometry().bottom() + 1);
    EXPECT_EQ(d.dialog.minimumSize(), d.dialog.maximumSize());

    // A text set while the window shows is fitted too.
    d.below->setText(longText());
    EXPECT_TRUE(waitFor([&] { return d.below->width() >= d.below->sizeHint().width(); }));
}

TEST(WindowFit, ALaidOutDialogKeepsItsSizeWhileAPartHidesAndGrowsWhenItNeedsMore)
{
    QDialog dialog;
    auto *layout = new QVBoxLayout(&dialog);
    auto *wide = new QLabel(QStringLiteral("送信中の宛先 a-long-address@example.invalid"), &dialog);
    auto *other = new QLabel(QStringLiteral("短い"), &dialog);
    layout->addWidget(wide);
    layout->addWidget(other);
    gSetupDialogFrame(&dialog, QStringLiteral("テスト"));
    dialog.show();
    ASSERT_TRUE(waitFor([&] { return dialog.isVisible(); }));
    const QSize shown = dialog.size();

    wide->hide();
    gProcessEvents(50);
    EXPECT_EQ(dialog.size(), shown);

    wide->show();
    other->setText(longText() + longText());   // wider than the dialog, within the screen
    EXPECT_TRUE(waitFor([&] { return dialog.width() >= other->sizeHint().width(); }));
    EXPECT_GE(dialog.height(), shown.height());
}

TEST(WindowFit, PagesSharingAPlaceGiveTheDialogTheLargestPageFromItsFirstShow)
{
    // Over an owner, so that its centre can be seen to stay.
    QWidget owner;
    owner.setGeometry(100, 80, 600, 450);
    owner.show();
    QDialog dialog(&owner);
    auto *layout = new QVBoxLayout(&dialog);
    auto *pages = new QGridLayout;
    layout->addLayout(pages);
    QWidget *small = new QLabel(QStringLiteral("小"), &dialog);
    QWidget *large = new QWidget(&dialog);
    large->setMinimumSize(360, 240);
    pages->addWidget(small, 0, 0);
    pages->addWidget(large, 0, 0);
    large->hide();
    gSetupDialogFrame(&dialog, QStringLiteral("テスト"));
    dialog.show();
    ASSERT_TRUE(waitFor([&] { return dialog.isVisible(); }));
    gProcessEvents(30);
    const QSize shown = dialog.size();
    EXPECT_GE(shown.width(), 360);
    EXPECT_GE(shown.height(), 240);
    EXPECT_LE((dialog.frameGeometry().center() - owner.frameGeometry().center()).manhattanLength(), 4);
    const QRect place = small->geometry();
    small->hide();
    large->show();
    gProcessEvents(30);
    EXPECT_EQ(dialog.size(), shown);
    EXPECT_EQ(large->geometry(), place);

    // A dialog that grows after it opened (a longer text) keeps its centre.
    const QPoint centre = dialog.frameGeometry().center();
    large->setMinimumSize(460, 300);
    EXPECT_TRUE(waitFor([&] { return dialog.width() >= 460; }));
    EXPECT_LE((dialog.frameGeometry().center() - centre).manhattanLength(), 2);
}

TEST(WindowFit, WindowsAreMovedBackOntoTheirScreenAfterShowingAndAfterGrowing)
{
    const QRect avail = QGuiApplication::primaryScreen()->availableGeometry();
    struct Case
    {
        const char *name;
        bool fixed;
        QRect placed;
    };
    const Case cases[] = {
        {"above and left", true, QRect(avail.left() - 45, avail.top() - 113, 300, 200)},
        {"beyond the bottom right", true, QRect(avail.right() - 100, avail.bottom() - 50, 300, 200)},
        {"larger than the screen", false,
         QRect(avail.left() + 10, avail.top() + 10, avail.width() + 200, avail.height() + 100)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QDialog dialog;
        if (c.fixed)
            dialog.setFixedSize(c.placed.size());
        else
            dialog.resize(c.placed.size());
        dialog.move(c.placed.topLeft());
        dialog.show();
        EXPECT_TRUE(waitFor([&] { return avail.contains(dialog.frameGeometry()); }))
            << dialog.frameGeometry().x() << "," << dialog.frameGeometry().y() << " "
            << dialog.frameGeometry().width() << "x" << dialog.frameGeometry().height();
        if (c.fixed) {
            EXPECT_EQ(dialog.size(), c.placed.size());
        }

        // Growing at the screen's edge (a preview that sizes itself to its
        // page after showing) moves it back in.
        dialog.setMinimumSize(0, 0);
        dialog.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        const QRect frame = dialog.frameGeometry();
        dialog.move(dialog.pos() + QPoint(avail.right() - frame.right(), avail.bottom() - frame.bottom()));
        EXPECT_TRUE(waitFor([&] { return avail.contains(dialog.frameGeometry()); }))
            << dialog.frameGeometry().x() << "," << dialog.frameGeometry().y() << " "
            << dialog.frameGeometry().width() << "x" << dialog.frameGeometry().height() << " in "
            << avail.width() << "x" << avail.height();
        dialog.resize(std::min(avail.width(), dialog.width() + 150), std::min(avail.height(), dialog.height() + 150));
        EXPECT_TRUE(waitFor([&] { return avail.contains(dialog.frameGeometry()); }));
    }

    // A window grows to a text wider than its screen only as far as the
    // screen.
    QDialog dialog;
    auto *label = new QLabel(QString(400, QChar(0x8b66)), &dialog);
    label->setGeometry(10, 10, 100, 20);
    dialog.setFixedSize(200, 60);
    dialog.show();
    EXPECT_TRUE(waitFor([&] { return dialog.width() > 200 && avail.contains(dialog.frameGeometry()); }))
        << dialog.frameGeometry().width() << " in " << avail.width();
}
