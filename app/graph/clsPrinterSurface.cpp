/*
 * Binds the shared drawing surface to a paged device: the constructor passes on the device's pixel
 * size and resolution, and EndDoc closes the painter and counts the document.
 */
#include "graph/clsPrinterSurface.h"

#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>

clsPrinterSurface::clsPrinterSurface(QPagedPaintDevice &device) : m_device(device)
{
    mySetDeviceGeometry(device.width(), device.height(), device.logicalDpiX(), device.logicalDpiY());
}

clsPrinterSurface::~clsPrinterSurface()
{
    myEndPainter();
}

QPaintDevice *clsPrinterSurface::myDevice() const
{
    return &m_device;
}

double clsPrinterSurface::Width() const
{
    // A point is 20 twips, so a page 595 points wide gives 11900.
    return m_device.pageLayout().fullRectPoints().width() * 20.0;
}

double clsPrinterSurface::Height() const
{
    return m_device.pageLayout().fullRectPoints().height() * 20.0;
}

void clsPrinterSurface::EndDoc()
{
    if (!myPainterActive())
        myPainter();   // a document with an empty page
    myEndPainter();
    ++m_endedDocuments;
}
