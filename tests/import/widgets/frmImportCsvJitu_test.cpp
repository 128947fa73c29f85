/*
 * Drives the wizard that imports CSV files of actual values, from the file page through the
 * preview page to the stored data file. open() names the sensor in the shared arguments and shows
 * the window, which analyses the file found in the csv folder. importFromPage1() goes on to the
 * preview, prepares the box answers and starts the import. The outcome is read back from
 * j_data.csv, the box texts and the log, for good files, cancelled runs, unreadable data and a
 * full data file.
 */
#include "import/widgets/frmImportCsvJitu.h"

#include "ModalDriver.h"
#include "WizardTest.h"
#include "core/clsDlgArgs.h"
#include "core/clsTextReader.h"
#include "core/modGlobals.h"
#include "core/modMain.h"
#include "model/widgets/clsDataGrid.h"

#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// Three points: the first line has a field too many, the second too few.
const char *const kActualFile = "2024/01/01 00:00,1.5,2,3,4\r\n"
                                "2024/01/01 01:00,100000\r\n"
                                "2024/01/01 02:00:30,1e1,,-2.250\r\n";
// What the preview makes of the three lines: the fourth value is dropped, missing cells stay
// empty, 100000 becomes OVER_F, the seconds are cut off, 1e1 becomes 10 and -2.250 becomes -2.25.
const QStringList kActualRows{"2024/01/01 00:00,1.5,2,3", "2024/01/01 01:00,OVER_F,,", "2024/01/01 02:00,10,,-2.25"};

class JituTest : public WizardTest
{
protected:
    // Three measuring points without a logger link are enough here, as the columns of the file go
    // straight to the points.
    void SetUp() override
    {
        WizardTest::SetUp();
        s = addTilt("KS0001", 3);   // no logger link
    }
    // The argument must be set before the window is constructed. Files for the wizard have to be
    // written before this call, because the list is filled when the window loads.
    std::unique_ptr<frmImportCsvJitu> open()
    {
        gDlgArgs.Arg1 = QStringLiteral("KS0001");
        auto w = std::make_unique<frmImportCsvJitu>();
        showLoaded(w.get());
        return w;
    }
    static QPushButton *button(QWidget *w, const char *name) { return w->findChild<QPushButton *>(name); }
    static clsDataGrid *grid(QWidget *w) { return w->findChild<clsDataGrid *>(); }
    // isVisible() is false while the window itself is hidden, so after an import has closed the
    // wizard this gives 0 whatever page was last shown.
    static int page(QWidget *w) { return w->findChild<QGroupBox *>("fraBase1")->isVisible() ? 1 : 0; }
    // A data file of n rows every 10 minutes from 2020/01/01 00:00.
    void writeLargeDataFile(int n)
    {
        QString text;
        text.reserve(n * 32);
        QDateTime t(QDate(2020, 1, 1), QTime(0, 0));
        // Ten-minute steps give 144 rows a day, the number the row cap test counts with.
        for (int i = 0; i < n; ++i, t = t.addSecs(600))
            text += t.toString("yyyy/MM/dd HH:mm") + ",1,2,3,0,0,0,0,0,0\r\n";
        dir.writeCp932("KS0001/j_data.csv", text);
    }
    // Starts on the file page in spite of its name. The answers are prepared after the page change
    // and before the click that raises the boxes. A failed assertion leaves this helper but not
    // the calling test.
    void importFromPage1(QWidget *w, std::initializer_list<int> answers)
    {
        button(w, "cmdNext")->click();
        ASSERT_EQ(page(w), 1);
        answerBoxes(answers);
        button(w, "cmdImport")->click();
    }

    clsSensor_Keisya *s = nullptr;
};

