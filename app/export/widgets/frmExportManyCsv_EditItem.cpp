/*
 * Edits the name and the data list of one output file on m_item, the working copy. InitDialog
 * fills it; the buttons then change m_item first and call myRefreshList, which rebuilds all rows
 * and picks the row to select by a mode number. Rows hold no pointers: their last two cells carry
 * the child and type indexes, from which GetChildObject and GetDataTypeObject find the objects
 * again. The file name stays in the text box until cmdOK_Click has checked it. Derived editors
 * vary the picker, the extension and the extra values through the virtual methods.
 */
#include "export/widgets/frmExportManyCsv_EditItem.h"

#include "core/modScreenUnits.h"
#include "core/modTextCheckTool.h"
#include "core/widgets/modMainForm.h"
#include "core/widgets/modPlainMsgBox.h"
#include "core/widgets/modTextCheckToolWidgets.h"
#include "export/clsExportEngine.h"
#include "export/clsExportItem.h"
#include "export/widgets/frmExportManyCsv_SelectSensor.h"
#include "export/widgets/modExportListView.h"
#include "model/clsSensor.h"
#include "model/clsSensors.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTreeWidget>
#include <QVBoxLayout>

frmExportManyCsv_EditItem::frmExportManyCsv_EditItem(QWidget *parent) : frmExportManyCsv_EditItem(parent, false)
{
}

frmExportManyCsv_EditItem::frmExportManyCsv_EditItem(QWidget *parent, bool withZelColumn)
    : clsModalDialog(parent, true), m_item(std::make_unique<clsExportItem>()), m_withZelColumn(withZelColumn)
{
    setObjectName(QStringLiteral("frmExportManyCsv_EditItem"));
    auto *frame1 = new QGroupBox(QStringLiteral("出力ファイル名"), this);
    frame1->setObjectName(QStringLiteral("Frame1"));
    txtFileName = new QLineEdit(frame1);
    txtFileName->setObjectName(QStringLiteral("txtFileName"));
    gSelectAllTextOnFocus(txtFileName);
    auto *row1 = new QHBoxLayout(frame1);
    row1->addWidget(gNewLabel(frame1, QStringLiteral("Label1"), QStringLiteral("ファイル名：")));
    row1->addWidget(txtFileName, 1);

    auto *frame2 = new QGroupBox(QStringLiteral("出力データ"), this);
    frame2->setObjectName(QStringLiteral("Frame2"));
    // Both layouts must end with the child index and then the type index, at width 0, because the
    // lookups count from the right: columns 4 and 5 of six with the ZEL column, 3 and 4 of five
    // without it. A new column may go before them, not after.
    if (withZelColumn)
        cLView = gNewExportListView(frame2, false,
                                    {{"センサ名", 1600}, {"データ種類", 2000}, {"ZELセンサタイプ", 1600}, {"抽出条件", 1500},
                                     {"Child.Index", 0}, {"Type.Index", 0}});
    else
        cLView = gNewExportListView(frame2, false,
                                    {{"センサ名", 2000}, {"データ種類", 2400}, {"抽出条件", 2000}, {"Child.Index", 0},
                                     {"DataType.Index", 0}});
    cLView->setMinimumSize(gTwipsToPixels(6600, logicalDpiX()), gTwipsToPixels(3000, logicalDpiY()));
    cmdAdd = gNewButton(frame2, QStringLiteral("cmdAdd"), QStringLiteral("追加(&A)..."));
    QPushButton *edit = gNewButton(frame2, QStringLiteral("cmdEdit"), QStringLiteral("編集(&E)..."));
    QPushButton *del = gNewButton(frame2, QStringLiteral("cmdDel"), QStringLiteral("削除(&D)"));
    QPushButton *up = gNewButton(frame2, QStringLiteral("cmdSortUp"), QStringLiteral("上へ↑"));
    QPushButton *down = gNewButton(frame2, QStringLiteral("cmdSortDown"), QStringLiteral("下へ↓"));
    auto *side = new QVBoxLayout;
    for (QPushButton *b : {cmdAdd, edit, del, up, down})
        side->addWidget(b);
    side->addStretch();
    auto *listRow = new QHBoxLayout;
    listRow->addWidget(cLView, 1);
    listRow->addLayout(side);
    auto *f2 = new QVBoxLayout(frame2);
    f2->addWidget(gNewLabel(frame2, QStringLiteral("Label2"),
                            QStringLiteral("複数センサのデータを、一つのファイルにまとめて出力することができます。")));
    f2->addLayout(listRow);

    QPushButton *ok = myNewOKButton(QStringLiteral("OK(&O)"));
    QPushButton *cancel = myNewCancelButton();
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(frame1);
    layout->addWidget(frame2, 1);
    layout->addLayout(gNewButtonRow({ok, cancel}));
    connect(cmdAdd, &QPushButton::clicked, this, &frmExportManyCsv_EditItem::cmdAdd_Click);
    connect(edit, &QPushButton::clicked, this, &frmExportManyCsv_EditItem::cmdEdit_Click);
    connect(del, &QPushButton::clicked, this, &frmExportManyCsv_EditItem::cmdDel_Click);
    connect(up, &QPushButton::clicked, this, &frmExportManyCsv_EditItem::cmdSortUp_Click);
    connect(down, &QPushButton::clicked, this, &frmExportManyCsv_EditItem::cmdSortDown_Click);
    gSetupDialogFrame(this, QStringLiteral("出力ファイルの新規追加"));
    setSizeGripEnabled(true);
}

