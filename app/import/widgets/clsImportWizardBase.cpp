/*
 * Lets the user pick a CSV file, previews it in the derived wizard's grid, then feeds the grid's
 * rows to a sensor and saves its data file. A click in the file list leads to myAnalyzeFile, which
 * tags the item with the outcome, and myCheckFilePage reads that tag back. Long work runs between
 * myProcStart and myProcEnd and calls myService to keep the window responding; the shown progress
 * panel is itself the busy flag. The file page, progress area and buttons must be built before
 * busy mode starts, as it uses their widgets unchecked.
 */
#include "import/widgets/clsImportWizardBase.h"

#include "alarm/modAlarm.h"
#include "core/clsIniFile.h"
#include "core/KvError.h"
#include "core/modDateText.h"
#include "core/modNumberText.h"
#include "core/modScreenUnits.h"
#include "core/modGlobals.h"
#include "core/modIniFileIO.h"
#include "core/modMain.h"
#include "core/modVocabulary.h"
#include "core/widgets/clsFrontPanel.h"
#include "core/widgets/clsSaveReport.h"
#include "core/widgets/modMainForm.h"
#include "core/widgets/modMainWidgets.h"
#include "core/widgets/modPlainMsgBox.h"
#include "import/clsImportCheckpoint.h"
#include "model/clsSensor.h"
#include "model/clsSensors.h"
#include "model/widgets/clsDataGrid.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTextCursor>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// One value for all wizards of the process, in milliseconds.
int s_yieldMs = 50;

// The one tag value that blocks an import; an empty tag passes.
const QString kFail = QStringLiteral("FAIL");
constexpr int kTagRole = Qt::UserRole;

// The wait cursor for the life of the object.
class WaitCursor
{
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    // A copy would restore the cursor a second time for one override, and Qt keeps the overrides
    // as a stack.
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

} // namespace

void clsImportWizardBase::setYieldIntervalMs(int ms)
{
    s_yieldMs = ms;
}

clsImportWizardBase::clsImportWizardBase(QWidget *parent, clsCsvFileAnalyzer::Kind kind)
    : clsModalDialog(parent, false), m_analyzer(kind)
{
    setWindowIcon(gMainFormIcon());
    cTimer = new QTimer(this);
    cTimer->setObjectName(QStringLiteral("cTimer"));
    cTimer->setInterval(50);
    cTimer->setSingleShot(true);
}

clsImportWizardBase::~clsImportWizardBase() = default;

void clsImportWizardBase::myInitSensor(const QString &sensorId)
{
    // May be null; the label is then empty and myImport returns at once.
    m_sensor = gSensors.Item(sensorId);
    lblSensorName = gNewLabel(this, QStringLiteral("lblSensorName"), m_sensor ? m_sensor->NameWithType() : QString());
}

QGroupBox *clsImportWizardBase::myNewFilePage(const QString &name)
{
    auto *page = new QGroupBox(QStringLiteral("ファイルの選択"), this);
    page->setObjectName(name);
    auto *layout = new QVBoxLayout(page);

    lblLinkTmMsg = gNewLabel(page, QStringLiteral("lblLinkTmMsg"), QStringLiteral("インポートするファイルを選択してください。"));
    lblLinkTmMsg->setWordWrap(true);
    layout->addWidget(lblLinkTmMsg);

    auto *dirRow = new QHBoxLayout;
    txtDataDir = new QLineEdit(page);
    txtDataDir->setObjectName(QStringLiteral("txtDataDir"));
    txtDataDir->setReadOnly(true);
    dirRow->addWidget(txtDataDir, 1);
    cmdChangeDir = gNewButton(page, QStringLiteral("cmdChangeDir"), QStringLiteral("フォルダ変更(&F)..."));
    connect(cmdChangeDir, &QPushButton::clicked, this, [this] { myChangeDir(); });
    dirRow->addWidget(cmdChangeDir);
    layout->addLayout(dirRow);

    cLViewFile = new QTreeWidget(page);
    cLViewFile->setObjectName(QStringLiteral("cLViewFile"));
    cLViewFile->setRootIsDecorated(false);
    // m_lastAnalyzed is a row number, so the rows must stay in the order they were listed in.
    cLViewFile->setSortingEnabled(false);
    cLViewFile->setHeaderLabels({QStringLiteral("ファイル名"), QStringLiteral("サイズ"), QStringLiteral("更新日時")});
    cLViewFile->setColumnWidth(0, gTwipsToPixels(2300));
    cLViewFile->setColumnWidth(1, gTwipsToPixels(800));
    cLViewFile->setColumnWidth(2, gTwipsToPixels(1600));
    cLViewFile->headerItem()->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    connect(cLViewFile, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) {
        // A click on the row noted last is dropped, so the same file is not read and analysed
        // again.
        if (item && !myIsBusy() && cLViewFile->indexOfTopLevelItem(item) != m_lastAnalyzed)
            myAnalyzeFile(item);
    });
    layout->addWidget(cLViewFile);

    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    layout->addWidget(new QLabel(QStringLiteral("ファイルプレビュー"), page));
    txtFile = new QPlainTextEdit(page);
    txtFile->setObjectName(QStringLiteral("txtFile"));
    txtFile->setReadOnly(true);
    txtFile->setLineWrapMode(QPlainTextEdit::NoWrap);
    // The text is inserted in pieces, and an undo history would keep a record of them all.
    txtFile->setUndoRedoEnabled(false);
    txtFile->setFont(fixed);
    layout->addWidget(txtFile, 1);
    txtLog = new QPlainTextEdit(page);
    txtLog->setObjectName(QStringLiteral("txtLog"));
    txtLog->setReadOnly(true);
    txtLog->setFont(fixed);
    layout->addWidget(txtLog, 1);
    return page;
}

