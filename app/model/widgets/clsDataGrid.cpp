/*
 * Runs a QTableView as a grid of sensor values counted from 1, where row 0 holds the headings and
 * column 0 the dates, drawn by the row header. Texts live in a clsDataGridModel; the code here
 * shifts the indexes by one, turns twips into pixels and handles selection, clipboard and row
 * removal. A load sets up the model's columns first, then resets the widths, fills the rows, fits
 * the widths to the texts and selects the first cell. Widths are kept in twips, with 0 for a
 * hidden column, which the status text and the scrolling read back. Without a view, the position
 * calls answer 1.
 */
#include "model/widgets/clsDataGrid.h"

#include "core/KvError.h"
#include "core/clsAtomicFile.h"
#include "core/modDateText.h"
#include "core/modGlobals.h"
#include "core/modMain.h"
#include "core/modScreenUnits.h"
#include "core/widgets/clsListColumnFit.h"
#include "model/clsSensor.h"
#include "model/clsSensorParts.h"
#include "model/widgets/clsDataGridHeader.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QEvent>
#include <QGuiApplication>
#include <QHash>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QScrollBar>
#include <QStyleOptionHeader>
#include <QStylePainter>
#include <QTableView>

#include <algorithm>

namespace {

// These sizes are twips, 1440 to the inch: at 96 dpi the 900 of a value column are 60 pixels and
// the 1500 of the date column are 100. A column may be drawn wider than this when its texts need
// it.
constexpr qint32 kValueColumnWidth = 900;
constexpr qint32 kAllTypesColumnWidth = 1100;
constexpr qint32 kDateColumnWidth = 1500;
constexpr qint32 kHeaderRowHeight = 800;
// How far from the date column's right edge a drag takes hold, in pixels.
constexpr int kEdgeGrip = 4;
// The narrowest the date column can be dragged, in pixels.
constexpr int kMinDatePixels = 20;
// Rows measured to fit a value column to its texts: the first and the last.
constexpr int kFitRows = 40;
// So many measured texts are kept from load to load.
constexpr qsizetype kMaxKeptWidths = 20000;

// The position and width calls test their arguments and come here before they touch the model or
// the view, so a row or column out of range changes nothing.
[[noreturn]] void throwRange()
{
    throw KvError(KvMsg::IndexOutOfRange());
}

// A text that is no date ends the caller's work with a type mismatch error. FindSpanLimit does not
// catch it, so it travels on to whoever started the search.
QDateTime rowDate(const QString &text)
{
    const auto when = gTextToDateTime(text);
    if (!when)
        throw KvError(KvMsg::TypeMismatch());
    return *when;
}

} // namespace

// The model is a child of the grid and goes with it. Its progress signals are sent on with the
// grid itself as first argument, so that one receiver can tell several grids apart. The two widths
// match the date column and the single value column that SetControl sets up.
clsDataGrid::clsDataGrid(QObject *parent) : QObject(parent), m_model(new clsDataGridModel(this))
{
    m_colWidth = {kDateColumnWidth, kValueColumnWidth};
    connect(m_model, &clsDataGridModel::ProcStart, this, [this](qint32 n) { Q_EMIT ProcStart(this, n); });
    connect(m_model, &clsDataGridModel::ProcStatus, this, [this](qint32 n) { Q_EMIT ProcStatus(this, n); });
}

clsDataGrid::~clsDataGrid()
{
    // The view may outlive the grid: it must not keep the grid's model.
    if (m_view && m_view->model() == m_model)
        m_view->setModel(nullptr);
}

// Puts the grid's own header class in place of the table's two headers. A header that is of that
// class already stays, so calling this again for the same table changes nothing.
void clsDataGrid::myUseOwnHeaders(QTableView &grid)
{
    const auto replace = [&grid](QHeaderView *old, Qt::Orientation orientation) {
        if (qobject_cast<clsDataGridHeader *>(old))
            return;
        auto *header = new clsDataGridHeader(orientation, &grid);
        // Both states are read before the exchange because the table deletes its old header when
        // it gets a new one. A child widget that was not shown yet also counts as hidden, so the
        // explicit flag is needed to tell a header hidden on purpose from one that just waits for
        // its window.
        const bool hidden = old->isHidden() && old->testAttribute(Qt::WA_WState_ExplicitShowHide);
        const bool shown = old->isVisible();
        if (orientation == Qt::Vertical)
            grid.setVerticalHeader(header);
        else
            grid.setHorizontalHeader(header);
        if (hidden)
            header->hide();
        else if (shown)
            header->show();
    };
    replace(grid.verticalHeader(), Qt::Vertical);
    replace(grid.horizontalHeader(), Qt::Horizontal);
}

