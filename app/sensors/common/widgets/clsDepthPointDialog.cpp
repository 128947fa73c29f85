/*
 * Runs the property dialog of sensors whose points lie at depths, with the depth table itself as
 * the store: setters format values into cells and getters parse them back. The points stay
 * editable until the depth setting is confirmed, either on leaving the base page or just before
 * the settings are applied. Confirming writes the depths to the working sensor, locks them and
 * then loads the other pages from it. Table cells are edited in one text box laid over the grid,
 * and the event filter decides whether Enter and Escape belong to the table, the text box or the
 * dialog.
 */
#include "sensors/common/widgets/clsDepthPointDialog.h"

#include "sensors/common/widgets/clsSensorDialogPage.h"
#include "sensors/common/widgets/modSensorDialogKit.h"

#include "core/KvError.h"
#include "core/modNumberText.h"
#include "core/modScreenUnits.h"
#include "core/modTextCheckTool.h"
#include "core/modVocabulary.h"
#include "core/widgets/modFrmShowModal.h"
#include "core/widgets/modMainWidgets.h"
#include "core/widgets/modPlainMsgBox.h"
#include "core/widgets/modTextCheckToolWidgets.h"
#include "graph/clsGraphChild.h"
#include "model/clsSensor.h"
#include "model/clsSensorPart.h"
#include "model/clsSensorParts.h"
#include "model/widgets/frmSensor_Edit.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

namespace {

int twips(int t)
{
    return gTwipsToPixels(t);
}

// A cell that was never written has no item, and it reads as empty text.
QString cellText(const QTableWidget *grid, int row, int col)
{
    const QTableWidgetItem *item = grid->item(row, col);
    return item ? item->text() : QString();
}

// The item is made on the first write, because rows added by setRowCount come without any. The
// table owns it from then on, and later writes only change its text and so keep the alignment.
void setCell(QTableWidget *grid, int row, int col, const QString &text)
{
    QTableWidgetItem *item = grid->item(row, col);
    if (!item) {
        item = new QTableWidgetItem;
        item->setTextAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        grid->setItem(row, col, item);
    }
    item->setText(text);
}

// Text that does not convert raises TypeMismatch rather than counting as zero.
double itemDouble(const QTreeWidgetItem *item, int col)
{
    const auto v = gTextToDouble(item->text(col));
    if (!v)
        throw KvError(KvMsg::TypeMismatch());
    return *v;
}

} // namespace

// Passes the frame's page calls on to the dialog, which holds the widgets and the state. The back
// pointer is not owned.
class clsDepthPointDialog::BasePage : public clsSensorDialogPage
{
public:
    explicit BasePage(clsDepthPointDialog *d) : m_d(d) {}
    bool LeavePage() override { return m_d->myLeaveBasePage(); }
    void CollectPage(clsSensor &objWork) override { m_d->myCollectBasePage(objWork); }

private:
    clsDepthPointDialog *m_d;
};

clsDepthPointDialog::clsDepthPointDialog(QWidget *parent, qint32 lngSensorType, const QString &strTypeCaption,
                                         const QString &depthFrameCaption, const QString &extraColumn)
    : clsSensorPropertyDialog(parent, lngSensorType, strTypeCaption), m_depthFrameCaption(depthFrameCaption),
      m_extraColumn(extraColumn)
{
}

// ---- Building ------------------------------------------------------------------------

