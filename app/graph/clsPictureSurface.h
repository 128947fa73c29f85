#pragma once

// A drawing surface on a picture held in memory (the picture box of the
// graph windows): a QImage whose pixels are the screen's, so that its twips
// per pixel follow the screen's logical resolution (15 at 96 dpi). A window
// shows Image() after a drawing.

#include "graph/clsDrawSurface.h"

#include <QImage>

class clsPictureSurface : public clsDrawSurface
{
public:
    // A picture of the given pixel size (at least 1 x 1), cleared to the
    // background colour; a resolution of 0 takes the screen's logical one.
    explicit clsPictureSurface(int widthPx = 1, int heightPx = 1, double dpiX = 0, double dpiY = 0);
    ~clsPictureSurface() override;

    void Cls() override;
    double Width() const override;
    double Height() const override;
    void setWidth(double twips) override;
    void setHeight(double twips) override;
    bool IsPrinter() const override { return false; }
    void EndDoc() override {}

    // The picture as drawn so far.
    const QImage &Image();

    // The screen's logical resolution (96 without a screen).
    static double ScreenDpiX();
    static double ScreenDpiY();

protected:
    QPaintDevice *myDevice() const override;
    bool mySnapsToPixels() const override { return true; }

private:
    void myResize(int widthPx, int heightPx);

    mutable QImage m_image;
    double m_dpiX;
    double m_dpiY;
};
