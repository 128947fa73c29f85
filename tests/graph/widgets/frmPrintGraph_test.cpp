/*
 * Drives the print dialog from its settings view through the preview to a PDF, and reads the
 * outcome back from the widgets, the ini file and the printed page. Most tests call open(), which
 * builds a dialog on the fixture's page, then click cmdPreview and, to print, cmdPrintExec. A
 * message box opens inside such a click, so its answer has to be registered before the click. The
 * dialog shares gPrinter, gIniFile, gAlarm and gCompanyName with the tests, which set them before
 * open() and read gPrinter afterwards.
 */
#include "graph/widgets/frmPrintGraph.h"

#include "core/modIniFileIO.h"
#include "graph/clsGraphFrame.h"
#include "graph/clsPrinter.h"
#include "graph/widgets/modPrintSetup.h"

#include "GraphDrawTest.h"
#include "ModalDriver.h"
#include "PdfPrinters.h"
#include "WidgetLookup.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>

#include <gtest/gtest.h>

namespace {

// The tests write and read the stored settings under this section name, so it has to match the one
// the dialog uses.
const QString kSection = QStringLiteral("グラフ印刷設定");

// Holds the data, the page and the dialog for one test. The page is given plain pointers to the
// sensor and the rows, and the dialog one to the page, so the members are declared in that order:
// destruction runs backwards and the users go before what they use.
class PrintGraphTest : public DataDirTest
{
protected:
    void SetUp() override
    {
        DataDirTest::SetUp();
        gIniFile.setFileName(dir.file("kelvara.ini"));
        gCompanyName = QStringLiteral("KELVARA-CO");
        gAlarm.AlarmLevels().Clear();
        gAlarm.AlarmLevels().Add();
        gAlarm.AlarmLevels().Add();
        gAlarm.setAlarmMode(0);
        // Monitoring starts switched off; a test that wants alarm lines turns it on before open().
        gAlarm.setIsUseAlarm(false);
        // The first printer is the default, so a print without further setup ends in out.pdf.
        install({{"PDF Writer", dir.file("out.pdf")}, {"Plotter", dir.file("plot.pdf")}});

        sensor = std::make_unique<GraphTestSensor>(1);
        // One pair of limits makes the sensor sync to two levels, the number added to gAlarm
        // above.
        sensor->addLimits(1, {{7, 1}}, 1);
        // Ten daily rows with the values 1 to 8, 0 and 1. Day 8 lies above the upper limit of 7
        // and day 9 below the lower limit of 1.
        for (int d = 1; d <= 10; ++d)
            rows.AddLine2(QStringLiteral("2024/05/%1 00:00,%2").arg(d, 2, 10, QLatin1Char('0')).arg(d % 9));
        page = std::make_unique<clsGraphFrame>();
        // A plain pointer that the fixture does not delete; it is there to change the graph before
        // a preview.
        graph = page->GraphChilds().Add(sensor.get(), 1, false);
        graph->setDataBuf(&rows);
        graph->setTitle(QStringLiteral("GRAPHTITLE"));
        graph->GraphUseChs().Add();
    }
    void TearDown() override
    {
        // The dialog goes first, while its page and the printers still exist. After it the
        // handlers and globals are put back, so that nothing set here reaches the next test.
        dlg.reset();
        gCancelModalDrivers();
        gSetPrintSetupDialog({});
        printers.reset();
        gAlarm.AlarmLevels().Clear();
        gAlarm.setIsUseAlarm(false);
        gCompanyName.clear();
        DataDirTest::TearDown();
    }
    void install(QList<PdfPrinters::Printer> list)
    {
        // The old scope has to end before the new one starts. Its destructor resets the installed
        // list, so a plain assignment would set the new printers and then wipe them.
        printers.reset();
        printers = std::make_unique<PdfPrintersScope>(std::move(list));
    }
    // The dialog as the launcher makes it, shown without blocking.
    frmPrintGraph &open()
    {
        // On a second call the new dialog is built before the old one is deleted. A test that
        // needs the old one gone first resets dlg itself.
        dlg = std::make_unique<frmPrintGraph>();
        dlg->SetGraphObject(page.get());
        dlg->show();
        return *dlg;
    }
    template <typename T = QWidget>
    T *child(const char *name) const
    {
        // The leading :: picks the free helper; without it the name would find this member again.
        return ::child<T>(*dlg, name);
    }
    // QPushButton::click() does nothing on a disabled button, and otherwise returns after the
    // connected slots have run.
    void click(const char *name) { child<QPushButton>(name)->click(); }
    // Preview, then print answered Yes; the pages of the PDF.
    std::unique_ptr<Poppler::Document> previewAndPrint(const QString &file = {})
    {
        click("cmdPreview");
        gAnswerNextPlainBox(QMessageBox::Yes);
        click("cmdPrintExec");
        // load() gives null when there is no readable file, so a print that wrote nothing shows up
        // as a null document.
        return Poppler::Document::load(file.isEmpty() ? dir.file("out.pdf") : file);
    }
    // Reads the first page and joins its words without spaces, so callers search the result with
    // contains().
    static QString words(Poppler::Document &doc)
    {
        QString all;
        gWordBox(*doc.page(0), QString(), &all);
        return all;
    }
    std::unique_ptr<PdfPrintersScope> printers;
    clsCsvLines rows;
    std::unique_ptr<GraphTestSensor> sensor;
    std::unique_ptr<clsGraphFrame> page;
    clsGraphChild *graph = nullptr;
    std::unique_ptr<frmPrintGraph> dlg;
};

// Form positions are given in twips, 15 to a pixel, and rounded to the nearest: 8295 gives 553 and
// 4840, which is 322.67, gives 323.
int px(double twips)
{
    return int(std::lround(twips / 15));
}

} // namespace