QTableView *clsDataGrid::GetControl() const
{
    return m_view;
}

// Attaches the grid to a table, or detaches it with nullptr. In both cases the model falls back to
// no rows and one blank value column, so what was loaded before is gone. A former table lets go of
// the model first, unless another model has been set on it since.
void clsDataGrid::SetControl(QTableView *grid)
{
    if (m_view && m_view != grid && m_view->model() == m_model)
        m_view->setModel(nullptr);
    m_view = grid;
    m_model->setDataRows(0);
    m_model->setDataCols(1);
    m_model->setTextMatrix(0, 0, QString());
    m_model->setTextMatrix(0, 1, QString());
    m_model->setColData(1, 0);
    m_colWidth = {kDateColumnWidth, kValueColumnWidth};
    m_headerHeight = kHeaderRowHeight;
    if (!grid)
        return;
    // The headers are exchanged before anything is set on them: sizes, mouse tracking and the
    // event filter below would be lost with the old header objects.
    myUseOwnHeaders(*grid);
    clsListColumnFit::KeepOwnColumns(grid);
    // The table gets its selection model together with the model, and mySetCurrent does nothing
    // without one. That is why the first cell is selected at the very end.
    grid->setModel(m_model);
    grid->setSelectionMode(QAbstractItemView::ContiguousSelection);
    grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Scrolling per item makes a scroll bar's value a count of rows or columns. TopRow, setTopRow
    // and setLeftCol depend on it; with scrolling per pixel their numbers would be wrong.
    grid->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    grid->setHorizontalScrollMode(QAbstractItemView::ScrollPerItem);
    grid->setWordWrap(false);
    grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid->verticalHeader()->setFixedWidth(myDatePixels(kDateColumnWidth));
    // The date column is the row header: its right edge is dragged here.
    grid->verticalHeader()->viewport()->setMouseTracking(true);
    grid->verticalHeader()->viewport()->installEventFilter(this);
    grid->installEventFilter(this);
    grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    grid->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    grid->horizontalHeader()->setFixedHeight(myPixels(m_headerHeight));
    // The corner cell (0, 0) shows its text, centred.
    if (auto *corner = grid->findChild<QAbstractButton *>())
        corner->installEventFilter(this);
    myResetColumnWidths();
    mySetCurrent(1, 1);
}

