#pragma once

// The current printer: one for the whole process, at start the system's
// default printer among the installed printers (clsInstalledPrinters), over
// a QPrinter that the graph pages print on (clsPrinterSurface on Device()).
//
// Paper codes are the platform's: 8 A3, 9 and 10 A4, 11 A5, 12 B4 and
// 13 B5 (JIS), 1 Letter, 5 Legal, and 256 a size of its own given by
// PaperWidth x PaperHeight in twips (the paper upright, whatever the
// orientation). Any other positive code is kept as it was set and leaves
// the paper as it was. Orientation 1 is portrait, 2 landscape; colour 1
// monochrome, 2 colour; duplex 1 simplex, 2 long edge, 3 short edge. The
// bin follows the platform's bin codes where the print system has one of
// the same meaning and is kept as it was set otherwise; print quality and
// scale are kept and passed on with no effect of their own.
//
// A setter gives False when the printer refuses the value, which then
// leaves the setting as it was. Without an installed printer every setter
// refuses and the names are "".

#include <QString>

#include <memory>

class QPrinter;

class clsPrinter
{
public:
    clsPrinter();
    ~clsPrinter();
    clsPrinter(const clsPrinter &) = delete;
    clsPrinter &operator=(const clsPrinter &) = delete;

    // The installed printers' default becomes the current printer again.
    void Reset();
    // The first installed printer named so (without regard to letter case)
    // becomes the current printer, with its own settings (the current one
    // keeps its settings); False, and the current printer unchanged, when
    // none is.
    bool Select(const QString &deviceName);
    // Whether there is a current printer (at least one is installed).
    bool IsInstalled();

    QString DeviceName();
    QString DriverName();
    QString Port();

    qint32 PaperSize();
    bool setPaperSize(qint32 code);
    // Twips; set only with code 256.
    qint32 PaperWidth();
    bool setPaperWidth(qint32 twips);
    qint32 PaperHeight();
    bool setPaperHeight(qint32 twips);
    qint32 PaperBin();
    bool setPaperBin(qint32 code);
    qint32 PrintQuality();
    bool setPrintQuality(qint32 v);
    qint32 ColorMode();
    bool setColorMode(qint32 v);
    qint32 Duplex();
    bool setDuplex(qint32 v);
    qint32 Orientation();
    bool setOrientation(qint32 v);
    qint32 Zoom();
    bool setZoom(qint32 percent);

    // The drawable area in twips.
    double ScaleWidth();
    double ScaleHeight();

    // The device to print on (a printer without output when none is
    // installed).
    QPrinter &Device();

    // The paper code of a standard size, 256 for any other.
    static qint32 PaperCodeOf(int pageSizeId);
    // The paper name shown for a code ("A4", "その他の用紙").
    static QString PaperName(qint32 code);

private:
    void myEnsure();
    void myOpen(qint32 index);
    bool myApplyCustomSize();

    bool m_loaded = false;
    qint32 m_index = -1;
    std::unique_ptr<QPrinter> m_printer;
    QString m_deviceName;
    QString m_driverName;
    QString m_portName;
    qint32 m_paperCode = 9;
    qint32 m_paperWidth = 0;
    qint32 m_paperHeight = 0;
    qint32 m_bin = 7;
    qint32 m_quality = 0;
    qint32 m_duplex = 1;
    qint32 m_zoom = 100;
};

extern clsPrinter gPrinter;
