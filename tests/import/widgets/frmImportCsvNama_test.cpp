/*
 * Drives the wizard that turns raw logger files into actual values, both from a free folder and
 * from a memory card. open() sets the sensor and mode in the shared arguments and shows the
 * window; with one link it starts on the file page, with several on the logger page. Choosing a
 * file analyses it into the raw grid, Next calculates the actual values on a copy of the sensor,
 * and OK merges them into j_data.csv. Tests answer modal boxes in advance and cancel long runs
 * from the progress bar's signal. They check that failed or cancelled steps leave the sensor's
 * last line and data file as described.
 */
#include "import/widgets/frmImportCsvNama.h"

#include "ModalDriver.h"
#include "WidgetLookup.h"
#include "WizardTest.h"
#include "core/clsDlgArgs.h"
#include "core/clsIniFile.h"
#include "core/clsTextReader.h"
#include "core/modGlobals.h"
#include "core/modIniFileIO.h"
#include "core/modMain.h"
#include "core/modScreenUnits.h"
#include "import/clsLinkTms.h"
#include "model/clsSensorParts.h"
#include "model/widgets/clsDataGrid.h"
#include "model/widgets/clsSensorDialog.h"
#include "model/widgets/modFrmShowSensor.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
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

// Whether the box shows its text from its first character on: its start
// paints as in a box wide enough for the whole text.
bool showsItsStart(QLineEdit *box)
{
    // The copy takes over what affects the painting: text, read-only state, font and palette. The
    // palette matters because the tested box paints its message in red.
    QLineEdit wide(box->text());
    wide.setReadOnly(box->isReadOnly());
    wide.setFont(box->font());
    wide.setPalette(box->palette());
    wide.setCursorPosition(0);
    wide.resize(4000, box->height());
    // A strip 60 pixels wide is enough, since a box scrolled or cut at its start would already
    // differ there.
    const QRect start(4, 5, 60, box->height() - 10);   // (inside the frame, which shows the focus)
    // Both images are brought to one format, as QImage also compares the format and not just the
    // colours.
    return box->grab(start).toImage().convertToFormat(QImage::Format_RGB32)
        == wide.grab(start).toImage().convertToFormat(QImage::Format_RGB32);
}

// Point 1 takes channel 2 and point 2 channel 1; channel 3 is not linked
// but still checked.
const char *const kRawFile = "日時,CH1,CH2,CH3\r\n"
                             "2024/01/01 00:00,10,20,30\r\n"
                             "\"2024/01/01 01:00\",11,OVERF,31\r\n"
                             "\r\n"
                             "2024/01/01 02:00:45,12,40000,\r\n";

class NamaTest : public WizardTest
{
protected:
    // "SD" reads from the memory card and "ANY" from a folder of the user's choice. Files must be
    // in place before the call, as the window lists them and analyses the last one while loading.
    std::unique_ptr<frmImportCsvNama> open(const char *mode = "ANY")
    {
        gDlgArgs.Arg1 = QStringLiteral("KS0001");
        gDlgArgs.Arg2 = QString::fromUtf8(mode);
        auto w = std::make_unique<frmImportCsvNama>();
        showLoaded(w.get());
        return w;
    }
    static QPushButton *button(QWidget *w, const char *name) { return child<QPushButton>(w, name); }
    // Looks up a grid by the object name of the view it is bound to, because the clsDataGrid
    // object is not the view itself. Gives null if no bound view has that name.
    static clsDataGrid *grid(QWidget *w, const char *name)
    {
        // The grids are the wizard's clsDataGrid objects bound to the views.
        for (clsDataGrid *g : w->findChildren<clsDataGrid *>())
            if (g->GetControl() && g->GetControl()->objectName() == QString::fromUtf8(name))
                return g;
        return nullptr;
    }
    // Tells the page by the one frame that can be seen. A hidden window has no visible frame and
    // gives -1.
    static int page(QWidget *w)
    {
        for (int i = 0; i < 3; ++i)
            if (child<QGroupBox>(w, ("fraBase" + std::to_string(i)).c_str())->isVisible())
                return i;
        return -1;
    }
    // Writes csv/<name> and returns its raw rows as the grid will hold them.
    void writeCsv(const char *name, const QString &text) const { dir.writeCp932(QStringLiteral("csv/") + name, text); }
    // Next to the preview page, the rows of the file being good.
    void toPreview(QWidget *w)
    {
        // The preview is calculated within this click, so it is ready when the call returns. A
        // failed assertion ends this helper and not the calling test.
        button(w, "cmdNext")->click();
        ASSERT_EQ(page(w), 2);
    }

