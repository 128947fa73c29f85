/*
 * Runs an export item by item and gives the derived engines the steps they share. ExportExec()
 * checks each file name, calls the derived myExportItem(), turns an escaping exception into a
 * message and stops on a cancel or after too many errors. For the data, myExportChildRows() reads
 * one sensor's file, filters its rows by date-time and places the values in the item's columns, in
 * the row that clsExportRows gives for the date-time text. The error text and its count are shared
 * by these steps and start afresh with each run.
 */
#include "export/clsExportEngine.h"

#include "core/KvError.h"
#include "core/modGlobals.h"
#include "core/modMain.h"
#include "core/modTextCheckTool.h"
#include "core/modVocabulary.h"
#include "export/clsExportEvents.h"
#include "export/clsExportItem.h"
#include "export/clsExportRows.h"
#include "model/clsCsvLine.h"
#include "model/clsCsvLines.h"
#include "model/clsSensor.h"

clsExportEngine::clsExportEngine() : m_export(std::make_unique<clsExport>()) {}

clsExportEngine::~clsExportEngine() = default;

QString clsExportEngine::ReadFailedMessage(const clsSensor &sensor)
{
    return QStringLiteral("センサ「") + sensor.Name() + QStringLiteral("」のデータファイル読み込みに失敗しました。");
}

QString clsExportEngine::SaveFailedMessage(const clsExportItem &item)
{
    return QStringLiteral("ファイル「") + item.FileName() + QStringLiteral("」の保存に失敗しました。");
}

QString clsExportEngine::ErrorOverMessage()
{
    return QStringLiteral("エラーの発生回数が多くなったので、処理を中断しました。");
}

bool clsExportEngine::IsValidOutputFileName(const QString &name)
{
    return !name.isEmpty() && name != QLatin1String(".") && myNameRuleMessage(name).isEmpty();
}

QString clsExportEngine::OutputFileNameMessage(const QString &typed, const QString &extension)
{
    clsExportItem probe;
    // The typed name goes through the same SetFileName() as a stored one, so the rules see the
    // final name: "a" with "csv" is checked as "a.csv".
    probe.SetFileName(typed, extension);
    // A lone "." can come out only with an empty extension. IsValidOutputFileName() refuses it
    // outside the rule function, so the message is fetched by asking about ".." instead.
    return probe.FileName() == QLatin1String(".") ? myNameRuleMessage(QStringLiteral(".."))
                                                  : myNameRuleMessage(probe.FileName());
}

QString clsExportEngine::myNameRuleMessage(const QString &name)
{
    // The forbidden characters hold "/" and "\": a name is never a path.
    if (const QString msg = gCheckFileName(name); !msg.isEmpty())
        return msg;
    if (name.contains(QChar(u'\0')))
        return QStringLiteral("ファイル名に使えない文字（NUL文字）が混じっています。");
    if (!gIsSafeNamePart(name))
        return QStringLiteral("ファイル名にピリオドを２つ続けた「..」は使えません。");
    return QString();
}

qint32 clsExportEngine::ExportExec()
{
    myClearErrMsg();
    bool cancelled = false;
    for (clsExportItem *item : m_export->Items()) {
        qint32 result = 0;
        if (!IsValidOutputFileName(item->FileName())) {
            // A hand-edited profile: nothing is written outside the folder.
            gLogDebug.Add(1, myClassName() + QStringLiteral(".mySaveToFile()Err=") + KvMsg::BadFileNameOrNumber());
            gLogDebug.Add(1, QStringLiteral("filename=") + item->FileName());
            myAddErrMsg(SaveFailedMessage(*item));
            result = 1;
        } else {
            try {
                result = myExportItem(*item);
            } catch (const std::exception &e) {
                // The exception costs only this item; the loop goes on with the next one unless
                // the error limit is reached.
                gLogDebug.Add(1, myClassName() + QStringLiteral(".myExportItem()Err=") + gErrorDescription(e));
                gLogDebug.Add(1, QStringLiteral("filename=") + myOutputPath(*item));
                myAddErrMsg(SaveFailedMessage(*item));
                result = 1;
            }
        }
        // Tested before the error limit, so a cancelled run gives 2 even when errors were
        // collected earlier.
        if (result == 2) {
            cancelled = true;
            break;
        }
        // Tested only between items, so one item can add several messages past the limit. With
        // five or more the closing message is added, also when the item was the last one.
        if (myIsErrOver()) {
            myAddErrMsg(ErrorOverMessage());
            break;
        }
    }
    if (cancelled)
        return 2;
    // The result comes from the number of messages, not from the items' return values: an item
    // step that gives 1 must also have added a message, or the run counts as done without errors.
    return m_errCount > 0 ? 1 : 0;
}

