/*
 * Runs a wizard that imports raw counts from one logger of a sensor: choose the logger, choose the
 * file, check the preview. Lines of the file pass through mySetGridRow, which applies the logger
 * link m_link, into m_fgNama. myMakePreview then feeds those rows to a copy of the sensor and
 * shows the computed values in mFgJitu, while cmdOK_Click imports from m_fgNama. m_link must be
 * settled before the file page is loaded; the constructor does this for a sensor with fewer than
 * two links, myCheckLoggerPage for the others. myChangePage controls the order and starts the
 * loading when a page is entered going forward.
 */
#include "import/widgets/frmImportCsvNama.h"

#include "import/widgets/clsLinkTmListView.h"

#include "core/KvError.h"
#include "core/clsDlgArgs.h"
#include "core/modScreenUnits.h"
#include "core/modIniFileIO.h"
#include "core/modMain.h"
#include "core/widgets/modMainForm.h"
#include "core/widgets/modPlainMsgBox.h"
#include "import/clsLinkTms.h"
#include "model/clsSensor.h"
#include "model/clsSensorParts.h"
#include "model/clsDataNama.h"
#include "model/modSensorFactory.h"
#include "model/widgets/modFrmShowSensor.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>


frmImportCsvNama::frmImportCsvNama(QWidget *parent) : clsImportWizardBase(parent, clsCsvFileAnalyzer::Kind::Nama)
{
    setObjectName(QStringLiteral("frmImportCsvNama"));
    // Decided first, because the title, the visible controls, the help topic and the source of the
    // files all depend on it.
    m_isSD = gDlgArgs.Arg2 == QLatin1String("SD");
    m_focusProgress = true;
    myInitSensor(gDlgArgs.Arg1);
    setWindowTitle(m_isSD ? QStringLiteral("SDカード生データファイルのインポート")
                          : QStringLiteral("CSVテキストファイルのインポート（生データ形式）"));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblSensorName);

    // Page 0: the loggers.
    fraBase[0] = new QGroupBox(QStringLiteral("接続ロガーの選択"), this);
    fraBase[0]->setObjectName(QStringLiteral("fraBase0"));
    {
        auto *l = new QVBoxLayout(fraBase[0]);
        auto *text = new QLabel(QStringLiteral("このセンサは次の複数台のロガーに接続されています。データをインポートするロガーを選択してください。"),
                                fraBase[0]);
        text->setWordWrap(true);
        l->addWidget(text);
        cLViewTm = new QTreeWidget(fraBase[0]);
        cLViewTm->setObjectName(QStringLiteral("cLViewTm"));
        m_links = std::make_unique<clsLinkTmListView>(cLViewTm, QStringList(), QList<int>{1000, 1200, 1400});
        l->addWidget(cLViewTm);
    }
    // The three pages share one place.
    auto *pageArea = new QGridLayout;
    layout->addLayout(pageArea, 1);
    pageArea->addWidget(fraBase[0], 0, 0);

    // Page 1: the file.
    fraBase[1] = myNewFilePage(QStringLiteral("fraBase1"));
    pageArea->addWidget(fraBase[1], 0, 0);

    // Page 2: the preview.
    fraBase[2] = new QGroupBox(QStringLiteral("プレビューの確認"), this);
    fraBase[2]->setObjectName(QStringLiteral("fraBase2"));
    {
        auto *l = new QVBoxLayout(fraBase[2]);
        auto *text = new QLabel(QStringLiteral("次のデータがインポートされます。問題なければ「インポート」をクリックしてください。"),
                                fraBase[2]);
        text->setWordWrap(true);
        l->addWidget(text);
        l->addWidget(new QLabel(QStringLiteral("プレビュー（生データ）"), fraBase[2]));
        fgNama = new QTableView(fraBase[2]);
        fgNama->setObjectName(QStringLiteral("fgNama"));
        l->addWidget(fgNama, 1);
        l->addWidget(new QLabel(QStringLiteral("プレビュー（実データ）"), fraBase[2]));
        fgJitu = new QTableView(fraBase[2]);
        fgJitu->setObjectName(QStringLiteral("fgJitu"));
        l->addWidget(fgJitu, 1);
        cmdEditLinkInfo = gNewButton(fraBase[2], QStringLiteral("cmdEditLinkInfo"), QStringLiteral("校正値設定を変更(&L)..."));
        connect(cmdEditLinkInfo, &QPushButton::clicked, this, [this] { myShowCalibration(); });
        auto *row = new QHBoxLayout;
        row->addStretch(1);
        row->addWidget(cmdEditLinkInfo);
        l->addLayout(row);
    }
    pageArea->addWidget(fraBase[2], 0, 0);
    myNewProgressArea();

    myNewCommonButtons();
    cmdOpenMemoTxt = gNewButton(this, QStringLiteral("cmdOpenMemoTxt"), QStringLiteral("MEMO.TXT(M)"));
    cmdOK = myNewOKButton(QStringLiteral("インポート(&I)"));
    layout->addLayout(gNewButtonRow({cmdHelp, cmdBack, cmdNext, cmdOpenMemoTxt, cmdOK, cmdCancel}));
    connect(cmdNext, &QPushButton::clicked, this, [this] { myChangePage(1); });
    connect(cmdBack, &QPushButton::clicked, this, [this] { myChangePage(2); });
    connect(cmdHelp, &QPushButton::clicked, this, [this] { gShowHelpTopic(m_isSD ? 1060200 : 1060300); });
    connect(cmdOpenMemoTxt, &QPushButton::clicked, this, [this] { myOpenMemoTxt(); });
    connect(cTimer, &QTimer::timeout, this, [this] { myLoadFilePage(); });

    // The grid wrappers live as long as the dialog; as its children they
    // are found with its controls.
    m_fgNama.setParent(this);
    mFgJitu.setParent(this);
    m_fgNama.SetControl(fgNama);
    mFgJitu.SetControl(fgJitu);
    // While mFgJitu loads its rows, its signals drive the dialog's progress bar.
    connect(&mFgJitu, &clsDataGrid::ProcStart, this, &frmImportCsvNama::mFgJitu_ProcStart);
    connect(&mFgJitu, &clsDataGrid::ProcStatus, this, &frmImportCsvNama::mFgJitu_ProcStatus);
    // The two grids scroll together in both directions; m_syncing in mySyncScroll keeps the
    // connections from calling each other in a circle.
    for (QScrollBar *bar : {fgNama->verticalScrollBar(), fgNama->horizontalScrollBar()})
        connect(bar, &QScrollBar::valueChanged, this, [this] { mySyncScroll(m_fgNama, mFgJitu); });
    for (QScrollBar *bar : {fgJitu->verticalScrollBar(), fgJitu->horizontalScrollBar()})
        connect(bar, &QScrollBar::valueChanged, this, [this] { mySyncScroll(mFgJitu, m_fgNama); });

    // The logger list and the grids.
    const clsLinkTms *links = m_sensor ? m_sensor->LinkTms() : nullptr;
    const qint32 linkCount = links ? links->Count() : 0;
    setTmCount(qint16(linkCount));
    // Row i of the list stands for link i. myCheckLoggerPage turns the selected row back into a
    // link by its position, so the order must stay the same.
    for (qint32 i = 1; i <= linkCount; ++i) {
        setSerialNum(i, links->Item(i)->LinkSerialNum());
        setIsAB(i, links->Item(i)->LinkIsAB());
    }
    // A logger is selected from the start, so Next works without a click in the list.
    if (linkCount > 0)
        cLViewTm->setCurrentItem(cLViewTm->topLevelItem(0));
    // Both grids get one column per measuring point, so that the same column position means the
    // same point when they scroll together. With no sensor the count is 0 and the heading loop is
    // skipped.
    const qint32 parts = m_sensor && m_sensor->Parts() ? m_sensor->Parts()->Count() : 0;
    m_fgNama.setDataCols(parts);
    mFgJitu.setDataCols(parts);
    for (qint32 i = 1; i <= parts; ++i)
        m_fgNama.setTextMatrix(0, i, QStringLiteral("生データ\r\n") + m_sensor->SensorPartName(i));

    cmdChangeDir->setVisible(!m_isSD);
    cmdOpenMemoTxt->setVisible(m_isSD);
    if (m_isSD) {
        // Twips are 1/1440 inch, so 4875 of them are 325 pixels at 96 dpi.
        txtDataDir->setFixedWidth(gTwipsToPixels(4875));
        m_card.setDriveLetter(gSdCardDrive);
    }
    // With no link or one there is nothing to choose, so the wizard starts on the file page and
    // m_link is that link or null. The timer then loads the page, because myChangePage(0) loads
    // nothing. With 3 links, for example, it starts on page 0 and m_link stays null until Next is
    // clicked.
    if (linkCount < 2) {
        m_startPage = 1;
        m_link = links && linkCount > 0 ? links->Item(1) : nullptr;
        cTimer->start();
    } else {
        m_startPage = 0;
    }
    resize(820, 680);
    // Comes last, since it needs m_startPage and uses the three pages and the buttons without
    // checking for null.
    myChangePage(0);
}