frmExportManyCsv_EditItem::~frmExportManyCsv_EditItem() = default;

// Starts from a new item each time, so nothing of an earlier use remains. The option flag must be
// set before the refresh, which reads the sensor names by it.
void frmExportManyCsv_EditItem::InitDialog(const clsExportItem *item, bool isUseSensorOption)
{
    m_item = std::make_unique<clsExportItem>();
    m_isUseSensorOption = isUseSensorOption;
    if (item) {
        setWindowTitle(QStringLiteral("出力ファイルの編集"));
        item->Copy(*m_item);
    } else {
        setWindowTitle(QStringLiteral("出力ファイルの新規追加"));
    }
    txtFileName->setText(m_item->FileName());
    myRefreshList(0);
}

// A new item takes the old one's place because the other methods use m_item without a null test.
std::unique_ptr<clsExportItem> frmExportManyCsv_EditItem::TakeItem()
{
    std::unique_ptr<clsExportItem> out = std::move(m_item);
    m_item = std::make_unique<clsExportItem>();
    return out;
}

// Null when there is no such row, which the button handlers use as their test for "nothing
// selected".
clsExportChild *frmExportManyCsv_EditItem::GetChildObject(qint32 row) const
{
    const QTreeWidgetItem *r = gExportListRow(cLView, row);
    return r ? m_item->Childs().Item(r->text(cLView->columnCount() - 2).toInt()) : nullptr;
}

// A type index counts within its child only, so the child is looked up first.
clsExportType *frmExportManyCsv_EditItem::GetDataTypeObject(qint32 row) const
{
    const QTreeWidgetItem *r = gExportListRow(cLView, row);
    const clsExportChild *child = GetChildObject(row);
    return r && child ? child->Types().Item(r->text(cLView->columnCount() - 1).toInt()) : nullptr;
}

