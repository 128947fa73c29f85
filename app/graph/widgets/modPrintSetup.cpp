/*
 * Moves settings between gPrinter and a device-mode record, so that a dialog can edit the record
 * without touching the printer. gPrintSetup runs three steps in order: gSetDevModeFromPrinter
 * fills the record, the bound dialog or qtPrintSetup edits it, and gSetPrinterFromDevMode applies
 * it. A cancelled dialog stops before the last step. Paper sizes are tenths of a millimetre in the
 * record and twips in gPrinter, converted where the two meet.
 */
#include "graph/widgets/modPrintSetup.h"

#include "core/modGlobals.h"
#include "core/widgets/modMainForm.h"
#include "graph/clsInstalledPrinters.h"
#include "graph/clsPrinter.h"

#include <QMessageBox>
#include <QPageLayout>
#include <QPageSize>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>

#include <cmath>

namespace {

// Paper code for a size given by dmPaperWidth and dmPaperLength; with another code the two are not
// applied.
constexpr qint32 kCustom = 256;

void debugLine(const QString &text)
{
    gLogDebug.Add(0, text);
}

// Qt's print setup on a printer of the print system that starts with the
// record's settings; the choice goes back into the record.
bool qtPrintSetup(QWidget *owner, clsDevMode &dm, const clsDevNames &)
{
    const qint32 index = gInstalledPrinters().Find(dm.dmDeviceName);
    // A name that is not found, or a printer that does not open, falls back to a
    // default-constructed QPrinter.
    std::unique_ptr<QPrinter> printer = index >= 0 ? gInstalledPrinters().Open(index) : nullptr;
    if (!printer)
        printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    if (dm.dmFields & clsDevMode::DM_ORIENTATION)
        printer->setPageOrientation(dm.dmOrientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
    QPointer<QPrintDialog> dialog = new QPrintDialog(printer.get(), owner ? owner : gMainForm());
    dialog->setObjectName(QStringLiteral("kvPrintSetupDialog"));
    dialog->setOption(QAbstractPrintDialog::PrintToFile, false);
    dialog->setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog->setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog->setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    const bool ok = dialog->exec() == QDialog::Accepted;
    // exec runs an event loop in which the owner can be destroyed along with the dialog; the
    // QPointer is then null and the delete does nothing.
    delete dialog;
    if (!ok)
        return false;
    if (!printer->printerName().isEmpty())
        dm.dmDeviceName = printer->printerName();
    const QPageLayout layout = printer->pageLayout();
    dm.dmPaperSize = clsPrinter::PaperCodeOf(layout.pageSize().id());
    // Qt gives millimetres and the record holds tenths: 210 x 297 becomes 2100 and 2970. For other
    // papers the old width and length stay, and are ignored when the record is applied.
    if (dm.dmPaperSize == kCustom) {
        const QSizeF mm = layout.pageSize().size(QPageSize::Millimeter);
        dm.dmPaperWidth = qint32(std::lround(mm.width() * 10));
        dm.dmPaperLength = qint32(std::lround(mm.height() * 10));
    }
    dm.dmOrientation = layout.orientation() == QPageLayout::Landscape ? 2 : 1;
    dm.dmColor = printer->colorMode() == QPrinter::Color ? 2 : 1;
    // Whatever is not one of the two explicit sides, QPrinter::DuplexAuto included, becomes 1.
    dm.dmDuplex = printer->duplex() == QPrinter::DuplexLongSide ? 2 : printer->duplex() == QPrinter::DuplexShortSide ? 3 : 1;
    return true;
}

PrintSetupDialog &boundDialog()
{
    static PrintSetupDialog dialog;
    return dialog;
}

}   // namespace

// 2970 gives 16837.8, so 16838 twips. One tenth is about 5.67 twips, so a value in tenths survives
// the way to twips and back unchanged.
qint32 gTenthMmToTwips(qint32 tenthMm)
{
    return qint32(std::lround(tenthMm * 1440.0 / 254.0));
}

// Tenths are coarser than twips: 11904 and 11906 both give 2100.
qint32 gTwipsToTenthMm(qint32 twips)
{
    return qint32(std::lround(twips * 254.0 / 1440.0));
}

void gSetPrintSetupDialog(PrintSetupDialog dialog)
{
    boundDialog() = std::move(dialog);
}

void gSetDevModeFromPrinter(clsDevMode &dm, clsDevNames &dn)
{
    dm.dmFields = 0;
    debugLine(QStringLiteral("プリンタ設定 現在のプリンタ名 = ") + gPrinter.DeviceName());
    dm.dmDeviceName = gPrinter.DeviceName();
    dn.Driver = gPrinter.DriverName();
    dn.Device = gPrinter.DeviceName();
    dn.Output = gPrinter.Port();
    // Without a printer every read fails, and each field keeps its bit clear.
    const bool readable = gPrinter.IsInstalled();
    if (!readable) {
        // nothing to read
    } else if (gPrinter.PaperSize() == kCustom) {
        dm.dmFields |= clsDevMode::DM_PAPERSIZE | clsDevMode::DM_PAPERLENGTH | clsDevMode::DM_PAPERWIDTH;
        dm.dmPaperSize = kCustom;
        dm.dmPaperWidth = gTwipsToTenthMm(gPrinter.PaperWidth());
        dm.dmPaperLength = gTwipsToTenthMm(gPrinter.PaperHeight());
    } else {
        dm.dmFields |= clsDevMode::DM_PAPERSIZE;
        dm.dmPaperSize = gPrinter.PaperSize();
        dm.dmPaperWidth = 0;
        dm.dmPaperLength = 0;
    }
    // The arguments are evaluated before the readable test, so the getters run even without a
    // printer; the field then keeps its earlier value.
    const auto fill = [&dm, readable](qint32 &field, qint32 value, qint32 bit) {
        if (!readable)
            return;
        field = value;
        dm.dmFields |= bit;
    };
    fill(dm.dmDefaultSource, gPrinter.PaperBin(), clsDevMode::DM_DEFAULTSOURCE);
    fill(dm.dmPrintQuality, gPrinter.PrintQuality(), clsDevMode::DM_PRINTQUALITY);
    fill(dm.dmColor, gPrinter.ColorMode(), clsDevMode::DM_COLOR);
    fill(dm.dmDuplex, gPrinter.Duplex(), clsDevMode::DM_DUPLEX);
    fill(dm.dmOrientation, gPrinter.Orientation(), clsDevMode::DM_ORIENTATION);
    fill(dm.dmScale, gPrinter.Zoom(), clsDevMode::DM_SCALE);
}

bool gSetPrinterFromDevMode(QWidget *owner, const clsDevMode &dm)
{
    QString name = dm.dmDeviceName;
    // Cuts the name at its first NUL, so "ABC" followed by NULs is looked up as "ABC".
    const qsizetype nul = name.indexOf(QChar(0));
    if (nul >= 0)
        name.truncate(nul);
    debugLine(QStringLiteral("プリンタ設定 変更後のプリンタ名 = ") + name);
    if (!gPrinter.Select(name))
        debugLine(QStringLiteral("プリンタ設定 DeviceNotFind = ") + name);
    bool paperOk;
    if (dm.dmPaperSize == kCustom) {
        paperOk = gPrinter.setPaperSize(kCustom);
        // The setter stands left of &&, so it runs even when an earlier one was refused, and
        // paperOk still ends False.
        paperOk = gPrinter.setPaperWidth(gTenthMmToTwips(dm.dmPaperWidth)) && paperOk;
        paperOk = gPrinter.setPaperHeight(gTenthMmToTwips(dm.dmPaperLength)) && paperOk;
    } else {
        paperOk = gPrinter.setPaperSize(dm.dmPaperSize);
    }
    if (!paperOk) {
        QPointer<QMessageBox> box = new QMessageBox(QMessageBox::Information, QStringLiteral("プリンタの設定"),
                                                    QStringLiteral("指定された用紙サイズが不正です"),
                                                    QMessageBox::Ok, owner ? owner : gMainForm());
        box->setObjectName(QStringLiteral("kvPlainMsgBox"));
        box->exec();
        delete box;
        debugLine(QStringLiteral("プリンタ設定 設定エラー 指定された用紙サイズが不正です"));
        return false;
    }
    // Reached only with an accepted paper. Nothing these setters give back is looked at, so the
    // paper alone decides the result.
    gPrinter.setPaperBin(dm.dmDefaultSource);
    gPrinter.setPrintQuality(dm.dmPrintQuality);
    gPrinter.setColorMode(dm.dmColor);
    gPrinter.setDuplex(dm.dmDuplex);
    gPrinter.setOrientation(dm.dmOrientation);
    gPrinter.setZoom(dm.dmScale);
    return true;
}

bool gPrintSetup(QWidget *owner)
{
    static clsDevMode devMode;
    static clsDevNames devNames;
    gSetDevModeFromPrinter(devMode, devNames);
    // The conditional makes a copy, which the reference keeps alive, so binding another dialog
    // while this one is open does not destroy it.
    const PrintSetupDialog &dialog = boundDialog() ? boundDialog() : PrintSetupDialog(qtPrintSetup);
    if (!dialog(owner, devMode, devNames)) {
        debugLine(QStringLiteral("プリンタ設定 gPrintSetup = False (1)"));
        return false;
    }
    if (gSetPrinterFromDevMode(owner, devMode))
        return true;
    debugLine(QStringLiteral("プリンタ設定 gPrintSetup = False (2)"));
    return false;
}
