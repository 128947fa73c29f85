/*
 * Runs gPrintSetup against a scripted dialog and checks both directions of the exchange: the state
 * of gPrinter goes out in a clsDevMode and a clsDevNames record, and an accepted record comes back
 * onto gPrinter. The fixture lists three PDF printers, and script() supplies the dialog's answer
 * and keeps the record as it arrived. The dialog tests script the answer before they call
 * gPrintSetup, then compare printer, record and debug log. The last two tests call the conversion
 * functions directly, without a dialog.
 */
#include "graph/widgets/modPrintSetup.h"

#include "graph/clsPrinter.h"

#include "DataDirTest.h"
#include "ModalDriver.h"
#include "PdfPrinters.h"

#include <QMessageBox>

#include <gtest/gtest.h>

namespace {

// 62 characters, so it cannot fit the 32-character device name field of the Windows DEVMODE
// structure.
const QString kLongName = QStringLiteral("A printer with a device name longer than thirty-two characters");

class PrintSetupTest : public DataDirTest
{
protected:
    void SetUp() override
    {
        DataDirTest::SetUp();
        // The tests count on the first entry, "PDF Writer", being the device of gPrinter until
        // another is chosen.
        printers = std::make_unique<PdfPrintersScope>(
            QList<PdfPrinters::Printer>{{"PDF Writer", dir.file("a.pdf")}, {"Office Laser", dir.file("b.pdf")},
                                        {kLongName, dir.file("c.pdf")}});
    }
    void TearDown() override
    {
        // The hook holds the address of this fixture, so it is removed before the fixture goes;
        // the printer list goes before the base class tears down the folder its files are named
        // in.
        gSetPrintSetupDialog({});
        gCancelModalDrivers();
        printers.reset();
        DataDirTest::TearDown();
    }
    // The dialog answers with `ok` after the edit; the record it got is kept.
    void script(bool ok, std::function<void(clsDevMode &)> edit = {})
    {
        gSetPrintSetupDialog([this, ok, edit](QWidget *, clsDevMode &dm, const clsDevNames &dn) {
            // Copied before the edit runs, so the test sees what the program sent and not what the
            // script put in.
            seen = dm;
            seenNames = dn;
            if (edit)
                edit(dm);
            return ok;
        });
    }

    std::unique_ptr<PdfPrintersScope> printers;
    clsDevMode seen;
    clsDevNames seenNames;
};

} // namespace

TEST_F(PrintSetupTest, CancelLeavesThePrinterAndLogsTwoLines)
{
    // Orientation 2 is set first so that the scripted 1 would show if a cancelled record leaked
    // onto the printer.
    ASSERT_TRUE(gPrinter.setOrientation(2));
    script(false, [](clsDevMode &dm) {
        dm.dmDeviceName = "Office Laser";
        dm.dmOrientation = 1;
    });
    EXPECT_FALSE(gPrintSetup(nullptr));
    EXPECT_EQ(gPrinter.DeviceName(), "PDF Writer");
    EXPECT_EQ(gPrinter.Orientation(), 2);
    EXPECT_EQ(gPrinter.PaperSize(), 9);
    // The number in brackets tells the exits apart: 1 for a cancel, 2 for a refused paper size.
    EXPECT_EQ(debugLines(), QStringList({"プリンタ設定 現在のプリンタ名 = PDF Writer",
                                         "プリンタ設定 gPrintSetup = False (1)"}));
}

TEST_F(PrintSetupTest, TheRecordCarriesThePrinterWithItsFieldBits)
{
    ASSERT_TRUE(gPrinter.setPaperBin(2));
    ASSERT_TRUE(gPrinter.setOrientation(2));
    script(false);
    gPrintSetup(nullptr);
    EXPECT_EQ(seen.dmDeviceName, "PDF Writer");
    EXPECT_EQ(seen.dmPaperSize, 9);
    // With paper 9 the width and length stay 0 and their bits 0x8 and 0x4 stay clear; the size 256
    // further down fills both, which makes the three paper bits 0xE.
    EXPECT_EQ(seen.dmPaperWidth, 0);
    EXPECT_EQ(seen.dmPaperLength, 0);
    EXPECT_EQ(seen.dmDefaultSource, 2);
    EXPECT_EQ(seen.dmOrientation, 2);
    EXPECT_EQ(seen.dmScale, 100);
    EXPECT_EQ(seen.dmFields, 0x2 | 0x200 | 0x400 | 0x800 | 0x1000 | 0x1 | 0x10);   // no length or width bit
    EXPECT_EQ(seenNames.Driver, "PDF");
    EXPECT_EQ(seenNames.Device, "PDF Writer");
    EXPECT_EQ(seenNames.Output, dir.file("a.pdf"));

    // a size of the user's own travels in tenths of a millimetre
    ASSERT_TRUE(gPrinter.setPaperSize(256));
    ASSERT_TRUE(gPrinter.setPaperWidth(11906));
    ASSERT_TRUE(gPrinter.setPaperHeight(16838));
    gPrintSetup(nullptr);
    EXPECT_EQ(seen.dmPaperSize, 256);
    EXPECT_EQ(seen.dmPaperWidth, 2100);
    EXPECT_EQ(seen.dmPaperLength, 2970);
    EXPECT_EQ(seen.dmFields & 0xE, 0xE);
}