void clsExportEngine::myClearErrMsg()
{
    m_errMsg.clear();
    m_errCount = 0;
}

void clsExportEngine::myAddErrMsg(const QString &message)
{
    m_errMsg += message + kCrLf;
    ++m_errCount;
}

bool clsExportEngine::myReadChild(clsExportItem &item, clsExportChild &child, const clsExtractData &extract,
                                  clsCsvLines &rows)
{
    if (m_events)
        m_events->FileReadStart(item, child);
    // The child must have a sensor here. After a failed read the handler has seen FileReadStart
    // without an ExportStart to match.
    if (!rows.LoadFromFileEx(*child.Sensor(), extract)) {
        myAddErrMsg(ReadFailedMessage(*child.Sensor()));
        return false;
    }
    if (m_events)
        m_events->ExportStart(item, child, rows.Count());
    return true;
}

bool clsExportEngine::myStatus(clsExportItem &item, clsExportChild &child, qint32 count, qint32 index)
{
    // With 250 rows counted from 1 the handler is called at 100 and 200, not at the end.
    if (index % 100 != 0 || !m_events)
        return false;
    // Starts at 0, so a handler that leaves it alone lets the run continue.
    qint16 cancel = 0;
    m_events->ExportStatus(item, child, count, index, cancel);
    return cancel != 0;
}

QString clsExportEngine::myOutputPath(const clsExportItem &item) const
{
    return gPathJoin(m_export->ExportDir(), item.FileName());
}

bool clsExportEngine::myParseDateTime(const QString &text, QDateTime &out)
{
    if (!text.contains(QLatin1Char('"')))
        return clsCsvLine::ParseDateTimeText(text, out);
    QString t = text;
    t.remove(QLatin1Char('"'));
    return clsCsvLine::ParseDateTimeText(t, out);
}

qint32 clsExportEngine::myExportChildRows(clsExportItem &item, clsExportChild &child, const clsExtractData &extract,
                                          bool withOptions, clsExportRows &rows, const ValueConvert &convert)
{
    clsCsvLines source;
    if (!myReadChild(item, child, extract, source))
        return 1;
    clsSensor &s = *child.Sensor();
    const qint32 start = item.CalcStartCols(child);
    const qint32 p = child.PointCount();
    const qint32 count = source.Count();
    // The sensor's column of each cell it fills, by data-type entry.
    struct TypeCols
    {
        const clsExportType *type;
        qint32 first;                 // the item's column of point 1
        std::vector<qint32> cols;     // the sensor's column of each point
    };
    // The column lookups are done once per data type and point, before the loop, instead of again
    // for every row.
    std::vector<TypeCols> plan;
    for (const clsExportType *t : child.Types()) {
        // The entry index counts from 1. With start 5 and 3 points the second data type begins at
        // 5 + (2 - 1) * 3 = 8 and fills columns 8 to 10.
        TypeCols tc{t, start + (t->Index() - 1) * p, {}};
        for (qint32 j = 1; j <= p; ++j)
            tc.cols.push_back(s.Col(j, t->DataType()));
        plan.push_back(std::move(tc));
    }
    clsCsvLine line;
    qint32 i = 0;
    for (const QString &text : source) {
        ++i;
        line.setLine(text);
        // Has to come before the values are read from the line, since the cells below take what
        // the line holds by then.
        if (withOptions)
            s.CalcValue(line);
        // Comes before the date-time filter, so skipped rows count as progress too and i stays
        // comparable with count. On a cancel the cells filled so far remain in rows.
        if (myStatus(item, child, count, i))
            return 2;
        QDateTime when;
        // Rows with an unreadable date-time or accepted by no data type stop here, before a row is
        // requested from clsExportRows.
        if (!myParseDateTime(line.DateTimeByText(), when) || !child.Types().CheckExtract(when))
            continue;
        std::vector<QString> &cells = rows.Row(line.DateTimeByText());
        for (const TypeCols &tc : plan) {
            // Each data type has its own thinning filter, so a row can receive the values of one
            // type while the cells of another are left alone.
            if (!tc.type->Extract().Check(when))
                continue;
            for (qint32 j = 0; j < p; ++j) {
                const QString value = line.Item(tc.cols[size_t(j)]);
                // An empty convert function tests as false, and the value is then stored as read.
                clsExportRows::SetCell(cells, tc.first + j, convert ? convert(value) : value);
            }
        }
    }
    return 0;
}
