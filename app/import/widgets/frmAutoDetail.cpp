/*
 * Shows the logger links of one sensor and lets the user move the point from which each is
 * imported next. Edited points live as text in the link list until cmdOK_Click copies them to the
 * links and saves the sensor. A preview loads the logger lists, finds each link's file, gathers
 * the new rows in m_buf, fills the raw grid from it and then converts the raw grid's lines into
 * the second grid. The stages share m_line and m_buf, so they must run in that order and not
 * overlap. While the progress panel is visible the dialog counts as busy and refuses to close.
 */
#include "import/widgets/frmAutoDetail.h"

#include "core/KvError.h"
#include "core/clsDlgArgs.h"
#include "core/modDateText.h"
#include "core/modMain.h"
#include "core/modScreenUnits.h"
#include "core/modVocabulary.h"
#include "core/modYield.h"
#include "core/widgets/clsFrontPanel.h"
#include "core/widgets/clsProgBar.h"
#include "core/widgets/clsSaveReport.h"
#include "core/widgets/modMainForm.h"
#include "core/widgets/modPlainMsgBox.h"
#include "import/clsBlocks.h"
#include "import/clsLinkTm.h"
#include "import/clsLinkTms.h"
#include "import/clsTerminals2.h"
#include "import/clsTerminals3.h"
#include "import/modCollectionLoad.h"
#include "import/widgets/clsLinkTmListView.h"
#include "import/widgets/frmAutoDetail_Edit.h"
#include "model/clsCsvLine.h"
#include "model/clsCsvLines.h"
#include "model/clsSensorParts.h"
#include "model/clsSensors.h"
#include "model/modSensorFactory.h"
#include "model/widgets/clsDataGrid.h"
#include "model/widgets/modFrmShowSensor.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// Here "mm" is the month and "nn" the minute. Seconds are not part of the text, so a point read
// back from the list has none.
const QString kMinuteFormat = QStringLiteral("yyyy/mm/dd hh:nn");
} // namespace

// The logger lists of the programs whose folder was passed.
struct frmAutoDetail::Lists
{
    // A pointer stays null when its folder is empty or when loading stopped before its turn;
    // search hands the four on just as they are.
    std::unique_ptr<clsBlocks> corvane;
    std::unique_ptr<clsBlocks> halvix;
    std::unique_ptr<clsTerminals2> cvn2;
    std::unique_ptr<clsTerminals3> pmr;

    qint16 search(clsLinkTm &link) const
    {
        // The callers read 0 as not found, 1 as the match and 2 or more as ambiguous.
        return link.SearchLinkTmFromApp(corvane.get(), halvix.get(), cvn2.get(), pmr.get());
    }
};