// Defined here because the header only forward-declares clsLinkTmListView, and std::unique_ptr
// needs the complete type to delete it.
frmImportCsvNama::~frmImportCsvNama() = default;

// ---- Logger list ----------------------------------------------------------------------

qint16 frmImportCsvNama::TmCount() const
{
    return qint16(m_links->Count());
}

// The constructor calls this before the setters for single rows, which address rows 1 to n.
void frmImportCsvNama::setTmCount(qint16 n)
{
    m_links->setCount(n);
}

QString frmImportCsvNama::SerialNum(qint32 index) const
{
    return m_links->SerialNum(index);
}

void frmImportCsvNama::setSerialNum(qint32 index, const QString &v)
{
    m_links->setSerialNum(index, v);
}

QString frmImportCsvNama::IsAB(qint32 index) const
{
    return m_links->IsAB(index);
}

void frmImportCsvNama::setIsAB(qint32 index, const QString &v)
{
    m_links->setIsAB(index, v);
}

// ---- Pages ---------------------------------------------------------------------------------

QList<QPushButton *> frmImportCsvNama::myBusyButtons() const
{
    return {cmdOK, cmdCancel, cmdHelp, cmdNext, cmdBack, cmdOpenMemoTxt, cmdEditLinkInfo};
}

// Action 0 goes to m_startPage, 1 goes forward and any other value goes back. Steps beyond the
// first or last page are ignored, and a refused check returns before a control is changed.
void frmImportCsvNama::myChangePage(int action)
{
    if (action == 0) {
        m_page = m_startPage;
    } else if (action == 1) {
        if (m_page >= 2)
            return;
        // The check belongs to the page being left: the logger on page 0, the file on page 1.
        const bool ok = m_page == 0 ? myCheckLoggerPage() : myCheckFilePage();
        if (!ok)
            return;
        ++m_page;
    } else {
        if (m_page <= 0)
            return;
        --m_page;
    }
    for (int i = 0; i < 3; ++i)
        fraBase[i]->setVisible(i == m_page);
    cmdOK->setEnabled(m_page == 2);
    cmdNext->setEnabled(m_page != 2);
    // When the wizard started on page 1, Back is off there, and this is what keeps the user from
    // the skipped logger page; from page 2 it still leads to page 1. When it started on page 0,
    // Back works on both later pages.
    cmdBack->setEnabled(m_page == 2 || (m_page == 1 && m_startPage != 1));
    cmdOK->setDefault(m_page == 2);
    cmdNext->setDefault(m_page != 2);
    if (action != 0) {
        if (m_page == 0)
            cLViewTm->setFocus();
        else if (m_page == 1)
            cLViewFile->setFocus();
    }
    // Loading comes after the new page is shown. Going back reloads nothing, so the file list and
    // grids stay until the user goes forward again, when they are built for the logger or file
    // then chosen.
    if (action == 1) {
        if (m_page == 1)
            myLoadFilePage();
        else if (m_page == 2)
            myMakePreview();
    }
}