QGroupBox *clsDepthPointDialog::myBuildBasePage()
{
    auto *page = new QGroupBox(QStringLiteral("基本設定"), this);
    auto *v = new QVBoxLayout(page);

    auto *info = gNamed(new QGroupBox(QStringLiteral("基本情報"), page), "fraBaseInfo");
    auto *g = new QGridLayout(info);
    txtName = gNewPageTextBox(info, "txtName");
    txtMemo = gNewPageTextBox(info, "txtMemo");
    picColor = gNamed(new QPushButton(info), "picColor");
    // An auto-default button would take Enter while it has the focus and open the colour dialog
    // instead of leaving the key to OK.
    picColor->setAutoDefault(false);
    picColor->setFixedSize(twips(600), twips(300));
    picColor->setAutoFillBackground(true);
    connect(picColor, &QPushButton::clicked, this, &clsDepthPointDialog::picColor_Click);
    g->addWidget(new QLabel(QStringLiteral("名前："), info), 0, 0);
    g->addWidget(txtName, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("説明："), info), 1, 0);
    g->addWidget(txtMemo, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("表示色："), info), 2, 0);
    g->addWidget(picColor, 2, 1, Qt::AlignLeft);
    v->addWidget(info);

    auto *depth = gNamed(new QGroupBox(m_depthFrameCaption, page), "fraDepth");
    m_depthLayout = new QGridLayout(depth);
    cmdSensorDepthSet = gNamed(new QPushButton(QStringLiteral("深度設定(&D)..."), depth), "cmdSensorDepthSet");
    cmdSensorDepthSet->setAutoDefault(false);
    connect(cmdSensorDepthSet, &QPushButton::clicked, this, &clsDepthPointDialog::cmdSensorDepthSet_Click);
    // The header is the table's fixed row, column 0 its fixed column.
    QStringList headers{QStringLiteral("番号"), QStringLiteral("深度")};
    if (!m_extraColumn.isEmpty())
        headers << m_extraColumn;
    cFGrid = gNamed(new QTableWidget(0, int(headers.size()), depth), "cFGrid");
    cFGrid->setHorizontalHeaderLabels(headers);
    cFGrid->verticalHeader()->hide();
    cFGrid->horizontalHeader()->setFixedHeight(twips(500));
    cFGrid->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    cFGrid->setColumnWidth(0, twips(800));
    cFGrid->setColumnWidth(1, twips(800));
    if (!m_extraColumn.isEmpty())
        cFGrid->setColumnWidth(2, twips(1000));
    // At least five points show whole; more scroll.
    cFGrid->setMinimumHeight(cFGrid->horizontalHeader()->height() + 5 * cFGrid->verticalHeader()->defaultSectionSize()
                             + 2 * cFGrid->frameWidth() + cFGrid->horizontalScrollBar()->sizeHint().height());
    cFGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    // Qt's own cell editor is off, so typed values reach the table only through txtEdit and its
    // range checks.
    cFGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cFGrid->installEventFilter(this);
    connect(cFGrid, &QTableWidget::cellDoubleClicked, this, [this] { myOpenCellEditor(); });
    // The text box is a child of the group, not of the grid, and is in no layout. myOpenCellEditor
    // places it by hand each time.
    txtEdit = gNamed(new QLineEdit(depth), "txtEdit");
    txtEdit->hide();
    txtEdit->installEventFilter(this);
    lblDepthMsg = gNamed(new QLabel(QStringLiteral("深度はセルをダブルクリックすると直接編集できます。"), depth), "lblDepthMsg");
    m_depthLayout->addWidget(cmdSensorDepthSet, 4, 0);
    m_depthLayout->addWidget(cFGrid, 5, 0, 1, 2);
    m_depthLayout->addWidget(lblDepthMsg, 6, 0, 1, 2);
    v->addWidget(depth, 1);
    myAddPage(QStringLiteral("基本設定"), QStringLiteral("PAGE_BASE"), page, std::make_unique<BasePage>(this));
    return page;
}

QTreeWidget *clsDepthPointDialog::myBuildParamList(QWidget *parent, const QList<ParamColumn> &columns)
{
    // Only the column order is kept here; the headers and rows are made by myLoadParamList. The
    // position in this list decides which tree column a value is in.
    m_paramColumns = columns;
    cLViewParam = gNamed(new QTreeWidget(parent), "cLViewParam");
    cLViewParam->setRootIsDecorated(false);
    cLViewParam->setSelectionMode(QAbstractItemView::ExtendedSelection);
    return cLViewParam;
}

// ---- Properties ------------------------------------------------------------------------

void clsDepthPointDialog::myCheckRow(qint32 lngSensorNum) const
{
    // Point numbers start at 1 and table rows at 0, so point n is row n - 1.
    if (lngSensorNum < 1 || lngSensorNum > cFGrid->rowCount())
        throw KvError(KvMsg::IndexOutOfRange());
}

qint32 clsDepthPointDialog::SensorCount() const
{
    return cFGrid->rowCount();
}

// Rows that stay keep their depth. New rows get only their number, so the caller has to set their
// depths before SensorDepth is asked for them.
void clsDepthPointDialog::setSensorCount(qint32 v)
{
    if (v < 0)
        throw KvError(KvMsg::IndexOutOfRange());
    cFGrid->setRowCount(v);
    for (int r = 0; r < v; ++r)
        setCell(cFGrid, r, 0, QString::number(r + 1));
}