    clsSensor_Keisya *s = nullptr;
    // The channels {2, 1} are crossed on purpose: a file line with 10,20 must appear as 20,10, so
    // a mix-up of point and channel shows at once. Serial "123" is later shown and searched as
    // "000123".
    void SetUp() override
    {
        WizardTest::SetUp();
        s = addTilt("KS0001", 2);
        addLink(*s, "123", "", {2, 1});
    }
};

TEST_F(NamaTest, OneLinkOpensOnTheFilePageAndAnalysesTheLastFile)
{
    writeCsv("a.csv", "2023/12/31 00:00,1,2\r\n");
    // The capital extension must be listed too, while note.txt must not.
    writeCsv("b.CSV", kRawFile);
    writeCsv("note.txt", "x");
    dir.write("csv/empty.csv", "");
    auto w = open();
    EXPECT_EQ(w->windowTitle(), "CSVテキストファイルのインポート（生データ形式）");
    EXPECT_EQ(child<QLabel>(w.get(), "lblSensorName")->text(), s->NameWithType());
    EXPECT_EQ(page(w.get()), 1);
    EXPECT_FALSE(button(w.get(), "cmdBack")->isEnabled());
    EXPECT_TRUE(button(w.get(), "cmdNext")->isEnabled());
    EXPECT_FALSE(button(w.get(), "cmdOK")->isEnabled());
    EXPECT_TRUE(button(w.get(), "cmdChangeDir")->isVisibleTo(w.get()));
    EXPECT_FALSE(button(w.get(), "cmdOpenMemoTxt")->isVisibleTo(w.get()));
    EXPECT_EQ(child<QLabel>(w.get(), "lblLinkTmMsg")->text(),
              "このセンサを接続したロガー「No.000123」の観測データをインポートします。ファイルを選択してください。");

    auto *list = child<QTreeWidget>(w.get(), "cLViewFile");
    EXPECT_EQ(listNames(list), (QStringList{"a.csv", "b.CSV", "empty.csv"}));
    // The file has 22 bytes, so sizes are rounded up to the next KB; an empty file stays at 0.
    EXPECT_EQ(list->topLevelItem(0)->text(1), "1 KB");
    EXPECT_EQ(list->topLevelItem(2)->text(1), "0 KB");
    // 16 characters are the length of a date and time to the minute, as in "2024/01/01 00:00". The
    // value itself depends on when the test runs.
    EXPECT_EQ(list->topLevelItem(0)->text(2).size(), 16);
    EXPECT_EQ(child<QLineEdit>(w.get(), "txtDataDir")->text(), dir.file("csv/"));

    // The last file is empty: selected, analysed and failed.
    EXPECT_EQ(w->SelectedFileName(), dir.file("csv/empty.csv"));
    EXPECT_FALSE(w->SelectedFileAnalyzeResult());
    EXPECT_TRUE(child<QPlainTextEdit>(w.get(), "txtLog")->toPlainText().contains("全てのデータが認識できなかったか"));

    clickItem(list, 1);
    EXPECT_TRUE(w->SelectedFileAnalyzeResult());
    EXPECT_EQ(child<QPlainTextEdit>(w.get(), "txtFile")->toPlainText(), QString(kRawFile).replace("\r\n", "\n"));
    const QString log = child<QPlainTextEdit>(w.get(), "txtLog")->toPlainText();
    EXPECT_TRUE(log.contains("１列目を日付・時刻として認識できません。\n日時,CH1,CH2,CH3\n")) << log.toStdString();
    // The heading is the one line counted; the blank line is passed over. A single unreadable line
    // does not make the file fail.
    EXPECT_TRUE(log.contains("認識できない行が1行ありました。"));
    // Three channels are counted, though the sensor uses two. The period ends at 02:00 because the
    // seconds of the last line are cut off.
    EXPECT_TRUE(log.contains("観測期間：2024/01/01 00:00 ～ 2024/01/01 02:00\nデータ数：3\n測定点数：3\n"));
    // Channel 2 comes first. Both the text OVERF and the number 40000 become OVER_F, so the last
    // line gives OVER_F,12.
    EXPECT_EQ(gridRows(*grid(w.get(), "fgNama")),
              (QStringList{"2024/01/01 00:00,20,10", "2024/01/01 01:00,OVER_F,11", "2024/01/01 02:00,OVER_F,12"}));
    EXPECT_EQ(grid(w.get(), "fgNama")->TextMatrix(0, 1), "生データ\r\n" + s->SensorPartName(1));
}