// Builds the widgets first and fills them from the sensor afterwards. myInitLinkList has to come
// before setTmCount and the cell setters, because they all work through m_links, and m_sensor has
// to be looked up before myInitGrid, which takes the column count and headers from it.
frmAutoDetail::frmAutoDetail(QWidget *parent)
    : clsModalDialog(parent, true), m_line(std::make_unique<clsCsvLine>()), m_buf(std::make_unique<clsCsvLines>())
{
    setObjectName(QStringLiteral("frmAutoDetail"));
    // gDlgArgs is global, so its values are copied at once; the folders are needed again at each
    // preview and at OK.
    m_sensorId = gDlgArgs.Arg1;
    m_dirs[0] = gDlgArgs.Arg2;
    m_dirs[1] = gDlgArgs.Arg3;
    m_dirs[2] = gDlgArgs.Arg4;
    m_dirs[3] = gDlgArgs.Arg5;

    lblSensorName = gNewLabel(this, QStringLiteral("lblSensorName"), QStringLiteral("センサー名前"));
    auto *fraLinks = new QGroupBox(QStringLiteral("現在の接続設定"), this);
    auto *linksLayout = new QVBoxLayout(fraLinks);
    linksLayout->addWidget(new QLabel(QStringLiteral("接続ロガー"), fraLinks));
    cLViewTm = new QTreeWidget(fraLinks);
    cLViewTm->setObjectName(QStringLiteral("cLViewTm"));
    linksLayout->addWidget(cLViewTm);
    cmdEditLastImport = gNewButton(fraLinks, QStringLiteral("cmdEditLastImport"), QStringLiteral("最終取込ポイントを変更(&I)..."));
    cmdEditLinkInfo = gNewButton(fraLinks, QStringLiteral("cmdEditLinkInfo"), QStringLiteral("校正値設定を変更(&L)..."));
    linksLayout->addLayout(gNewButtonRow({cmdEditLastImport, cmdEditLinkInfo}));

    cmdPreview = gNewButton(this, QStringLiteral("cmdPreview"), QStringLiteral("現在の設定で取り込まれるデータをプレビュー(&P)"));
    fgNama = new QTableView(this);
    fgNama->setObjectName(QStringLiteral("fgNama"));
    fgJitu = new QTableView(this);
    fgJitu->setObjectName(QStringLiteral("fgJitu"));
    auto *grids = new QHBoxLayout;
    auto *namaCol = new QVBoxLayout;
    namaCol->addWidget(new QLabel(QStringLiteral("プレビュー（生データ）"), this));
    namaCol->addWidget(fgNama);
    auto *jituCol = new QVBoxLayout;
    jituCol->addWidget(new QLabel(QStringLiteral("プレビュー（実データ）"), this));
    jituCol->addWidget(fgJitu);
    grids->addLayout(namaCol);
    grids->addLayout(jituCol);

    // The grids keep their place while a preview hides them, and the
    // progress panel stands in front of them.
    for (QTableView *grid : {fgNama, fgJitu}) {
        QSizePolicy policy = grid->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        grid->setSizePolicy(policy);
    }
    // A twip is 1/1440 inch, so at 96 dpi this comes to 6015 / 1440 * 96 = 401 pixels.
    picProgMsg = new clsFrontPanel(this, gTwipsToPixels(6015, logicalDpiX()));
    picProgMsg->setObjectName(QStringLiteral("picProgMsg"));
    auto *progLayout = new QVBoxLayout(picProgMsg);
    lblProgMsg = gNewLabel(picProgMsg, QStringLiteral("lblProgMsg"), QStringLiteral("処理中"));
    lblProgMsg->setWordWrap(true);
    prgBar = new QProgressBar(picProgMsg);
    prgBar->setObjectName(QStringLiteral("prgBar"));
    progLayout->addWidget(lblProgMsg);
    progLayout->addWidget(prgBar);

    cmdOK = myNewOKButton();
    cmdCancel = myNewCancelButton();
    cmdHelp = gNewButton(this, QStringLiteral("cmdHelp"), QStringLiteral("ヘルプ(&H)"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblSensorName);
    layout->addWidget(fraLinks);
    layout->addWidget(cmdPreview);
    layout->addLayout(grids);
    layout->addLayout(gNewButtonRow({cmdOK, cmdCancel, cmdHelp}));

    mFgNama = new clsDataGrid(this);
    mFgNama->SetControl(fgNama);
    mFgJitu = new clsDataGrid(this);
    mFgJitu->SetControl(fgJitu);
    m_progBar = std::make_unique<clsProgBar>();
    m_progBar->SetControl(prgBar);
    // The converted grid reports its own progress through these two signals, which drive the same
    // bar as the loops of the preview. The yield gives the bar a chance to repaint while the grid
    // is still working.
    connect(mFgJitu, &clsDataGrid::ProcStart, this, [this](clsDataGrid *, qint32 n) {
        m_progBar->ProgStart(n);
        gYieldToGui();
    });
    connect(mFgJitu, &clsDataGrid::ProcStatus, this, [this](clsDataGrid *, qint32 pos) {
        m_progBar->setPos(pos);
        gYieldToGui();
    });
    // The two previews scroll together.
    auto follow = [](QScrollBar *from, QScrollBar *to) {
        // Each bar drives the other, so the comparison ends the echo: one bar moves to 40, the
        // other is set to 40, and its signal then finds the first already at 40.
        QObject::connect(from, &QScrollBar::valueChanged, to, [to](int v) {
            if (to->value() != v)
                to->setValue(v);
        });
    };
    follow(fgNama->verticalScrollBar(), fgJitu->verticalScrollBar());
    follow(fgJitu->verticalScrollBar(), fgNama->verticalScrollBar());
    follow(fgNama->horizontalScrollBar(), fgJitu->horizontalScrollBar());
    follow(fgJitu->horizontalScrollBar(), fgNama->horizontalScrollBar());

    connect(cmdPreview, &QPushButton::clicked, this, &frmAutoDetail::cmdPreview_Click);
    connect(cmdEditLastImport, &QPushButton::clicked, this, &frmAutoDetail::cmdEditLastImport_Click);
    connect(cmdEditLinkInfo, &QPushButton::clicked, this, &frmAutoDetail::cmdEditLinkInfo_Click);
    connect(cmdHelp, &QPushButton::clicked, this, &frmAutoDetail::cmdHelp_Click);

    // m_sensor stays null when the ID is not found. The list then has no rows, each grid has one
    // data column, and the preview, calibration and OK handlers return at once.
    m_sensor = gSensors.Item(m_sensorId);
    if (m_sensor)
        lblSensorName->setText(m_sensor->NameWithType());
    myInitLinkList();
    myInitGrid(*mFgNama, QStringLiteral("生データ"));
    myInitGrid(*mFgJitu, m_sensor ? m_sensor->Unit(1) : QString());
    const clsLinkTms *links = m_sensor ? m_sensor->LinkTms() : nullptr;
    // Without links the count is 0, so the loop below does not run and the null pointer is not
    // used.
    setTmCount(links ? links->Count() : 0);
    for (qint32 i = 1; i <= TmCount(); ++i) {
        const clsLinkTm *link = links->Item(i);
        setSerialNum(i, link->LinkSerialNum());
        setIsAB(i, link->LinkIsAB());
        setLastImportDateTime(i, link->LastImportDateTime());
    }
    // Selects the first link at the start, because cmdEditLastImport_Click does nothing without a
    // selected row.
    if (cLViewTm->topLevelItemCount() > 0)
        cLViewTm->setCurrentItem(cLViewTm->topLevelItem(0));
    gSetupDialogFrame(this, QStringLiteral("自動取込の詳細"));
}

frmAutoDetail::~frmAutoDetail() = default;

// ---- The link list -------------------------------------------------------------

void frmAutoDetail::myInitLinkList()
{
    // The extra header becomes column 3, the one LastImportDateTime and setLastImportDateTime use.
    // The four widths belong to columns 0 to 3; at 96 dpi the 1200 twips of the serial number are
    // 80 pixels.
    m_links = std::make_unique<clsLinkTmListView>(cLViewTm, QStringList{QStringLiteral("最終取込ポイント")},
                                                  QList<int>{700, 1200, 1300, 2500});
}

qint32 frmAutoDetail::TmCount() const
{
    return m_links->Count();
}

void frmAutoDetail::setTmCount(qint32 n)
{
    m_links->setCount(n);
}

QString frmAutoDetail::SerialNum(qint32 index) const
{
    return m_links->SerialNum(index);
}

void frmAutoDetail::setSerialNum(qint32 index, const QString &v)
{
    m_links->setSerialNum(index, v);
}

QString frmAutoDetail::IsAB(qint32 index) const
{
    return m_links->IsAB(index);
}

void frmAutoDetail::setIsAB(qint32 index, const QString &v)
{
    m_links->setIsAB(index, v);
}

QDateTime frmAutoDetail::LastImportDateTime(qint32 index) const
{
    // The cell text is the only place an unsaved point is kept, so it is parsed on each call. An
    // empty or unreadable cell gives the zero date, which stands for no point.
    const std::optional<QDateTime> value = gTextToDateTime(m_links->Text(index, 3));
    return value ? *value : gZeroDate();
}

void frmAutoDetail::setLastImportDateTime(qint32 index, const QDateTime &v)
{
    // The zero date is written as an empty cell, which the getter turns back into the zero date. A
    // point at nine hours seven on 5 March 2024 is written as 2024/03/05 09:07.
    m_links->setText(index, 3, gIsZeroDate(v) ? QString() : gFormatDateTime(v, kMinuteFormat));
}

// ---- Grids and busy state ------------------------------------------------------

void frmAutoDetail::myInitGrid(clsDataGrid &grid, const QString &second)
{
    // A missing sensor counts as having no parts; the grid then still gets one data column, and
    // its header is left unset.
    const qint32 points = m_sensor ? m_sensor->Parts()->Count() : 0;
    grid.setDataRows(0);
    grid.setDataCols(points > 0 ? points : 1);
    // Row 0 is the header row and the data columns start at 1. Each header has two lines, the name
    // of the part above `second`.
    for (qint32 i = 1; i <= points; ++i)
        grid.setTextMatrix(0, i, m_sensor->SensorPartName(i) + kCrLf + second);
}

void frmAutoDetail::myBusyStart()
{
    // The preview yields to the GUI while it works, so clicks can arrive in the middle of it.
    // Everything that could start a second run or an edit is locked, since a nested run would
    // clear and refill the same m_buf. Keep this list the same as the one in myBusyEnd, or a
    // control stays disabled.
    for (QWidget *w : std::initializer_list<QWidget *>{cmdOK, cmdCancel, cmdHelp, cmdPreview, cmdEditLastImport,
                                                      cmdEditLinkInfo, cLViewTm})
        w->setEnabled(false);
    picProgMsg->ShowInFront();
    // Gives the panel a chance to be painted before the folders are read, as myLoadLists does not
    // yield between them.
    gYieldToGuiNow();
}

void frmAutoDetail::myBusyEnd()
{
    for (QWidget *w : std::initializer_list<QWidget *>{cmdOK, cmdCancel, cmdHelp, cmdPreview, cmdEditLastImport,
                                                      cmdEditLinkInfo, cLViewTm})
        w->setEnabled(true);
    // Hiding the panel also lets closeEvent and reject through again, so each way out of
    // cmdPreview_Click after myBusyStart has to come through here.
    picProgMsg->hide();
    m_progBar->ProgStop();
}

void frmAutoDetail::mySetBusyMsg(const QString &text)
{
    lblProgMsg->setText(text);
}

// Loads the lists one after another and stops at the first that fails, as each step first checks
// the result of the one before. An empty folder is skipped and leaves its pointer null. The user
// has already been told when this returns false, so callers only need to clean up and return.
bool frmAutoDetail::myLoadLists(Lists &lists)
{
    CollectionLoadResult result;
    try {
        if (!m_dirs[0].isEmpty()) {
            lists.corvane = std::make_unique<clsBlocks>();
            lists.corvane->setDataDir(m_dirs[0]);
            result = gLoadBlockFolder(*lists.corvane);
        }
        if (result.ok() && !m_dirs[1].isEmpty()) {
            lists.halvix = std::make_unique<clsBlocks>();
            lists.halvix->setDataDir(m_dirs[1]);
            result = gLoadBlockFolder(*lists.halvix);
        }
        if (result.ok() && !m_dirs[2].isEmpty()) {
            lists.cvn2 = std::make_unique<clsTerminals2>();
            lists.cvn2->setDataDir(m_dirs[2]);
            result = gLoadLoggerListFolder(*lists.cvn2);
        }
        if (result.ok() && !m_dirs[3].isEmpty()) {
            lists.pmr = std::make_unique<clsTerminals3>();
            lists.pmr->setDataDir(m_dirs[3]);
            result = gLoadLoggerListFolder(*lists.pmr);
        }
    } catch (const std::exception &) {
        // An exception is recorded as this step whichever of the lists was loading, and its own
        // text is not shown; the user gets the message of the result.
        result.step = CollectionLoadStep::BlockList;
    }
    if (result.ok())
        return true;
    gPlainMsgBox(this, result.Message(), QMessageBox::Information);
    return false;
}

// ---- Preview -------------------------------------------------------------------

void frmAutoDetail::cmdPreview_Click()
{
    if (!m_sensor)
        return;
    // Set before the panel appears, so that it does not open with the text of the run before.
    mySetBusyMsg(QStringLiteral("通信ソフトのデータフォルダを検索しています・・・"));
    myBusyStart();
    // The lists live only for this call, so each preview reads the folders again and sees files
    // written since the last one.
    Lists lists;
    if (!myLoadLists(lists)) {
        myBusyEnd();
        return;
    }
    // Set after the lists are loaded, so the early return above has no cursor to restore; both
    // ways out below restore it, because override cursors stack.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    mFgNama->setView(false);
    mFgJitu->setView(false);
    // The rows of the links are gathered in this one buffer, so it must be empty before the first
    // link is read.
    m_buf->Clear();
    try {
        clsLinkTms *links = m_sensor->LinkTms();
        for (qint32 i = 1; links && i <= links->Count(); ++i)
            myPreviewLinkTm(lists, *links->Item(i));
        // The order matters: the converted preview takes its input from the raw grid, not from
        // m_buf.
        myShowRawPreview();
        myShowJituPreview();
    } catch (const std::exception &e) {
        // The state is put back before the message is shown. Otherwise the box would appear under
        // the wait cursor with the dialog still locked.
        m_buf->Clear();
        myBusyEnd();
        mFgNama->setView(true);
        mFgJitu->setView(true);
        QApplication::restoreOverrideCursor();
        gPlainMsgBox(this, gErrorDescription(e), QMessageBox::Critical);
        return;
    }
    // Both grids are filled by now, so the buffered rows are no longer needed.
    m_buf->Clear();
    myBusyEnd();
    mFgNama->setView(true);
    mFgJitu->setView(true);
    QApplication::restoreOverrideCursor();
    if (mFgNama->DataRows() > 0)
        mFgNama->ScrollFirstRow();
    if (mFgJitu->DataRows() > 0)
        mFgJitu->ScrollFirstRow();
}

// Adds the new rows of one link to m_buf. Each check that fails tells the user and returns without
// adding anything, so the caller goes on with the next link and the preview shows the rows of
// those that could be read.
void frmAutoDetail::myPreviewLinkTm(const Lists &lists, clsLinkTm &link)
{
    const QString serial = link.LinkSerialNum();
    mySetBusyMsg(QStringLiteral("製造番号「") + serial + QStringLiteral("」のデータファイルを読み込んでいます・・・"));
    // The search comes first because the file name of the link is used only once exactly one
    // logger was found for it.
    const qint16 n = lists.search(link);
    if (n == 0) {
        gPlainMsgBox(this, QStringLiteral("製造番号「") + serial + QStringLiteral("」の情報が\r\n")
                               + QStringLiteral("通信ソフトのデータフォルダ内に見つかりませんでした。"),
                     QMessageBox::Information);
        return;
    }
    if (n >= 2) {
        gPlainMsgBox(this, QStringLiteral("製造番号「") + serial + QStringLiteral("」のロガー情報が\r\n")
                               + QStringLiteral("複数台見つかったため、ロガーを特定できませんでした。"),
                     QMessageBox::Information);
        return;
    }
    if (!gFileExists(link.LinkFileName())) {
        gPlainMsgBox(this, QStringLiteral("ファイル「") + link.LinkFileName() + QStringLiteral("」が見つかりませんでした。"),
                     QMessageBox::Warning);
        return;
    }
    clsCsvLines file;
    file.setFileName(link.LinkFileName());
    if (!file.LoadFromFile()) {
        gPlainMsgBox(this, QStringLiteral("製造番号「") + serial + QStringLiteral("」の\r\n")
                               + QStringLiteral("データファイルの読み込みに失敗しました。"),
                     QMessageBox::Information);
        return;
    }
    // The point is taken from the list and not from the link, so an edit that is not saved yet
    // already shows in the preview. This relies on the link's Index() being its row number in the
    // list. The start row counts from 1, and 0 means that there is nothing new.
    const qint32 s = clsLinkTm::SearchImportStartRow(file, LastImportDateTime(link.Index()));
    if (s == 0) {
        gPlainMsgBox(this, QStringLiteral("製造番号「") + serial + QStringLiteral("」のロガーに\r\n")
                               + QStringLiteral("新規データはありませんでした。"),
                     QMessageBox::Information);
        return;
    }
    m_progBar->ProgStart(file.Count());
    clsCsvLine raw;
    const QStringList &rows = file.Rows();
    for (qint32 i = 0; i < rows.size(); ++i) {
        // s counts from 1 and i from 0: with s = 3 the first row taken is rows[2]. Empty lines are
        // left out but still count as rows, and skipped rows also move the progress bar, so it
        // reaches the end with the file.
        if (i + 1 >= s && !rows[i].isEmpty()) {
            m_line->setLine(rows[i]);
            // A new line object for each row, so that no value of the row before can remain in it.
            // The link's channel settings turn m_line into newRaw, and only newRaw is kept.
            clsCsvLine newRaw;
            link.ApplyLinkChsInfo(*m_line, newRaw);
            m_buf->AddSort(newRaw);
        }
        m_progBar->Increment();
        gYieldToGui();
    }
}

void frmAutoDetail::myShowRawPreview()
{
    mySetBusyMsg(QStringLiteral("生データを整理しています・・・"));
    // The grid gets its full number of rows before the loop writes to them; the buffer and the
    // grid both count from 1.
    const qint32 n = m_buf->Count();
    m_progBar->ProgStart(n);
    mFgNama->setDataRows(n);
    for (qint32 i = 1; i <= n; ++i) {
        mFgNama->setCsvLine(i, m_buf->RowText(i));
        m_progBar->Increment();
        gYieldToGui();
    }
}

void frmAutoDetail::myShowJituPreview()
{
    // The raw rows are in mFgNama by now, so the buffer can be emptied and used again for the
    // converted ones. Calling this before myShowRawPreview would convert the rows of the preview
    // before.
    m_buf->Clear();
    mySetBusyMsg(QStringLiteral("計算しています・・・"));
    const qint32 n = mFgNama->DataRows();
    m_progBar->ProgStart(n);
    // Removes the converted rows of an earlier preview and returns before a sensor copy is made.
    if (n == 0) {
        mFgJitu->setDataRows(0);
        return;
    }
    std::unique_ptr<clsSensor> copy = gCreateSensorOfSameType(*m_sensor);
    // Both failures end in the same exception; cmdPreview_Click catches it, unlocks the dialog and
    // shows the text.
    if (!copy || !gCopySensorSettings(*m_sensor, *copy))
        throw KvError(QStringLiteral("センサ情報のコピーに失敗しました。"));
    for (qint32 i = 1; i <= n; ++i) {
        m_line->setLine(mFgNama->CsvLine(i));
        // The copy converts the line and adds its result to m_buf, one raw line at a time from the
        // top of the grid.
        copy->AddByNama(*m_buf, *m_line, nullptr);
        mySetBusyMsg(QStringLiteral("計算しています・・・ (") + QString::number(i) + QStringLiteral("/")
                     + QString::number(n) + QStringLiteral(")"));
        m_progBar->Increment();
        gYieldToGui();
    }
    mySetBusyMsg(QStringLiteral("プレビューを作成しています・・・"));
    mFgJitu->LoadFromBuffer(*m_sensor, *m_buf, false);
    mFgJitu->SetViewData(*m_sensor, 1);
}

// ---- Editing -------------------------------------------------------------------

void frmAutoDetail::cmdEditLastImport_Click()
{
    QTreeWidgetItem *item = cLViewTm->currentItem();
    // In Qt the current row need not be selected, so both are checked before a row is edited.
    if (!item || !item->isSelected())
        return;
    // Qt counts the items from 0 and the accessors of this class from 1, so the first item is
    // index 1.
    const qint32 index = cLViewTm->indexOfTopLevelItem(item) + 1;
    frmAutoDetail_Edit editor(this);
    editor.setLastImportDateTime(LastImportDateTime(index));
    editor.exec();
    // Changes only the list. The link gets the new point in cmdOK_Click, and cancelling this
    // dialog drops it.
    if (!editor.IsCancel())
        setLastImportDateTime(index, editor.LastImportDateTime());
}

void frmAutoDetail::cmdEditLinkInfo_Click()
{
    if (!m_sensor)
        return;
    const bool cancelled = gShowSensorCalibration(this, m_sensor, mFgNama);
    // New calibration values make converted rows on view out of date, so the preview is run again.
    // With no converted rows there is nothing to refresh.
    if (!cancelled && mFgJitu->DataRows() > 0)
        cmdPreview_Click();
}

// Loads the lists again, searches each link and tells the user about loggers that are missing or
// ambiguous. If the lists cannot be loaded, nothing is stored and the dialog stays open.
void frmAutoDetail::cmdOK_Click()
{
    if (!m_sensor)
        return;
    Lists lists;
    if (!myLoadLists(lists))
        return;
    clsLinkTms *links = m_sensor->LinkTms();
    for (qint32 i = 1; links && i <= links->Count(); ++i) {
        clsLinkTm *link = links->Item(i);
        qint16 n = 0;
        try {
            n = lists.search(*link);
        } catch (const std::exception &) {
            // A search that throws is handled like an ambiguous one, so one bad link does not keep
            // the others from being stored.
            n = 2;
        }
        const QString serial = link->LinkSerialNum();
        if (n == 0)
            gPlainMsgBox(this, QStringLiteral("製造番号「") + serial + QStringLiteral("」の情報が\r\n")
                                   + QStringLiteral("通信ソフトのデータフォルダ内に見つかりませんでした。"),
                         QMessageBox::Information);
        else if (n >= 2)
            gPlainMsgBox(this, QStringLiteral("製造番号「") + serial + QStringLiteral("」のロガー情報が\r\n")
                                   + QStringLiteral("複数台見つかったため、ロガーを特定できません。"),
                         QMessageBox::Information);
        // Reached whatever the search found: the messages above only inform, and the point from
        // the list is stored in each case.
        link->setLastImportDateTime(LastImportDateTime(link->Index()));
    }
    clsSaveReport saved;
    saved.Check(m_sensor->SaveSensorParameter(), m_sensor->DataDir() + QStringLiteral("sensor.ini"));
    // The dialog stays open with the edits while the file did not take them.
    if (!saved.Report(this))
        return;
    clsModalDialog::cmdOK_Click();
}

void frmAutoDetail::cmdHelp_Click()
{
    gShowHelpTopic(1090200);
}

void frmAutoDetail::closeEvent(QCloseEvent *event)
{
    // The preview yields to the GUI, so a close request can arrive while it is still using the
    // widgets and buffers. It is ignored until myBusyEnd hides the panel.
    if (picProgMsg->isVisible()) {
        event->ignore();
        return;
    }
    clsModalDialog::closeEvent(event);
}

void frmAutoDetail::reject()
{
    // The Escape key reaches a QDialog through reject without a close event, so the busy check is
    // needed here too.
    if (picProgMsg->isVisible())
        return;
    clsModalDialog::reject();
}