// Rebuilds the list from m_item. The mode chooses the row selected afterwards: 0 the first, 1 the
// first row of the last child, 2 and 3 the same row number as before, 4 and 5 the first row of the
// child one place above or below the old position.
void frmExportManyCsv_EditItem::myRefreshList(int mode)
{
    // Must be read before the list is cleared. After a sort the row still shows the index from
    // before the move, so oldChildPos is the place the child has left, and modes 4 and 5 step from
    // there to its new place.
    const qint32 oldRow = gExportListSelectedRow(cLView);
    const clsExportChild *oldChild = GetChildObject(oldRow);
    const qint32 oldChildPos = oldChild ? oldChild->Index() : 0;
    cLView->clear();
    const QIcon icon = gMainImage(QStringLiteral("IMG_SQR_BLUE"));
    QList<QTreeWidgetItem *> rows;
    std::vector<qint32> firstRowOfChild;
    for (clsExportChild *c : m_item->Childs()) {
        clsSensor &s = *c->Sensor();
        if (!m_isUseSensorOption)
            s.SensorOptionBackup();
        // Made right after the backup, so the sensor gets its options back at the end of each
        // pass, also when an exception leaves the loop. The sensor object is not a copy, and a
        // missed restore would reach its other users.
        const auto restore = qScopeGuard([&] {
            if (!m_isUseSensorOption)
                s.SensorOptionRestore();
        });
        // Row numbers are 1-based: children with 2, 1 and 3 types start at rows 1, 3 and 4.
        firstRowOfChild.push_back(qint32(rows.size()) + 1);
        bool first = true;
        for (const clsExportType *t : c->Types()) {
            // Only the first row of a child shows the sensor's name and icon, so its types read as
            // one group.
            QStringList cells{first ? s.Name() : QString(),
                              s.SensorTypeName() + QLatin1Char(' ') + s.DataTypeName(t->DataType())};
            if (m_withZelColumn)
                cells << t->ZelSensorName();
            cells << t->Extract().GetSettingTextSimple() << QString::number(c->Index()) << QString::number(t->Index());
            auto *row = new QTreeWidgetItem(cells);
            if (first)
                row->setIcon(0, icon);
            first = false;
            rows.append(row);
        }
    }
    cLView->addTopLevelItems(rows);
    const qint32 n = qint32(rows.size());
    // Also protects back() below, which is undefined on an empty vector.
    if (n == 0)
        return;
    // Gives 0 for a position outside the children; the final selection turns that into row 1.
    auto firstOf = [&](qint32 childPos) -> qint32 {
        return childPos >= 1 && size_t(childPos) <= firstRowOfChild.size() ? firstRowOfChild[size_t(childPos - 1)] : 0;
    };
    qint32 target = 1;
    switch (mode) {
    case 1: target = firstRowOfChild.back(); break;
    case 2:
    // Limits the old row to the new count. Deleting row 5 of 5 gives qMin(5, 4) = 4; deleting row
    // 2 keeps 2, now the row that followed it.
    case 3: target = oldRow >= 1 ? qMin(oldRow, n) : 1; break;
    case 4: target = firstOf(oldChildPos - 1); break;
    case 5: target = firstOf(oldChildPos + 1); break;
    default: break;
    }
    gExportListSelectRow(cLView, target >= 1 ? target : 1);
}

// The hooks below get this picker as a base reference. An override that needs its own picker type
// there must also override this method.
std::unique_ptr<frmExportManyCsv_SelectSensor> frmExportManyCsv_EditItem::myNewPicker()
{
    return std::make_unique<frmExportManyCsv_SelectSensor>(this);
}

void frmExportManyCsv_EditItem::myAfterAdd(frmExportManyCsv_SelectSensor &, qint32, clsExportType &)
{
}

void frmExportManyCsv_EditItem::myAfterEdit(frmExportManyCsv_SelectSensor &, clsExportChild &, clsExportType &)
{
}

// Adds one type for each selected row and writes the picker's single filter to all of them. The
// picker lives until the end of the method, so its rows and filter can still be read after exec
// returns.
void frmExportManyCsv_EditItem::cmdAdd_Click()
{
    std::unique_ptr<frmExportManyCsv_SelectSensor> owned = myNewPicker();
    frmExportManyCsv_SelectSensor &picker = *owned;
    picker.InitDialog(nullptr, nullptr, m_isUseSensorOption);
    picker.exec();
    if (!picker.IsCancel()) {
        for (qint32 r = 1; r <= picker.RowCount(); ++r) {
            if (!picker.IsRowSelected(r))
                continue;
            clsSensor *s = gSensors.Item(picker.GetSensorID(r));
            // The row holds only the SensorID; one that no longer finds a sensor is skipped.
            if (!s)
                continue;
            clsExportType *t = m_item->Childs().AddEx(s, picker.GetDataType(r));
            myAfterAdd(picker, r, *t);
            picker.WriteExtractSetting(t->Extract());
        }
        myRefreshList(1);
        // Suggests a name only while the box is empty, so typed text is never replaced. It comes
        // from the first child, however many there are.
        if (txtFileName->text().isEmpty() && m_item->Childs().Count() > 0)
            txtFileName->setText(m_item->Childs().Item(1)->CreateDefaultFileName() + QLatin1Char('.') + myExtension());
    }
    cLView->setFocus();
}

