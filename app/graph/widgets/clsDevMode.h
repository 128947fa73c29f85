#pragma once

// The device-mode record that the print-setup dialog reads and fills: the
// current printer's device name and the fields of its paper and page
// settings, each with the bit of dmFields that says it was filled.

#include <QString>

struct clsDevMode
{
    enum Fields : qint32 {
        DM_ORIENTATION = 0x1,
        DM_PAPERSIZE = 0x2,
        DM_PAPERLENGTH = 0x4,
        DM_PAPERWIDTH = 0x8,
        DM_SCALE = 0x10,
        DM_DEFAULTSOURCE = 0x200,
        DM_PRINTQUALITY = 0x400,
        DM_COLOR = 0x800,
        DM_DUPLEX = 0x1000,
    };

    // The whole name, however long it is.
    QString dmDeviceName;
    qint32 dmFields = 0;
    qint32 dmOrientation = 0;
    qint32 dmPaperSize = 0;
    // Tenths of a millimetre, for paper code 256 only (0 otherwise).
    qint32 dmPaperLength = 0;
    qint32 dmPaperWidth = 0;
    qint32 dmScale = 0;
    qint32 dmDefaultSource = 0;
    qint32 dmPrintQuality = 0;
    qint32 dmColor = 0;
    qint32 dmDuplex = 0;
};

// The device-names record: the current printer's driver, device and port.
struct clsDevNames
{
    QString Driver;
    QString Device;
    QString Output;
};