double clsDepthPointDialog::SensorDepth(qint32 lngSensorNum) const
{
    myCheckRow(lngSensorNum);
    QString text = cellText(cFGrid, lngSensorNum - 1, 1);
    // The cell holds the unit as well: "12.50 m" becomes "12.50" before it is converted.
    text.remove(QStringLiteral(" m"));
    const auto v = gTextToDouble(text);
    if (!v)
        throw KvError(KvMsg::TypeMismatch());
    return *v;
}

void clsDepthPointDialog::setSensorDepth(qint32 lngSensorNum, double v)
{
    myCheckRow(lngSensorNum);
    // The text is the only copy of the depth, so whatever lies beyond two decimals is lost: 1.234
    // is read back as 1.23.
    setCell(cFGrid, lngSensorNum - 1, 1, gFormatFixed(v, 2) + QStringLiteral(" m"));
}

QString clsDepthPointDialog::myExtraCell(qint32 lngSensorNum) const
{
    myCheckRow(lngSensorNum);
    return cellText(cFGrid, lngSensorNum - 1, 2);
}

void clsDepthPointDialog::mySetExtraCell(qint32 lngSensorNum, const QString &text)
{
    myCheckRow(lngSensorNum);
    setCell(cFGrid, lngSensorNum - 1, 2, text);
}

qint32 clsDepthPointDialog::NameColor() const
{
    // The button's palette is where the chosen colour is kept; setNameColor writes the same Button
    // role.
    return gColorToRef(picColor->palette().color(QPalette::Button));
}

void clsDepthPointDialog::setNameColor(qint32 v)
{
    QPalette p = picColor->palette();
    const QColor c = gColorFromRef(v);
    p.setColor(QPalette::Button, c);
    p.setColor(QPalette::Window, c);
    picColor->setPalette(p);
}

// ---- Frame hooks -----------------------------------------------------------------------

void clsDepthPointDialog::myLoadBasePage(const clsSensor &objReal)
{
    txtName->setText(objReal.Name());
    txtMemo->setText(objReal.Memo());
    setNameColor(objReal.NameColor());
    myLoadPointsOnly(objReal);
}

void clsDepthPointDialog::myLoadPointsOnly(const clsSensor &objReal)
{
    // The row count has to be set first, since setSensorDepth rejects a point number that has no
    // row.
    const clsSensorParts &parts = *objReal.Parts();
    setSensorCount(parts.Count());
    for (const clsSensorPart *p : parts)
        setSensorDepth(p->Index(), p->Depth());
}

// Besides the flag, this greys out the depth button and the hint. The table stays enabled, because
// its extra column can still be edited; myOpenCellEditor refuses the depth column by itself.
void clsDepthPointDialog::myFixDepthSetting()
{
    mySetDepthFixed();
    cmdSensorDepthSet->setEnabled(false);
    lblDepthMsg->setEnabled(false);
}

void clsDepthPointDialog::myBeforeApplySettings()
{
    // Confirms the depths without the question that myLeaveBasePage asks. Once they are fixed
    // nothing happens, so the setting is applied one time only.
    if (!IsDepthFixed())
        myApplyDepthSetting();
}

// Carries the name, the memo and the colour only. Depths reach the working sensor through
// myApplyDepthSetting.
void clsDepthPointDialog::myCollectBasePage(clsSensor &objWork)
{
    objWork.setName(txtName->text());
    objWork.setMemo(txtMemo->text());
    objWork.setNameColor(NameColor());
}

// ---- Base page ----------------------------------------------------------------------------

void clsDepthPointDialog::picColor_Click()
{
    const qint32 c = gShowColorDialog(this, NameColor());
    // A negative result means no colour was chosen, and the present one stays.
    if (c >= 0)
        setNameColor(c);
}

void clsDepthPointDialog::cmdSensorDepthSet_Click()
{
    struct Series
    {
        // True by default, so the fallback Series{} handed to gShowModal counts as a cancel and
        // leaves the table alone.
        bool cancelled = true;
        std::vector<double> depths;
    };
    const Series s = gShowModal<frmSensor_Edit>(
        this, [](frmSensor_Edit &e) { e.SetEditMode(QStringLiteral("DEPTH")); },
        [](frmSensor_Edit &e) {
            Series r;
            r.cancelled = e.IsCancel();
            if (!r.cancelled)
                for (qint32 i = 1, n = e.SensorCount(); i <= n; ++i)
                    r.depths.push_back(e.SensorDepth(i));
            return r;
        },
        Series{});
    if (s.cancelled)
        return;
    // The new series replaces the table as a whole. The count goes first so that every point has a
    // row, and point i takes element i - 1 of the vector.
    setSensorCount(qint32(s.depths.size()));
    for (qint32 i = 1; i <= SensorCount(); ++i)
        setSensorDepth(i, s.depths[size_t(i - 1)]);
    myAfterDepthEditor();
}