bool frmImportCsvNama::myCheckLoggerPage()
{
    QTreeWidgetItem *item = cLViewTm->selectedItems().isEmpty() ? nullptr : cLViewTm->selectedItems().first();
    if (!item) {
        gPlainMsgBox(this, QStringLiteral("ロガーが選択されていません。"), QMessageBox::Warning);
        return false;
    }
    // Tree positions count from 0 and links from 1, so the second row, position 1, gives Item(2).
    // m_sensor needs no check: page 0 is the start only when the sensor has at least two links.
    m_link = m_sensor->LinkTms()->Item(cLViewTm->indexOfTopLevelItem(item) + 1);
    return true;
}

// Reached from the timer when the logger page was skipped, otherwise from myChangePage. A null
// m_link is allowed and gives an empty serial number in the message.
void frmImportCsvNama::myLoadFilePage()
{
    cTimer->stop();
    const QString serial = m_link ? m_link->LinkSerialNum() : QString();
    lblLinkTmMsg->setText(QStringLiteral("このセンサを接続したロガー「No.") + serial +
                          QStringLiteral("」の観測データをインポートします。ファイルを選択してください。"));
    if (!m_isSD) {
        myListCsvFiles(gReadLastDir(), QString());
    } else {
        // Serial number and block letter are set before the card is asked for its folder, which
        // depends on the logger.
        m_card.setSerialNum(serial);
        m_card.setIsAB(m_link ? m_link->LinkIsAB() : QString());
        // A serial number is only part of a path when it names one folder.
        if (m_card.IsSerialSafe())
            myListCsvFiles(m_card.GetNamaFolderPass(), m_card.IsAB());
        else
            myShowFolderMissing(m_card.GetNamaFolderPass());
    }
    myAnalyzeSelected();
}