void clsImportWizardBase::myNewProgressArea()
{
    picProgMsg = new clsFrontPanel(this, gTwipsToPixels(6015, logicalDpiX()));
    picProgMsg->setObjectName(QStringLiteral("picProgMsg"));
    picProgMsg->setFocusPolicy(Qt::StrongFocus);
    auto *layout = new QVBoxLayout(picProgMsg);
    lblProgMsg = gNewLabel(picProgMsg, QStringLiteral("lblProgMsg"), QStringLiteral("処理中"));
    lblProgMsg->setWordWrap(true);
    layout->addWidget(lblProgMsg);
    cProgBar = new QProgressBar(picProgMsg);
    cProgBar->setObjectName(QStringLiteral("cProgBar"));
    layout->addWidget(cProgBar);
    m_progBar.SetControl(cProgBar);
}

void clsImportWizardBase::myNewCommonButtons()
{
    cmdHelp = gNewButton(this, QStringLiteral("cmdHelp"), QStringLiteral("ヘルプ(&H)"));
    cmdBack = gNewButton(this, QStringLiteral("cmdBack"), QStringLiteral("<< 戻る(&B)"));
    cmdNext = gNewButton(this, QStringLiteral("cmdNext"), QStringLiteral("次へ(&N) >>"));
    cmdCancel = myNewCancelButton();
}

// ---- Selected file --------------------------------------------------------------

QTreeWidgetItem *clsImportWizardBase::mySelectedItem() const
{
    // Null before the file page is built as well as without a selection; the three public getters
    // turn that into "", 0 and false.
    if (!cLViewFile)
        return nullptr;
    const QList<QTreeWidgetItem *> sel = cLViewFile->selectedItems();
    return sel.isEmpty() ? nullptr : sel.first();
}

QString clsImportWizardBase::SelectedFileName() const
{
    const QTreeWidgetItem *item = mySelectedItem();
    // No separator is added, so the folder text must end with "/": "/data/" and "a.csv" give
    // "/data/a.csv".
    return item ? txtDataDir->text() + item->text(0) : QString();
}

qint32 clsImportWizardBase::SelectedFileSize() const
{
    const QTreeWidgetItem *item = mySelectedItem();
    // Read back from the text that myListCsvFiles put in the size column; the item holds no number
    // of its own.
    return item ? clsCsvFileAnalyzer::SizeFromText(item->text(1)) : 0;
}

bool clsImportWizardBase::SelectedFileAnalyzeResult() const
{
    const QTreeWidgetItem *item = mySelectedItem();
    return item && item->data(0, kTagRole).toString() != kFail;
}

// ---- File page ----------------------------------------------------------------------

void clsImportWizardBase::myShowFolderMissing(const QString &folder)
{
    cLViewFile->clear();
    txtDataDir->setText(QStringLiteral("フォルダ「") + folder + QStringLiteral("」が見つかりませんでした。"));
    QPalette pal = txtDataDir->palette();
    pal.setColor(QPalette::Text, QColor(255, 0, 0));
    txtDataDir->setPalette(pal);
}