bool clsDepthPointDialog::myLeaveBasePage()
{
    if (!IsDepthFixed()) {
        const QString q = QStringLiteral("基本情報以外の設定を行うには、深度設定を確定する必要があります。") +
                          kCrLf +
                          QStringLiteral("深度設定は一度確定してしまうと以降変更はできません。") +
                          kCrLf + QStringLiteral("深度設定を確定してよろしいですか？");
        // Any answer but Yes keeps the user on the page with nothing applied. After a Yes the
        // depths are fixed, and the question does not come again.
        if (gPlainMsgBox(this, q, QMessageBox::Question, QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
            return false;
        myApplyDepthSetting();
    }
    myCollectBasePage(*myWork());
    return true;
}

// Moves the depths from the table to the working sensor, locks them and fits the depth axes of the
// graphs. The order matters: the other pages are loaded from the working sensor and so need its
// points and depths in place.
void clsDepthPointDialog::myApplyDepthSetting()
{
    clsSensor &work = *myWork();
    clsSensorParts &parts = *work.Parts();
    // Points are only ever added here. Any that the working sensor has beyond the table keep their
    // depth, as the index test below passes over them.
    while (parts.Count() < SensorCount())
        parts.Add();
    for (clsSensorPart *p : parts)
        if (p->Index() <= SensorCount())
            p->setDepth(SensorDepth(p->Index()));
    myFixDepthSetting();
    myLoadOtherPages();
    // The search for the smallest and largest depth starts from point 1, so an empty sensor must
    // stop here.
    if (parts.Count() == 0)
        return;
    // The depth axis spans the points whatever their order, with a cell
    // count the grid options accept.
    double top = parts.Item(1)->Depth(), bottom = top;
    for (const clsSensorPart *p : parts) {
        top = std::min(top, p->Depth());
        bottom = std::max(bottom, p->Depth());
    }
    for (int t = 1; t <= work.GraphTypeCount(); ++t) {
        clsGraphChild *g = Graph(t);
        // A graph that does not exist is skipped, and one with template 1 keeps the axis it has.
        if (!g || g->GraphTemplate() == 1)
            continue;
        // One unit of margin goes on both sides and each cell covers about one unit: depths from 2
        // to 10 give an axis from 1 to 11 with 10 cells. A single depth of 5 gives 4 to 6 with 2
        // cells, so the axis never has zero length.
        g->setYScaleU(top - 1.0);
        g->setYScaleD(bottom + 1.0);
        g->setHouganDivY(std::clamp(qint32(gRoundHalfEven(g->YScaleD() - g->YScaleU())), 2, 999));
    }
}

// ---- Depth table editor ---------------------------------------------------------------------

void clsDepthPointDialog::mySetDefaultButtons(bool okDefault, bool cancelEsc)
{
    // The button is looked up by its object name; if there is none, only the Escape setting
    // changes.
    if (auto *ok = findChild<QPushButton *>(QStringLiteral("cmdOK")))
        ok->setDefault(okDefault);
    setEscapeCancels(cancelEsc);
}

void clsDepthPointDialog::myOpenCellEditor()
{
    const int row = cFGrid->currentRow();
    const int col = cFGrid->currentColumn();
    // Row -1 means that no cell is current, and column 0 is the point number, which is never
    // edited.
    if (row < 0 || col < 1)
        return;
    // Fixing the depths closes column 1 only; the extra column can be edited afterwards.
    if (col == 1 && IsDepthFixed())
        return;
    const QRect cell = cFGrid->visualRect(cFGrid->model()->index(row, col));
    // visualRect answers in viewport coordinates, but the text box is placed in those of its
    // parent group, which is an ancestor of the viewport as mapTo requires.
    const QPoint topLeft = cFGrid->viewport()->mapTo(txtEdit->parentWidget(), cell.topLeft());
    const int off = twips(15);
    txtEdit->setGeometry(topLeft.x() - off, topLeft.y() - off, cell.width() - off, cell.height() - off);
    // The unit is taken off so that the user edits a bare number; setSensorDepth puts it back.
    txtEdit->setText(cellText(cFGrid, row, col).remove(QStringLiteral(" m")));
    // The box has to be visible before it takes the focus. The grid's focus-out handler tests
    // whether it is hidden, and would otherwise make OK the default button again.
    txtEdit->show();
    txtEdit->raise();
    txtEdit->setFocus();
    // Focus-in of a hidden window does not come: the editor's own steps run here too.
    gSelectAllText(txtEdit);
    // With both off, Enter and Escape are left to the text box, where they commit or drop the
    // entry.
    mySetDefaultButtons(false, false);
}

// Hides the text box without storing its text, so a caller that wants the value must have written
// it to the table first.
void clsDepthPointDialog::myCloseCellEditor()
{
    // Hiding the box takes its focus away, and the focus-out handler calls this method again. The
    // flag ends that inner call at once.
    if (m_cellEditorClosing || txtEdit->isHidden())
        return;
    m_cellEditorClosing = true;
    txtEdit->hide();
    cFGrid->setFocus();
    mySetDefaultButtons(true, true);
    m_cellEditorClosing = false;
}

void clsDepthPointDialog::myCommitCellEditor()
{
    const int row = cFGrid->currentRow();
    const int col = cFGrid->currentColumn();
    const QString text = txtEdit->text();
    if (col == 1 || col == 2) {
        // An empty message means the text was accepted. Depths may run from 0 to 999.9, while the
        // limits of column 2 are up to the derived type.
        const QString msg = col == 1 ? gCheckDoubleRange(text, 0, 999.9) : myCheckExtraCell(text);
        if (!msg.isEmpty()) {
            m_cellEditorClosing = true;   // the box takes the focus; the editor stays
            gPlainMsgBox(this, msg, QMessageBox::Warning);
            m_cellEditorClosing = false;
            txtEdit->setFocus();
            return;
        }
        // The conversion is not tested again, so myCheckExtraCell must return a message for every
        // text that is not a number.
        const double v = *gTextToDouble(text);
        if (col == 1)
            setSensorDepth(row + 1, v);
        else
            myStoreExtraCell(row + 1, v);
    }
    myCloseCellEditor();
}

// Keys that are handled here return true, so that neither the widget nor the dialog acts on them a
// second time. Focus events only adjust the buttons or the text box and go on to the base class.
bool clsDepthPointDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == cFGrid) {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                myOpenCellEditor();
                return true;
            }
        } else if (event->type() == QEvent::FocusIn) {
            // While the table has the focus, Enter opens the cell editor and must not press OK,
            // but Escape still cancels the dialog.
            mySetDefaultButtons(false, true);
        } else if (event->type() == QEvent::FocusOut && txtEdit->isHidden()) {
            // Reached only when the focus goes somewhere other than the text box; while that is
            // open, it controls the buttons.
            mySetDefaultButtons(true, true);
        }
    } else if (watched == txtEdit) {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                myCommitCellEditor();
                return true;
            }
            if (key == Qt::Key_Escape) {
                myCloseCellEditor();
                return true;
            }
        } else if (event->type() == QEvent::FocusIn) {
            gSelectAllText(txtEdit);
            mySetDefaultButtons(false, false);
        } else if (event->type() == QEvent::FocusOut) {
            // Moving the focus away drops the entry; only Enter stores it.
            myCloseCellEditor();
        }
    }
    return clsSensorPropertyDialog::eventFilter(watched, event);
}