TEST_F(PrintSetupTest, OkAppliesTheChoiceToThePrinterFoundInAnyCase)
{
    script(true, [](clsDevMode &dm) {
        // The name ends at the zero character, and what is left matches "Office Laser" without
        // regard to case. The log keeps the dialog's spelling while gPrinter reports the listed
        // one.
        dm.dmDeviceName = QStringLiteral("OFFICE laser") + QChar(0) + "garbage";
        dm.dmPaperSize = 256;
        dm.dmPaperWidth = 2100;
        dm.dmPaperLength = 2970;
        dm.dmOrientation = 2;
        dm.dmDefaultSource = 4;
        dm.dmColor = 1;
        dm.dmDuplex = 2;
        dm.dmScale = 90;
    });
    EXPECT_TRUE(gPrintSetup(nullptr));
    EXPECT_EQ(gPrinter.DeviceName(), "Office Laser");
    EXPECT_EQ(gPrinter.PaperSize(), 256);
    EXPECT_EQ(gPrinter.PaperWidth(), 11906);
    EXPECT_EQ(gPrinter.PaperHeight(), 16838);
    EXPECT_EQ(gPrinter.Orientation(), 2);
    EXPECT_EQ(gPrinter.PaperBin(), 4);
    EXPECT_EQ(gPrinter.ColorMode(), 1);
    EXPECT_EQ(gPrinter.Duplex(), 2);
    EXPECT_EQ(gPrinter.Zoom(), 90);
    EXPECT_EQ(debugLines().last(), "プリンタ設定 変更後のプリンタ名 = OFFICE laser");
}

TEST_F(PrintSetupTest, APrinterWithALongNameCanBeChosen)
{
    script(true, [](clsDevMode &dm) { dm.dmDeviceName = kLongName; });
    EXPECT_TRUE(gPrintSetup(nullptr));
    EXPECT_EQ(gPrinter.DeviceName(), kLongName);
    gPrintSetup(nullptr);
    EXPECT_EQ(seen.dmDeviceName, kLongName);   // the whole name, not 32 characters of it
}

TEST_F(PrintSetupTest, AnUnknownPrinterGetsTheChoiceOnThePreviousOne)
{
    script(true, [](clsDevMode &dm) {
        dm.dmDeviceName = "Gone Printer";
        dm.dmPaperSize = 8;
    });
    EXPECT_TRUE(gPrintSetup(nullptr));
    EXPECT_EQ(gPrinter.DeviceName(), "PDF Writer");
    EXPECT_EQ(gPrinter.PaperSize(), 8);
    EXPECT_TRUE(debugLines().contains("プリンタ設定 DeviceNotFind = Gone Printer"));
}

TEST_F(PrintSetupTest, ARefusedPaperShowsTheMessageAndAppliesNothingElse)
{
    for (const qint32 width : {0, -5}) {
        gLogDebug.Clear();
        script(true, [width](clsDevMode &dm) {
            dm.dmDeviceName = "Office Laser";
            dm.dmPaperSize = 256;
            dm.dmPaperWidth = width;
            dm.dmPaperLength = 2970;
            dm.dmOrientation = 2;
        });
        QString text;
        QString title;
        // Registered before the call because the message box holds up gPrintSetup until it is
        // hidden; the texts are read inside, while the box still exists.
        gOnNextModal("kvPlainMsgBox", [&](QWidget *w) {
            text = static_cast<QMessageBox *>(w)->text();
            title = w->windowTitle();
            w->hide();
        });
        EXPECT_FALSE(gPrintSetup(nullptr));
        EXPECT_EQ(text, "指定された用紙サイズが不正です");
        EXPECT_EQ(title, "プリンタの設定");
        EXPECT_EQ(gPrinter.DeviceName(), "Office Laser");   // chosen before the paper failed
        // Still 1 although the record asked for 2: a refused paper ends the work before the
        // orientation is applied.
        EXPECT_EQ(gPrinter.Orientation(), 1);
        const QStringList lines = debugLines();
        ASSERT_GE(lines.size(), 2);
        EXPECT_EQ(lines[lines.size() - 2], "プリンタ設定 設定エラー 指定された用紙サイズが不正です");
        EXPECT_EQ(lines.last(), "プリンタ設定 gPrintSetup = False (2)");
    }
}

TEST_F(PrintSetupTest, WithoutAPrinterNoFieldIsMarkedFilled)
{
    printers = std::make_unique<PdfPrintersScope>(QList<PdfPrinters::Printer>{});
    clsDevMode dm;
    // Starts with bits set, so that 0 proves the function clears them rather than leaving the
    // field alone.
    dm.dmFields = 0x7FFF;
    clsDevNames dn;
    gSetDevModeFromPrinter(dm, dn);
    EXPECT_EQ(dm.dmFields, 0);
    EXPECT_EQ(dm.dmDeviceName, "");
}

TEST(PrintSetupUnitsTest, TenthsOfAMillimetreAndTwips)
{
    // An inch is 254 tenths of a millimetre and 1440 twips: 2100 * 1440 / 254 = 11905.5 rounds to
    // 11906, and back 11906 * 254 / 1440 = 2100.08 rounds to 2100.
    EXPECT_EQ(gTenthMmToTwips(2100), 11906);
    EXPECT_EQ(gTenthMmToTwips(2970), 16838);
    EXPECT_EQ(gTwipsToTenthMm(11906), 2100);
    EXPECT_EQ(gTwipsToTenthMm(16838), 2970);
    EXPECT_EQ(gTwipsToTenthMm(0), 0);
}