TEST_F(NamaTest, FailedOrVanishedFilesCannotGoOn)
{
    QString tenBad;
    for (int i = 0; i < 10; ++i)
        tenBad += "x,1\r\n";
    writeCsv("a.csv", kRawFile);
    // Good lines before and after do not help: ten unreadable lines make the analysis fail. The
    // name sorts last, so this file is the one analysed on opening.
    writeCsv("b.csv", "2024/01/01 00:00,1\r\n" + tenBad + "2024/01/01 00:10,2\r\n");
    auto w = open();
    auto *list = child<QTreeWidget>(w.get(), "cLViewFile");
    EXPECT_FALSE(w->SelectedFileAnalyzeResult());
    answerBoxes({QMessageBox::Ok});
    button(w.get(), "cmdNext")->click();
    EXPECT_EQ(boxTexts(), QStringList{"選択されているファイルは、解析に失敗しているためインポートできません。"});
    EXPECT_EQ(page(w.get()), 1);

    clickItem(list, 0);
    EXPECT_TRUE(w->SelectedFileAnalyzeResult());
    // The file goes away after the listing: its rows must not be imported
    // under the name of another file.
    QFile::remove(dir.file("csv/b.csv"));
    clickItem(list, 1);
    EXPECT_EQ(child<QPlainTextEdit>(w.get(), "txtFile")->toPlainText(),
              "ファイル「" + dir.file("csv/b.csv") + "」が見つかりませんでした。");
    EXPECT_FALSE(w->SelectedFileAnalyzeResult());
    answerBoxes({QMessageBox::Ok});
    button(w.get(), "cmdNext")->click();
    EXPECT_EQ(boxTexts(), QStringList{"選択されているファイルは、解析に失敗しているためインポートできません。"});

    // A file that cannot be read is an error of the analysis.
    ASSERT_TRUE(QFile::link("/proc/self/mem", dir.file("csv/c.csv")));
    // Prepared before open(), because c.csv is now last in the list and its analysis raises the
    // box while the window is still loading.
    answerBoxes({QMessageBox::Ok});
    auto again = open();
    EXPECT_EQ(again->SelectedFileName(), dir.file("csv/c.csv"));
    ASSERT_EQ(boxTexts().size(), 1);
    EXPECT_TRUE(boxTexts().first().startsWith("プレビュー作成途中で、エラーが発生しました。\n")) << boxTexts().first().toStdString();
    EXPECT_FALSE(again->SelectedFileAnalyzeResult());
}

TEST_F(NamaTest, FolderChangeListsTheChosenFolderAndAnalysesTheFile)
{
    QDir().mkpath(dir.file("other"));
    dir.writeCp932("other/x.csv", kRawFile);
    dir.writeCp932("other/y.csv", "2024/05/01 00:00,1,2\r\n");
    auto w = open();
    EXPECT_EQ(child<QTreeWidget>(w.get(), "cLViewFile")->topLevelItemCount(), 0);
    answerBoxes({QMessageBox::Ok});
    button(w.get(), "cmdNext")->click();
    EXPECT_EQ(boxTexts(), QStringList{"インポートするファイルが選択されていません。"});

    QString filter;
    // The handler runs inside the file dialog that the click below opens. It notes the filter
    // while the dialog exists and then chooses the file.
    gOnNextModal("dlgOpenFile", [&](QWidget *d) {
        auto *fd = qobject_cast<QFileDialog *>(d);
        filter = fd->selectedNameFilter();
        gChooseInFileDialog(fd, dir.file("other/x.csv"));
    });
    button(w.get(), "cmdChangeDir")->click();
    EXPECT_EQ(filter, "CSVテキストファイル (*.csv)");
    EXPECT_EQ(gReadLastDir(), dir.file("other/"));
    // x.csv is selected because it was chosen, although y.csv comes last in that folder.
    EXPECT_EQ(w->SelectedFileName(), dir.file("other/x.csv"));
    EXPECT_EQ(grid(w.get(), "fgNama")->DataRows(), 3);
}