// ---- Calibration list ---------------------------------------------------------------------

int clsDepthPointDialog::myParamColumnIndex(ParamColumn column) const
{
    const int i = int(m_paramColumns.indexOf(column));
    if (i < 0)
        throw KvError(KvMsg::IndexOutOfRange());
    // The first two tree columns are the number and the depth. With coefficient and zero in the
    // list, zero has index 1 and lies in column 3.
    return i + 2;
}

QTreeWidgetItem *clsDepthPointDialog::myParamItem(qint32 lngSensorNum) const
{
    // A dialog that has no parameter list gives the same error as a point number out of range.
    if (!cLViewParam || lngSensorNum < 1 || lngSensorNum > cLViewParam->topLevelItemCount())
        throw KvError(KvMsg::IndexOutOfRange());
    return cLViewParam->topLevelItem(lngSensorNum - 1);
}

double clsDepthPointDialog::myParamValue(qint32 lngSensorNum, ParamColumn column) const
{
    const int c = myParamColumnIndex(column);
    const double v = itemDouble(myParamItem(lngSensorNum), c);
    // Zero values are whole numbers. Rounding here means that the later conversion to qint32 in
    // myCollectParamList has no fraction to cut off.
    return column == ParamZero ? gRoundHalfEven(v) : v;
}

