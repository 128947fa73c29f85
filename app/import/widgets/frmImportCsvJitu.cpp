/*
 * Builds a two-page wizard that loads actual values for one sensor from a CSV file. Parsed lines
 * go through mySetGridRow into m_fgJitu, and cmdImport_Click hands that same grid to myImport.
 * myChangePage moves between the pages and sets which buttons can be used. The constructor reads
 * the sensor ID from gDlgArgs, so the caller must set it before creating the dialog.
 */
#include "import/widgets/frmImportCsvJitu.h"

#include "core/clsDlgArgs.h"
#include "core/modIniFileIO.h"
#include "core/modMain.h"
#include "core/modNumberText.h"
#include "core/widgets/modMainForm.h"
#include "model/clsDataJitu.h"
#include "model/clsSensor.h"
#include "model/clsSensorParts.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

frmImportCsvJitu::frmImportCsvJitu(QWidget *parent) : clsImportWizardBase(parent, clsCsvFileAnalyzer::Kind::Jitu)
{
    setObjectName(QStringLiteral("frmImportCsvJitu"));
    myInitSensor(gDlgArgs.Arg1);
    setWindowTitle(QStringLiteral("CSVテキストファイルのインポート（実データ）"));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblSensorName);
    fraBase[0] = myNewFilePage(QStringLiteral("fraBase0"));
    // The two pages share one place.
    auto *pageArea = new QGridLayout;
    layout->addLayout(pageArea, 1);
    pageArea->addWidget(fraBase[0], 0, 0);

    fraBase[1] = new QGroupBox(QStringLiteral("プレビューの確認"), this);
    fraBase[1]->setObjectName(QStringLiteral("fraBase1"));
    {
        auto *l = new QVBoxLayout(fraBase[1]);
        auto *text = new QLabel(QStringLiteral("次のデータがインポートされます。問題なければ「インポート」をクリックしてください。"),
                                fraBase[1]);
        text->setWordWrap(true);
        l->addWidget(text);
        fgJitu = new QTableView(fraBase[1]);
        fgJitu->setObjectName(QStringLiteral("fgJitu"));
        l->addWidget(fgJitu, 1);
    }
    pageArea->addWidget(fraBase[1], 0, 0);
    myNewProgressArea();

    myNewCommonButtons();
    cmdImport = gNewButton(this, QStringLiteral("cmdImport"), QStringLiteral("インポート(&I)"));
    layout->addLayout(gNewButtonRow({cmdHelp, cmdBack, cmdNext, cmdImport, cmdCancel}));
    connect(cmdNext, &QPushButton::clicked, this, [this] { myChangePage(1); });
    connect(cmdBack, &QPushButton::clicked, this, [this] { myChangePage(2); });
    connect(cmdHelp, &QPushButton::clicked, this, [] { gShowHelpTopic(1060400); });
    connect(cmdImport, &QPushButton::clicked, this, &frmImportCsvJitu::cmdImport_Click);
    // The first listing waits for the event loop, so the dialog can appear before the folder is
    // read. Stopping the timer first keeps later ticks from listing again.
    connect(cTimer, &QTimer::timeout, this, [this] {
        cTimer->stop();
        myListCsvFiles(gReadLastDir(), QString());
        myAnalyzeSelected();
    });

    // The grid is both a member and a child: members are destroyed before QObject deletes its
    // children, and a destroyed child leaves its parent's list, so it is not deleted twice.
    m_fgJitu.setParent(this);   // found with the dialog's controls
    m_fgJitu.SetControl(fgJitu);
    // Without a sensor or its parts the count is 0, and the heading loop, which uses m_sensor
    // unchecked, does not run.
    const qint32 parts = m_sensor && m_sensor->Parts() ? m_sensor->Parts()->Count() : 0;
    m_fgJitu.setDataCols(parts);
    for (qint32 i = 1; i <= parts; ++i)
        m_fgJitu.setTextMatrix(0, i, m_sensor->HeaderName(i, 1, true));

    resize(820, 680);
    myChangePage(0);
    cTimer->start();
}

frmImportCsvJitu::~frmImportCsvJitu() = default;

QList<QPushButton *> frmImportCsvJitu::myBusyButtons() const
{
    return {cmdImport, cmdCancel, cmdHelp, cmdNext, cmdBack};
}

// Action 0 opens page 0, 1 goes forward and any other value goes back. A refused step forward
// returns before a control is touched, so page and buttons stay as they were.
void frmImportCsvJitu::myChangePage(int action)
{
    if (action == 0) {
        m_page = 0;
    } else if (action == 1) {
        if (m_page != 0 || !myCheckFilePage())
            return;
        m_page = 1;
    } else {
        m_page = 0;
    }
    fraBase[0]->setVisible(m_page == 0);
    fraBase[1]->setVisible(m_page == 1);
    cmdImport->setEnabled(m_page == 1);
    cmdNext->setEnabled(m_page == 0);
    cmdBack->setEnabled(m_page == 1);
    cmdNext->setDefault(m_page == 0);
    cmdImport->setDefault(m_page == 1);
    if (m_page == 1)
        cmdImport->setFocus();
    else if (action == 2)
        cLViewFile->setFocus();
}

// The loop follows the grid's column count, not the line's: with 3 measuring points the row is the
// date-time and 3 fields.
void frmImportCsvJitu::mySetGridRow(const clsCsvLine &row, qint32 r)
{
    QString out = row.DateTimeByText();
    const qint32 cols = m_fgJitu.DataCols();
    for (qint32 k = 1; k <= cols; ++k) {
        out += QLatin1Char(',');
        // gDataJitu is shared and holds the result of the last AnalyzeText, so Value() or Text()
        // must be read before the next field is analysed.
        if (gDataJitu.AnalyzeText(row.ItemView(k)))
            out += gDoubleToText(gDataJitu.Value());
        else
            out += gDataJitu.Text();
    }
    m_fgJitu.setCsvLine(r, out);
}

void frmImportCsvJitu::cmdImport_Click()
{
    myImport(m_fgJitu, m_fgJitu.DataRows(), false, {&m_fgJitu});
}
