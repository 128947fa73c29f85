/*
 * Turns the list model into CSV text, one line at a time, with each field quoted by gListCsvField.
 * Failures, returned or thrown, reach the caller as a text.
 */
#include "mainwindow/widgets/modListOutput.h"

#include "core/clsTextWriter.h"
#include "core/KvError.h"
#include "mainwindow/widgets/clsListViewModel.h"

QString gListCsvField(const QString &text)
{
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) && !text.contains(QLatin1Char('\r'))
        && !text.contains(QLatin1Char('\n')))
        return text;
    QString q = text;
    // Doubling comes before the outer quotes are added, so those stay single: a"b becomes "a""b".
    q.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

QString gWriteListCsv(const clsListViewModel &objModel, const QString &strFileName)
{
    clsTextWriter w;
    const QString err = w.CreateTextFile(strFileName);
    if (!err.isEmpty())
        return err;
    try {
        QStringList titles;
        for (const clsListViewModel::Column &c : objModel.Columns())
            titles << gListCsvField(c.title);
        w.WriteLine(titles.join(QLatin1Char(',')));
        const int ncol = int(objModel.Columns().size());
        for (const clsListViewModel::Row &r : objModel.Rows()) {
            QString line;
            for (int c = 0; c < ncol; ++c) {
                // Column 0 gives its text even if it has a tag. Tag and text lists may be shorter
                // than the columns; a missing cell is written as an empty field, so each line
                // keeps its column count.
                const QString tag = c > 0 && c < r.cellTags.size() ? r.cellTags.at(c) : QString();
                const QString text = c < r.texts.size() ? r.texts.at(c) : QString();
                if (c > 0)
                    line += QLatin1Char(',');
                line += gListCsvField(tag.isEmpty() ? text : tag);
            }
            w.WriteLine(line);
        }
        w.CloseTextFile();
    } catch (const std::exception &e) {
        return gErrorDescription(e);
    }
    return QString();
}