void clsImportWizardBase::myListCsvFiles(const QString &folder, const QString &prefix)
{
    cLViewFile->clear();
    if (!gFolderExists(folder)) {
        myShowFolderMissing(folder);
        return;
    }
    txtDataDir->setText(folder);
    // A default palette takes away the red that myShowFolderMissing may have left.
    txtDataDir->setPalette(QPalette());
    {
        WaitCursor wait;
        const QList<clsCsvFileAnalyzer::FileEntry> files = clsCsvFileAnalyzer::ListCsvFiles(folder, prefix);
        QList<QTreeWidgetItem *> items;
        items.reserve(files.size());
        for (const clsCsvFileAnalyzer::FileEntry &f : files) {
            auto *item = new QTreeWidgetItem({f.name, clsCsvFileAnalyzer::SizeText(f.size),
                                              gFormatDateTime(f.modified, QStringLiteral("yyyy/mm/dd hh:nn"))});
            item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
            item->setData(0, kTagRole, QString());
            items.append(item);
        }
        // Added in one call, so the view takes in the whole list at once instead of item by item.
        cLViewFile->addTopLevelItems(items);
    }
    const int count = cLViewFile->topLevelItemCount();
    if (count > 0) {
        QTreeWidgetItem *last = cLViewFile->topLevelItem(count - 1);
        cLViewFile->setCurrentItem(last);
        cLViewFile->scrollToItem(last);
        // The last row is selected and noted here but not analysed, so the caller follows up with
        // myAnalyzeSelected or myAnalyzeFile; a click on this row counts as a repeat.
        m_lastAnalyzed = count - 1;
    } else {
        txtFile->clear();
        txtLog->clear();
    }
}

void clsImportWizardBase::myAnalyzeSelected()
{
    // Without a selection this passes null, which myAnalyzeFile ignores.
    myAnalyzeFile(mySelectedItem());
}

void clsImportWizardBase::myAnalyzeFile(QTreeWidgetItem *item)
{
    if (!item)
        return;
    // Has to come before the size test below, because SelectedFileSize reads the selected item and
    // not the parameter.
    cLViewFile->setCurrentItem(item);
    // Noted before the outcome is known, so clicking a failed file again does not retry it.
    m_lastAnalyzed = cLViewFile->indexOfTopLevelItem(item);
    const QString path = txtDataDir->text() + item->text(0);
    if (!gFileExists(path)) {
        txtFile->setPlainText(QStringLiteral("ファイル「") + path + QStringLiteral("」が見つかりませんでした。"));
        // The analysis grid still holds the rows of the file analysed
        // before: this file must not be imported under them.
        item->setData(0, kTagRole, kFail);
        return;
    }
    // The size column is in KB: a file shown as 100 is read without busy mode, one shown as 101
    // with it.
    const bool large = SelectedFileSize() > 100;
    bool busy = false;
    try {
        WaitCursor wait;
        const QString text = clsCsvFileAnalyzer::ReadFileText(path);
        const QStringList lines = clsCsvFileAnalyzer::SplitLines(text);
        if (large) {
            mySetProgMsg(QStringLiteral("ファイルの内容を解析しています・・・"));
            myProcStart(qint32(lines.size()));
            // Remembers that myProcStart ran, so that both the normal end and the handler know
            // whether busy mode has to be ended.
            busy = true;
            // myProcStart has just enabled Cancel, but the analysis does not look at
            // m_cancelRequested, so the button is switched off until myProcEnd.
            cmdCancel->setEnabled(false);
        }
        myShowFileText(text);
        const bool ok = myAnalyzeLines(lines);
        item->setData(0, kTagRole, ok ? QString() : kFail);
        if (busy)
            myProcEnd();
    } catch (const std::exception &e) {
        // Leaving the try block has already restored the cursor; busy mode has no such guard and
        // must end before the message box opens.
        if (busy)
            myProcEnd();
        item->setData(0, kTagRole, kFail);
        myShowWarning(QStringLiteral("プレビュー作成途中で、エラーが発生しました。") + kCrLf +
                      gErrorDescription(e));
    }
}

