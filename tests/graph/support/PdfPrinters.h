#pragma once

// Installed printers for the tests: each writes its pages into a PDF file
// of its own, starts on A4 portrait without margins, and the first is the
// default. A printer given an empty file cannot open its output.

#include "graph/clsInstalledPrinters.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QStringList>

#include <memory>

class PdfPrinters : public clsInstalledPrinters
{
public:
    struct Printer
    {
        QString name;
        QString file;
    };
    explicit PdfPrinters(QList<Printer> printers) : m_printers(std::move(printers)) {}

    QList<Entry> Printers() const override
    {
        QList<Entry> list;
        for (const Printer &p : m_printers)
            list.append(Entry{p.name, QStringLiteral("PDF"), p.file});
        return list;
    }
    qint32 DefaultIndex() const override { return m_printers.isEmpty() ? -1 : 0; }
    std::unique_ptr<QPrinter> Open(qint32 index) const override
    {
        auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(m_printers[index].file);
        printer->setFullPage(true);
        printer->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
        return printer;
    }

private:
    QList<Printer> m_printers;
};

// Installs the printers for the length of a scope; the system's list after.
struct PdfPrintersScope
{
    explicit PdfPrintersScope(QList<PdfPrinters::Printer> printers)
    {
        gSetInstalledPrinters(std::make_shared<PdfPrinters>(std::move(printers)));
    }
    ~PdfPrintersScope() { gSetInstalledPrinters(nullptr); }
    PdfPrintersScope(const PdfPrintersScope &) = delete;
    PdfPrintersScope &operator=(const PdfPrintersScope &) = delete;
};
