/*
 * Shows the access marks of the published sensors in a grid, lets the user change them cell by
 * cell or per group, and writes them back to the sensors on store. The grid is the working copy:
 * each rebuild reads the sensors' stored marks, and myStorePermissions reads only the grid. A
 * sensor row is followed directly by its data type rows, and the hidden ID and type cells tell the
 * later steps which row belongs to what. A single toggle is carried down from a sensor or up from
 * a data type, so the scans depend on that row order.
 */
#include "web/widgets/clsWebPermissionPage.h"

#include "web/widgets/clsWebOptionHost.h"

#include "core/modScreenUnits.h"
#include "core/widgets/modMainForm.h"
#include "model/clsSensor.h"
#include "model/clsSensors.h"

#include <QComboBox>
#include <QEvent>
#include <QFont>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

const QString kMark = QStringLiteral("○");

// Column 0 holds the caption, columns 1 to 6 the groups 0 to 5 (group g in column g + 1), and
// these two the hidden keys. An empty data type marks a sensor row.
constexpr int kColSensorID = 7;
constexpr int kColDataType = 8;

QString myPermissionMark(bool b)
{
    return b ? kMark : QString();
}

} // namespace

clsWebPermissionPage::clsWebPermissionPage(QWidget *dialog, clsWebOptionHost *host)
    : m_host(host), m_frame(new QFrame(dialog))
{
    QFrame *page = m_frame;
    cGridPermission = new QTableWidget(page);
    cGridPermission->setObjectName(QStringLiteral("cGridPermission"));
    cGridPermission->verticalHeader()->hide();
    cGridPermission->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cGridPermission->setSelectionMode(QAbstractItemView::SingleSelection);
    cGridPermission->installEventFilter(this);
    cGridPermission->setMinimumSize(gTwipsToPixels(9600, m_frame->logicalDpiX()),
                                    gTwipsToPixels(4000, m_frame->logicalDpiX()));
    // The cell passed by the signal is not needed: the double-click has already made it the
    // current cell, which is what the toggle works on, as it does for Space.
    connect(cGridPermission, &QTableWidget::cellDoubleClicked, this, [this](int, int) { myTogglePermission(); });

    auto *bulk = new QGroupBox(QStringLiteral("一括操作"), page);
    cmbGroupForPermissionPage = new QComboBox(bulk);
    cmbGroupForPermissionPage->setObjectName(QStringLiteral("cmbGroupForPermissionPage"));
    QPushButton *setAll = gNewButton(bulk, QStringLiteral("cmdPermissionSetAll"), QStringLiteral("全て設定"));
    QPushButton *clearAll = gNewButton(bulk, QStringLiteral("cmdPermissionClearAll"), QStringLiteral("全て解除"));
    QPushButton *copy = gNewButton(bulk, QStringLiteral("cmdPermissionCopy"), QStringLiteral("下位グループにコピー"));
    connect(setAll, &QPushButton::clicked, this, [this] { myBulk(0); });
    connect(clearAll, &QPushButton::clicked, this, [this] { myBulk(1); });
    connect(copy, &QPushButton::clicked, this, [this] { myBulk(2); });
    auto *bulkLayout = new QHBoxLayout(bulk);
    bulkLayout->addWidget(cmbGroupForPermissionPage);
    bulkLayout->addWidget(new QLabel(QStringLiteral("のアクセス権を"), bulk));
    bulkLayout->addWidget(setAll);
    bulkLayout->addWidget(clearAll);
    bulkLayout->addWidget(copy);
    bulkLayout->addStretch(1);

    auto *layout = new QVBoxLayout(page);
    layout->addWidget(cGridPermission, 1);
    layout->addWidget(new QLabel(
        QStringLiteral("○ = アクセス許可、空白 = アクセス禁止　※セルをダブルクリックすると変更できます"), page));
    layout->addWidget(bulk);
}

