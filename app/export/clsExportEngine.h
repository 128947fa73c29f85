#pragma once

// What the CSV, ZEL and TALVEN engines share: the settings they own, the
// run over the output items with its error list, its limit of five errors
// and its result (0 done, 1 errors, 2 cancelled), the events, the file-name
// check and the messages of a failed read and a failed save. An engine adds
// only its item step.

#include "export/clsExport.h"

#include <QDateTime>
#include <QString>

#include <functional>

class clsCsvLines;
class clsExportEvents;
class clsExportRows;
class clsSensor;

class clsExportEngine
{
public:
    clsExportEngine();
    virtual ~clsExportEngine();
    clsExportEngine(const clsExportEngine &) = delete;
    clsExportEngine &operator=(const clsExportEngine &) = delete;

    // The messages of the last run, each followed by CR LF.
    QString GetErrMsg() const { return m_errMsg; }
    clsExport &Export() const { return *m_export; }
    // Runs every item in order, synchronously; traps its errors.
    qint32 ExportExec();

    // Where the events go (none by default); not owned.
    void setEvents(clsExportEvents *events) { m_events = events; }

    static QString ReadFailedMessage(const clsSensor &sensor);
    static QString SaveFailedMessage(const clsExportItem &item);
    static QString ErrorOverMessage();
    // True when the name can be an output file in the export folder: not
    // empty, not "." or "..", none of the characters file names cannot hold,
    // no "..", no NUL.
    static bool IsValidOutputFileName(const QString &name);
    // What the output-file editors say of a typed name that the engines
    // would refuse once the editor has given it its extension (the name
    // that clsExportItem::SetFileName makes), "" when they take it. The
    // caller has refused a blank name already.
    static QString OutputFileNameMessage(const QString &typed, const QString &extension);

protected:
    // The rule a whole output-file name breaks, "" for none.
    static QString myNameRuleMessage(const QString &name);
    // One output file: 0 written, 1 failed (message added), 2 cancelled.
    virtual qint32 myExportItem(clsExportItem &item) = 0;
    // The class name for the debug line of an error that escaped an item.
    virtual QString myClassName() const = 0;

    void myClearErrMsg();
    void myAddErrMsg(const QString &message);
    bool myIsErrOver() const { return m_errCount > 4; }

    // Raises FileReadStart, reads the sensor's data file through `extract`
    // into `rows` and raises ExportStart; on a failed read adds the read
    // message and gives False.
    bool myReadChild(clsExportItem &item, clsExportChild &child, const clsExtractData &extract, clsCsvLines &rows);
    // At a row number that is a multiple of 100 raises ExportStatus; True
    // when the handler asked to cancel.
    bool myStatus(clsExportItem &item, clsExportChild &child, qint32 count, qint32 index);
    // One sensor of an item into the item's rows: read through `extract`
    // (myReadChild), each row with the display options applied when
    // `withOptions`, the status every 100 rows, and for each row that a data
    // type of the child accepts, the values of the accepting types in the
    // item's columns (each value through `convert` when given). 0, 1 (read
    // failure, message added) or 2 (cancelled).
    using ValueConvert = std::function<QString(const QString &value)>;
    qint32 myExportChildRows(clsExportItem &item, clsExportChild &child, const clsExtractData &extract,
                             bool withOptions, clsExportRows &rows, const ValueConvert &convert = {});
    // The date-time of a row's date-time text (quotes ignored); False when
    // it is none.
    static bool myParseDateTime(const QString &text, QDateTime &out);
    // The item's file in the export folder.
    QString myOutputPath(const clsExportItem &item) const;

private:
    std::unique_ptr<clsExport> m_export;
    clsExportEvents *m_events = nullptr;
    QString m_errMsg;
    qint32 m_errCount = 0;
};