TEST_F(NamaTest, TwoLinksInCardModeStartOnTheLoggerPage)
{
    addLink(*s, "456", "b", {1, 2});
    // The INI entry maps the drive letter Q to a folder of the test, so card mode can run without
    // a real drive.
    gIniFile.setSection("オプション設定");
    EXPECT_TRUE(gIniFile.WriteStr("SdCardFolderQ", dir.path() + "card"));
    gSdCardDrive = "Q";
    QDir().mkpath(dir.file("card/000456/ﾅﾏ"));
    // Four names for one check: another block letter, the right letter in small and in capital,
    // and a wrong extension. Two of them belong to block B.
    for (const char *name : {"A0101.csv", "b0101.csv", "B0102.CSV", "B0103.txt"})
        dir.writeCp932(QStringLiteral("card/000456/ﾅﾏ/") + name, kRawFile);

    // With a second link the wizard starts on the logger page, with the first logger already
    // current.
    auto w = open("SD");
    EXPECT_EQ(w->windowTitle(), "SDカード生データファイルのインポート");
    EXPECT_EQ(page(w.get()), 0);
    EXPECT_EQ(w->TmCount(), 2);
    EXPECT_EQ(w->SerialNum(2), "000456");
    EXPECT_EQ(w->IsAB(2), "B");
    auto *tm = child<QTreeWidget>(w.get(), "cLViewTm");
    EXPECT_EQ(listNames(tm), (QStringList{"  1台目", "  2台目"}));
    EXPECT_EQ(tm->currentItem(), tm->topLevelItem(0));
    EXPECT_FALSE(button(w.get(), "cmdBack")->isEnabled());
    EXPECT_FALSE(button(w.get(), "cmdChangeDir")->isVisibleTo(w.get()));
    EXPECT_TRUE(button(w.get(), "cmdOpenMemoTxt")->isVisibleTo(w.get()));

    // Logger 1 has no card in the drive.
    button(w.get(), "cmdNext")->click();
    EXPECT_EQ(page(w.get()), 1);
    EXPECT_TRUE(button(w.get(), "cmdBack")->isEnabled());
    auto *folder = child<QLineEdit>(w.get(), "txtDataDir");
    // Only 000456 was created on the card, so the first logger's folder is missing and the box
    // shows a message in place of the path.
    EXPECT_EQ(folder->text(), "フォルダ「" + dir.path() + "card/000123/ﾅﾏ/」が見つかりませんでした。");
    EXPECT_EQ(folder->palette().color(QPalette::Text), QColor(255, 0, 0));
    // The box grows to the message; past half the screen it shortens the
    // message in its middle, never cutting its first characters.
    gProcessEvents(50);
    EXPECT_GT(folder->width(), gTwipsToPixels(4875));
    EXPECT_TRUE(showsItsStart(folder));
    EXPECT_EQ(child<QTreeWidget>(w.get(), "cLViewFile")->topLevelItemCount(), 0);
    answerBoxes({QMessageBox::Ok});
    button(w.get(), "cmdNext")->click();
    EXPECT_EQ(boxTexts(), QStringList{"インポートするファイルが選択されていません。"});
    answerBoxes({QMessageBox::Ok});
    button(w.get(), "cmdOpenMemoTxt")->click();
    EXPECT_EQ(boxTexts(), QStringList{"ファイル「" + dir.path() + "card/000123/MEMO.TXT」が見つかりませんでした。"});

    // Logger 2, block B: only its files.
    button(w.get(), "cmdBack")->click();
    EXPECT_EQ(page(w.get()), 0);
    tm->setCurrentItem(tm->topLevelItem(1));
    button(w.get(), "cmdNext")->click();
    EXPECT_EQ(folder->text(), dir.path() + "card/000456/ﾅﾏ/");
    // The red of the earlier message must be gone once a folder is found.
    EXPECT_NE(folder->palette().color(QPalette::Text), QColor(255, 0, 0));
    // The letter and extension are matched without regard to case, but the order is by character
    // code, which puts the capital B before the small one.
    EXPECT_EQ(listNames(child<QTreeWidget>(w.get(), "cLViewFile")), (QStringList{"B0102.CSV", "b0101.csv"}));
    EXPECT_TRUE(w->SelectedFileAnalyzeResult());

    // A serial that would leave the card folder lists nothing.
    button(w.get(), "cmdBack")->click();
    s->LinkTms()->Item(2)->setLinkSerialNum("/../0");
    QDir().mkpath(dir.file("card/ﾅﾏ"));
    button(w.get(), "cmdNext")->click();
    EXPECT_TRUE(folder->text().endsWith("」が見つかりませんでした。"));
    EXPECT_EQ(child<QTreeWidget>(w.get(), "cLViewFile")->topLevelItemCount(), 0);

    // No logger chosen.
    button(w.get(), "cmdBack")->click();
    // Without a selection the wizard has no logger to look for and must stay on its first page.
    tm->clearSelection();
    answerBoxes({QMessageBox::Ok});
    button(w.get(), "cmdNext")->click();
    EXPECT_EQ(boxTexts(), QStringList{"ロガーが選択されていません。"});
    EXPECT_EQ(page(w.get()), 0);
    // The drive is a global setting, so it is put back for the tests that follow.
    gSdCardDrive = "D";
}