void clsImportWizardBase::myShowFileText(const QString &text)
{
    // A large file goes into the view in pieces of whole lines, so that
    // the user interface is serviced in between.
    constexpr qsizetype kPiece = 64 * 1024;
    txtFile->clear();
    QTextCursor cursor(txtFile->document());
    qsizetype from = 0;
    while (from < text.size()) {
        // Counted in characters: with a line feed at 65599 in a longer text, the first piece is 0
        // to 65599 and the next starts at 65600.
        qsizetype to = from + kPiece;
        if (to >= text.size()) {
            to = text.size();
        } else {
            // Without another line feed the whole rest goes in as one piece. The end is beyond the
            // start in either case, so the loop moves on.
            const qsizetype lf = text.indexOf(QLatin1Char('\n'), to);
            to = lf < 0 ? text.size() : lf + 1;
        }
        cursor.movePosition(QTextCursor::End);
        cursor.insertText(text.mid(from, to - from));
        from = to;
        if (myIsBusy())
            myService();
    }
}

bool clsImportWizardBase::myAnalyzeLines(const QStringList &lines)
{
    txtLog->clear();
    clsDataGrid &grid = myAnalysisGrid();
    // Room for the case that each line is recognised, since rows are written while the analysis
    // runs. Afterwards the grid is cut to the analyzer's count: 500 lines with 480 rows reported
    // end as 480.
    grid.setDataRows(qint32(lines.size()));
    const bool busy = myIsBusy();
    const bool ok = m_analyzer.AnalyzeLines(
        lines, [this](const clsCsvLine &row, qint32 r) { mySetGridRow(row, r); },
        [this, busy] {
            // A small file is read without busy mode, and so without the
            // guards that make servicing the user interface safe.
            if (busy) {
                m_progBar.Increment();
                myService();
            }
        });
    txtFile->moveCursor(QTextCursor::Start);
    grid.setDataRows(m_analyzer.Rows());
    myAddLog(m_analyzer.Log());
    // myAddLog leaves the cursor at the end; this brings the start of the log back into view.
    txtLog->moveCursor(QTextCursor::Start);
    return ok;
}

bool clsImportWizardBase::myCheckFilePage()
{
    // Tested first, because a missing selection also makes SelectedFileAnalyzeResult false and
    // would get the wrong message.
    if (SelectedFileName().isEmpty()) {
        myShowWarning(QStringLiteral("インポートするファイルが選択されていません。"));
        return false;
    }
    if (!SelectedFileAnalyzeResult()) {
        myShowWarning(QStringLiteral("選択されているファイルは、解析に失敗しているためインポートできません。"));
        return false;
    }
    return true;
}

void clsImportWizardBase::myChangeDir()
{
    if (myIsBusy())
        return;
    const QString path = gShowOpenFileDialog(
        gReadLastDir(), QStringLiteral("すべてのファイル (*.*)|*.*|CSVテキストファイル (*.csv)|*.csv"), 2, this);
    if (path.isEmpty())
        return;
    // The "/" stays with the folder, as the path building needs it: "/data/x.csv" has its last "/"
    // at 5 and splits into "/data/" and "x.csv".
    const qsizetype cut = path.lastIndexOf(QLatin1Char('/'));
    const QString folder = path.left(cut + 1);
    const QString name = path.mid(cut + 1);
    // A last folder that could not be saved is reported, but the listing goes on all the same.
    clsSaveReport saved;
    saved.Check(gWriteLastDir(folder), gIniFile.FileName());
    saved.Report(this);
    myListCsvFiles(folder, QString());
    // myListCsvFiles has selected the last row, so the selection is moved to the file the user
    // chose.
    for (int i = 0; i < cLViewFile->topLevelItemCount(); ++i) {
        if (cLViewFile->topLevelItem(i)->text(0) == name) {
            myAnalyzeFile(cLViewFile->topLevelItem(i));
            return;
        }
    }
}

// ---- Busy mode ---------------------------------------------------------------------

void clsImportWizardBase::myAddLog(const QString &text)
{
    txtLog->moveCursor(QTextCursor::End);
    // replace works in place, hence the copy of the const argument.
    txtLog->insertPlainText(QString(text).replace(kCrLf, QStringLiteral("\n")));
}

void clsImportWizardBase::mySetProgMsg(const QString &text)
{
    lblProgMsg->setText(text);
}

void clsImportWizardBase::myProcStart(qint32 count)
{
    for (QWidget *b : myBusyControls()) {
        // The state before busy mode is kept on the control itself, so a button that was disabled
        // stays so afterwards. Calls must not be nested: a second one would overwrite this record
        // with the disabled state.
        b->setProperty("kvTag", b->isEnabled() ? QStringLiteral("1") : QStringLiteral("0"));
        b->setEnabled(false);
    }
    // Comes after the loop, which has disabled Cancel along with the other buttons.
    cmdCancel->setEnabled(true);
    // From here on myIsBusy is true, so the guards hold before any events are processed below.
    picProgMsg->ShowInFront();
    if (m_focusProgress)
        picProgMsg->setFocus();
    // Reset before the events are processed, so that a click on Cancel during that first pass is
    // not lost.
    m_cancelRequested = false;
    m_progBar.ProgStart(count);
    // Gives the panel a chance to be painted before the caller's loop takes over the thread.
    QCoreApplication::processEvents();
    m_sinceYield.restart();
}