TEST_F(JituTest, ActualValuesOfTheMeasuringPointsAreImported)
{
    dir.writeCp932("csv/a.csv", kActualFile);
    auto w = open();
    EXPECT_EQ(w->windowTitle(), "CSVテキストファイルのインポート（実データ）");
    EXPECT_EQ(w->findChild<QLabel *>("lblLinkTmMsg")->text(), "インポートするファイルを選択してください。");
    EXPECT_TRUE(button(w.get(), "cmdChangeDir")->isVisible());
    EXPECT_EQ(page(w.get()), 0);
    EXPECT_FALSE(button(w.get(), "cmdImport")->isEnabled());
    EXPECT_FALSE(button(w.get(), "cmdBack")->isEnabled());
    EXPECT_TRUE(button(w.get(), "cmdNext")->isDefault());
    clsDataGrid *g = grid(w.get());
    ASSERT_EQ(g->DataCols(), 3);
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(g->TextMatrix(0, i), s->HeaderName(i, 1, true));
    EXPECT_EQ(gridRows(*g), kActualRows);
    // The count of 4 comes from the longest line of the file, though the grid has just three value
    // columns for the sensor.
    EXPECT_TRUE(w->findChild<QPlainTextEdit *>("txtLog")->toPlainText().contains("データ数：3\n測定点数：4\n"));

    button(w.get(), "cmdNext")->click();
    EXPECT_EQ(page(w.get()), 1);
    EXPECT_TRUE(button(w.get(), "cmdImport")->isEnabled());
    EXPECT_TRUE(button(w.get(), "cmdImport")->isDefault());
    EXPECT_FALSE(button(w.get(), "cmdNext")->isEnabled());
    // Going back and forward again must not spoil the preview; the import below starts from the
    // file page once more.
    button(w.get(), "cmdBack")->click();
    EXPECT_EQ(page(w.get()), 0);

    importFromPage1(w.get(), {QMessageBox::Yes});
    EXPECT_EQ(boxTexts(), QStringList{"この内容でインポートを実行します。\nよろしいですか？"});
    EXPECT_FALSE(w->isVisible());
    EXPECT_FALSE(w->IsCancel());
    EXPECT_EQ(fileLines("KS0001/j_data.csv"), expectedRows(*s, {}, kActualRows, false));
    EXPECT_TRUE(fileLines("KS0001/j_data.csv").value(1).startsWith("2024/01/01 01:00,OVER_F,,,"));
}

TEST_F(JituTest, NoFileOrAFailedFileStaysOnTheFilePage)
{
    auto w = open();
    answerBoxes({QMessageBox::Ok});
    button(w.get(), "cmdNext")->click();
    EXPECT_EQ(boxTexts(), QStringList{"インポートするファイルが選択されていません。"});

    // One good line does not save the file: the ten unreadable ones after it make the analysis
    // fail.
    QString bad = "2024/01/01 00:00,1\r\n";
    for (int i = 0; i < 10; ++i)
        bad += "2024/01/01 00:10,abc\r\n";
    dir.writeCp932("csv/a.csv", bad);
    // A new window is opened because the first one was loaded before the file existed.
    auto again = open();
    answerBoxes({QMessageBox::Ok});
    button(again.get(), "cmdNext")->click();
    EXPECT_EQ(boxTexts(), QStringList{"選択されているファイルは、解析に失敗しているためインポートできません。"});
    EXPECT_EQ(page(again.get()), 0);
    again->close();
    EXPECT_TRUE(again->IsCancel());
}

TEST_F(JituTest, HelpOpensTheWizardsOwnPage)
{
    QDir().mkpath(dir.file("help"));
    dir.write("help/1060400.html", "x");
    // Folder and opener are global. The opener is replaced to collect the page name without
    // starting a browser, and both are put back before the check.
    gSetHelpDir(dir.file("help"));
    QStringList opened;
    gSetHelpOpener([&](const QUrl &url) { opened.append(url.fileName()); });
    auto w = open();
    button(w.get(), "cmdHelp")->click();
    gSetHelpOpener({});
    gSetHelpDir(QString());
    EXPECT_EQ(opened, QStringList{"1060400.html"});
}

TEST_F(JituTest, CancelledImportKeepsTheRowsUpToTheNextTenth)
{
    QString text;
    // Row i has day i + 1 and value i * 0.5, so the tenth row is 2024/05/10 with 4.5, the last one
    // expected after the cancel.
    for (int i = 0; i < 23; ++i)
        text += QString("2024/05/%1 12:00,%2\r\n").arg(i + 1, 2, 10, QChar('0')).arg(i * 0.5);
    dir.writeCp932("csv/a.csv", text);
    auto w = open();
    auto *bar = w->findChild<QProgressBar *>("cProgBar");
    // The slot has to disconnect itself, but its connection is known only after connect() returns.
    // The shared pointer gives the slot a place to find it and keeps that place alive.
    auto conn = std::make_shared<QMetaObject::Connection>();
    *conn = QObject::connect(bar, &QProgressBar::valueChanged, [&, conn](int v) {
        if (v > 0) {
            QObject::disconnect(*conn);
            // Delayed to the next turn of events, so the click comes while the import lets events
            // run and not from within the bar's signal.
            QTimer::singleShot(0, [&] {
                w->close();   // refused while busy
                button(w.get(), "cmdCancel")->click();
            });
        }
    });
    importFromPage1(w.get(), {QMessageBox::Yes, QMessageBox::Ok});
    EXPECT_EQ(boxTexts().value(1), "インポートを中断しました。");
    // A stopped import still saved rows, so the wizard does not report itself as cancelled.
    EXPECT_FALSE(w->IsCancel());
    const QStringList rows = fileLines("KS0001/j_data.csv");
    ASSERT_EQ(rows.size(), 10);
    EXPECT_TRUE(rows.last().startsWith("2024/05/10 12:00,4.5,"));
}

