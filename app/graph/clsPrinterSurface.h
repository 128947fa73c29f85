#pragma once

// A drawing surface on a printed page: a QPrinter, or a QPdfWriter that
// writes the page into a PDF file. The drawable area is the page's paint
// area at the device's resolution; the outer size is the paper. EndDoc ends
// the document, which writes it out; the device stays the caller's.

#include "graph/clsDrawSurface.h"

class QPagedPaintDevice;

class clsPrinterSurface : public clsDrawSurface
{
public:
    explicit clsPrinterSurface(QPagedPaintDevice &device);
    ~clsPrinterSurface() override;

    void Cls() override {}
    double Width() const override;
    double Height() const override;
    void setWidth(double) override {}
    void setHeight(double) override {}
    bool IsPrinter() const override { return true; }
    void EndDoc() override;

    // How many documents EndDoc has ended.
    qint32 EndedDocuments() const { return m_endedDocuments; }

protected:
    QPaintDevice *myDevice() const override;
    bool mySnapsToPixels() const override { return false; }

private:
    QPagedPaintDevice &m_device;
    qint32 m_endedDocuments = 0;
};
