#pragma once

// The logger-link list of the import windows: one row per link of a sensor,
// numbered "  1台目" (the number right-aligned in three characters), with
// the serial number in column 1 and the upper-case block letter in column 2,
// both centred; a window may show more columns after them.

#include <QString>
#include <QStringList>

class QTreeWidget;

class clsLinkTmListView
{
public:
    // Sets up the view: headers "番号", "製造番号", "接続ブロック" and
    // `moreHeaders`, with the widths in twips (one per column).
    clsLinkTmListView(QTreeWidget *view, const QStringList &moreHeaders, const QList<int> &widthsTwips);

    QTreeWidget *View() const { return m_view; }
    qint32 Count() const;
    // Clears the list and adds n numbered rows.
    void setCount(qint32 n);
    // A cell of row `index` (from 1); "" for a row that is not there.
    QString Text(qint32 index, int column) const;
    void setText(qint32 index, int column, const QString &v);
    QString SerialNum(qint32 index) const { return Text(index, 1); }
    void setSerialNum(qint32 index, const QString &v) { setText(index, 1, v); }
    QString IsAB(qint32 index) const { return Text(index, 2); }
    void setIsAB(qint32 index, const QString &v) { setText(index, 2, v.toUpper()); }

private:
    QTreeWidget *m_view;
};