TEST_F(NamaTest, PreviewOnACopyThenImportMergesIntoTheDataFile)
{
    // The data file already holds the middle row with an empty cell.
    dir.writeCp932("KS0001/j_data.csv", "2024/01/01 01:00,,5,,,,\r\n");
    const QStringList before = fileLines("KS0001/j_data.csv");
    // The rows written above carry a time and six cells; with another column count they would not
    // fit the sensor.
    ASSERT_EQ(s->Cols(), 6) << "the row layout of the fixture";
    writeCsv("a.csv", kRawFile);
    auto w = open();
    // Noted before the preview, which calculates many rows; if it worked on the real sensor
    // instead of a copy, this line would change.
    const QString lastLine = s->GetLastLine(false);
    toPreview(w.get());
    EXPECT_TRUE(button(w.get(), "cmdOK")->isEnabled());
    EXPECT_FALSE(button(w.get(), "cmdNext")->isEnabled());
    EXPECT_TRUE(button(w.get(), "cmdBack")->isEnabled());
    EXPECT_TRUE(button(w.get(), "cmdOK")->isDefault());
    clsDataGrid *jitu = grid(w.get(), "fgJitu");
    EXPECT_EQ(jitu->DataRows(), 3);
    EXPECT_EQ(jitu->DateTimeText(3), "2024/01/01 02:00");
    // The real sensor and its file are untouched by the preview.
    EXPECT_EQ(s->GetLastLine(false), lastLine);
    EXPECT_EQ(fileLines("KS0001/j_data.csv"), before);

    answerBoxes({QMessageBox::Yes});
    // Calls the slot directly instead of clicking; the confirmation box is raised in the same way.
    w->cmdOK_Click();
    EXPECT_EQ(boxTexts(), QStringList{"この内容でインポートを実行します。\nよろしいですか？"});
    EXPECT_FALSE(w->IsCancel());
    EXPECT_FALSE(w->isVisible());
    const QStringList raw{"2024/01/01 00:00,20,10", "2024/01/01 01:00,OVER_F,11", "2024/01/01 02:00,OVER_F,12"};
    EXPECT_EQ(fileLines("KS0001/j_data.csv"), expectedRows(*s, before, raw));
    // The merge fills gaps and keeps what is there: the empty first cell takes OVER_F, while the
    // second keeps its 5 and does not become 11.
    EXPECT_EQ(fileLines("KS0001/j_data.csv").value(1).section(',', 0, 2), "2024/01/01 01:00,OVER_F,5");
    EXPECT_EQ(s->GetLastLine(false).left(16), "2024/01/01 02:00");
}

TEST_F(NamaTest, NoAnswerOrCancelLeavesEverythingAsItWas)
{
    writeCsv("a.csv", kRawFile);
    auto w = open();
    toPreview(w.get());
    // Answering No returns to the preview with nothing written; the wizard can still be closed or
    // tried again.
    answerBoxes({QMessageBox::No});
    button(w.get(), "cmdOK")->click();
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(QFile::exists(dir.file("KS0001/j_data.csv")));
    w->close();
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(w->IsCancel());
}

TEST_F(NamaTest, CancelledPreviewShowsRowsSoFarAndImportTakesEveryRow)
{
    QString text;
    // Rows 0 to 23 are the hours of 1 February. Row 24 would wrap to 00:00 of the same day, so its
    // date is replaced by the 2nd to keep the 25 times distinct.
    for (int i = 0; i < 25; ++i)
        text += QString("2024/02/01 %1:00,%2,%3\r\n").arg(i % 24, 2, 10, QChar('0')).arg(i + 1).arg(i + 100).replace(
            "2024/02/01", i < 24 ? "2024/02/01" : "2024/02/02");
    writeCsv("a.csv", text);
    auto w = open();
    // A cancel as soon as the bar first moves: after the first row.
    auto *bar = child<QProgressBar>(w.get(), "cProgBar");
    auto conn = std::make_shared<QMetaObject::Connection>();
    *conn = QObject::connect(bar, &QProgressBar::valueChanged, [&, conn](int v) {
        if (v > 0) {
            QObject::disconnect(*conn);
            // The click is put off until the preview next handles events, so it arrives as a
            // user's click would and not inside the bar's signal.
            QTimer::singleShot(0, [&] {
                w->close();   // refused while busy
                button(w.get(), "cmdCancel")->click();
            });
        }
    });
    answerBoxes({QMessageBox::Ok});
    button(w.get(), "cmdNext")->click();
    EXPECT_EQ(boxTexts(), QStringList{"プレビューの作成を中断しました。"});
    EXPECT_TRUE(w->isVisible());
    // One calculated row is shown, while the raw grid keeps its 25. OK stays enabled because the
    // import does its own calculation.
    EXPECT_EQ(grid(w.get(), "fgJitu")->DataRows(), 1);
    EXPECT_EQ(grid(w.get(), "fgNama")->DataRows(), 25);
    EXPECT_FALSE(child<QWidget>(w.get(), "picProgMsg")->isVisible());
    EXPECT_TRUE(button(w.get(), "cmdOK")->isEnabled());

    answerBoxes({QMessageBox::Yes});
    button(w.get(), "cmdOK")->click();
    EXPECT_FALSE(w->IsCancel());
    // The import must not be limited to the single row that the stopped preview reached.
    EXPECT_EQ(fileLines("KS0001/j_data.csv").size(), 25);
}