// Serves three watched widgets: the table (typed keys), the row header's viewport (dragging the
// date column's edge) and the corner button (its text). True means that the event is used up and
// the widget does not see it.
bool clsDataGrid::eventFilter(QObject *watched, QEvent *event)
{
    // A widget that is being destroyed sends this last, when its children
    // are gone already: the table's header must not be asked for then.
    if (m_view.isNull() || event->type() == QEvent::Destroy)
        return QObject::eventFilter(watched, event);
    // The grid has no type-ahead search: a typed character never moves the
    // current cell to another row.
    if (watched == m_view && event->type() == QEvent::KeyPress) {
        const auto *ke = static_cast<QKeyEvent *>(event);
        // Characters typed with Shift count as typed and are swallowed. Arrow keys have no text,
        // and shortcuts with Ctrl, Alt or Meta are let through, so moving and copying by keyboard
        // still reach the table.
        const bool typed = !ke->text().isEmpty() && ke->text().at(0).isPrint()
                           && !(ke->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
        return typed;
    }
    if (watched == m_view->verticalHeader()->viewport())
        return myDateEdgeDrag(static_cast<QWidget *>(watched), event);
    if (event->type() == QEvent::Paint && m_view && watched->parent() == m_view) {
        if (auto *corner = qobject_cast<QAbstractButton *>(watched)) {
            QStylePainter painter(corner);
            QStyleOptionHeader opt;
            opt.initFrom(corner);
            opt.rect = corner->rect();
            opt.position = QStyleOptionHeader::OnlyOneSection;
            // The text of cell (0, 0) may hold line breaks as CR LF; they become plain LF for the
            // style's drawing. Returning True afterwards keeps the button from painting its own
            // blank face over the text.
            opt.text = TextMatrix(0, 0).replace(QLatin1String("\r\n"), QLatin1String("\n"));
            opt.textAlignment = Qt::AlignCenter;
            painter.drawControl(QStyle::CE_Header, opt);
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

// The corner button is no cell of the table, so a change in the model does not repaint it. It has
// to be told when text (0, 0) changes.
void clsDataGrid::setTextMatrix(qint32 row, qint32 col, const QString &text)
{
    m_model->setTextMatrix(row, col, text);
    if (row == 0 && col == 0 && m_view)
        if (auto *corner = m_view->findChild<QAbstractButton *>())
            corner->update();
}

int clsDataGrid::myPixels(qint32 twips) const
{
    return gTwipsToPixels(twips, m_view ? m_view->logicalDpiX() : 96);
}

// The date column's width in pixels: the wanted width, but at least what the dates need. It
// measures a sample date and the dates of the first and last rows, in place of a pass over the
// whole data. There must be a view, as the header supplies the font and the margin.
int clsDataGrid::myDatePixels(qint32 twips) const
{
    const QHeaderView *header = m_view->verticalHeader();
    // The current row's header is drawn in bold.
    QFont bold = header->font();
    bold.setBold(true);
    const QFontMetrics fm(bold);
    int text = fm.horizontalAdvance(QStringLiteral("0000/00/00 00:00"));
    if (DataRows() > 0)
        text = qMax(text, qMax(fm.horizontalAdvance(DateTimeText(1)), fm.horizontalAdvance(DateTimeText(DataRows()))));
    const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    return qMax(myPixels(twips), text + 2 * margin + 4);
}

// The wanted width, but at least the one myFitColumns last measured for this column. A column that
// was not measured counts as 0, so the wanted width stands alone.
int clsDataGrid::myValuePixels(qint32 col, qint32 twips) const
{
    const int fit = size_t(col) < m_fitPixels.size() ? m_fitPixels[size_t(col)] : 0;
    return qMax(myPixels(twips), fit);
}

// Lets the user drag the right edge of the row header as if it were a column border. The press
// starts a drag, moves resize the header, and the release stores the result in twips, so that the
// next load starts from it. Events that are no part of a drag return False and go on to the
// header.
bool clsDataGrid::myDateEdgeDrag(QWidget *area, QEvent *event)
{
    const auto onEdge = [area](const QMouseEvent *me) {
        return me->position().x() >= area->width() - kEdgeGrip;
    };
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto *me = static_cast<QMouseEvent *>(event);
        if (me->button() != Qt::LeftButton || !onEdge(me))
            return false;
        // Keeps the distance between mouse and edge, so the width does not jump at the press. With
        // a header 120 pixels wide and a press at 118 this is -2; a move to 150 then gives 150 + 2
        // = 152 pixels.
        m_dateDrag = int(me->position().x()) - m_view->verticalHeader()->width();
        return true;
    }
    case QEvent::MouseMove: {
        const auto *me = static_cast<QMouseEvent *>(event);
        if (m_dateDrag) {
            m_view->verticalHeader()->setFixedWidth(qMax(kMinDatePixels, int(me->position().x()) - *m_dateDrag));
            return true;
        }
        if (onEdge(me))
            area->setCursor(Qt::SplitHCursor);
        else
            area->unsetCursor();
        return false;
    }
    case QEvent::MouseButtonRelease:
        if (!m_dateDrag)
            return false;
        // An empty m_dateDrag is what marks that no drag is running. The stored width passes
        // through myDatePixels at the next load, so a column dragged narrower than its dates
        // becomes as wide as they need again.
        m_dateDrag.reset();
        m_colWidth[0] = gPixelsToTwips(m_view->verticalHeader()->width(), m_view->logicalDpiX());
        return true;
    case QEvent::Leave:
        if (!m_dateDrag)
            area->unsetCursor();
        return false;
    default:
        return false;
    }
}

// Widens the date column and the value columns to their texts. It reads the model's rows, so it
// must run after they are loaded, and after myResetColumnWidths has given m_colWidth an entry for
// each column. The arrays here have an unused entry 0, so that column numbers can index them
// directly.
void clsDataGrid::myFitColumns()
{
    if (!m_view)
        return;
    m_view->verticalHeader()->setFixedWidth(myDatePixels(m_colWidth.empty() ? kDateColumnWidth : m_colWidth[0]));
    // The first and last rows, row by row. Only the longest texts of a
    // column are measured: a cell's width follows its length closely, as
    // the digits of a font are as wide as one another.
    const qint32 cols = DataCols();
    const qint32 rows = DataRows();
    const QFont font = m_view->font();
    const QFontMetrics fm(font);
    std::vector<qsizetype> longest(size_t(cols) + 1, 0);
    std::vector<int> text(size_t(cols) + 1, 0);
    // Each distinct text is measured once (cells repeat across rows and
    // columns: markers, blanks, equal values), and stays measured for the
    // next loads while the font and the screen's resolution stay.
    const QScreen *screen = QGuiApplication::primaryScreen();
    const QSizeF dpi = screen ? QSizeF(screen->logicalDotsPerInchX(), screen->logicalDotsPerInchY()) : QSizeF();
    // A kept width holds for one font and one resolution, so a change of either empties the store.
    // The size is tested just here, once per fit, so a single fit may take it past the limit until
    // the next one begins.
    if (!(font == m_widthsFont) || dpi != m_widthsDpi || m_widths.size() > kMaxKeptWidths) {
        m_widths.clear();
        m_widthsFont = font;
        m_widthsDpi = dpi;
    }
    QHash<QString, int> &widths = m_widths;
    const auto measure = [&](qint32 row) {
        for (qint32 k = 1; k <= cols; ++k) {
            const QString cell = TextMatrix(row, k);
            // Texts as long as the longest so far are still measured, as they may be a little
            // wider. For "12.5", "7" and "103.25" the first and third are measured and the second
            // is skipped.
            if (cell.size() < longest[size_t(k)])
                continue;
            longest[size_t(k)] = cell.size();
            auto it = widths.constFind(cell);
            if (it == widths.constEnd())
                it = widths.insert(cell, fm.horizontalAdvance(cell));
            text[size_t(k)] = qMax(text[size_t(k)], *it);
        }
    };
    for (qint32 r = 1; r <= rows && r <= kFitRows / 2; ++r)
        measure(r);
    // Starts behind the first block, so no row is read twice. With 1000 rows this covers 981 to
    // 1000, with 30 rows 21 to 30, and with 20 or fewer nothing.
    for (qint32 r = qMax(kFitRows / 2 + 1, rows - kFitRows / 2 + 1); r <= rows; ++r)
        measure(r);
    const int margin = m_view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, m_view) + 1;
    m_fitPixels.assign(size_t(cols) + 1, 0);
    for (qint32 k = 1; k <= cols; ++k) {
        // The heading counts too: a column becomes at least as wide as its header wants. The
        // margin is taken for both sides of the cell text.
        m_fitPixels[size_t(k)] = qMax(m_view->horizontalHeader()->sectionSizeHint(k - 1), text[size_t(k)] + 2 * margin + 2);
        // A hidden column has width 0 and is left alone. Its measured width stays in m_fitPixels
        // and takes effect when setColWidth shows the column again.
        if (size_t(k) < m_colWidth.size() && m_colWidth[size_t(k)] > 0)
            m_view->setColumnWidth(k - 1, myValuePixels(k, m_colWidth[size_t(k)]));
    }
}

// ---- Loads, view and save ------------------------------------------------------------

bool clsDataGrid::LoadFromSensorDataFile(clsSensor &objSensor)
{
    const QString path = objSensor.FileNameData();
    try {
        // The columns come first because both the width table and the rows depend on their number.
        // A file that does not exist skips the load and still gives True; an exception is logged
        // with the path and gives False.
        m_model->SetUpColumns(objSensor, false);
        myResetColumnWidths();
        if (gFileExists(path))
            m_model->LoadFileText(objSensor, gReadFileBytes(path));
        myFitColumns();
        mySetCurrent(1, 1);
        return true;
    } catch (const std::exception &e) {
        gLogDebug.Add(1, QStringLiteral("clsDataGrid.LoadFromSensorDataFile()Err = ") + gErrorDescription(e));
        gLogDebug.Add(1, QStringLiteral("filename = ") + path);
        return false;
    }
}

// The same sequence as the load from a file, but the rows come from lines already in memory. A
// failure is just logged: the caller gets no result, and the grid keeps whatever state the failed
// step left.
void clsDataGrid::LoadFromBuffer(clsSensor &objSensor, const clsCsvLines &objCsvBuf, bool bIsDisableOption)
{
    try {
        m_model->SetUpColumns(objSensor, bIsDisableOption);
        myResetColumnWidths();
        m_model->LoadBuffer(objSensor, objCsvBuf, bIsDisableOption);
        myFitColumns();
        mySetCurrent(1, 1);
    } catch (const std::exception &e) {
        gLogDebug.Add(1, QStringLiteral("clsDataGrid.LoadFromBuffer()Err = ") + gErrorDescription(e));
    }
}

bool clsDataGrid::SaveToSensorDataFile(clsSensor &objSensor)
{
    const QString path = objSensor.FileNameData();
    try {
        clsAtomicFile file(path);
        // A refused replacement is thrown as an error, so that it takes the same way as a failure
        // while the text is built: logged with its path, then False.
        if (!file.Replace(m_model->FileText(objSensor)))
            throw KvError(file.ErrorString());
        return true;
    } catch (const std::exception &e) {
        gLogDebug.Add(1, QStringLiteral("clsDataGrid.SaveToSensorDataFile()Err = ") + gErrorDescription(e));
        gLogDebug.Add(1, QStringLiteral("filename = ") + path);
        return false;
    }
}

// Shows the columns of one data type and hides the others, or shows them all for type 0. The
// type's columns are taken as one unbroken block from its first point to its last: with a block of
// 5 to 8, columns 5 to 8 get 900 twips and the rest 0.
void clsDataGrid::SetViewData(const clsSensor &objSensor, qint32 lngDataType)
{
    qint32 first = 1;
    qint32 last = objSensor.Cols();
    if (lngDataType != 0) {
        const qint32 points = objSensor.Parts() ? objSensor.Parts()->Count() : 0;
        first = objSensor.Col(1, lngDataType);
        last = objSensor.Col(points, lngDataType);
    }
    const qint32 width = lngDataType == 0 ? kAllTypesColumnWidth : kValueColumnWidth;
    for (qint32 k = 1; k <= DataCols(); ++k)
        setColWidth(k, (k < first || k > last) ? 0 : width);
    // Keeps the same point current when the type changes: point 3 of a block that begins at column
    // 5 is column 3 + 5 - 1 = 7. The test for columns is needed because clamp must not get an
    // upper bound below 1.
    if (DataCols() > 0)
        setCol(std::clamp(ColData(Col()) + first - 1, 1, DataCols()));
}

void clsDataGrid::setView(bool on)
{
    if (!m_view)
        return;
    m_view->setUpdatesEnabled(on);
    m_view->setVisible(on);
}

// Brings back the default width for the value columns, and hidden ones reappear. Widths set by
// setColWidth must therefore be set after this call; the date column keeps its width.
void clsDataGrid::setDataCols(qint32 n)
{
    m_model->setDataCols(n);
    myResetColumnWidths();
}

// ---- Columns ---------------------------------------------------------------------------

void clsDataGrid::myResetColumnWidths()
{
    // The date width survives because the user may have dragged it. The vector must get its new
    // size after each change of the column number, with entry 0 for the dates and entry k for
    // value column k.
    const qint32 date = m_colWidth.empty() ? kDateColumnWidth : m_colWidth[0];
    m_colWidth.assign(size_t(DataCols()) + 1, kValueColumnWidth);
    m_colWidth[0] = date;
    if (!m_view)
        return;
    const int px = myPixels(kValueColumnWidth);
    for (qint32 k = 1; k <= DataCols(); ++k) {
        m_view->setColumnHidden(k - 1, false);
        m_view->setColumnWidth(k - 1, px);
    }
}

// The width in twips as it was last set, not the pixels on the screen, which may be more. 0 tells
// that the column is hidden.
qint32 clsDataGrid::ColWidth(qint32 col) const
{
    if (col < 0 || col >= Cols())
        throwRange();
    return size_t(col) < m_colWidth.size() ? m_colWidth[size_t(col)] : kValueColumnWidth;
}

void clsDataGrid::setColWidth(qint32 col, qint32 twips)
{
    if (col < 0 || col >= Cols())
        throwRange();
    if (m_colWidth.size() < size_t(Cols()))
        m_colWidth.resize(size_t(Cols()), kValueColumnWidth);
    m_colWidth[size_t(col)] = twips;
    if (!m_view)
        return;
    // The date column is the row header and is not hidden here: a width of 0 still leaves it as
    // wide as its dates. For a value column 0 hides it, and a later positive width shows it again.
    if (col == 0) {
        m_view->verticalHeader()->setFixedWidth(myDatePixels(twips));
    } else if (twips <= 0) {
        m_view->setColumnHidden(col - 1, true);
    } else {
        m_view->setColumnHidden(col - 1, false);
        m_view->setColumnWidth(col - 1, myValuePixels(col, twips));
    }
}

// ---- Current cell, selection and scrolling --------------------------------------------

qint32 clsDataGrid::Row() const
{
    // The view counts from 0, the grid from 1. The answer is 1 too when there is no current cell,
    // as in an empty grid, so callers that need a real row test DataRows first.
    const QModelIndex i = m_view ? m_view->currentIndex() : QModelIndex();
    return i.isValid() ? i.row() + 1 : 1;
}

qint32 clsDataGrid::Col() const
{
    const QModelIndex i = m_view ? m_view->currentIndex() : QModelIndex();
    return i.isValid() ? i.column() + 1 : 1;
}

// Makes one cell current and reduces the selection to it. A cell the model does not have leaves
// both as they are, so a load that brought no rows may call this as well.
void clsDataGrid::mySetCurrent(qint32 row, qint32 col)
{
    if (!m_view || !m_view->selectionModel())
        return;
    const QModelIndex i = m_model->index(row - 1, col - 1);
    if (i.isValid())
        m_view->selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect);
}

