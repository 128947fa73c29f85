/*
 * Shows a one-column table over a string list model and reports which row is current. The
 * constructor builds the view over an empty list, setDateTimes fills it, and SelectedRow reads the
 * answer back from the view's current index, so the choice is stored nowhere else.
 */
#include "model/widgets/frmSensor_EditStartValue.h"

#include "core/modScreenUnits.h"
#include "core/widgets/modMainForm.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStringListModel>
#include <QTableView>
#include <QVBoxLayout>

frmSensor_EditStartValue::frmSensor_EditStartValue(QWidget *parent) : clsModalDialog(parent)
{
    setObjectName(QStringLiteral("frmSensor_EditStartValue"));
    Label1 = gNewLabel(this, QStringLiteral("Label1"), QStringLiteral("初期値として取り込むデータの日付を選択してください。"));
    m_rows = new QStringListModel(this);
    cFGrid = new QTableView(this);
    cFGrid->setObjectName(QStringLiteral("cFGrid"));
    cFGrid->setModel(m_rows);
    cFGrid->horizontalHeader()->hide();
    cFGrid->verticalHeader()->hide();
    // Rows of one height: the view never measures them one by one.
    cFGrid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    cFGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cFGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    cFGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    cFGrid->setColumnWidth(0, gTwipsToPixels(2000, logicalDpiX()));

    cmdOK = myNewOKButton();
    cmdCancel = myNewCancelButton();
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(cFGrid);
    layout->addLayout(gNewButtonRow({cmdOK, cmdCancel}));

    gSetupDialogFrame(this, QStringLiteral("初期値を既存データから取り込む"));
}

void frmSensor_EditStartValue::setDateTimes(const QStringList &texts)
{
    m_rows->setStringList(texts);
    // Replacing the string list resets the model, and a reset rebuilds the header's sections at
    // their default size, so the width is set again. The reset also drops the current index, which
    // is why row 0 is chosen next.
    cFGrid->setColumnWidth(0, gTwipsToPixels(2000, logicalDpiX()));
    if (!texts.isEmpty())
        setSelectedRow(0);
}

qint32 frmSensor_EditStartValue::RowCount() const
{
    return m_rows->rowCount();
}

qint32 frmSensor_EditStartValue::SelectedRow() const
{
    const QModelIndex current = cFGrid->currentIndex();
    // With rows but no current index the answer is row 0, the same row showEvent would choose.
    return current.isValid() ? current.row() : (RowCount() > 0 ? 0 : -1);
}

void frmSensor_EditStartValue::setSelectedRow(qint32 row)
{
    // The model gives an invalid index for a row outside the list, for example 3 or -1 in a list
    // of three, and the current row then stays as it is.
    const QModelIndex index = m_rows->index(row, 0);
    if (index.isValid())
        cFGrid->setCurrentIndex(index);
}

void frmSensor_EditStartValue::showEvent(QShowEvent *event)
{
    // A row chosen before the dialog is shown is kept.
    if (!cFGrid->currentIndex().isValid() && RowCount() > 0)
        setSelectedRow(0);
    clsModalDialog::showEvent(event);
}