bool clsWebPermissionPage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == cGridPermission && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Space) {
        // Returning true ends the event here, so the table does not handle Space as well.
        myTogglePermission();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void clsWebPermissionPage::LoadPage()
{
    // Building the grid at load gives StorePage its rows even if the page is never shown. In the
    // load order described in clsWebOptionPage.h the item trees are filled by now but the group
    // name fields are not; EnterPage brings the names in.
    myInitPermissionPage();
}

void clsWebPermissionPage::EnterPage()
{
    myInitPermissionGrid();
}

void clsWebPermissionPage::StorePage(clsSaveReport &report)
{
    (void)report;
    myStorePermissions();
}

void clsWebPermissionPage::myInitPermissionPage()
{
    myInitPermissionGrid();
}

void clsWebPermissionPage::myInitPermissionGrid()
{
    QTableWidget *grid = cGridPermission;
    // This drops the header items too, so they are created again below; myRefreshPermissionGroups
    // writes to them without a null check.
    grid->clear();
    grid->setRowCount(0);
    grid->setColumnCount(9);
    grid->setColumnWidth(0, gTwipsToPixels(2200, m_frame->logicalDpiX()));
    for (int c = 1; c <= 6; ++c) {
        grid->setColumnWidth(c, gTwipsToPixels(1200, m_frame->logicalDpiX()));
        auto *head = new QTableWidgetItem;
        head->setTextAlignment(Qt::AlignCenter);
        grid->setHorizontalHeaderItem(c, head);
    }
    grid->setHorizontalHeaderItem(0, new QTableWidgetItem);
    grid->setColumnHidden(kColSensorID, true);
    grid->setColumnHidden(kColDataType, true);
    grid->horizontalHeader()->setFixedHeight(gTwipsToPixels(400, m_frame->logicalDpiY()));
    grid->verticalHeader()->setDefaultSectionSize(gTwipsToPixels(250, m_frame->logicalDpiY()));
    grid->verticalHeader()->setMinimumSectionSize(1);

    for (const QString &id : m_host->PublishedSensorIDs()) {
        const clsSensor *s = gSensors.Item(id);
        if (!s)
            continue;
        // One sensor with two data types gives three rows with the same ID and the type cells "",
        // "1" and "2". Each row is sent as nine tab-separated cells in column order.
        QStringList cells{s->NameWithType()};
        for (int g = 0; g < 6; ++g)
            cells << myPermissionMark(s->WebPermission(g));
        cells << s->SensorID() << QString();
        myAddPermissionRow(cells.join(u'\t'), true);
        // Data types count from 1, while groups count from 0.
        for (qint32 n = 1; n <= s->DataTypeCount(); ++n) {
            QStringList row{QStringLiteral("- - ") + s->DataTypeName(n)};
            for (int g = 0; g < 6; ++g)
                row << myPermissionMark(s->WebDataTypePermission(n, g));
            row << s->SensorID() << QString::number(n);
            myAddPermissionRow(row.join(u'\t'), false);
        }
    }
    // With no sensor to list, one blank row is added so that the cell selected next exists.
    if (grid->rowCount() == 0)
        myAddPermissionRow(QString(), false);
    grid->setCurrentCell(0, 1);
    myRefreshPermissionGroups();
}

void clsWebPermissionPage::myAddPermissionRow(const QString &strText, bool bSensorRow)
{
    QTableWidget *grid = cGridPermission;
    const int row = grid->rowCount();
    grid->insertRow(row);
    grid->setRowHeight(row, gTwipsToPixels(250, m_frame->logicalDpiY()));
    const QStringList cells = strText.split(u'\t');
    // Every row gets all nine cells, whatever the text holds: an empty text splits into one empty
    // piece, and the other eight cells are created blank.
    for (int c = 0; c < 9; ++c) {
        auto *cell = new QTableWidgetItem(c < cells.size() ? cells[c] : QString());
        cell->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        if (c == 0) {
            cell->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            if (bSensorRow) {
                QFont f = cell->font();
                f.setBold(true);
                cell->setFont(f);
            }
        } else if (c <= 6) {
            cell->setTextAlignment(Qt::AlignCenter);
            cell->setForeground(QColor(255, 0, 0));
            if (bSensorRow)
                cell->setBackground(QColor(192, 192, 192));
        }
        grid->setItem(row, c, cell);
    }
}

void clsWebPermissionPage::myRefreshPermissionGroups()
{
    // Refilling the list sets the choice back to group 0, whatever was chosen before.
    cmbGroupForPermissionPage->clear();
    for (int g = 0; g < 6; ++g) {
        cmbGroupForPermissionPage->addItem(m_host->GroupName(g));
        cGridPermission->horizontalHeaderItem(g + 1)->setText(m_host->GroupName(g));
    }
    cmbGroupForPermissionPage->setCurrentIndex(0);
}

QString clsWebPermissionPage::myRowSensorID(int row) const
{
    const QTableWidgetItem *cell = cGridPermission->item(row, kColSensorID);
    return cell ? cell->text() : QString();
}

QString clsWebPermissionPage::myRowDataType(int row) const
{
    const QTableWidgetItem *cell = cGridPermission->item(row, kColDataType);
    return cell ? cell->text() : QString();
}

bool clsWebPermissionPage::myMarked(int row, int col) const
{
    const QTableWidgetItem *cell = cGridPermission->item(row, col);
    // Any text counts as a mark; the cells of columns 1 to 6 hold either the circle or nothing.
    return cell && !cell->text().isEmpty();
}

void clsWebPermissionPage::mySetMark(int row, int col, bool on)
{
    if (QTableWidgetItem *cell = cGridPermission->item(row, col))
        cell->setText(myPermissionMark(on));
}

void clsWebPermissionPage::myTogglePermission()
{
    const int row = cGridPermission->currentRow();
    const int col = cGridPermission->currentColumn();
    // The caption column takes no mark, and without a current cell both values are -1.
    if (row < 0 || col < 1 || col > 6)
        return;
    const bool on = !myMarked(row, col);
    mySetMark(row, col, on);
    // The toggled cell is already changed at this point, and mySyncSensorRow relies on that: it
    // would otherwise count the old mark of the row just cleared.
    if (myRowDataType(row).isEmpty())
        mySetDataTypeRows(row, col, on);
    else
        mySyncSensorRow(row, col, on);
}

void clsWebPermissionPage::mySetDataTypeRows(int row, int col, bool on)
{
    const QString id = myRowSensorID(row);
    // The data type rows directly follow their sensor row, so the first row with another ID or
    // without a type ends the block.
    for (int r = row + 1; r < cGridPermission->rowCount(); ++r) {
        if (myRowSensorID(r) != id || myRowDataType(r).isEmpty())
            break;
        mySetMark(r, col, on);
    }
}

void clsWebPermissionPage::mySyncSensorRow(int row, int col, bool on)
{
    const QString id = myRowSensorID(row);
    // The walk goes up from the data type row to the row with the same ID and an empty type, which
    // is its sensor row.
    int sensorRow = row;
    while (sensorRow >= 0 && !(myRowSensorID(sensorRow) == id && myRowDataType(sensorRow).isEmpty()))
        --sensorRow;
    if (sensorRow < 0)
        return;
    if (on) {
        mySetMark(sensorRow, col, true);
        return;
    }
    // A sensor's mark stays as long as one of its data types is marked. With types 1 and 2 marked
    // for a group, clearing type 1 finds type 2 here and returns; clearing type 2 too reaches the
    // end and clears the sensor.
    for (int r = sensorRow + 1; r < cGridPermission->rowCount(); ++r) {
        if (myRowSensorID(r) != id || myRowDataType(r).isEmpty())
            break;
        if (myMarked(r, col))
            return;
    }
    mySetMark(sensorRow, col, false);
}

void clsWebPermissionPage::myBulk(int mode)
{
    const int g = cmbGroupForPermissionPage->currentIndex();
    // Mode 0 sets, 1 clears and 2 copies to the next group. Group 5 has no next one: its column is
    // 6, and a copy would overwrite column 7, the hidden sensor IDs.
    if (g < 0 || g > 5 || (mode == 2 && g == 5))
        return;
    const int col = g + 1;
    // Sensor and data type rows are treated alike, so no syncing between them is needed. A copy
    // replaces the next group's marks altogether, blanks included: for group 1, column 2 goes into
    // column 3 and no further.
    for (int r = 0; r < cGridPermission->rowCount(); ++r) {
        if (mode == 0)
            mySetMark(r, col, true);
        else if (mode == 1)
            mySetMark(r, col, false);
        else
            mySetMark(r, col + 1, myMarked(r, col));
    }
}

void clsWebPermissionPage::myStorePermissions()
{
    // Only sensors with rows in the grid are written; the others keep the permissions they have.
    for (int r = 0; r < cGridPermission->rowCount(); ++r) {
        clsSensor *s = gSensors.Item(myRowSensorID(r));
        if (!s)
            continue;
        const QString type = myRowDataType(r);
        for (int g = 0; g < 6; ++g) {
            const bool on = myMarked(r, g + 1);
            if (type.isEmpty()) {
                s->setWebPermission(g, on);
            } else {
                // toInt gives 0 for a text that is no number, so the range test rejects that as
                // well as a type beyond the sensor's count.
                const qint32 n = type.toInt();
                if (n >= 1 && n <= s->DataTypeCount())
                    s->setWebDataTypePermission(n, g, on);
            }
        }
    }
}