TEST_F(NamaTest, CancelledImportSavesTheRowsUpToTheNextTenth)
{
    QString text;
    for (int i = 0; i < 25; ++i)
        text += QString("2024/03/%1 00:00,%2,%3\r\n").arg(i + 1, 2, 10, QChar('0')).arg(i).arg(-i);
    writeCsv("a.csv", text);
    auto w = open();
    toPreview(w.get());
    // Connected after toPreview(), since the preview moves the same bar and would otherwise set
    // off the cancel too early.
    auto *bar = child<QProgressBar>(w.get(), "cProgBar");
    auto conn = std::make_shared<QMetaObject::Connection>();
    QString progress;
    *conn = QObject::connect(bar, &QProgressBar::valueChanged, [&, conn](int v) {
        if (v > 0) {
            QObject::disconnect(*conn);
            // The label is read at the first movement, which in the import comes at row 10; the
            // preview already moves the bar after its first row.
            progress = child<QLabel>(w.get(), "lblProgMsg")->text();
            QTimer::singleShot(0, [&] { button(w.get(), "cmdCancel")->click(); });
        }
    });
    answerBoxes({QMessageBox::Yes, QMessageBox::Ok});
    button(w.get(), "cmdOK")->click();
    EXPECT_EQ(boxTexts(), (QStringList{"この内容でインポートを実行します。\nよろしいですか？", "インポートを中断しました。"}));
    EXPECT_EQ(progress, "インポートを実行しています・・・ (00010 / 00025)");
    EXPECT_FALSE(w->IsCancel());
    const QStringList rows = fileLines("KS0001/j_data.csv");
    // The ten rows finished by then are saved, the last being 10 March, and the wizard does not
    // count as cancelled.
    ASSERT_EQ(rows.size(), 10);
    EXPECT_TRUE(rows.last().startsWith("2024/03/10 00:00,"));
}

TEST_F(NamaTest, PreviewCountsItsRowsAndItsGridsScrollTogether)
{
    QString text;
    // Ten-minute steps: row i has hour i / 6 and minute i % 6 * 10, so row 59 is 09:50.
    for (int i = 0; i < 60; ++i)
        text += QString("2024/03/01 %1:%2,%3,%4\r\n").arg(i / 6, 2, 10, QChar('0')).arg(i % 6 * 10, 2, 10, QChar('0')).arg(i).arg(-i);
    writeCsv("a.csv", text);
    auto w = open();
    QStringList progress;
    QObject::connect(child<QProgressBar>(w.get(), "cProgBar"), &QProgressBar::valueChanged, [&](int v) {
        // The bar runs to 1000, so 10 of 60 rows give 166.7, rounded to 167, and 20 give 333.
        if (v == 167 || v == 333)   // rows 10 and 20 of 60
            progress.append(child<QLabel>(w.get(), "lblProgMsg")->text());
    });
    toPreview(w.get());
    EXPECT_EQ(progress.value(0), "計算しています・・・ (00010 / 00060)");
    EXPECT_EQ(progress.value(1), "計算しています・・・ (00020 / 00060)");
    clsDataGrid *nama = grid(w.get(), "fgNama");
    clsDataGrid *jitu = grid(w.get(), "fgJitu");
    ASSERT_EQ(jitu->DataRows(), 60);
    nama->setTopRow(30);
    // The grid may stop short of row 30 if the last rows already fit the view, so the test asks
    // for some movement and for equal positions.
    EXPECT_GT(nama->TopRow(), 1);
    EXPECT_EQ(jitu->TopRow(), nama->TopRow());
    // Now the other way round: scrolling the actual values must move the raw grid as well.
    jitu->setTopRow(5);
    EXPECT_EQ(nama->TopRow(), 5);
}

TEST_F(NamaTest, HelpTopicOfEachMode)
{
    QDir().mkpath(dir.file("help"));
    dir.write("help/index.html", "x");
    gSetHelpDir(dir.file("help"));
    QStringList opened;
    // Collects the page names instead of opening a browser. The opener and folder are global and
    // are put back before the check.
    gSetHelpOpener([&](const QUrl &url) { opened.append(url.fileName()); });
    for (const char *name : {"1060200.html", "1060300.html"})
        dir.write(QStringLiteral("help/") + name, "x");
    for (const char *mode : {"SD", "ANY"}) {
        auto w = open(mode);
        button(w.get(), "cmdHelp")->click();
    }
    gSetHelpOpener({});
    gSetHelpDir(QString());
    EXPECT_EQ(opened, (QStringList{"1060200.html", "1060300.html"}));
}