void clsDepthPointDialog::mySetParamValue(qint32 lngSensorNum, ParamColumn column, double v)
{
    const int c = myParamColumnIndex(column);
    // The zero column drops any fraction on writing, so its text is always a whole number.
    myParamItem(lngSensorNum)->setText(c, column == ParamZero ? QString::number(qint32(v)) : gDoubleToText(v));
}

// Rebuilds the list from the sensor's points and discards what was in it. Row n - 1 has to hold
// point n, because the values are written and read back by point number.
void clsDepthPointDialog::myLoadParamList(const clsSensor &objWork)
{
    cLViewParam->clear();
    QStringList headers{QStringLiteral("番号"), QStringLiteral("深度")};
    // A column that is neither coefficient nor zero is treated as the span, whose value is kept in
    // Param1 of the point.
    for (ParamColumn c : m_paramColumns)
        headers << (c == ParamCoefficient ? QStringLiteral("校正係数")
                    : c == ParamZero      ? QStringLiteral("ゼロバランス")
                                          : QStringLiteral("スパン"));
    cLViewParam->setColumnCount(int(headers.size()));
    cLViewParam->setHeaderLabels(headers);
    for (int c = 0; c < headers.size(); ++c) {
        cLViewParam->setColumnWidth(c, twips(c == 0 ? 600 : c == 1 ? 900 : 1200));
        cLViewParam->headerItem()->setTextAlignment(c, (c == 0 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
    }
    for (const clsSensorPart *p : *objWork.Parts()) {
        // Creating the item with the tree as parent appends it at once, which mySetParamValue
        // below needs to find the row.
        auto *item = new QTreeWidgetItem(cLViewParam);
        // Pads short numbers to three characters so that they line up on the right: 7 becomes two
        // spaces and "7", 12 one space and "12".
        item->setText(0, (QStringLiteral("  ") + QString::number(p->Index())).right(3));
        item->setText(1, gFormatFixed(p->Depth(), 2) + QStringLiteral("m"));
        for (int c = 1; c < headers.size(); ++c)
            item->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
        for (ParamColumn c : m_paramColumns)
            mySetParamValue(p->Index(), c,
                            c == ParamCoefficient ? p->Coefficient() : c == ParamZero ? p->Zero() : p->Param1());
    }
    gSelectFirstRow(cLViewParam);
}

void clsDepthPointDialog::myCollectParamList(clsSensor &objWork)
{
    // Points without a row keep their values. A text that is not a number throws, and the points
    // before it have then already been changed.
    for (clsSensorPart *p : *objWork.Parts()) {
        if (p->Index() > cLViewParam->topLevelItemCount())
            continue;
        for (ParamColumn c : m_paramColumns) {
            const double v = myParamValue(p->Index(), c);
            if (c == ParamCoefficient)
                p->setCoefficient(v);
            else if (c == ParamZero)
                p->setZero(qint32(v));
            else
                p->setParam1(v);
        }
    }
}

// Gives all selected rows one common value, entered in a modal editor that starts from the value
// of the first selected row. Only the list changes here; the sensor gets the values through
// myCollectParamList.
void clsDepthPointDialog::myBulkEditParam(ParamColumn column)
{
    const QList<qint32> rows = gSelectedRows(cLViewParam);
    // With nothing selected the editor starts at 0, and its result goes to no row.
    const double start = rows.isEmpty() ? 0.0 : myParamValue(rows.front(), column);
    struct Result
    {
        // As in the depth editor, the default result counts as a cancel.
        bool cancelled = true;
        double value = 0;
    };
    const Result r = gShowModal<frmSensor_Edit>(
        this,
        [&](frmSensor_Edit &e) {
            if (column == ParamZero) {
                e.SetEditMode(QStringLiteral("ZERO"));
                e.setZeroOffset(qint32(start));
            } else if (column == ParamSpan) {
                e.SetEditMode(QStringLiteral("SPAN"));
                e.setSpan(start);
            } else {
                e.SetEditMode(QStringLiteral("COEFFICIENT"));
                e.setCoefficient(start);
            }
        },
        [&](frmSensor_Edit &e) {
            Result out;
            out.cancelled = e.IsCancel();
            if (!out.cancelled)
                out.value = column == ParamZero ? double(e.ZeroOffset())
                            : column == ParamSpan ? e.Span()
                                                  : e.Coefficient();
            return out;
        },
        Result{});
    if (r.cancelled)
        return;
    for (qint32 i : rows)
        mySetParamValue(i, column, r.value);
    cLViewParam->setFocus();
}
