#include "core/widgets/clsListColumnFit.h"
#include "core/widgets/clsWindowFit.h"

#include "ModalDriver.h"

#include <QApplication>
#include <QDialog>
#include <QHeaderView>
#include <QHelpEvent>
#include <QToolTip>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <gtest/gtest.h>

TEST(ListColumnFit, ColumnsWidenToTheirTextsAtFirstShowUpToTheListsWidth)
{
    // The lists are fitted by the application's window filter, which this
    // program links like every program with windows.
    ASSERT_EQ(clsWindowFit::Instance().parent(), qApp);
    QDialog dialog;
    auto *layout = new QVBoxLayout(&dialog);
    auto *list = new QTreeWidget(&dialog);
    layout->addWidget(list);
    list->setColumnCount(4);
    list->setHeaderLabels({QStringLiteral("日付"), QStringLiteral("備考"), QStringLiteral("フォルダ"), QStringLiteral("最後")});
    const QString stamp = QStringLiteral("2026/12/19 10:07:16");
    const QString path = QStringLiteral("/home/site/データ/収集/Corvane/logger-folder/") + QString(60, QLatin1Char('x'));
    new QTreeWidgetItem(list, {stamp, QStringLiteral("短"), path, QStringLiteral("z")});
    list->setColumnWidth(0, 40);    // narrower than its texts
    list->setColumnWidth(1, 150);   // wide enough already: kept
    list->setColumnWidth(2, 60);
    dialog.resize(400, 300);
    dialog.show();
    gProcessEvents(30);

    const QHeaderView *h = list->header();
    EXPECT_GE(h->sectionSize(0), list->fontMetrics().horizontalAdvance(stamp));
    EXPECT_EQ(h->sectionSize(1), 150);
    // A path wider than the list is cut to the list's width, in its middle.
    EXPECT_LE(h->sectionSize(2), list->viewport()->width());
    EXPECT_GT(h->sectionSize(2), 60);
    EXPECT_EQ(list->textElideMode(), Qt::ElideMiddle);

    // A width set after the first show (the user's drag) stays.
    list->setColumnWidth(0, 30);
    dialog.hide();
    dialog.show();
    gProcessEvents(30);
    EXPECT_EQ(h->sectionSize(0), 30);

    // The shortened path shows whole as the cell's tool tip.
    const QRect cell = list->visualRect(list->model()->index(0, 2));
    QHelpEvent tip(QEvent::ToolTip, cell.center(), list->viewport()->mapToGlobal(cell.center()));
    QApplication::sendEvent(list->viewport(), &tip);
    EXPECT_EQ(QToolTip::text(), path);
    QToolTip::hideText();
}
