/*
 * Holds one current printer as a QPrinter, together with settings under numeric codes. The first
 * getter or setter opens the default printer through myEnsure, and Select changes to another; both
 * end in myOpen, which reads the settings anew. Without an installed printer a plain QPrinter
 * takes its place, so getters still answer while setters return false. Some settings live in the
 * QPrinter, others only in members, and a few in both.
 */
#include "graph/clsPrinter.h"

#include "graph/clsInstalledPrinters.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>

#include <cmath>

// Its constructor runs before main, when there is no Qt application object yet, so the printer is
// opened only on first use.
clsPrinter gPrinter;

namespace {

// Marks a paper given by width and height; PaperCodeOf also returns it for a page size missing
// from kPapers.
constexpr qint32 kCustom = 256;

// The table is read both ways. Codes 9 and 10 both set A4, but from A4 PaperCodeOf finds 9, the
// earlier entry.
struct PaperCode
{
    qint32 code;
    QPageSize::PageSizeId id;
};
// The first entry of an id is its code.
constexpr PaperCode kPapers[] = {
    {1, QPageSize::Letter}, {5, QPageSize::Legal}, {8, QPageSize::A3},     {9, QPageSize::A4},
    {10, QPageSize::A4},    {11, QPageSize::A5},   {12, QPageSize::JisB4}, {13, QPageSize::JisB5},
};

struct BinCode
{
    qint32 code;
    QPrinter::PaperSource source;
};
constexpr BinCode kBins[] = {
    {1, QPrinter::Upper},          {2, QPrinter::Lower},          {3, QPrinter::Middle},
    {4, QPrinter::Manual},         {5, QPrinter::Envelope},       {6, QPrinter::EnvelopeManual},
    {7, QPrinter::Auto},           {8, QPrinter::Tractor},        {9, QPrinter::SmallFormat},
    {10, QPrinter::LargeFormat},   {11, QPrinter::LargeCapacity}, {14, QPrinter::Cassette},
    {15, QPrinter::FormSource},
};

// An inch is 1440 twips or 25.4 mm, so 210 mm gives 11905.5 and is rounded to 11906.
qint32 mmToTwips(double mm)
{
    return qint32(std::lround(mm * 1440.0 / 25.4));
}

}   // namespace

clsPrinter::clsPrinter() = default;
clsPrinter::~clsPrinter() = default;

qint32 clsPrinter::PaperCodeOf(int pageSizeId)
{
    for (const PaperCode &p : kPapers)
        if (p.id == pageSizeId)
            return p.code;
    return kCustom;
}

QString clsPrinter::PaperName(qint32 code)
{
    switch (code) {
    case 8: return QStringLiteral("A3");
    case 9:
    case 10: return QStringLiteral("A4");
    case 11: return QStringLiteral("A5");
    case 12: return QStringLiteral("B4");
    case 13: return QStringLiteral("B5");
    default: return QStringLiteral("その他の用紙");
    }
}

void clsPrinter::myEnsure()
{
    if (!m_loaded)
        Reset();
}

void clsPrinter::Reset()
{
    // Set before myOpen, which calls PaperWidth and so myEnsure; otherwise that call would come
    // back to Reset without end.
    m_loaded = true;
    // With the old printer dropped first, a failed open cannot keep it and falls back to the plain
    // QPrinter.
    m_printer.reset();
    m_index = -1;
    myOpen(gInstalledPrinters().DefaultIndex());
}