TEST_F(JituTest, UnreadableDataFileWritesNothingAndStaysOnThePreview)
{
    dir.writeCp932("csv/a.csv", kActualFile);
    clsTextReader::setRetryWaitMs(0);
    // This Linux file can be opened, but reading from its start fails, which gives a read error
    // rather than a missing file. The retry wait is set to 0 so that the failure comes without
    // delay.
    ASSERT_TRUE(QFile::link("/proc/self/mem", dir.file("KS0001/j_data.csv")));
    auto w = open();
    const QString lastLine = s->GetLastLine(false);
    importFromPage1(w.get(), {QMessageBox::Yes, QMessageBox::Ok});
    EXPECT_EQ(boxTexts().value(1), "データファイルの読み込みに失敗しました。");
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(page(w.get()), 1);
    EXPECT_EQ(s->GetLastLine(false), lastLine);
    // Still a link, so no save has put a new file in its place.
    EXPECT_TRUE(QFileInfo(dir.file("KS0001/j_data.csv")).isSymLink());
    button(w.get(), "cmdCancel")->click();
    EXPECT_TRUE(w->IsCancel());
}

TEST_F(JituTest, RowCapMovesTheOldestMonthToABackup)
{
    writeLargeDataFile(65000);
    dir.writeCp932("csv/a.csv", "2021/06/01 00:00,1\r\n2021/06/01 00:10,2\r\n");
    auto w = open();
    importFromPage1(w.get(), {QMessageBox::Yes, QMessageBox::Ok});
    EXPECT_EQ(boxTexts().value(1), "データのインポート途中でデータ数が最大行数に達したため、\n"
                                   "一部データがバックアップファイルに移動されました。");
    EXPECT_TRUE(QFile::exists(dir.file("KS0001/backup-2020年01月-01.csv")));
    const QStringList rows = fileLines("KS0001/j_data.csv");
    // 65000 rows and 2 new ones, less January 2020 with 31 * 144 = 4464 rows, leave 60538. The
    // first one left is midnight of 1 February.
    EXPECT_EQ(rows.size(), 65002 - 31 * 144);
    EXPECT_TRUE(rows.first().startsWith("2020/02/01 00:00,"));
    QStringList log;
    for (qint32 i = 1; i <= gLogNormal.Count(); ++i) {
        // The text is read from the current row, so the log's cursor is moved first; its rows
        // count from 1.
        gLogNormal.SetCurRow(i);
        log.append(gLogNormal.CurLineText());
    }
    EXPECT_EQ(log, (QStringList{s->NameWithType() + "：データ数が最大行数に達しました。",
                                "2020年01月のデータをバックアップへ移動しました。"}));
}

TEST_F(JituTest, RowCapWithoutABackupKeepsEveryRowAndSaysSo)
{
    writeLargeDataFile(65000);
    // With the numbers 01 to 99 in use there is no name left for the backup, so the month cannot
    // be moved.
    for (int n = 1; n <= 99; ++n)   // every backup name of the month taken
        dir.write(QString("KS0001/backup-2020年01月-%1.csv").arg(n, 2, 10, QChar('0')), "x\r\n");
    dir.writeCp932("csv/a.csv", "2021/06/01 00:00,1\r\n");
    auto w = open();
    importFromPage1(w.get(), {QMessageBox::Yes, QMessageBox::Ok});
    EXPECT_EQ(boxTexts().value(1), "データのインポート途中でデータ数が最大行数に達しましたが、\n"
                                   "バックアップファイルへの出力に失敗しました。");
    // 65000 + 1: when the backup fails, the rows stay in the data file even beyond the cap.
    EXPECT_EQ(fileLines("KS0001/j_data.csv").size(), 65001);
    ASSERT_EQ(gLogNormal.Count(), 2);
    gLogNormal.SetCurRow(2);
    EXPECT_EQ(gLogNormal.CurLineText(), "バックアップファイルへの出力に失敗しました。");
    EXPECT_EQ(gLogNormal.CurLineErrNum().toInt(), 1);
    // The import itself went through; the failed backup is told by the box and by the error number
    // in the log.
    EXPECT_FALSE(w->IsCancel());
}

} // namespace