void frmImportCsvNama::myOpenMemoTxt()
{
    // An empty result means there is nothing to report; other text is the message to show.
    const QString msg = m_card.OpenMemoTxt();
    if (!msg.isEmpty())
        gPlainMsgBox(this, msg, QMessageBox::Warning);
}

// ---- Analysis grid -------------------------------------------------------------------------

void frmImportCsvNama::mySetGridRow(const clsCsvLine &row, qint32 r)
{
    m_newRow.setLine(row.DateTimeByText());
    m_newRow.setChCount(row.ChCount());
    if (m_link)
        m_link->ApplyLinkChsInfo(row, m_newRow);
    QString out = m_newRow.DateTimeByText();
    const qint32 cols = m_fgNama.DataCols();
    for (qint32 k = 1; k <= cols; ++k) {
        out += QLatin1Char(',');
        // A field that is not a count still adds its text, so the fields after it keep their
        // columns.
        if (gDataNama.AnalyzeText(m_newRow.ItemView(k)))
            out += QString::number(gDataNama.Value());
        else
            out += gDataNama.Text();
    }
    m_fgNama.setCsvLine(r, out);
}

// ---- Preview -------------------------------------------------------------------------------

void frmImportCsvNama::mFgJitu_ProcStart(clsDataGrid *, qint32 count)
{
    m_progBar.ProgStart(count);
    myService();
}

void frmImportCsvNama::mFgJitu_ProcStatus(clsDataGrid *, qint32 pos)
{
    m_progBar.setPos(pos);
    myService();
}

