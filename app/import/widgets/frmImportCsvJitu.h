#pragma once

// The actual-value import wizard of one sensor: pick and check a CSV file
// of actual values (a date-time, then one value of the first data type per
// measuring point) and import its rows through the sensor's AddByJitu.
//
// Argument (gDlgArgs): Arg1 the SensorID. The sensor needs no logger link.
// Pages: 0 the file page, 1 the grid fgJitu, which is both the analysis
// grid and the preview. IsCancel is False only after an import ran.

#include "import/widgets/clsImportWizardBase.h"
#include "model/widgets/clsDataGrid.h"

class QGroupBox;
class QTableView;

class frmImportCsvJitu : public clsImportWizardBase
{
    Q_OBJECT
public:
    explicit frmImportCsvJitu(QWidget *parent = nullptr);
    ~frmImportCsvJitu() override;

public Q_SLOTS:
    void cmdImport_Click();

protected:
    clsDataGrid &myAnalysisGrid() override { return m_fgJitu; }
    void mySetGridRow(const clsCsvLine &row, qint32 r) override;
    QList<QPushButton *> myBusyButtons() const override;
    void myOnClosing() override { m_buffer.Clear(); }

private:
    void myChangePage(int action);

    clsDataGrid m_fgJitu;
    int m_page = 0;

    QGroupBox *fraBase[2] = {};
    QTableView *fgJitu = nullptr;
    QPushButton *cmdImport = nullptr;
};