void clsImportWizardBase::myProcEnd()
{
    for (QWidget *b : myBusyControls())
        b->setEnabled(b->property("kvTag").toString() == QLatin1String("1"));
    // Hiding the panel is what ends busy mode for myIsBusy.
    picProgMsg->hide();
    m_progBar.ProgStop();
}

QList<QWidget *> clsImportWizardBase::myBusyControls() const
{
    // The file list and the folder change too: a click on another file
    // would select it while the grid still fills with this one's rows.
    QList<QWidget *> out;
    for (QPushButton *b : myBusyButtons())
        out.append(b);
    out.append(cLViewFile);
    out.append(cmdChangeDir);
    return out;
}

bool clsImportWizardBase::myIsBusy() const
{
    // isHidden tells whether the panel itself was hidden; isVisible would also be false while the
    // dialog around it is not shown.
    return picProgMsg && !picProgMsg->isHidden();
}

void clsImportWizardBase::myService()
{
    // With 50 ms set, a call after 49 ms returns and one after 50 ms goes on. A timer that was
    // never started does not hold the call back.
    if (m_sinceYield.isValid() && m_sinceYield.elapsed() < s_yieldMs)
        return;
    // User input is handled inside this call, so a click on Cancel sets m_cancelRequested here and
    // the caller's loop sees it on return.
    QCoreApplication::processEvents();
    // Restarted afterwards, so the time spent on the events does not count towards the next
    // interval.
    m_sinceYield.restart();
}

QString clsImportWizardBase::myProgressCount(qint32 i, qint32 n)
{
    return QStringLiteral(" (") + gFormatZeroPadded(i, 5) + QStringLiteral(" / ") + gFormatZeroPadded(n, 5) +
           QStringLiteral(")");
}

void clsImportWizardBase::myShowWarning(const QString &text)
{
    gPlainMsgBox(this, text, QMessageBox::Warning);
}

// ---- Cancel and closing -----------------------------------------------------------

void clsImportWizardBase::cmdCancel_Click()
{
    if (myIsBusy()) {
        // Just a request: the running import ends its loop, saves and closes the wizard itself.
        m_cancelRequested = true;
        return;
    }
    // Runs before the base class hides the dialog, while the wizard is still shown.
    myOnClosing();
    clsModalDialog::cmdCancel_Click();
}

void clsImportWizardBase::closeEvent(QCloseEvent *event)
{
    // Not accepted in either case: when idle, the Cancel path hides the wizard, so the close box
    // also runs myOnClosing.
    event->ignore();
    if (myIsBusy())
        return;
    cmdCancel_Click();
}

// ---- Import ------------------------------------------------------------------------