// Computes the actual values in two phases: the raw rows go through a copy of the sensor into
// m_buffer, then mFgJitu is filled from that buffer. Errors are kept as text until the clean-up is
// done, so the grids are shown again before a message appears.
void frmImportCsvNama::myMakePreview()
{
    if (!m_sensor)
        return;
    m_buffer.Clear();
    m_buffer.setBackupDir(QString());   // no size cap and no backup file
    m_fgNama.setView(false);
    mFgJitu.setView(false);
    mySetProgMsg(QStringLiteral("計算しています・・・"));
    const qint32 count = m_fgNama.DataRows();
    myProcStart(count);
    QString error;
    try {
        // The rows are added to a copy, so the real sensor takes no values from a preview that may
        // not be imported.
        std::unique_ptr<clsSensor> copy = gCreateSensorOfSameType(*m_sensor);
        if (!copy || !gCopySensorSettings(*m_sensor, *copy))
            throw KvError(QStringLiteral("センサの複製を作成できません。"));
        // Data rows start at 1, since row 0 holds the headings. The rows are read back from the
        // grid, so the preview is computed from the same lines that cmdOK_Click imports.
        for (qint32 i = 1; i <= count; ++i) {
            m_row.setLine(m_fgNama.CsvLine(i));
            copy->AddByNama(m_buffer, m_row, nullptr);
            // The bar moves with each row but the text changes on every tenth: with 25 rows, at 10
            // and 20.
            if (i % 10 == 0)
                mySetProgMsg(QStringLiteral("計算しています・・・") + myProgressCount(i, count));
            m_progBar.Increment();
            myService();
            // Cancelling ends the loop but not the method: the rows computed so far are still
            // passed on to the preview grid.
            if (m_cancelRequested)
                break;
        }
        mySetProgMsg(QStringLiteral("プレビューを作成しています・・・"));
        // Must run before the buffer is cleared below, because the computed values reach the grid
        // from there.
        mFgJitu.LoadFromBuffer(*m_sensor, m_buffer, false);
        mFgJitu.SetViewData(*m_sensor, 1);
    } catch (const std::exception &e) {
        error = gErrorDescription(e);
    }
    m_buffer.Clear();
    myProcEnd();
    m_fgNama.setView(true);
    mFgJitu.setView(true);
    // An error takes precedence over a cancel, so at most one message appears.
    if (!error.isEmpty())
        gPlainMsgBox(this, QStringLiteral("プレビュー作成途中で、エラーが発生しました。\r\n") + error, QMessageBox::Warning);
    else if (m_cancelRequested)
        gPlainMsgBox(this, QStringLiteral("プレビューの作成を中断しました。"), QMessageBox::Information);
    if (mFgJitu.DataRows() > 0)
        fgJitu->setFocus();
}

// Moving the other grid fires its scroll signal, which calls back here with the grids swapped;
// m_syncing ends that second call at once. Exceptions are swallowed so that the flag is reset in
// any case; if it stayed set, the grids would no longer follow each other.
void frmImportCsvNama::mySyncScroll(clsDataGrid &from, clsDataGrid &to)
{
    if (m_syncing)
        return;
    m_syncing = true;
    try {
        if (to.TopRow() != from.TopRow())
            to.setTopRow(from.TopRow());
        if (to.LeftCol() != from.LeftCol())
            to.setLeftCol(from.LeftCol());
    } catch (...) {
        // A grid shorter or narrower than the other stays where it is.
    }
    m_syncing = false;
}

void frmImportCsvNama::myShowCalibration()
{
    // True means cancelled, and the preview stays. Otherwise the settings may have changed, so the
    // actual values are computed again from the same raw rows.
    if (!gShowSensorCalibration(this, m_sensor, &m_fgNama))
        myMakePreview();
}

// ---- Import ----------------------------------------------------------------------------------

void frmImportCsvNama::cmdOK_Click()
{
    // The rows come from the raw grid, but the count comes from the preview grid, so it follows
    // what the preview holds, also after an interrupted calculation.
    myImport(m_fgNama, mFgJitu.DataRows(), true, {&m_fgNama, &mFgJitu});
}
