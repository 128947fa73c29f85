#include "core/widgets/clsListColumnFit.h"
#include "core/widgets/clsWindowFit.h"

#include "ListColumnCuts.h"
#include "ModalDriver.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLineEdit>
#include <QStyle>
#include <QTableWidget>
#include <QToolTip>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// The tool tip a user sees who rests the mouse at pos ("" for none).
QString tipAt(QWidget *widget, const QPoint &pos)
{
    QToolTip::hideText();
    QElapsedTimer waited;
    waited.start();
    while (QToolTip::isVisible() && waited.elapsed() < 3000)
        gProcessEvents(10);
    QHelpEvent tip(QEvent::ToolTip, pos, widget->mapToGlobal(pos));
    QApplication::sendEvent(widget, &tip);
    const QString text = QToolTip::isVisible() ? QToolTip::text() : QString();
    QToolTip::hideText();
    return text;
}

} // namespace

TEST(ListColumnFit, ColumnsFitTheirTextsAsTheViewPaintsThemAtFirstShow)
{
    // The lists are fitted by the application's window filter, which this
    // program links like every program with windows.
    ASSERT_EQ(clsWindowFit::Instance().parent(), qApp);
    QDialog dialog;
    auto *layout = new QVBoxLayout(&dialog);

    // A log: time stamps with an icon, some rows bold; the last column's
    // header is wider than its cells and the others leave it too little.
    auto *list = new QTreeWidget(&dialog);
    list->setRootIsDecorated(false);
    list->setIconSize(QSize(16, 16));
    list->setHeaderLabels({QStringLiteral("日付"), QStringLiteral("ログ"), QStringLiteral("宛先タイプ")});
    QPixmap square(16, 16);
    square.fill(Qt::blue);
    for (int i = 0; i < 3; ++i) {
        auto *item = new QTreeWidgetItem(list, {QStringLiteral("2026/12/24 18:%1").arg(15 + 11 * i),
                                                QStringLiteral("警報が発生しました"), QStringLiteral("To")});
        item->setIcon(0, QIcon(square));
        if (i == 1) {
            QFont bold = list->font();
            bold.setBold(true);
            item->setFont(0, bold);
            item->setFont(1, bold);
        }
    }
    list->setColumnWidth(0, 40);    // narrower than its texts
    list->setColumnWidth(1, 400);   // wide enough already: kept
    layout->addWidget(list);

    // A grid that wraps its texts: a folder name and a depth column.
    auto *grid = new QTableWidget(2, 2, &dialog);
    grid->setHorizontalHeaderLabels({QStringLiteral("フォルダ名"), QStringLiteral("深度")});
    grid->setItem(0, 0, new QTableWidgetItem(QStringLiteral("第1観測所 北側斜面 上段")));
    grid->setItem(0, 1, new QTableWidgetItem(QStringLiteral("12.50 m")));
    grid->setColumnWidth(0, 50);
    grid->setColumnWidth(1, 30);
    layout->addWidget(grid);

    dialog.resize(420, 400);
    dialog.show();
    gProcessEvents(30);

    EXPECT_EQ(gListColumnCuts(&dialog), QStringList());
    EXPECT_EQ(list->header()->sectionSize(1), 400);
    // The list widened its window to its columns: it does not scroll.
    EXPECT_GT(dialog.width(), 420);
    EXPECT_EQ(list->header()->length(), list->viewport()->width());
    // Made narrower by the user, the last column keeps its texts' width
    // while the others leave it too little, and fills the list again once
    // the window is wide enough.
    dialog.resize(420, 400);
    gProcessEvents(30);
    EXPECT_EQ(dialog.width(), 420);
    EXPECT_GT(list->header()->length(), list->viewport()->width());
    EXPECT_EQ(gListColumnCuts(&dialog), QStringList());
    dialog.resize(1000, 400);
    gProcessEvents(30);
    EXPECT_EQ(list->header()->length(), list->viewport()->width());
    EXPECT_EQ(gListColumnCuts(&dialog), QStringList());
    dialog.resize(420, 400);
    gProcessEvents(30);
    EXPECT_EQ(gListColumnCuts(&dialog), QStringList());
    // Dates are no paths: they are not shortened in their middle.
    EXPECT_EQ(list->textElideMode(), Qt::ElideRight);

    // A width set after the first show (the user's drag) stays, and a cell
    // it cuts shows its whole text as tool tip.
    list->setColumnWidth(0, 30);
    dialog.hide();
    dialog.show();
    gProcessEvents(30);
    EXPECT_EQ(list->header()->sectionSize(0), 30);
    const QRect cell = list->visualRect(list->model()->index(1, 0));
    EXPECT_EQ(tipAt(list->viewport(), cell.center()), QStringLiteral("2026/12/24 18:26"));
    const QRect whole = list->visualRect(list->model()->index(1, 1));
    EXPECT_EQ(tipAt(list->viewport(), whole.center()), QString());
}

