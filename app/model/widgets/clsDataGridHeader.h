#pragma once

// A header of the data grid (the row header holding the date column, the
// column header holding the value headers). The grid fixes the row header's
// width and the column header's height; the table lays such a header out
// in that breadth whatever its texts ask, so its size hint gives the breadth
// without measuring the texts of up to 200 sections after every load.
// A header whose breadth is free answers as any header.

#include <QHeaderView>

class clsDataGridHeader : public QHeaderView
{
    Q_OBJECT

public:
    explicit clsDataGridHeader(Qt::Orientation orientation, QWidget *parent = nullptr);

    QSize sizeHint() const override;
};
