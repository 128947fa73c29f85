#pragma once

// A printed page for the tests: an A4 PDF writer without margins, and the
// written file opened again with the PDF reader library.

#include <QPageSize>
#include <QPdfWriter>
#include <QString>
#include <poppler-qt6.h>

#include <memory>

inline std::unique_ptr<QPdfWriter> gA4Writer(const QString &path, int dpi)
{
    auto writer = std::make_unique<QPdfWriter>(path);
    writer->setPageSize(QPageSize(QPageSize::A4));
    writer->setPageMargins(QMarginsF(0, 0, 0, 0));
    writer->setResolution(dpi);
    return writer;
}

// The box of the first word of the page that reads `word` (null if none),
// and all the page's words run together.
inline QRectF gWordBox(Poppler::Page &page, const QString &word, QString *all = nullptr)
{
    QRectF found;
    for (const auto &box : page.textList()) {
        if (all)
            *all += box->text();
        if (found.isNull() && box->text() == word)
            found = box->boundingBox();
    }
    return found;
}