void clsPrinter::myOpen(qint32 index)
{
    const QList<clsInstalledPrinters::Entry> list = gInstalledPrinters().Printers();
    std::unique_ptr<QPrinter> printer;
    if (index >= 0 && index < list.size())
        printer = gInstalledPrinters().Open(index);
    if (!printer) {
        if (m_printer)
            return;   // the present printer stays
        m_index = -1;
        m_deviceName.clear();
        m_driverName.clear();
        m_portName.clear();
        // m_printer must not stay null, as Device and the getters use it untested; the index of -1
        // is what makes the setters refuse.
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        return;
    }
    m_printer = std::move(printer);
    m_index = index;
    m_deviceName = list[index].DeviceName;
    m_driverName = list[index].DriverName;
    m_portName = list[index].PortName;
    m_paperCode = PaperCodeOf(m_printer->pageLayout().pageSize().id());
    m_paperWidth = PaperWidth();
    m_paperHeight = PaperHeight();
    // 7 is the code of Auto in kBins and stands when the printer's source is not in the table.
    m_bin = 7;
    for (const BinCode &b : kBins)
        if (b.source == m_printer->paperSource())
            m_bin = b.code;
    m_quality = m_printer->resolution();
    // 1 covers each mode that is neither long side nor short side, DuplexAuto included.
    m_duplex = m_printer->duplex() == QPrinter::DuplexLongSide ? 2 : m_printer->duplex() == QPrinter::DuplexShortSide ? 3 : 1;
    m_zoom = 100;
}

bool clsPrinter::Select(const QString &deviceName)
{
    myEnsure();
    const qint32 i = gInstalledPrinters().Find(deviceName);
    if (i < 0)
        return false;
    if (i == m_index)
        return true;   // already current: its settings stay
    myOpen(i);
    // myOpen reports nothing, but leaves m_index alone when it keeps the present printer, so the
    // index tells whether the change was made.
    return m_index == i;
}

// Setters call this first, which also loads the default printer before they touch m_printer.
bool clsPrinter::IsInstalled()
{
    myEnsure();
    return m_index >= 0;
}

QString clsPrinter::DeviceName()
{
    myEnsure();
    return m_deviceName;
}

QString clsPrinter::DriverName()
{
    myEnsure();
    return m_driverName;
}

QString clsPrinter::Port()
{
    myEnsure();
    return m_portName;
}

// The reference ends with the current QPrinter: ask again after Reset or a Select that changes the
// printer.
QPrinter &clsPrinter::Device()
{
    myEnsure();
    return *m_printer;
}

qint32 clsPrinter::PaperSize()
{
    myEnsure();
    return m_paperCode;
}

bool clsPrinter::setPaperSize(qint32 code)
{
    if (!IsInstalled() || code <= 0)
        return false;
    if (code == kCustom) {
        const qint32 w = m_paperWidth > 0 ? m_paperWidth : PaperWidth();
        const qint32 h = m_paperHeight > 0 ? m_paperHeight : PaperHeight();
        const qint32 oldCode = m_paperCode;
        // The members are set before the call because myApplyCustomSize reads the size from them;
        // if the size is refused, the old code comes back.
        m_paperCode = kCustom;
        m_paperWidth = w;
        m_paperHeight = h;
        if (!myApplyCustomSize()) {
            m_paperCode = oldCode;
            return false;
        }
        return true;
    }
    for (const PaperCode &p : kPapers) {
        if (p.code == code) {
            if (!m_printer->setPageSize(QPageSize(p.id)))
                return false;
            // Keeps the code as given, so after 10 PaperSize answers 10 and not the 9 that
            // PaperCodeOf would find.
            m_paperCode = code;
            return true;
        }
    }
    m_paperCode = code;   // a code of the driver's own: kept as it was set
    return true;
}

bool clsPrinter::myApplyCustomSize()
{
    if (m_paperWidth <= 0 || m_paperHeight <= 0)
        return false;
    const QSizeF mm(m_paperWidth * 25.4 / 1440.0, m_paperHeight * 25.4 / 1440.0);
    // ExactMatch keeps Qt from replacing the size with a standard one that is merely close.
    return m_printer->setPageSize(QPageSize(mm, QPageSize::Millimeter, QString(), QPageSize::ExactMatch));
}

qint32 clsPrinter::PaperWidth()
{
    myEnsure();
    // A custom size is returned from the member, so the caller gets the very twips that were set,
    // without rounding through millimetres.
    if (m_paperCode == kCustom && m_paperWidth > 0)
        return m_paperWidth;
    return mmToTwips(m_printer->pageLayout().pageSize().size(QPageSize::Millimeter).width());
}