TEST_F(PrintGraphTest, ControlsHaveTheirCaptionsPlacesAndTabOrder)
{
    open();
    struct Control
    {
        const char *name;
        const char *text;
        int left, top;
    };
    // The texts keep their & because text() returns the mnemonic mark too. A left of -1 means that
    // the place is not checked.
    const Control controls[] = {
        {"fraPrinter", "プリンタの設定", 120, 180},
        {"lblPrinterName", "使用するプリンタ：", 240, 420},
        {"lblPaperSize", "用紙サイズ：", 240, 840},
        {"lblPaperOrientation", "用紙の向き：", 240, 1260},
        {"cmdPrinter", "プリンタの設定(&S)...", 3720, 1140},
        {"fraMarg", "余白設定 (mm)", 120, 2100},
        {"Label3", "上端：", 240, 420},
        {"Label4", "下端：", 1800, 420},
        {"Label5", "縦方向グラフ間隔：", 3360, 420},
        {"Label1", "左端：", 240, 840},
        {"Label2", "右端：", 1800, 840},
        {"Label6", "横方向グラフ間隔：", 3360, 840},
        {"chkAlarmLineEnabled", "警報ラインを印刷する", 300, 3840},
        {"cmdPreview", "印刷イメージ確認(&I)...", 6180, 180},
        {"cmdCancel", "キャンセル(&C)", 6180, 660},
        {"cmdHelp", "ヘルプ(&H)", 6180, 1440},
        {"cmdZoomOut", "拡大（＋）", -1, -1},
        {"cmdZoomIn", "縮小（－）", -1, -1},
        {"cmdPrintExec", "印刷実行(&P)...", -1, -1},
        {"cmdClose", "閉じる(&X)", -1, -1},
    };
    for (const Control &c : controls) {
        QWidget *w = child(c.name);
        ASSERT_TRUE(w);
        QString text;
        // Labels, buttons and group boxes keep their captions in different properties. The check
        // box is a QAbstractButton as well and takes the second branch.
        if (auto *l = qobject_cast<QLabel *>(w))
            text = l->text();
        else if (auto *b = qobject_cast<QAbstractButton *>(w))
            text = b->text();
        else if (auto *g = qobject_cast<QGroupBox *>(w))
            text = g->title();
        EXPECT_EQ(text, c.text) << c.name;
        if (c.left >= 0) {
            EXPECT_EQ(w->pos(), QPoint(px(c.left), px(c.top))) << c.name;
        }
    }
    EXPECT_TRUE(child<QPushButton>("cmdPreview")->isDefault());
    EXPECT_FALSE(child("fraPreview")->isVisible());
    EXPECT_FALSE(child("picProgMsg")->isVisible());
    EXPECT_EQ(dlg->windowTitle(), "PDF Writer, A4, 縦");
    EXPECT_EQ(child<QLabel>("txtPrinterName")->text(), "PDF Writer");
    EXPECT_EQ(dlg->size(), QSize(px(8295), px(4840)));

    const char *order[] = {"cmdPrinter", "txtMargU", "txtMargL", "txtMargD", "txtMargR", "txtMargSplitY",
                           "txtMargSplitX", "chkAlarmLineEnabled", "cmdPreview", "cmdCancel", "cmdHelp"};
    QWidget *w = child(order[0]);
    // The focus chain also runs through labels, frames and hidden widgets. Skipping whatever Tab
    // cannot reach leaves the order a user meets in the settings view.
    for (size_t i = 1; i < std::size(order); ++i) {
        do
            w = w->nextInFocusChain();
        while (!(w->focusPolicy() & Qt::TabFocus) || !w->isVisible());
        EXPECT_EQ(w->objectName(), order[i]);
    }
}

