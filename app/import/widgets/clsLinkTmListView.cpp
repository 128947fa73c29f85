/*
 * Presents a QTreeWidget as a table of logger links whose rows are counted from 1. setCount has to
 * build the rows before setText can store anything, since a write to a missing row is dropped.
 */
#include "import/widgets/clsLinkTmListView.h"

#include "core/modScreenUnits.h"

#include <QTreeWidget>

clsLinkTmListView::clsLinkTmListView(QTreeWidget *view, const QStringList &moreHeaders, const QList<int> &widthsTwips)
    : m_view(view)
{
    m_view->setRootIsDecorated(false);
    m_view->setHeaderLabels(QStringList{QStringLiteral("番号"), QStringLiteral("製造番号"), QStringLiteral("接続ブロック")}
                            + moreHeaders);
    const double dpi = m_view->logicalDpiX();
    for (int c = 0; c < widthsTwips.size(); ++c)
        m_view->setColumnWidth(c, gTwipsToPixels(widthsTwips.at(c), dpi));
    m_view->headerItem()->setTextAlignment(1, Qt::AlignCenter);
    m_view->headerItem()->setTextAlignment(2, Qt::AlignCenter);
}

qint32 clsLinkTmListView::Count() const
{
    return m_view->topLevelItemCount();
}

void clsLinkTmListView::setCount(qint32 n)
{
    m_view->clear();
    for (qint32 i = 1; i <= n; ++i) {
        auto *item = new QTreeWidgetItem(m_view);
        // arg(i, 3) pads with blanks on the left: row 7 starts with two blanks, row 12 with one,
        // and a number of four digits is not cut.
        item->setText(0, QStringLiteral("%1").arg(i, 3) + QStringLiteral("台目"));
        item->setTextAlignment(1, Qt::AlignCenter);
        item->setTextAlignment(2, Qt::AlignCenter);
    }
}

QString clsLinkTmListView::Text(qint32 index, int column) const
{
    // Row 1 is top-level item 0. An index outside the list, such as 0, makes topLevelItem return
    // null.
    const QTreeWidgetItem *item = m_view->topLevelItem(index - 1);
    return item ? item->text(column) : QString();
}

void clsLinkTmListView::setText(qint32 index, int column, const QString &v)
{
    if (QTreeWidgetItem *item = m_view->topLevelItem(index - 1))
        item->setText(column, v);
}