TEST(ListColumnFit, APathWiderThanItsColumnOrBoxIsShortenedInItsMiddleWithTheWholePathAsToolTip)
{
    const QString path = QStringLiteral("/home/site/データ/収集/Corvane/logger-folder/") + QString(60, QLatin1Char('x'))
        + QStringLiteral("/log.csv");
    QDialog dialog;
    auto *layout = new QVBoxLayout(&dialog);
    auto *list = new QTreeWidget(&dialog);
    list->setHeaderLabels({QStringLiteral("フォルダ"), QStringLiteral("最後")});
    new QTreeWidgetItem(list, {path, QStringLiteral("z")});
    list->setColumnWidth(0, 60);
    layout->addWidget(list);
    // The box, and one beside it that holds what the box should show.
    auto *box = new QLineEdit(path, &dialog);
    auto *shown = new QLineEdit(&dialog);
    auto *other = new QLineEdit(&dialog);
    for (QLineEdit *e : {box, shown})
        e->setFixedWidth(200);
    layout->addWidget(box);
    layout->addWidget(shown);
    layout->addWidget(other);
    dialog.resize(400, 300);
    dialog.show();
    gProcessEvents(30);

    // The column: at most the list's width, its path cut in the middle.
    const QHeaderView *h = list->header();
    EXPECT_GT(h->sectionSize(0), 60);
    EXPECT_LE(h->sectionSize(0), list->viewport()->width());
    EXPECT_EQ(list->textElideMode(), Qt::ElideMiddle);
    const QRect cell = list->visualRect(list->model()->index(0, 0));
    EXPECT_EQ(tipAt(list->viewport(), cell.center()), path);

    // The box: without the focus it shows the path cut in its middle, as a
    // box showing that text would; its text stays whole.
    other->setFocus();
    gProcessEvents(30);
    ASSERT_TRUE(clsListColumnFit::ShowsShortened(box));
    // (what a box keeps beside its text: its frame, two pixels a side, its
    // cursor's pixel and its font's overhang)
    const QFontMetrics fm = box->fontMetrics();
    const auto room = [&fm](const QLineEdit *e) {
        return e->width() - 2 * e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, e) - 4 - 1
            - std::max(0, -fm.minLeftBearing()) - std::max(0, -fm.minRightBearing());
    };
    shown->setText(fm.elidedText(path, Qt::ElideMiddle, room(box)));
    gProcessEvents(30);
    EXPECT_TRUE(shown->text().contains(QStringLiteral("/log.csv")));
    EXPECT_EQ(box->grab().toImage(), shown->grab().toImage());
    EXPECT_EQ(box->text(), path);
    EXPECT_EQ(tipAt(box, box->rect().center()), path);

    // With the focus it shows its text as usual, for editing.
    box->setFocus();
    gProcessEvents(30);
    EXPECT_FALSE(clsListColumnFit::ShowsShortened(box));
    EXPECT_EQ(tipAt(box, box->rect().center()), QString());

    // A path that fits is shown as it is.
    box->setText(QStringLiteral("/tmp/a/"));
    other->setFocus();
    EXPECT_FALSE(clsListColumnFit::ShowsShortened(box));

    // A read-only box with a message about a path shortens it even with the
    // focus (no first characters scrolled out of sight); a long text
    // without a path is left to the box.
    const QString message = QStringLiteral("フォルダ「") + path + QStringLiteral("」が見つかりませんでした。");
    box->setReadOnly(true);
    box->setText(message);
    box->setFocus();
    gProcessEvents(30);
    // (a read-only box grows to its text, up to half its screen)
    EXPECT_GT(box->width(), 200);
    EXPECT_TRUE(clsListColumnFit::ShowsShortened(box));
    shown->setFixedWidth(box->width());
    shown->setReadOnly(true);
    shown->setText(fm.elidedText(message, Qt::ElideMiddle, room(box)));
    gProcessEvents(30);
    EXPECT_TRUE(shown->text().startsWith(QStringLiteral("フォルダ「/")));
    // (inside the frame, which shows the focus)
    const QRect inside = box->rect().adjusted(3, 3, -3, -3);
    EXPECT_EQ(box->grab(inside).toImage(), shown->grab(inside).toImage());
    EXPECT_EQ(tipAt(box, box->rect().center()), message);
    box->setText(QString(200, QChar(u'あ')));
    EXPECT_FALSE(clsListColumnFit::ShowsShortened(box));
}

