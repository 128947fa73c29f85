/*
 * Keeps a picture in memory for the base class to paint on, with sizes given in twips and held in
 * whole pixels. The painter is ended before the picture is cleared, replaced or handed out, and
 * each new size is passed to the base class so that its geometry matches the picture.
 */
#include "graph/clsPictureSurface.h"

#include "core/modNumberText.h"
#include "core/modScreenUnits.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

#include <algorithm>

namespace {

QImage myNewImage(int w, int h, double dpiX, double dpiY, qint32 backColor)
{
    QImage image(std::max(1, w), std::max(1, h), QImage::Format_RGB32);
    // QImage counts dots per metre: 96 dpi / 0.0254 gives 3779.5, stored as 3780.
    image.setDotsPerMeterX(int(gRoundHalfEven(dpiX / 0.0254)));
    image.setDotsPerMeterY(int(gRoundHalfEven(dpiY / 0.0254)));
    image.fill(gColorFromRef(backColor));
    return image;
}

} // namespace

clsPictureSurface::clsPictureSurface(int widthPx, int heightPx, double dpiX, double dpiY)
    : m_dpiX(dpiX > 0 ? dpiX : ScreenDpiX()), m_dpiY(dpiY > 0 ? dpiY : ScreenDpiY())
{
    m_image = myNewImage(widthPx, heightPx, m_dpiX, m_dpiY, BackColor());
    mySetDeviceGeometry(m_image.width(), m_image.height(), m_dpiX, m_dpiY);
}

clsPictureSurface::~clsPictureSurface()
{
    // Must happen here: m_image is destroyed before the base class's destructor runs, and a
    // painter may not outlive its device.
    myEndPainter();
}

double clsPictureSurface::ScreenDpiX()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->logicalDotsPerInchX() : 96.0;
}

double clsPictureSurface::ScreenDpiY()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->logicalDotsPerInchY() : 96.0;
}

QPaintDevice *clsPictureSurface::myDevice() const
{
    return &m_image;
}

void clsPictureSurface::Cls()
{
    myEndPainter();
    // A picture shown (its pixels shared with the window's copy) is made
    // anew rather than copied only to be cleared.
    if (m_image.isDetached())
        m_image.fill(gColorFromRef(BackColor()));
    else
        m_image = myNewImage(m_image.width(), m_image.height(), m_dpiX, m_dpiY, BackColor());
    setCurrentX(0);
    setCurrentY(0);
}

double clsPictureSurface::Width() const
{
    return m_image.width() * TwipsPerPixelX();
}

double clsPictureSurface::Height() const
{
    return m_image.height() * TwipsPerPixelY();
}

void clsPictureSurface::setWidth(double twips)
{
    // At 15 twips per pixel, 9750 twips become 650 pixels.
    myResize(int(gRoundHalfEven(twips / TwipsPerPixelX())), m_image.height());
}

void clsPictureSurface::setHeight(double twips)
{
    myResize(m_image.width(), int(gRoundHalfEven(twips / TwipsPerPixelY())));
}

void clsPictureSurface::myResize(int widthPx, int heightPx)
{
    widthPx = std::max(1, widthPx);
    heightPx = std::max(1, heightPx);
    if (widthPx == m_image.width() && heightPx == m_image.height())
        return;
    myEndPainter();
    QImage resized = myNewImage(widthPx, heightPx, m_dpiX, m_dpiY, BackColor());
    {
        // The old picture stays at the top left; growth shows the background colour, shrinking
        // cuts off the right and bottom.
        QPainter p(&resized);
        p.drawImage(0, 0, m_image);
    }
    m_image = resized;
    mySetDeviceGeometry(widthPx, heightPx, m_dpiX, m_dpiY);
}

const QImage &clsPictureSurface::Image()
{
    // Copies of this image share its pixels until one side changes, which is what Cls tests for.
    myEndPainter();
    return m_image;
}