TEST_F(NamaTest, UnreadableDataFileImportsNothing)
{
    writeCsv("a.csv", kRawFile);
    // A data file that opens but cannot be read.
    clsTextReader::setRetryWaitMs(0);
    // Reading this Linux file from its start fails although it can be opened. The retry wait of 0
    // keeps the failure from slowing the test.
    ASSERT_TRUE(QFile::link("/proc/self/mem", dir.file("KS0001/j_data.csv")));
    auto w = open();
    toPreview(w.get());
    const QString lastLine = s->GetLastLine(false);
    answerBoxes({QMessageBox::Yes, QMessageBox::Ok});
    button(w.get(), "cmdOK")->click();
    EXPECT_EQ(boxTexts().value(1), "データファイルの読み込みに失敗しました。");
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(page(w.get()), 2);
    // The link is still there, so no save has replaced it with a new file.
    EXPECT_TRUE(QFileInfo(dir.file("KS0001/j_data.csv")).isSymLink());
    EXPECT_EQ(s->GetLastLine(false), lastLine);
    // After the failure the preview stays usable, and OK could be pressed again.
    EXPECT_TRUE(button(w.get(), "cmdOK")->isEnabled());
    button(w.get(), "cmdCancel")->click();
    EXPECT_TRUE(w->IsCancel());
    EXPECT_FALSE(w->isVisible());
}

TEST_F(NamaTest, FailedSaveKeepsTheOldFileAndPutsTheLastLineBack)
{
    QString old;
    // 20 rows of 30 bytes make 600 bytes, the size from which the limit below is worked out.
    for (int i = 0; i < 20; ++i)
        old += QString("2023/06/%1 00:00,1,2,3,4,5,6\r\n").arg(i + 1, 2, 10, QChar('0'));
    dir.writeCp932("KS0001/j_data.csv", old);
    const QByteArray before = dir.read("KS0001/j_data.csv");
    writeCsv("a.csv", kRawFile);
    auto w = open();
    toPreview(w.get());
    const QString lastLine = s->GetLastLine(false);
    answerBoxes({QMessageBox::Yes, QMessageBox::Ok});
    // The limit leaves room for 10 bytes more than the old file. Three new rows need more than
    // that, so writing the merged file must fail; the preview has already run outside the limit.
    gRunWithFileSizeLimit(before.size() + 10, [&] {
        button(w.get(), "cmdOK")->click();
        return true;
    });
    EXPECT_EQ(boxTexts().value(1), "データファイルの保存に失敗しました。");
    EXPECT_EQ(dir.read("KS0001/j_data.csv"), before);
    // The import had moved the last line on to the new rows, so a failed save has to put back the
    // old one.
    EXPECT_EQ(s->GetLastLine(false), lastLine);
    EXPECT_FALSE(w->IsCancel());
    ASSERT_GE(gLogNormal.Count(), 1);
    // The failure is the newest entry, so the cursor goes to the last row; earlier entries do not
    // matter.
    gLogNormal.SetCurRow(gLogNormal.Count());
    EXPECT_EQ(gLogNormal.CurLineText(), s->NameWithType() + "：データファイルの保存に失敗しました。");
    EXPECT_EQ(gLogNormal.CurLineErrNum().toInt(), 1);
}

namespace {

// The tilt meter's calibration dialog as the launcher opens it: it doubles
// every coefficient of the sensor it is given and keeps the grid.
class CalibrationDialog : public clsSensorDialog
{
public:
    using clsSensorDialog::clsSensorDialog;
    void InitDialog(clsSensor *, const QString &, const QString &) override {}
    // The coefficients are doubled on opening, before OK or Cancel is known. A preview rebuilt
    // after either answer would therefore show other values, which is what the test relies on.
    void InitDialogForParam(clsSensor *s, clsDataGrid *g) override
    {
        setObjectName("frmCalibration");
        sensor = s;
        grid = g;
        for (clsSensorPart *p : *s->Parts())
            p->setCoefficient(p->Coefficient() * 2);
    }
    void InitDialogForGraph(clsSensor *, clsGraphChild *) override {}
    // Static, so that the test can still read them after the launcher has closed the dialog.
    static inline clsSensor *sensor = nullptr;
    static inline clsDataGrid *grid = nullptr;
};

} // namespace

TEST_F(NamaTest, CalibrationRebuildsThePreviewUnlessCancelled)
{
    writeCsv("a.csv", kRawFile);
    auto w = open();
    toPreview(w.get());
    clsDataGrid *jitu = grid(w.get(), "fgJitu");
    const QString first = jitu->CsvLine(1);
    gRegisterSensorDialog(2, [](QWidget *owner) { return new CalibrationDialog(owner); });
    gOnNextModal("frmCalibration", [](QWidget *d) { static_cast<clsModalDialog *>(d)->cmdCancel_Click(); });
    button(w.get(), "cmdEditLinkInfo")->click();
    EXPECT_EQ(CalibrationDialog::sensor, s);
    // The dialog is handed the raw grid, not the one with the actual values.
    EXPECT_EQ(CalibrationDialog::grid, grid(w.get(), "fgNama"));
    // The coefficients are already doubled here, so unchanged values prove that the preview was
    // not calculated again.
    EXPECT_EQ(jitu->CsvLine(1), first);   // cancelled: the preview stays
    gOnNextModal("frmCalibration", [](QWidget *d) { static_cast<clsModalDialog *>(d)->cmdOK_Click(); });
    button(w.get(), "cmdEditLinkInfo")->click();
    gRegisterSensorDialog(2, {});
    // The second opening has doubled the coefficients once more, and this time OK rebuilt the
    // preview with them.
    EXPECT_NE(jitu->CsvLine(1), first);
    EXPECT_EQ(jitu->DataRows(), 3);
}