void clsImportWizardBase::myImport(clsDataGrid &rowsGrid, qint32 progressMax, bool raw,
                                   const QList<clsDataGrid *> &grids)
{
    if (!m_sensor)
        return;
    m_buffer.Clear();
    if (gPlainMsgBox(this, QStringLiteral("この内容でインポートを実行します。\r\nよろしいですか？"), QMessageBox::Question,
                     QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    // Once the views are switched off below, each way out of this method has to call this, or the
    // grids stay switched off.
    const auto drawAgain = [&grids] {
        for (clsDataGrid *g : grids)
            g->setView(true);
    };
    for (clsDataGrid *g : grids)
        g->setView(false);
    mySetProgMsg(QStringLiteral("インポートを実行しています・・・"));
    // Also clears m_cancelRequested, so the tests further down concern this run.
    myProcStart(progressMax);

    m_buffer.setFileName(m_sensor->FileNameData());
    if (!m_buffer.LoadFromFile()) {
        // Nothing has been changed yet, so there is nothing to roll back, and the wizard stays
        // open.
        m_buffer.Clear();
        myProcEnd();
        drawAgain();
        gPlainMsgBox(this, QStringLiteral("データファイルの読み込みに失敗しました。"), QMessageBox::Information);
        return;
    }
    // Cleared so that the flag, when seen in the loop, comes from a row added there.
    m_buffer.setIsBackupExec(false);
    m_buffer.setBackupDir(m_sensor->DataDir());

    // Must be made before the first row is added, because adding rows changes the sensor's last
    // line, which Rollback puts back.
    clsImportCheckpoint checkpoint(*m_sensor);
    bool backupDone = false;
    bool backupFailed = false;
    QString error;
    const qint32 count = rowsGrid.DataRows();
    try {
        // Grid rows count from 1, so the last one is count itself.
        for (qint32 i = 1; i <= count; ++i) {
            m_row.setLine(rowsGrid.CsvLine(i));
            if (raw)
                m_sensor->AddByNama(m_buffer, m_row, &gAlarm);
            else
                m_sensor->AddByJitu(m_buffer, m_row, &gAlarm);
            // Adding a row can move older data to the backup when the buffer is full, so this is
            // looked at after each row.
            if (m_buffer.IsBackupExec()) {
                gLogNormal.Add(0, m_sensor->NameWithType() + QStringLiteral("：データ数が最大行数に達しました。"));
                // A zero date stands for a backup that could not be written.
                if (!gIsZeroDate(m_buffer.BackupDateTime())) {
                    gLogNormal.Add(0, gFormatDateTime(m_buffer.BackupDateTime(), QStringLiteral("yyyy年mm月")) +
                                          QStringLiteral("のデータをバックアップへ移動しました。"));
                } else {
                    gLogNormal.Add(1, QStringLiteral("バックアップファイルへの出力に失敗しました。"));
                    // Stays set even if a later backup in the same run succeeds, so the closing
                    // message reports the failure.
                    backupFailed = true;
                }
                // Reset here so that a second backup in the same run is noticed as well.
                m_buffer.setIsBackupExec(false);
                backupDone = true;
            }
            // With 25 rows the display changes at 10 and 20, and a click on Cancel can be picked
            // up at those rows.
            if (i % 10 == 0) {
                mySetProgMsg(QStringLiteral("インポートを実行しています・・・") + myProgressCount(i, count));
                m_progBar.setPos(i);
                myService();
            }
            // Stops after the current row. The rows added so far stay in the buffer and are saved
            // below, so cancelling keeps them and does not undo the import.
            if (m_cancelRequested)
                break;
        }
    } catch (const std::exception &e) {
        // Kept as text and handled after the loop; an empty string there means no row failed.
        error = gErrorDescription(e);
    }

    if (!error.isEmpty()) {
        // Nothing is written after a failed row: the data file stays as it
        // was and the sensor's last line goes back.
        checkpoint.Rollback();
        m_buffer.Clear();
        myProcEnd();
        drawAgain();
        gLogNormal.Add(1, m_sensor->NameWithType() + QStringLiteral("：データのインポートに失敗しました。"));
        gPlainMsgBox(this, QStringLiteral("データのインポート途中で、エラーが発生しました。\r\n") + error,
                     QMessageBox::Warning);
        // The wizard stays open, since this return skips the closing call at the end.
        return;
    }

    // One save for the whole run, reached after a complete or a cancelled loop.
    const bool saved = m_buffer.SaveToFile(0);
    if (saved)
        checkpoint.Commit();
    else
        checkpoint.Rollback();
    m_buffer.Clear();
    // Busy mode ends before the messages below, so the panel is gone and the controls are restored
    // when they open.
    myProcEnd();
    drawAgain();
    if (!saved) {
        gLogNormal.Add(1, m_sensor->NameWithType() + QStringLiteral("：データファイルの保存に失敗しました。"));
        gPlainMsgBox(this, QStringLiteral("データファイルの保存に失敗しました。"), QMessageBox::Warning);
    }
    // Told apart from the result of the save: data may have gone to the backup even when the save
    // failed.
    if (backupDone) {
        gPlainMsgBox(this,
                     backupFailed ? QStringLiteral("データのインポート途中でデータ数が最大行数に達しましたが、\r\n"
                                                   "バックアップファイルへの出力に失敗しました。")
                                  : QStringLiteral("データのインポート途中でデータ数が最大行数に達したため、\r\n"
                                                   "一部データがバックアップファイルに移動されました。"),
                     QMessageBox::Information);
    }
    // myProcEnd leaves the flag as it was, so it can still be read here.
    if (m_cancelRequested)
        gPlainMsgBox(this, QStringLiteral("インポートを中断しました。"), QMessageBox::Information);
    // A cancelled import and a failed save end here too, closing the wizard as OK does.
    clsModalDialog::cmdOK_Click();
}