// Changes the selected type in place; its sensor and data type stay as they are, since the picker
// locks its list in edit mode.
void frmExportManyCsv_EditItem::cmdEdit_Click()
{
    const qint32 row = gExportListSelectedRow(cLView);
    clsExportChild *child = GetChildObject(row);
    clsExportType *type = GetDataTypeObject(row);
    if (!child || !type)
        return;
    std::unique_ptr<frmExportManyCsv_SelectSensor> owned = myNewPicker();
    frmExportManyCsv_SelectSensor &picker = *owned;
    picker.InitDialog(child, type, m_isUseSensorOption);
    picker.exec();
    if (!picker.IsCancel()) {
        myAfterEdit(picker, *child, *type);
        picker.WriteExtractSetting(type->Extract());
        myRefreshList(2);
    }
    cLView->setFocus();
}

void frmExportManyCsv_EditItem::cmdDel_Click()
{
    const qint32 row = gExportListSelectedRow(cLView);
    clsExportChild *child = GetChildObject(row);
    clsExportType *type = GetDataTypeObject(row);
    if (!child || !type)
        return;
    const auto answer = gPlainMsgBox(this, QStringLiteral("選択された出力対象データを削除します。\r\n削除してよろしいですか？"),
                                     QMessageBox::Question, QMessageBox::Yes | QMessageBox::No);
    if (answer != QMessageBox::No) {
        // Takes out the one data type of the selected row, not the sensor's other types. Do not
        // use child or type after this call, as their objects may be gone.
        m_item->Childs().Remove(child->Sensor(), type->DataType());
        myRefreshList(3);
    }
    cLView->setFocus();
}

// Moves the whole child, the sensor with all its types, whichever of its rows is selected. The
// first child stays where it is.
void frmExportManyCsv_EditItem::cmdSortUp_Click()
{
    const clsExportChild *child = GetChildObject(gExportListSelectedRow(cLView));
    if (child && child->Index() > 1) {
        m_item->Childs().SortUp(child->Index());
        myRefreshList(4);
    }
    cLView->setFocus();
}

void frmExportManyCsv_EditItem::cmdSortDown_Click()
{
    // Indexes run from 1 to Count, so the last child fails the test below and is not moved.
    const clsExportChild *child = GetChildObject(gExportListSelectedRow(cLView));
    if (child && child->Index() < m_item->Childs().Count()) {
        m_item->Childs().SortDown(child->Index());
        myRefreshList(5);
    }
    cLView->setFocus();
}

// Checks the name first, then that there is data. Each failure shows a message, puts the focus
// where the user can correct it and returns with the dialog still open. The name reaches m_item
// only after both checks, and the base handler runs last.
void frmExportManyCsv_EditItem::cmdOK_Click()
{
    const QString name = txtFileName->text();
    const QString msg = gIsBlankText(name) ? QStringLiteral("ファイル名が入力されていません！")
                                           : clsExportEngine::OutputFileNameMessage(name, myExtension());
    if (!msg.isEmpty()) {
        gPlainMsgBox(this, msg, QMessageBox::Information);
        txtFileName->setFocus();
        return;
    }
    // Counts rows, thus data types: a child without types would not pass as data.
    if (cLView->topLevelItemCount() == 0) {
        gPlainMsgBox(this, QStringLiteral("出力データが一つも登録されていません。"), QMessageBox::Information);
        cmdAdd->setFocus();
        return;
    }
    m_item->SetFileName(name, myExtension());
    clsModalDialog::cmdOK_Click();
}