qint32 clsPrinter::PaperHeight()
{
    myEnsure();
    if (m_paperCode == kCustom && m_paperHeight > 0)
        return m_paperHeight;
    return mmToTwips(m_printer->pageLayout().pageSize().size(QPageSize::Millimeter).height());
}

// Works only while the paper code is kCustom. The new width is stored first, as myApplyCustomSize
// sends both sides together, and put back if the printer refuses it.
bool clsPrinter::setPaperWidth(qint32 twips)
{
    if (!IsInstalled() || m_paperCode != kCustom || twips <= 0)
        return false;
    const qint32 old = m_paperWidth;
    m_paperWidth = twips;
    if (myApplyCustomSize())
        return true;
    m_paperWidth = old;
    return false;
}

bool clsPrinter::setPaperHeight(qint32 twips)
{
    if (!IsInstalled() || m_paperCode != kCustom || twips <= 0)
        return false;
    const qint32 old = m_paperHeight;
    m_paperHeight = twips;
    if (myApplyCustomSize())
        return true;
    m_paperHeight = old;
    return false;
}

qint32 clsPrinter::PaperBin()
{
    myEnsure();
    return m_bin;
}

bool clsPrinter::setPaperBin(qint32 code)
{
    if (!IsInstalled() || code <= 0)
        return false;
    // A code missing from kBins leaves the printer's source as it is and is only remembered in
    // m_bin.
    for (const BinCode &b : kBins)
        if (b.code == code)
            m_printer->setPaperSource(b.source);
    m_bin = code;
    return true;
}

qint32 clsPrinter::PrintQuality()
{
    myEnsure();
    return m_quality;
}

bool clsPrinter::setPrintQuality(qint32 v)
{
    if (!IsInstalled())
        return false;
    // Kept for PrintQuality alone; the QPrinter's resolution does not change.
    m_quality = v;
    return true;
}

qint32 clsPrinter::ColorMode()
{
    myEnsure();
    return m_printer->colorMode() == QPrinter::Color ? 2 : 1;
}

bool clsPrinter::setColorMode(qint32 v)
{
    if (!IsInstalled() || (v != 1 && v != 2))
        return false;
    m_printer->setColorMode(v == 2 ? QPrinter::Color : QPrinter::GrayScale);
    return true;
}

// Answers from the member, not from the QPrinter, so the value set is returned even where the
// printer did not take it.
qint32 clsPrinter::Duplex()
{
    myEnsure();
    return m_duplex;
}

bool clsPrinter::setDuplex(qint32 v)
{
    if (!IsInstalled() || v < 1 || v > 3)
        return false;
    // passed on; a printer that prints one side only keeps the value all the same
    m_printer->setDuplex(v == 2 ? QPrinter::DuplexLongSide : v == 3 ? QPrinter::DuplexShortSide : QPrinter::DuplexNone);
    m_duplex = v;
    return true;
}

qint32 clsPrinter::Orientation()
{
    myEnsure();
    return m_printer->pageLayout().orientation() == QPageLayout::Landscape ? 2 : 1;
}

bool clsPrinter::setOrientation(qint32 v)
{
    if (!IsInstalled() || (v != 1 && v != 2))
        return false;
    // Nothing is stored here: the result is Qt's own, and Orientation reads the layout again.
    return m_printer->setPageOrientation(v == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
}

qint32 clsPrinter::Zoom()
{
    myEnsure();
    return m_zoom;
}

bool clsPrinter::setZoom(qint32 percent)
{
    if (!IsInstalled() || percent <= 0)
        return false;
    m_zoom = percent;
    return true;
}

double clsPrinter::ScaleWidth()
{
    myEnsure();
    return m_printer->width() * 1440.0 / m_printer->logicalDpiX();
}

// Uses the vertical resolution, which may differ from the horizontal one.
double clsPrinter::ScaleHeight()
{
    myEnsure();
    return m_printer->height() * 1440.0 / m_printer->logicalDpiY();
}