void clsDataGrid::setRow(qint32 row)
{
    if (row < 1 || row >= Rows())
        throwRange();
    mySetCurrent(row, Col());
}

void clsDataGrid::setCol(qint32 col)
{
    if (col < 1 || col >= Cols())
        throwRange();
    mySetCurrent(Row(), col);
}

// The smallest rectangle around everything selected, or the current cell when nothing is. Ranges
// of rows 2 to 4 in columns 1 to 2 and rows 6 to 7 in column 3 give rows 2 to 7, columns 1 to 3.
clsDataGrid::Selection clsDataGrid::mySelection() const
{
    Selection s{Row(), Row(), Col(), Col()};
    if (!m_view || !m_view->selectionModel())
        return s;
    bool any = false;
    for (const QItemSelectionRange &r : m_view->selectionModel()->selection()) {
        if (!r.isValid())
            continue;
        const Selection one{r.top() + 1, r.bottom() + 1, r.left() + 1, r.right() + 1};
        s = any ? Selection{qMin(s.top, one.top), qMax(s.bottom, one.bottom), qMin(s.left, one.left),
                            qMax(s.right, one.right)}
                : one;
        any = true;
    }
    return s;
}

// The end of the selection opposite the current row. For rows 3 to 8 it is 3 when row 8 is current
// and 8 when row 3 is; for a single row it is that row.
qint32 clsDataGrid::RowSel() const
{
    const Selection s = mySelection();
    return Row() == s.top ? s.bottom : s.top;
}

