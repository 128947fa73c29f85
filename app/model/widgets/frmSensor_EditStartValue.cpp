#include "model/widgets/frmSensor_EditStartValue.h"

#include "core/modConvert.h"
#include "core/widgets/modMainForm.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

frmSensor_EditStartValue::frmSensor_EditStartValue(QWidget *parent) : clsModalDialog(parent)
{
    setObjectName(QStringLiteral("frmSensor_EditStartValue"));
    Label1 = gNewLabel(this, QStringLiteral("Label1"), QStringLiteral("初期値として取り込むデータの日付を選択してください。"));
    cFGrid = new QTableWidget(0, 1, this);
    cFGrid->setObjectName(QStringLiteral("cFGrid"));
    cFGrid->horizontalHeader()->hide();
    cFGrid->verticalHeader()->hide();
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

void frmSensor_EditStartValue::showEvent(QShowEvent *event)
{
    if (cFGrid->currentRow() < 0 && cFGrid->rowCount() > 0)
        cFGrid->setCurrentCell(0, 0);
    clsModalDialog::showEvent(event);
}
