#pragma once

// The automatic-import details of one sensor: its logger links with the
// point after which the next import takes rows, an editor of those points,
// a preview of the rows the next import would take (raw and converted on a
// copy of the sensor, so nothing is stored and no alarm is checked), and
// the sensor's calibration. OK stores the points with the sensor.
//
// Arguments (gDlgArgs): Arg1 the SensorID; Arg2..Arg5 the data folders of
// Corvane, Halvix, Corvane2 and Pemrose, each "" when it is not used.

#include "core/widgets/clsModalDialog.h"

#include <QDateTime>

#include <memory>

class QLabel;
class QProgressBar;
class QPushButton;
class QTableView;
class QTreeWidget;
class clsLinkTmListView;
class clsBlocks;
class clsCsvLine;
class clsCsvLines;
class clsDataGrid;
class clsFrontPanel;
class clsLinkTm;
class clsProgBar;
class clsSensor;
class clsTerminals2;
class clsTerminals3;

class frmAutoDetail : public clsModalDialog
{
    Q_OBJECT
public:
    explicit frmAutoDetail(QWidget *parent = nullptr);
    ~frmAutoDetail() override;

    qint32 TmCount() const;
    void setTmCount(qint32 n);
    QString SerialNum(qint32 index) const;
    void setSerialNum(qint32 index, const QString &v);
    QString IsAB(qint32 index) const;
    void setIsAB(qint32 index, const QString &v);
    QDateTime LastImportDateTime(qint32 index) const;
    void setLastImportDateTime(qint32 index, const QDateTime &v);

public Q_SLOTS:
    void cmdOK_Click() override;
    void cmdPreview_Click();
    void cmdEditLastImport_Click();
    void cmdEditLinkInfo_Click();
    void cmdHelp_Click();

    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    struct Lists;
    bool myLoadLists(Lists &lists);
    void myInitLinkList();
    void myInitGrid(clsDataGrid &grid, const QString &second);
    void myBusyStart();
    void myBusyEnd();
    void mySetBusyMsg(const QString &text);
    void myPreviewLinkTm(const Lists &lists, clsLinkTm &link);
    void myShowRawPreview();
    void myShowJituPreview();

    QString m_sensorId;
    QString m_dirs[4];
    clsSensor *m_sensor = nullptr;
    std::unique_ptr<clsCsvLine> m_line;
    std::unique_ptr<clsCsvLines> m_buf;

    QLabel *lblSensorName;
    QTreeWidget *cLViewTm;
    QPushButton *cmdEditLastImport;
    QPushButton *cmdEditLinkInfo;
    QPushButton *cmdPreview;
    QTableView *fgNama;
    QTableView *fgJitu;
    clsDataGrid *mFgNama;
    clsDataGrid *mFgJitu;
    clsFrontPanel *picProgMsg;
    QLabel *lblProgMsg;
    QProgressBar *prgBar;
    std::unique_ptr<clsProgBar> m_progBar;
    QPushButton *cmdOK;
    QPushButton *cmdCancel;
    QPushButton *cmdHelp;
    std::unique_ptr<clsLinkTmListView> m_links;
};