qint32 clsDataGrid::ColSel() const
{
    const Selection s = mySelection();
    return Col() == s.left ? s.right : s.left;
}

void clsDataGrid::mySelect(qint32 row, qint32 col, qint32 rowSel, qint32 colSel)
{
    if (!m_view || !m_view->selectionModel())
        return;
    QItemSelectionModel *sm = m_view->selectionModel();
    const QModelIndex current = m_model->index(row - 1, col - 1);
    const QModelIndex corner = m_model->index(rowSel - 1, colSel - 1);
    if (!current.isValid() || !corner.isValid())
        return;
    // The current cell moves without touching the selection, then the block is selected without
    // moving the current cell. Thus (row, col) stays the fixed end and RowSel and ColSel give back
    // the other one.
    sm->setCurrentIndex(current, QItemSelectionModel::NoUpdate);
    const QModelIndex topLeft = m_model->index(qMin(row, rowSel) - 1, qMin(col, colSel) - 1);
    const QModelIndex bottomRight = m_model->index(qMax(row, rowSel) - 1, qMax(col, colSel) - 1);
    sm->select(QItemSelection(topLeft, bottomRight), QItemSelectionModel::ClearAndSelect);
}

void clsDataGrid::setRowSel(qint32 row)
{
    if (row < 1 || row >= Rows())
        throwRange();
    mySelect(Row(), Col(), row, ColSel());
}