TEST_F(NamaTest, LargeFileIsAnalysedWithTheProgressAreaAndNoCancel)
{
    QString text;
    // At most 30 or so bytes a line, 210 KB hold over 7000 lines. They share one time, which also
    // shows that the raw grid does not merge equal times.
    for (int i = 0; text.size() < 210 * 1024; ++i)
        text += QString("2024/04/01 00:00,%1,%2\r\n").arg(i % 30000).arg(-(i % 30000));
    writeCsv("big.csv", text);
    writeCsv("a.csv", "2024/01/01 00:00,1,2\r\n");
    bool sawBusy = false, cancelEnabled = true, listEnabled = true;
    gDlgArgs.Arg1 = "KS0001";
    gDlgArgs.Arg2 = "ANY";
    // open() cannot be used: the bar must be connected after construction but before the window is
    // shown, since loading it already analyses big.csv, the last name in the list.
    auto w = std::make_unique<frmImportCsvNama>();
    auto *bar = child<QProgressBar>(w.get(), "cProgBar");
    QObject::connect(bar, &QProgressBar::valueChanged, [&](int v) {
        // Looks once, past the middle of the bar. The states are copied and checked later, when
        // the analysis has ended.
        if (v > 500 && !sawBusy) {
            sawBusy = w->findChild<QWidget *>("picProgMsg")->isVisible();
            cancelEnabled = button(w.get(), "cmdCancel")->isEnabled();
            // Closing must be refused while the file is analysed; the window is checked to be
            // still visible afterwards.
            w->close();
            listEnabled = w->findChild<QTreeWidget *>("cLViewFile")->isEnabled();   // no second analysis meanwhile
        }
    });
    showLoaded(w.get());
    EXPECT_TRUE(sawBusy);
    EXPECT_FALSE(cancelEnabled);
    EXPECT_FALSE(listEnabled);
    // What was locked during the analysis has to be free again, while Back stays off because a
    // single link has no logger page to return to.
    EXPECT_TRUE(child<QTreeWidget>(w.get(), "cLViewFile")->isEnabled());
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(child<QLabel>(w.get(), "lblProgMsg")->text(), "ファイルの内容を解析しています・・・");
    EXPECT_FALSE(child<QWidget>(w.get(), "picProgMsg")->isVisible());
    EXPECT_TRUE(button(w.get(), "cmdCancel")->isEnabled());
    EXPECT_TRUE(button(w.get(), "cmdNext")->isEnabled());
    EXPECT_FALSE(button(w.get(), "cmdBack")->isEnabled());
    EXPECT_EQ(w->SelectedFileName(), dir.file("csv/big.csv"));
    EXPECT_TRUE(w->SelectedFileAnalyzeResult());
    EXPECT_GT(grid(w.get(), "fgNama")->DataRows(), 5000);
}

} // namespace

TEST_F(NamaTest, CardModeFindsTheLoggerFolderOnTheChosenVolume)
{
    // A folder stands in for the card that the desktop mounted.
    const QString card = dir.file("media/kelvara/LOGGER01/");
    QDir().mkpath(card + "000123/ﾅﾏ");
    dir.writeCp932(QStringLiteral("media/kelvara/LOGGER01/000123/ﾅﾏ/0101.CSV"), kRawFile);
    // The setting may hold the path of a mounted volume, with its closing slash, in place of a
    // drive letter.
    gSdCardDrive = card;
    auto w = open("SD");
    auto *folder = child<QLineEdit>(w.get(), "txtDataDir");
    EXPECT_EQ(folder->text(), card + "000123/ﾅﾏ/");
    EXPECT_EQ(listNames(child<QTreeWidget>(w.get(), "cLViewFile")), QStringList{"0101.CSV"});
    EXPECT_TRUE(w->SelectedFileAnalyzeResult());
    // The first window is destroyed before its folder is removed, so the second one has to look
    // for the card anew.
    w.reset();

    // Pulled out: the folder that is missing is said.
    QDir(card).removeRecursively();
    w = open("SD");
    folder = child<QLineEdit>(w.get(), "txtDataDir");
    EXPECT_EQ(folder->text(), "フォルダ「" + card + "000123/ﾅﾏ/」が見つかりませんでした。");
    // Puts the global drive setting back for the tests that follow.
    gSdCardDrive = "D";
}
