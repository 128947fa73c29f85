#pragma once

// The raw-value import wizard of one sensor: pick the logger (when the
// sensor has several links), pick and check a CSV file of raw counts from a
// folder or from the logger's SD card, see the raw rows and the actual
// values the sensor would compute from them, and import them.
//
// Arguments (gDlgArgs): Arg1 the SensorID, Arg2 "SD" for card mode, any
// other text for folder mode. IsCancel is False only after an import ran.
//
// Pages: 0 the logger list cLViewTm, 1 the file page, 2 the preview grids
// fgNama and fgJitu with the calibration button. The preview works on a
// copy of the sensor, without alarm checks and without the size cap.

#include "import/clsSDCard.h"
#include "import/widgets/clsImportWizardBase.h"
#include "model/widgets/clsDataGrid.h"

#include <functional>
#include <memory>

class QGroupBox;
class QTableView;
class clsLinkTm;
class clsLinkTmListView;

class frmImportCsvNama : public clsImportWizardBase
{
    Q_OBJECT
public:
    explicit frmImportCsvNama(QWidget *parent = nullptr);
    ~frmImportCsvNama() override;

    // The calibration dialog of the sensor's type over the owner, given the
    // raw grid; True when it was cancelled. Unset: nothing opens and the
    // preview stays.

    // The logger list: row count, and per 1-based row the serial number and
    // the block letter (stored upper-cased).
    qint16 TmCount() const;
    void setTmCount(qint16 n);
    QString SerialNum(qint32 index) const;
    void setSerialNum(qint32 index, const QString &v);
    QString IsAB(qint32 index) const;
    void setIsAB(qint32 index, const QString &v);

public Q_SLOTS:
    // "インポート(&I)".
    void cmdOK_Click() override;
    void mFgJitu_ProcStart(clsDataGrid *grid, qint32 count);
    void mFgJitu_ProcStatus(clsDataGrid *grid, qint32 pos);

protected:
    clsDataGrid &myAnalysisGrid() override { return m_fgNama; }
    void mySetGridRow(const clsCsvLine &row, qint32 r) override;
    QList<QPushButton *> myBusyButtons() const override;

private:
    void myChangePage(int action);
    bool myCheckLoggerPage();
    void myLoadFilePage();
    void myMakePreview();
    void myShowCalibration();
    void myOpenMemoTxt();
    void mySyncScroll(clsDataGrid &from, clsDataGrid &to);

    bool m_isSD = false;
    clsSDCard m_card;
    clsLinkTm *m_link = nullptr;
    clsDataGrid m_fgNama;
    clsDataGrid mFgJitu;
    clsCsvLine m_newRow;
    int m_startPage = 0;
    int m_page = 0;
    bool m_syncing = false;

    QGroupBox *fraBase[3] = {};
    QTreeWidget *cLViewTm = nullptr;
    QTableView *fgNama = nullptr;
    QTableView *fgJitu = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdOpenMemoTxt = nullptr;
    QPushButton *cmdEditLinkInfo = nullptr;
    std::unique_ptr<clsLinkTmListView> m_links;
};