void clsDataGrid::setColSel(qint32 col)
{
    if (col < 1 || col >= Cols())
        throwRange();
    mySelect(Row(), Col(), RowSel(), col);
}

qint32 clsDataGrid::RowSelStart() const
{
    return mySelection().top;
}

qint32 clsDataGrid::RowSelEnd() const
{
    return mySelection().bottom;
}

qint32 clsDataGrid::ColSelStart() const
{
    return mySelection().left;
}

qint32 clsDataGrid::ColSelEnd() const
{
    return mySelection().right;
}

qint32 clsDataGrid::TopRow() const
{
    return m_view ? m_view->verticalScrollBar()->value() + 1 : 1;
}

void clsDataGrid::setTopRow(qint32 row)
{
    if (row < 1 || row >= Rows())
        throwRange();
    if (!m_view)
        return;
    m_view->doItemsLayout();   // scroll ranges for the rows as they are now
    // The scroll bar limits the value to its range, so a row close to the end does not become the
    // topmost one; the last page is shown instead.
    m_view->verticalScrollBar()->setValue(row - 1);
}

qint32 clsDataGrid::LeftCol() const
{
    if (!m_view)
        return 1;
    const int c = m_view->columnAt(0);
    return c < 0 ? 1 : c + 1;
}

void clsDataGrid::setLeftCol(qint32 col)
{
    if (col < 1 || col >= Cols())
        throwRange();
    if (!m_view)
        return;
    // The scroll position counts the shown columns before it.
    int shown = 0;
    // With columns 1 to 4 hidden, column 5 is the first shown one and gives position 0; counting
    // the hidden ones would scroll past it.
    for (qint32 k = 1; k < col; ++k)
        if (!m_view->isColumnHidden(k - 1))
            ++shown;
    m_view->doItemsLayout();
    m_view->horizontalScrollBar()->setValue(shown);
}