TEST_F(PrintGraphTest, DefaultMarginsShowInMillimetresAndAPreviewStoresTheTwelveKeys)
{
    open();
    for (const char *box : {"txtMargU", "txtMargD", "txtMargL", "txtMargR", "txtMargSplitY", "txtMargSplitX"})
        EXPECT_EQ(child<QLineEdit>(box)->text(), "7.1") << box;
    click("cmdPreview");
    // 7.1 mm * 1440 / 25.4 = 402.5197 twips: the boxes show millimetres, the page keeps twips.
    EXPECT_NEAR(page->MargU(), 402.5197, 1e-3);
    EXPECT_NEAR(page->MargSplitX(), 402.5197, 1e-3);
    EXPECT_EQ(page->CompanyName(), "KELVARA-CO");

    clsIniFile::ClearCache();
    QFile file(dir.file("kelvara.ini"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromLatin1(file.readAll()).split("\r\n", Qt::SkipEmptyParts);
    QStringList keys;
    // The first line is the section header. The rest is cut at the first "=", and the comparison
    // covers the order of the keys as well as their names.
    for (const QString &l : lines.mid(1))
        keys.append(l.section('=', 0, 0));
    EXPECT_EQ(keys, QStringList({"PrinterDeviceName", "PrinterPaperSize", "PrinterPaperWidth", "PrinterPaperHeight",
                                 "PrinterPaperBin", "PrinterOrientation", "PrinterMargU", "PrinterMargD",
                                 "PrinterMargL", "PrinterMargR", "PrinterMargSplitY", "PrinterMargSplitX"}));
    // Margins are stored in twips with seven significant digits, and the paper by its code, 9 for
    // A4. The width of 11906 twips is 210 mm.
    EXPECT_EQ(readIni("kelvara.ini", kSection, "PrinterMargU"), "402.5197");
    EXPECT_EQ(readIni("kelvara.ini", kSection, "PrinterPaperSize"), "9");
    EXPECT_EQ(readIni("kelvara.ini", kSection, "PrinterPaperWidth"), "11906");
    EXPECT_EQ(readIni("kelvara.ini", kSection, "PrinterOrientation"), "1");

    // closing the preview and opening it again checks, copies and writes again
    click("cmdClose");
    EXPECT_TRUE(child("fraMarg")->isVisible());
    child<QLineEdit>("txtMargL")->setText("20.0");
    click("cmdPreview");
    EXPECT_NEAR(page->MargL(), 20 * 1440 / 25.4, 1e-2);
    EXPECT_EQ(readIni("kelvara.ini", kSection, "PrinterMargL"), "1133.858");
}

TEST_F(PrintGraphTest, TheMarginCheckStopsAtTheFirstFailingBoxInItsOrder)
{
    open();
    const QString notNumber = "数値でない文字が入力されている項目があります。\n内容を確認してください。";
    const QString range = "入力された数値が入力範囲を超えています。\n0～999.9の範囲で入力してください。";
    struct Case
    {
        std::map<std::string, QString> texts;
        const char *focus;
        QString message;
    };
    // Two boxes are altered in each case, and the focus tells which one the check reached: the
    // right margin before the horizontal gap, the lower margin before the left one. An empty box
    // counts as not a number. In the last case the 0 lies on the lower limit and is no error.
    const Case cases[] = {
        {{{"txtMargSplitX", "1000"}, {"txtMargR", "-1"}}, "txtMargR", range},
        {{{"txtMargD", ""}, {"txtMargL", "abc"}}, "txtMargD", notNumber},
        {{{"txtMargSplitY", "1000"}, {"txtMargU", "0"}}, "txtMargSplitY", range},
    };
    for (const Case &c : cases) {
        // The dialog is used again for each case, so the texts of the case before are overwritten
        // first.
        for (const char *box : {"txtMargU", "txtMargD", "txtMargL", "txtMargR", "txtMargSplitY", "txtMargSplitX"})
            child<QLineEdit>(box)->setText("999.9");
        for (const auto &[box, text] : c.texts)
            child<QLineEdit>(box.c_str())->setText(text);
        QString shown;
        gAnswerNextPlainBox(QMessageBox::Ok, &shown);
        click("cmdPreview");
        EXPECT_EQ(shown, c.message) << c.focus;
        // focusWidget() gives the child that last took the focus inside the window, so this holds
        // even when the window is not the active one.
        EXPECT_EQ(dlg->focusWidget(), child(c.focus));
        EXPECT_TRUE(child("fraMarg")->isVisible());
    }
    for (const char *box : {"txtMargU", "txtMargD", "txtMargL", "txtMargR", "txtMargSplitY", "txtMargSplitX"})
        child<QLineEdit>(box)->setText("999.9");
    click("cmdPreview");
    EXPECT_TRUE(child("fraPreview")->isVisible());   // both ends of the range pass
}

TEST_F(PrintGraphTest, MarginBoxesTakeDigitsSignAndPointOnly)
{
    open();
    auto *box = child<QLineEdit>("txtMargU");
    box->clear();
    // The filter judges single keys and not the number they form, so a minus sign at the end gets
    // in. Text put in with setText() does not pass through it, which is how the margin check above
    // can be given "abc".
    gKeyClicks(box, "1a2.5x-");
    EXPECT_EQ(box->text(), "12.5-");
    gKeyClick(box, Qt::Key_Backspace);
    EXPECT_EQ(box->text(), "12.5");
}

TEST_F(PrintGraphTest, ThePreviewZoomsScrollsAndKeepsItsPicture)
{
    open();
    // Where the screen has room the preview keeps the window's centre.
    const QRect avail = dlg->screen()->availableGeometry();
    // Moves the frame by the distance between the two centres, which puts it in the middle of the
    // screen with room to grow on each side.
    dlg->move(dlg->pos() + avail.center() - dlg->frameGeometry().center());
    const QPoint centre = dlg->frameGeometry().center();
    click("cmdPreview");
    EXPECT_LE((dlg->frameGeometry().center() - centre).manhattanLength(), 2);
    auto *title = child<QLabel>("lblPreviewTitle");
    // Mind the names: cmdZoomOut enlarges the picture and cmdZoomIn makes it smaller.
    auto *zoomOut = child<QPushButton>("cmdZoomOut");
    auto *zoomIn = child<QPushButton>("cmdZoomIn");
    auto *picGraph = child<QLabel>("picGraph");
    auto *h = child<QScrollBar>("cHscroll");
    auto *v = child<QScrollBar>("cVscroll");
    EXPECT_EQ(dlg->frameGeometry().size(), QSize(650, 650));
    EXPECT_EQ(dlg->ExecMode(), "PREVIEW");
    EXPECT_EQ(title->text(), "印刷イメージ (75%)");
    EXPECT_FALSE(child("picProgMsg")->isVisible());
    EXPECT_FALSE(child("fraMarg")->isVisible());
    // the page in the printer's own coordinates at 75 %
    EXPECT_EQ(picGraph->size(), QSize(int(std::lround(gPrinter.ScaleWidth() * 0.75 / 15)),
                                      int(std::lround(gPrinter.ScaleHeight() * 0.75 / 15))));
    // The zoom changes the pixels of the picture and not its coordinates, so the graph is laid out
    // as it is for the printer.
    EXPECT_DOUBLE_EQ(dlg->PreviewSurface()->ScaleWidth(), gPrinter.ScaleWidth());
    // it fits across: that bar is off at 0; not down
    EXPECT_FALSE(h->isEnabled());
    EXPECT_TRUE(v->isEnabled());
    // The page step is the visible share of the page times 200, kept within 20 and 200, and the
    // small step is a tenth of it. With a quarter in view that is 50 and 5.
    const int p = std::clamp(int(double(child("picPanel")->height() - h->height()) / picGraph->height() * 200), 20, 200);
    EXPECT_EQ(v->pageStep(), p);
    EXPECT_EQ(v->singleStep(), p / 10);

    // the page is drawn: the graph's frame and title leave ink
    const QImage shot = picGraph->pixmap().toImage();
    // Counts dark pixels, since a white page would have the right size too.
    int ink = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            ink += qGray(shot.pixel(x, y)) < 128;
    EXPECT_GT(ink, 500);
    // The cache key of a pixmap changes when its content does, so an equal key later proves that
    // the picture was kept.
    const qint64 picture = picGraph->pixmap().cacheKey();
    QWidget *panel = child("picPanel");
    gKeyClick(panel, Qt::Key_Down);
    EXPECT_EQ(v->value(), p / 10);
    // The bar runs from 0 to 100 and stands for the share of this hidden height that is scrolled
    // away. At 100 the lower edge of the page meets the lower edge of the viewport.
    const int hiddenH = picGraph->height() - (panel->height() - h->height());
    EXPECT_EQ(picGraph->y(), -hiddenH * v->value() / 100);
    // The key goes to the picture this time and must scroll as well. One step reaches the end
    // because p is at least 91 here: 9 + 91 = 100.
    gKeyClick(picGraph, Qt::Key_PageDown);
    EXPECT_EQ(v->value(), 100);
    EXPECT_EQ(picGraph->y(), -hiddenH);
    gKeyClick(panel, Qt::Key_Up);
    EXPECT_EQ(v->value(), 100 - p / 10);
    gKeyClick(panel, Qt::Key_PageUp);
    gKeyClick(panel, Qt::Key_PageUp);
    EXPECT_EQ(v->value(), 0);
    gKeyClick(panel, Qt::Key_Right);   // a bar that is off does not move
    EXPECT_EQ(h->value(), 0);
    EXPECT_EQ(picGraph->pos(), QPoint(0, 0));
    EXPECT_EQ(picGraph->pixmap().cacheKey(), picture);   // scrolling did not redraw

    struct Step
    {
        QPushButton *button;
        int zoom;
        bool outEnabled, inEnabled;
    };
    // Goes from 75 up to 100, then down to 50 and back to 75. At either end the button that would
    // lead further is disabled.
    for (const Step &s : {Step{zoomOut, 100, false, true}, Step{zoomIn, 75, true, true}, Step{zoomIn, 50, true, false},
                          Step{zoomOut, 75, true, true}}) {
        s.button->click();
        EXPECT_EQ(dlg->Zoom(), s.zoom);
        EXPECT_EQ(title->text(), QStringLiteral("印刷イメージ (%1%)").arg(s.zoom));
        EXPECT_EQ(zoomOut->isEnabled(), s.outEnabled) << s.zoom;
        EXPECT_EQ(zoomIn->isEnabled(), s.inEnabled) << s.zoom;
        EXPECT_NE(picGraph->pixmap().cacheKey(), picture);
        // A page 11906 twips wide is 397 pixels wide at 50 % and 794 at 100 %, which no longer
        // fits the window of 650.
        EXPECT_EQ(picGraph->width(), int(std::lround(gPrinter.ScaleWidth() * s.zoom / 100 / 15)));
    }
    zoomOut->click();   // 100 %: wider than the panel
    EXPECT_TRUE(h->isEnabled());

    // Esc goes back to the settings view; a new preview starts at 75 % again
    gKeyClick(dlg.get(), Qt::Key_Escape);
    EXPECT_TRUE(child("fraMarg")->isVisible());
    EXPECT_EQ(dlg->frameGeometry().size(), QSize(px(8295), px(4840)));
    EXPECT_LE((dlg->frameGeometry().center() - centre).manhattanLength(), 2);
    click("cmdPreview");
    EXPECT_EQ(dlg->Zoom(), 75);

    // Near the screen's corner the grown window is moved back onto the
    // screen, its buttons within reach.
    gKeyClick(dlg.get(), Qt::Key_Escape);
    // Puts the frame into the top left corner. Growing about its centre from there would push the
    // window past the edges of the screen.
    dlg->move(dlg->pos() + avail.topLeft() - dlg->frameGeometry().topLeft());
    click("cmdPreview");
    gProcessEvents(50);
    EXPECT_TRUE(avail.contains(dlg->frameGeometry()));
    EXPECT_TRUE(child("cmdClose")->isVisible());
}

TEST_F(PrintGraphTest, APrintedPageHoldsTitleFooterAndAlarmLinesOnlyWhenAsked)
{
    struct Case
    {
        bool monitoring;
        bool checked;
        bool lines;
    };
    // Lines are printed when monitoring is on and the option is set. The first case has the option
    // without monitoring and must print none.
    for (const Case c : {Case{false, true, false}, Case{true, false, false}, Case{true, true, true}}) {
        gAlarm.setIsUseAlarm(c.monitoring);
        // Without this a failed print could pass on the page left by the case before.
        QFile::remove(dir.file("out.pdf"));
        open();
        EXPECT_EQ(child("chkAlarmLineEnabled")->isEnabled(), c.monitoring);
        // Set through the dialog and not by a click, because the check box is disabled while
        // monitoring is off.
        dlg->setAlarmLineEnabled(c.checked);
        const auto doc = previewAndPrint();
        ASSERT_TRUE(doc);
        ASSERT_EQ(doc->numPages(), 1);
        const QSizeF size = doc->page(0)->pageSizeF();
        EXPECT_NEAR(size.width(), 595, 1);
        EXPECT_NEAR(size.height(), 842, 1);
        const QString text = words(*doc);
        EXPECT_TRUE(text.contains("GRAPHTITLE"));
        EXPECT_TRUE(text.contains("KELVARA-CO"));
        // The label of the upper limit is printed along with its line, so the word shows whether
        // the lines are there.
        EXPECT_EQ(text.contains("上限"), c.lines) << c.monitoring << c.checked;
        // A finished print closes the dialog and does not count as cancelled.
        EXPECT_FALSE(dlg->IsCancel());
        EXPECT_FALSE(dlg->isVisible());
    }
}

TEST_F(PrintGraphTest, StoredPaperAndOrientationShapeThePrintedPage)
{
    struct Case
    {
        const char *name;
        const char *code;
        const char *orientation;
        QSizeF points;
        QString caption;
    };
    // The same width and height are stored in each case, but they count for code 256 alone: 11906
    // / 20 = 595.3 and 16838 / 20 = 841.9 points. Code 8 gives A3 in spite of them, and
    // orientation 2 swaps the sides of A4. The second name differs in case from the installed one
    // and is still found.
    const Case cases[] = {
        {"PDF Writer", "9", "2", {842, 595}, "PDF Writer, A4, 横"},
        {"pdf WRITER", "8", "1", {842, 1191}, "PDF Writer, A3, 縦"},
        {"PDF Writer", "256", "1", {595.3, 841.9}, "PDF Writer, その他の用紙, 縦"},
    };
    for (const Case &c : cases) {
        // gPrinter outlives the dialogs, so it would otherwise carry paper and orientation over
        // from the case before.
        gPrinter.Reset();
        clsIniFile::ClearCache();
        clsIniFile ini(dir.file("kelvara.ini"));
        ini.setSection(kSection);
        EXPECT_TRUE(ini.WriteStr("PrinterDeviceName", c.name));
        EXPECT_TRUE(ini.WriteStr("PrinterPaperSize", c.code));
        EXPECT_TRUE(ini.WriteStr("PrinterPaperWidth", "11906"));
        EXPECT_TRUE(ini.WriteStr("PrinterPaperHeight", "16838"));
        EXPECT_TRUE(ini.WriteStr("PrinterOrientation", c.orientation));
        EXPECT_TRUE(ini.WriteStr("PrinterMargU", "850.5"));
        clsIniFile::ClearCache();
        open();
        EXPECT_EQ(dlg->windowTitle(), c.caption);
        // 850.5 * 25.4 / 1440 = 15.0 mm.
        EXPECT_EQ(child<QLineEdit>("txtMargU")->text(), "15.0");
        const auto doc = previewAndPrint();
        ASSERT_TRUE(doc);
        EXPECT_NEAR(doc->page(0)->pageSizeF().width(), c.points.width(), 1) << c.code;
        EXPECT_NEAR(doc->page(0)->pageSizeF().height(), c.points.height(), 1) << c.code;
        EXPECT_TRUE(words(*doc).contains("GRAPHTITLE"));
    }
    // the custom size was written back as it was read
    EXPECT_EQ(readIni("kelvara.ini", kSection, "PrinterPaperSize"), "256");
    EXPECT_EQ(readIni("kelvara.ini", kSection, "PrinterPaperWidth"), "11906");
    EXPECT_EQ(readIni("kelvara.ini", kSection, "PrinterPaperHeight"), "16838");
    EXPECT_EQ(readIni("kelvara.ini", kSection, "PrinterDeviceName"), "PDF Writer");
}

TEST_F(PrintGraphTest, AStoredPrinterThatIsNotInstalledLeavesThePrinterButReadsTheMargins)
{
    // Landscape differs from the default and is not in the file, so finding it later shows that
    // the printer was left as it was.
    ASSERT_TRUE(gPrinter.setOrientation(2));
    clsIniFile ini(dir.file("kelvara.ini"));
    ini.setSection(kSection);
    EXPECT_TRUE(ini.WriteStr("PrinterDeviceName", "Gone"));
    EXPECT_TRUE(ini.WriteStr("PrinterPaperSize", "8"));
    EXPECT_TRUE(ini.WriteStr("PrinterMargL", "1417.323"));
    clsIniFile::ClearCache();
    open();
    EXPECT_EQ(gPrinter.DeviceName(), "PDF Writer");
    // Still A4: the stored code 8 belongs to the printer that was not found. The margin is read
    // all the same, 1417.323 twips being 25.0 mm.
    EXPECT_EQ(gPrinter.PaperSize(), 9);
    EXPECT_EQ(gPrinter.Orientation(), 2);
    EXPECT_EQ(child<QLineEdit>("txtMargL")->text(), "25.0");

    // a stored code that is no number ends the reading before the margins
    dlg.reset();
    EXPECT_TRUE(ini.WriteStr("PrinterDeviceName", "Plotter"));
    EXPECT_TRUE(ini.WriteStr("PrinterPaperSize", "A4"));
    clsIniFile::ClearCache();
    open();
    EXPECT_EQ(gPrinter.DeviceName(), "Plotter");
    // The printer name is read before the bad code and takes effect. The box shows neither the
    // stored 25.0 nor the 7.1 of a file without the key, as the margins were not reached.
    EXPECT_EQ(child<QLineEdit>("txtMargL")->text(), "10.0");
}

TEST_F(PrintGraphTest, AWiderTopMarginMovesTheDrawingDown)
{
    std::vector<double> tops;
    for (const char *mm : {"10.0", "60.0"}) {
        open();
        child<QLineEdit>("txtMargU")->setText(mm);
        const auto doc = previewAndPrint();
        ASSERT_TRUE(doc);
        // The box is measured in points from the top of the page, so a larger top lies further
        // down.
        const QRectF box = gWordBox(*doc->page(0), "GRAPHTITLE");
        ASSERT_FALSE(box.isNull());
        tops.push_back(box.top());
    }
    // The margins differ by 50 mm, which is 50 * 72 / 25.4 = 141.7 points.
    EXPECT_NEAR(tops[1] - tops[0], 50 * 72 / 25.4, 2);
}

TEST_F(PrintGraphTest, APrintThatCannotStartIsAFailureAndTheDialogStaysOpen)
{
    // The folder does not exist, so the PDF file cannot be opened for writing.
    install({{"Broken", dir.file("no/such/folder/out.pdf")}});
    open();
    click("cmdPreview");
    gAnswerNextPlainBox(QMessageBox::Yes);
    QString shown;
    // The same click brings up two boxes, the question and then the failure message. Both handlers
    // are therefore in place beforehand, in the order in which the boxes appear.
    gOnNextModal("kvPlainMsgBox", [&](QWidget *w) {
        shown = static_cast<QMessageBox *>(w)->text();
        // Hiding a dialog ends its exec(), so the click can return.
        w->hide();
    });
    click("cmdPrintExec");
    EXPECT_TRUE(shown.startsWith("グラフを印刷できませんでした。")) << shown.toStdString();
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_EQ(dlg->ExecMode(), "PREVIEW");
    EXPECT_FALSE(child("picProgMsg")->isVisible());
    EXPECT_TRUE(child("cmdPrintExec")->isEnabled());
    // Null means that no override cursor is left on the stack: the busy cursor has to go on the
    // failure path as well.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_FALSE(QFile::exists(dir.file("no/such/folder/out.pdf")));
}

TEST_F(PrintGraphTest, AFailedPreviewDrawingEndsTheBusyState)
{
    page->setXTimeOption(1);
    page->setXTimeScale(12);   // the axis is computed anew, from the first graph's buffer
    // Without a buffer the axis cannot be computed, so the drawing fails after the dialog has
    // already switched to the preview.
    graph->setDataBuf(nullptr);
    open();
    QString shown;
    gAnswerNextPlainBox(QMessageBox::Ok, &shown);
    click("cmdPreview");
    EXPECT_TRUE(shown.startsWith("グラフを描画できませんでした。")) << shown.toStdString();
    EXPECT_EQ(dlg->ExecMode(), "PREVIEW");
    EXPECT_FALSE(child("picProgMsg")->isVisible());
    EXPECT_TRUE(child("picGraph")->isVisible());
    EXPECT_TRUE(child("cmdClose")->isEnabled());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // The error is also logged under the name of the slot in which it ended.
    EXPECT_TRUE(debugLines().last().startsWith("frmPrintGraph.cmdPreview_Click()Err = "));
    EXPECT_FALSE(QFile::exists(dir.file("kelvara.ini")));   // nothing drawn, nothing stored
}

TEST_F(PrintGraphTest, TheCloseBoxIsRefusedWhileDrawingAndCancelsOtherwise)
{
    open();
    bool visibleAfterClose = false;
    QString headline;
    // Connected first and queued, so its call is already waiting when the direct connection below
    // runs processEvents(). The close request thus arrives in the middle of the drawing, as a
    // user's click would. With the two connections swapped, the events would be processed before
    // the call was posted.
    QObject::connect(page.get(), &clsGraphFrame::ProtStart, dlg.get(), [&] {
        headline = child<QLabel>("lblProgMsg")->text();
        dlg->close();
        visibleAfterClose = dlg->isVisible();
    }, Qt::QueuedConnection);
    QObject::connect(page.get(), &clsGraphFrame::ProtStart, dlg.get(), [&] { QCoreApplication::processEvents(); });
    click("cmdPreview");
    EXPECT_TRUE(visibleAfterClose);
    EXPECT_EQ(headline, "GRAPHTITLEを描画しています。");
    EXPECT_TRUE(dlg->isVisible());
    // The same request outside a drawing is accepted and counts as a cancel.
    dlg->close();   // in the preview, not drawing
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_TRUE(dlg->IsCancel());
}

TEST_F(PrintGraphTest, TheModalShowEndsPrintedOrCancelled)
{
    struct Case
    {
        std::function<void(frmPrintGraph &)> act;
        bool isCancel;
    };
    // Printing ends the dialog as not cancelled, and the cancel button as cancelled. Answering No
    // to the question leaves the preview open, and closing it from there is a cancel too.
    const Case cases[] = {
        {[this](frmPrintGraph &) { previewAndPrint(); }, false},
        {[this](frmPrintGraph &) { click("cmdCancel"); }, true},
        {[this](frmPrintGraph &d) {
             click("cmdPreview");
             gAnswerNextPlainBox(QMessageBox::No);
             click("cmdPrintExec");
             EXPECT_EQ(d.ExecMode(), "PREVIEW");
             d.close();
         },
         true},
    };
    for (const Case &c : cases) {
        dlg = std::make_unique<frmPrintGraph>();
        dlg->SetGraphObject(page.get());
        // exec() blocks until the dialog ends, so what happens inside it is registered first.
        gOnNextModal("frmPrintGraph", [&](QWidget *w) { c.act(*static_cast<frmPrintGraph *>(w)); });
        dlg->exec();
        EXPECT_EQ(dlg->IsCancel(), c.isCancel);
    }
    dlg.reset();
    gOnNextModal("frmPrintGraph", [this](QWidget *w) {
        // Borrows the dialog that ShowModal made, so that click() and child() work on it. The
        // release() after the print is needed: otherwise the fixture would delete a dialog it does
        // not own.
        dlg.reset(static_cast<frmPrintGraph *>(w));   // found through the tests' helpers
        previewAndPrint();
        dlg.release();
    });
    EXPECT_FALSE(frmPrintGraph::ShowModal(nullptr, page.get()));
}

TEST_F(PrintGraphTest, ItOpensCentredOnItsOwner)
{
    // (How its views keep that centre: ThePreviewZoomsScrollsAndKeepsItsPicture.)
    QWidget owner;
    owner.setGeometry(120, 90, 520, 420);
    owner.show();
    // Far outside the limit checked below, so the test fails if the handler does not run.
    QPoint off(-1000, -1000);
    gOnNextModal("frmPrintGraph", [&](QWidget *w) {
        // Gives the window system time to place the window before it is measured.
        gProcessEvents(30);
        off = w->frameGeometry().center() - owner.frameGeometry().center();
        static_cast<frmPrintGraph *>(w)->cmdCancel_Click();
    });
    EXPECT_TRUE(frmPrintGraph::ShowModal(&owner, page.get()));
    EXPECT_LE(off.manhattanLength(), 4) << off.x() << "," << off.y();
}

TEST_F(PrintGraphTest, PrinterSetupChangesThePrinterShown)
{
    open();
    // Answers in place of the system's setup dialog: it edits the settings passed in and returns
    // true for OK. The name is matched without regard to case and shown as installed.
    gSetPrintSetupDialog([](QWidget *, clsDevMode &dm, const clsDevNames &) {
        dm.dmDeviceName = "PLOTTER";
        dm.dmPaperSize = 11;
        dm.dmOrientation = 2;
        return true;
    });
    click("cmdPrinter");
    EXPECT_EQ(child<QLabel>("txtPrinterName")->text(), "Plotter");
    EXPECT_EQ(child<QLabel>("txtPaperSize")->text(), "A5");
    EXPECT_EQ(child<QLabel>("txtPaperOrientation")->text(), "横");
    EXPECT_EQ(dlg->windowTitle(), "Plotter, A5, 横");
    const auto doc = previewAndPrint(dir.file("plot.pdf"));
    ASSERT_TRUE(doc);
    // A5 lying on its side: 210 x 148 mm are 595.3 x 419.5 points.
    EXPECT_NEAR(doc->page(0)->pageSizeF().width(), 595.3, 1);
    EXPECT_NEAR(doc->page(0)->pageSizeF().height(), 419.5, 1);

    // cancelled: the labels stay
    gSetPrintSetupDialog([](QWidget *, clsDevMode &dm, const clsDevNames &) {
        dm.dmDeviceName = "PDF Writer";
        return false;
    });
    // The finished print closed the dialog, so a new one is needed; it still shows the printer
    // chosen before.
    open();
    click("cmdPrinter");
    EXPECT_EQ(child<QLabel>("txtPrinterName")->text(), "Plotter");
}

TEST_F(PrintGraphTest, WithoutAPrinterNothingRunsAndNothingIsStored)
{
    install({});
    open();
    EXPECT_EQ(dlg->windowTitle(), "プリンタがインストールされていません。");
    // With no printer to name, the label keeps its placeholder caption.
    EXPECT_EQ(child<QLabel>("txtPrinterName")->text(), "プリンタの名前");
    EXPECT_EQ(child<QLineEdit>("txtMargU")->text(), "7.1");   // the margins are still read
    for (const char *button : {"cmdPreview", "cmdPrinter"}) {
        QString shown;
        gAnswerNextPlainBox(QMessageBox::Ok, &shown);
        click(button);
        EXPECT_EQ(shown, "プリンターがインストールされていません。") << button;
        EXPECT_TRUE(child("fraMarg")->isVisible());
    }
    QString shown;
    gAnswerNextPlainBox(QMessageBox::Ok, &shown);
    // The preview cannot be reached without a printer, so the slot is called directly to show that
    // it checks for one itself.
    dlg->cmdPrintExec_Click();
    EXPECT_EQ(shown, "プリンターがインストールされていません。");
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_FALSE(QFile::exists(dir.file("kelvara.ini")));
}