// A list narrower than its columns widens itself and its window before it
// scrolls sideways, as far as the screen has room: in a window of a fixed
// size, in one the user sizes, and on a page not shown yet (one of two
// sharing a place), whose room the window has from its first show on.
TEST(ListColumnFit, AListNarrowerThanItsColumnsWidensItsWindowWithinTheScreen)
{
    const QRect avail = QGuiApplication::primaryScreen()->availableGeometry();
    const auto columnsWhole = [](const QTreeWidget *list) {
        return list->header()->length() <= list->viewport()->width();
    };
    struct Case
    {
        const char *what;
        bool fixedSize;
        bool onHiddenPage;
        int nameChars;   // the width of the sensor names
        bool fits;       // the columns fit the screen
    };
    const Case cases[] = {
        {"fixed size", true, false, 30, true},
        {"sized by the user", false, false, 30, true},
        {"on a hidden page", true, true, 30, true},
        {"wider than the screen", true, false, 400, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QDialog dialog;
        auto *layout = new QGridLayout(&dialog);
        auto *list = new QTreeWidget(&dialog);
        list->setRootIsDecorated(false);
        list->setHeaderLabels({QStringLiteral("フォルダ名"), QStringLiteral("センサ名"), QStringLiteral("データ種類"),
                               QStringLiteral("単位")});
        for (int i = 0; i < 3; ++i)
            new QTreeWidgetItem(list, {QStringLiteral("ボーリング孔 B-1"),
                                       QStringLiteral("孔内傾斜計") + QString(c.nameChars / 3, QChar(u'東')),
                                       QStringLiteral("孔内傾斜計 変位量"), QStringLiteral("mm")});
        for (int col = 0; col < 4; ++col)
            list->setColumnWidth(col, 60);
        auto *other = new QLabel(QStringLiteral("他のページ"), &dialog);
        layout->addWidget(list, 0, 0);
        if (c.onHiddenPage) {
            layout->addWidget(other, 0, 0);
            list->hide();
        }
        layout->addWidget(new QPushButton(QStringLiteral("追加(&O)"), &dialog), 0, 1, Qt::AlignTop);
        if (c.fixedSize)
            dialog.setFixedSize(400, 300);
        else
            dialog.resize(400, 300);
        dialog.show();
        gProcessEvents(30);
        const QSize opened = dialog.size();
        if (c.onHiddenPage) {
            other->hide();
            list->show();
            gProcessEvents(30);
            EXPECT_EQ(dialog.size(), opened);
        }
        EXPECT_GT(dialog.width(), 400);
        EXPECT_EQ(columnsWhole(list), c.fits);
        EXPECT_EQ(gListColumnCuts(&dialog), QStringList());
        EXPECT_LE(dialog.frameGeometry().width(), avail.width());
        EXPECT_TRUE(avail.contains(dialog.frameGeometry())) << dialog.frameGeometry().x();
    }
}