void clsDataGrid::ScrollFirstRow()
{
    if (DataRows() == 0)
        return;
    mySetCurrent(1, 1);
    setTopRow(1);
    setLeftCol(1);
}

void clsDataGrid::ScrollLastRow()
{
    const qint32 n = DataRows();
    if (n == 0)
        return;
    // The first shown column is looked up so that the current cell does not land in a hidden one.
    // Widths of 0, 0 and 900 give column 3; if all are hidden, it stays 1.
    qint32 first = 1;
    for (qint32 k = 1; k <= DataCols(); ++k) {
        if (ColWidth(k) != 0) {
            first = k;
            break;
        }
    }
    mySetCurrent(n, first);
    setTopRow(n);
    setLeftCol(1);
}

// ---- Status ----------------------------------------------------------------------------

QString clsDataGrid::GetStatus() const
{
    // Row 3, column data 2, 120 rows and 4 shown columns begin the text with " 3, 2 / 全(120行, 4CH)
    // / ", followed by the first and the last date.
    const qint32 n = DataRows();
    if (n == 0)
        return QStringLiteral("データがありません。");
    qint32 shown = 0;
    for (qint32 k = 1; k <= DataCols(); ++k)
        if (ColWidth(k) != 0)
            ++shown;
    return QStringLiteral(" ") + QString::number(Row()) + QStringLiteral(", ") + QString::number(ColData(Col()))
           + QStringLiteral(" / ") + QStringLiteral("全(") + QString::number(n) + QStringLiteral("行, ")
           + QString::number(shown) + QStringLiteral("CH) / ") + DateTimeText(1) + QStringLiteral(" ～ ")
           + DateTimeText(n);
}

// ---- Row removal -----------------------------------------------------------------------

void clsDataGrid::RemoveSelectedRow()
{
    const qint32 n = DataRows();
    if (n == 0)
        return;
    const auto [top, bottom, left, right] = mySelection();
    if (top == 1 && bottom == n) {
        setDataRows(0);
        return;
    }
    const qint32 col = Col();
    const qint32 count = bottom - top + 1;
    Q_EMIT ProcStart(this, count);
    for (qint32 deleted = 10; deleted <= count; deleted += 10)
        Q_EMIT ProcStatus(this, deleted);
    // The column was read beforehand because removing rows may move the current cell. With rows 4
    // to 6 of 10 removed, the former row 7 is now row 4 and becomes current; with rows 9 and 10
    // removed, row 8 does.
    m_model->RemoveRows(top, bottom);
    // The row after the removed ones (or the last) is current, the
    // selection collapsed to it.
    mySetCurrent(qMin(top, DataRows()), col);
}

