#pragma once

// The frame that both CSV import wizards share: the file page (folder
// field, file list, file view and analysis text), the analysis of the
// chosen file into the wizard's analysis grid, the busy mode with its
// progress area, the Cancel and close rules, and the import of the grid's
// rows into the sensor's data file.
//
// A wizard derives from this, builds its pages around myNewFilePage, binds
// its analysis grid and names the buttons that busy mode disables.
//
// Busy mode (the progress area shown): only Cancel is enabled, and it only
// asks the running preview or import to stop; the window cannot be closed,
// and neither the file list nor the folder change starts another analysis.
// Outside busy mode Cancel and the close box hide the wizard with IsCancel
// True.

#include "core/widgets/clsModalDialog.h"
#include "core/widgets/clsProgBar.h"
#include "import/clsCsvFileAnalyzer.h"
#include "model/clsCsvLine.h"
#include "model/clsCsvLines.h"

#include <QElapsedTimer>
#include <QList>
#include <QString>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;
class clsDataGrid;
class clsFrontPanel;
class clsSensor;

class clsImportWizardBase : public clsModalDialog
{
    Q_OBJECT
public:
    // The file list's item: folder field & name; "" with no selection.
    QString SelectedFileName() const;
    // The selected item's size column in KB, 0 with no selection.
    qint32 SelectedFileSize() const;
    // False when the selected item's analysis failed or nothing is selected.
    bool SelectedFileAnalyzeResult() const;

    // Longest stretch between two services of the user interface in the
    // loops (50 ms); tests set 0 to service it at every chance.
    static void setYieldIntervalMs(int ms);

public Q_SLOTS:
    void cmdCancel_Click() override;

protected:
    clsImportWizardBase(QWidget *parent, clsCsvFileAnalyzer::Kind kind);
    ~clsImportWizardBase() override;

    // ---- What a wizard supplies --------------------------------------------
    virtual clsDataGrid &myAnalysisGrid() = 0;
    // Writes a recognised line (date-time normalised) into grid row r.
    virtual void mySetGridRow(const clsCsvLine &row, qint32 r) = 0;
    // The buttons that busy mode disables and restores (Cancel included).
    virtual QList<QPushButton *> myBusyButtons() const = 0;
    // Runs when the buffer must be emptied because the wizard closes.
    virtual void myOnClosing() {}

    // ---- Building ----------------------------------------------------------
    // The sensor of gDlgArgs.Arg1 (nullptr when the register has none) and
    // lblSensorName with its NameWithType.
    void myInitSensor(const QString &sensorId);
    // The file page: lblLinkTmMsg, txtDataDir, cmdChangeDir, cLViewFile,
    // txtFile and txtLog, in a frame of that caption.
    QGroupBox *myNewFilePage(const QString &name);
    // The progress area picProgMsg (hidden) with lblProgMsg and cProgBar,
    // in front of the pages while the wizard is busy.
    void myNewProgressArea();
    // The buttons outside the pages, owned by the dialog.
    void myNewCommonButtons();

    // ---- File page ---------------------------------------------------------
    void myListCsvFiles(const QString &folder, const QString &prefix);
    // The folder field shows the missing-folder message and the list is
    // emptied; the file view and the analysis text keep their content.
    void myShowFolderMissing(const QString &folder);
    void myAnalyzeFile(QTreeWidgetItem *item);
    void myAnalyzeSelected();
    // The file view shows the text, without wrapping.
    void myShowFileText(const QString &text);
    bool myAnalyzeLines(const QStringList &lines);
    bool myCheckFilePage();
    // "フォルダ変更(&F)...": the open dialog, then the chosen file's folder
    // is listed and the file analysed.
    void myChangeDir();

    // ---- Busy mode and progress --------------------------------------------
    void myAddLog(const QString &text);
    void mySetProgMsg(const QString &text);
    void myProcStart(qint32 count);
    void myProcEnd();
    bool myIsBusy() const;
    // Services the user interface when the yield interval has passed.
    void myService();
    // " (00010 / 00025)": the progress count of a loop.
    static QString myProgressCount(qint32 i, qint32 n);

    // ---- Import ------------------------------------------------------------
    // Asks, then hands every row of rowsGrid to the sensor (AddByNama when
    // raw, else AddByJitu) with gAlarm and saves the data file once. Ends
    // with the wizard hidden and IsCancel False, unless the question was
    // answered No or the data file could not be read.
    void myImport(clsDataGrid &rowsGrid, qint32 progressMax, bool raw, const QList<clsDataGrid *> &grids);

    void closeEvent(QCloseEvent *event) override;

    clsSensor *m_sensor = nullptr;
    clsCsvLine m_row;
    clsCsvLines m_buffer;
    clsCsvFileAnalyzer m_analyzer;
    clsProgBar m_progBar;
    qint32 m_lastAnalyzed = -1;
    bool m_cancelRequested = false;
    bool m_focusProgress = false;   // busy mode moves the focus to the progress area

    QLabel *lblSensorName = nullptr;
    QLabel *lblLinkTmMsg = nullptr;
    QLineEdit *txtDataDir = nullptr;
    QPushButton *cmdChangeDir = nullptr;
    QTreeWidget *cLViewFile = nullptr;
    QPlainTextEdit *txtFile = nullptr;
    QPlainTextEdit *txtLog = nullptr;
    clsFrontPanel *picProgMsg = nullptr;
    QLabel *lblProgMsg = nullptr;
    QProgressBar *cProgBar = nullptr;
    QPushButton *cmdCancel = nullptr;
    QPushButton *cmdHelp = nullptr;
    QPushButton *cmdNext = nullptr;
    QPushButton *cmdBack = nullptr;
    QTimer *cTimer = nullptr;

private:
    QTreeWidgetItem *mySelectedItem() const;
    QList<QWidget *> myBusyControls() const;
    void myShowWarning(const QString &text);

    QElapsedTimer m_sinceYield;
};