void clsDataGrid::RemoveSelectedEmptyRow()
{
    if (DataRows() == 0)
        return;
    // The position is noted before the removal, as the view adjusts its current cell, selection
    // and scrolling by itself when rows go. The model decides which rows of the range are empty.
    const qint32 row = Row();
    const qint32 col = Col();
    const qint32 rowSel = RowSel();
    const qint32 colSel = ColSel();
    const qint32 topRow = TopRow();
    m_model->RemoveEmptyRows(qMin(row, rowSel), qMax(row, rowSel));
    // The selection keeps its rows and columns as far as the grid still has them.
    const qint32 last = Rows() - 1;
    // If 17 of 20 rows remain, a selection from 15 to 20 becomes 15 to 17.
    mySelect(qMin(row, last), col, qMin(rowSel, last), colSel);
    setTopRow(qMin(topRow, last));
}

// ---- Clipboard -------------------------------------------------------------------------

QString clsDataGrid::mySelectedText() const
{
    // Cells are separated by tabs and rows by CR LF, with none after the last row, which is the
    // form PasteFromClipBoard takes apart. Hidden columns inside the rectangle are included.
    const auto [top, bottom, left, right] = mySelection();
    QString out;
    for (qint32 r = top; r <= bottom; ++r) {
        if (r > top)
            out += QLatin1String("\r\n");
        for (qint32 c = left; c <= right; ++c) {
            if (c > left)
                out += QLatin1Char('\t');
            out += TextMatrix(r, c);
        }
    }
    return out;
}

void clsDataGrid::CopySelectedCell()
{
    const QString text = mySelectedText();
    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(text);
}

void clsDataGrid::CutSelectedCell()
{
    CopySelectedCell();
    // The rows themselves stay with their dates; just the selected cells become blank.
    const auto [top, bottom, left, right] = mySelection();
    const QStringList blanks(right - left + 1, QString());
    for (qint32 r = top; r <= bottom; ++r)
        m_model->setCells(r, left, blanks);
}

// Writes the clipboard's lines from the current cell to the right and down. What would fall beyond
// the last row or column is dropped: the grid does not grow.
void clsDataGrid::PasteFromClipBoard(const clsSensor &objSensor)
{
    if (DataRows() == 0)
        return;
    const QString text = QGuiApplication::clipboard()->text();
    if (text.isEmpty())
        return;
    const qint32 row = Row();
    const qint32 col = Col();
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const qint32 r = row + qint32(i);
        if (r > DataRows())
            break;
        QString line = lines.at(i);
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        // An empty line still uses up its row: with row 5 current, the lines "1", "" and "3" fill
        // rows 5 and 7 and leave row 6 as it was. A line break at the end of the text thus does no
        // harm.
        if (line.isEmpty())
            continue;
        QStringList cells = line.split(QLatin1Char('\t'));
        // With 10 columns and column 9 current, two cells of a line fit.
        if (cells.size() > DataCols() - col + 1)
            cells.resize(qMax(0, DataCols() - col + 1));
        for (QString &cell : cells)
            cell = objSensor.FormatValue(clsDataGridModel::SafeCellText(cell));
        m_model->setCells(r, col, cells);
    }
}

void clsDataGrid::EditErrCellToNull()
{
    const auto [top, bottom, left, right] = mySelection();
    for (qint32 r = top; r <= bottom; ++r) {
        QStringList cells;
        cells.reserve(right - left + 1);
        for (qint32 c = left; c <= right; ++c) {
            const QString t = TextMatrix(r, c);
            // The comparison is exact, and the other cells of the row are written back with the
            // text they had.
            cells.append(t == QLatin1String("#ERR") || t == QLatin1String("OVER_F") ? QString() : t);
        }
        m_model->setCells(r, left, cells);
    }
}

// ---- Gap search ------------------------------------------------------------------------

bool clsDataGrid::FindSpanLimit(qint32 lngSpanLimit)
{
    // Searches downwards from the current row for two neighbouring rows further apart than the
    // limit and stops on the upper one. The current row is tested too, so a second search from a
    // found row finds the same gap again; the caller has to move on first. Without a gap the last
    // row becomes current and the result is False.
    const qint32 n = DataRows();
    if (n <= 1)
        return false;
    qint32 i = Row();
    if (i < n) {
        QDateTime from = rowDate(DateTimeText(i));
        for (; i <= n - 1; ++i) {
            const QDateTime to = rowDate(DateTimeText(i + 1));
            // A difference equal to the limit is no gap: with a limit of 10 and differences of 10
            // and 20, the search passes row 1 and stops at row 2.
            if (gDateDiff(QStringLiteral("n"), from, to) > lngSpanLimit) {
                setRow(i);
                setTopRow(i);
                return true;
            }
            from = to;
        }
    }
    setRow(n);
    setTopRow(n);
    return false;
}
