/*
 * Turns the registered sensors into the rows of the right-pane list and keeps those rows current.
 * A build picks the columns by mode, makes one keyed row per sensor, point or alarm value, fills
 * the cells and hands the result to the model; a refresh takes the rows already in the model and
 * fills them again from their keys. Both go through myFillRows, which skips rows that cannot have
 * changed and reports the span it replaced. Column widths live in global settings in twips: a
 * build reads them, and gStoreListColumnWidths writes them back by the mode the model was built
 * in.
 */
#include "mainwindow/widgets/modListView.h"

#include "alarm/clsAlarm.h"
#include "alarm/clsAlarmValue.h"
#include "alarm/clsAlarmValues.h"
#include "alarm/modAlarm.h"
#include "core/clsMainWindowHost.h"
#include "core/clsBusyWindow.h"
#include "core/modFrmMain.h"
#include "core/modIniFileIO.h"
#include "core/modVocabulary.h"
#include "import/clsLinkCh.h"
#include "import/clsLinkChs.h"
#include "import/modSensorChangeStamp.h"
#include "mainwindow/modListColumnWidths.h"
#include "mainwindow/widgets/clsListRowCache.h"
#include "mainwindow/widgets/clsListViewModel.h"
#include "model/clsCsvLine.h"
#include "model/clsFolders.h"
#include "model/clsSensorParts.h"
#include "model/clsSensors.h"

#include <QHeaderView>
#include <QTreeView>

#include <charconv>

namespace {

using Row = clsListViewModel::Row;
using Column = clsListViewModel::Column;

struct ColumnDef
{
    QString title;
    // Points at the global setting itself, in twips, so one table serves both to read the width
    // and to store it.
    qint32 *width;
    Qt::Alignment align;
    // Also in twips. A stored width that still equals it marks a column the user has not sized.
    int defaultWidth;
};

const QString kBlank = QStringLiteral(" ");

constexpr Qt::Alignment L = Qt::AlignLeft;
constexpr Qt::Alignment C = Qt::AlignHCenter;
constexpr Qt::Alignment R = Qt::AlignRight;

// The order of the columns is a contract with myFillRows, which writes cells by fixed index: a
// column added or moved here needs the same change there. A mode that is not known gives an empty
// list, which the callers take as a sign to do nothing.
std::vector<ColumnDef> myColumns(const QString &mode)
{
    const QString folder = QStringLiteral("フォルダ名"), name = QStringLiteral("名前"),
                  type = QStringLiteral("センサタイプ"), unit = QStringLiteral("単位"),
                  time = QStringLiteral("測定日時");
    if (mode == kLViewListSensor)
        return {{folder, &gLVCW_SENSOR_FolderName, L, 2000},
                {name, &gLVCW_SENSOR_SensorName, L, 2000},
                {type, &gLVCW_SENSOR_SensorType, L, 1500},
                {QStringLiteral("備考"), &gLVCW_SENSOR_SensorMemo, L, 2000}};
    if (mode == kLViewListCh)
        return {{folder, &gLVCW_CH_FolderName, L, 2000},
                {name, &gLVCW_CH_SensorName, L, 2000},
                {type, &gLVCW_CH_SensorType, L, 1500},
                {QStringLiteral("製造番号"), &gLVCW_CH_SerialNum, C, 1000},
                {QStringLiteral("接続CH"), &gLVCW_CH_ChNum, R, 1000}};
    if (mode == kLViewListData)
        return {{folder, &gLVCW_DATA_FolderName, L, 2000},
                {name, &gLVCW_DATA_SensorName, L, 2000},
                {type, &gLVCW_DATA_SensorType, L, 1500},
                {time, &gLVCW_DATA_LastDateTime, C, 1200},
                {QStringLiteral("測定値"), &gLVCW_DATA_LastValue, R, 800},
                {unit, &gLVCW_DATA_Unit, L, 800},
                {QStringLiteral("値1"), &gLVCW_DATA_LastValue1, R, 800},
                {unit, &gLVCW_DATA_Unit1, L, 800},
                {QStringLiteral("値2"), &gLVCW_DATA_LastValue2, R, 800},
                {unit, &gLVCW_DATA_Unit2, L, 800},
                {QStringLiteral("値3"), &gLVCW_DATA_LastValue3, R, 800},
                {unit, &gLVCW_DATA_Unit3, L, 800},
                {QStringLiteral("値4"), &gLVCW_DATA_LastValue4, R, 800},
                {unit, &gLVCW_DATA_Unit4, L, 800}};
    if (mode == kLViewListAlarm)
        return {{folder, &gLVCW_ALARM_FolderName, L, 2000},
                {name, &gLVCW_ALARM_SensorName, L, 2000},
                {QStringLiteral("データ種類"), &gLVCW_ALARM_DataType, L, 2200},
                {gAlarm.AlarmMode() == 0 ? QStringLiteral("警報状態") : QStringLiteral("個別警戒ﾚﾍﾞﾙ"),
                 &gLVCW_ALARM_Level, C, 1500},
                {time, &gLVCW_ALARM_LastDateTime, C, 1200},
                {QStringLiteral("現在値"), &gLVCW_ALARM_LastValue, R, 900},
                {unit, &gLVCW_ALARM_Unit, L, 800},
                {QStringLiteral("警報上限"), &gLVCW_ALARM_Upper, R, 900},
                {QStringLiteral("警報下限"), &gLVCW_ALARM_Lower, R, 900}};
    if (mode == kLViewListAlarmAll) {
        std::vector<ColumnDef> cols = {{folder, &gLVCW_ALARM_FolderName, L, 2000},
                                       {name, &gLVCW_ALARM_SensorName, L, 2000},
                                       {QStringLiteral("データ種類"), &gLVCW_ALARM_DataType, L, 2200},
                                       {unit, &gLVCW_ALARM_Unit, L, 800}};
        // Level i takes columns 2 + 2 * i and 3 + 2 * i. With a Count of 4 the levels 1 to 3 fill
        // columns 4 to 9. All upper columns share one width setting and all lower columns another,
        // so these widths cannot be kept one by one.
        for (qint32 i = 1; i < gAlarm.AlarmLevels().Count(); ++i) {
            cols.push_back({QStringLiteral("上限%1").arg(i), &gLVCW_ALARM_Upper, R, 900});
            cols.push_back({QStringLiteral("下限%1").arg(i), &gLVCW_ALARM_Lower, R, 900});
        }
        return cols;
    }
    return {};
}

int myTwipsToPx(const QWidget *w, qint32 twips)
{
    // A twip is 1/1440 inch: 2000 twips at 96 dpi are 133.3, rounded to 133 pixels.
    return qRound(twips * w->logicalDpiX() / 1440.0);
}

bool myAutoMode()
{
    // Without a main-window host the mode counts as not automatic.
    const clsMainWindowHost *host = gGetMainWindowHost();
    return host && host->myGetAutoMode();
}

// The name of the sensor's folder ("" for one that names no folder).
QString myFolderName(const clsSensor &s)
{
    const clsFolder *f = gFolders.Item(s.FolderID());
    return f ? f->Name() : QString();
}

// Appends "," and the number, as QString::number writes it.
void myAppendNumber(QString &text, qint32 v)
{
    // The longest qint32, -2147483648, takes 11 characters. std::to_chars adds no terminator, so
    // the length comes from the end pointer.
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, v).ptr;
    text += QLatin1Char(',');
    text += QLatin1StringView(digits, end - digits);
}

// Point number and data type back from a row key "ID,n" / "ID,n,t".
void myKeyParts(QStringView key, qint32 &n, qint32 &t)
{
    // Parts the key does not have stay 0: "A7,3,12" gives n = 3 and t = 12, "A7,3" gives 3 and 0,
    // "A7" gives 0 and 0. The first comma ends the ID, so an ID must hold none itself.
    n = t = 0;
    const qsizetype a = key.indexOf(u',');
    if (a < 0)
        return;
    const qsizetype b = key.indexOf(u',', a + 1);
    n = key.mid(a + 1, b < 0 ? -1 : b - a - 1).toInt();
    if (b < 0)
        return;
    const qsizetype c = key.indexOf(u',', b + 1);
    t = key.mid(b + 1, c < 0 ? -1 : c - b - 1).toInt();
}

// Equal texts, at once when both share one buffer.
bool mySameText(const QString &a, const QString &b)
{
    return a.size() == b.size() && (a.constData() == b.constData() || a == b);
}

// Whether two rows show alike: the same texts, tags, image, colour and
// fonts (a cell without a tag and one with an empty tag look the same).
bool mySameRow(const Row &a, const Row &b)
{
    // Key, tag and stamp are left out: the caller copies key and tag from the row it compares
    // with, and a new stamp alone changes nothing on screen.
    if (a.color != b.color || a.boldMask != b.boldMask || a.plainMask != b.plainMask
        || !mySameText(a.image, b.image) || a.texts.size() != b.texts.size())
        return false;
    for (qsizetype c = 0; c < a.texts.size(); ++c) {
        if (!mySameText(a.texts.at(c), b.texts.at(c)))
            return false;
    }
    const qsizetype n = qMax(a.cellTags.size(), b.cellTags.size());
    for (qsizetype c = 0; c < n; ++c) {
        // value() gives an empty string past the end, so tag lists of different lengths can be
        // compared.
        if (!mySameText(a.cellTags.value(c), b.cellTags.value(c)))
            return false;
    }
    return true;
}

void myBlankEmpty(Row &r)
{
    // Starts at column 1. Column 0 keeps an empty folder name as it is, because myFillRows
    // compares that cell with the folder's name to decide whether the row can be skipped.
    for (qsizetype c = 1; c < r.texts.size(); ++c) {
        if (r.texts.at(c).isEmpty())
            r.texts[c] = kBlank;
    }
}

void mySetCell(Row &r, int c, const QString &text, const QString &tag = QString())
{
    if (c < r.texts.size())
        r.texts[c] = text;
    // A row without tags keeps an empty tag list. Once a first tag has created the list, an empty
    // tag is written too, so that it replaces the cell's earlier one.
    if (!tag.isEmpty() || !r.cellTags.isEmpty()) {
        if (r.cellTags.size() < r.texts.size())
            r.cellTags.resize(r.texts.size());
        r.cellTags[c] = tag;
    }
}

// Sets a cell to `head` & `tail`, or to the old row's text of it when that
// reads the same (no new text is made for an unchanged cell).
void mySetJoined(Row &r, int c, const Row &old, const QString &head, const QString &tail)
{
    if (c < old.texts.size()) {
        const QString &was = old.texts.at(c);
        // The lengths are compared first, then both halves in place, without joining them: "A "
        // and "P1" match an old "A P1" because 4 = 2 + 2 and each half agrees. Reusing the old
        // string also lets mySameText succeed on the shared buffer.
        if (was.size() == head.size() + tail.size() && QStringView(was).left(head.size()) == head
            && QStringView(was).mid(head.size()) == tail) {
            mySetCell(r, c, was);
            return;
        }
    }
    mySetCell(r, c, head + tail);
}

// The same for a cell showing a part of a text.
void mySetView(Row &r, int c, const Row &old, QStringView text)
{
    if (c < old.texts.size() && old.texts.at(c) == text)
        mySetCell(r, c, old.texts.at(c));
    else
        mySetCell(r, c, text.toString());
}

// Makes the cells of every row of the mode from its sensor (a row whose
// sensor is gone stays as it was). Each row is made afresh and replaces
// the old one only when it shows otherwise; `firstChanged` and
// `lastChanged` get the first and last row replaced (first > last: none).
//
// A row keeps its sensor's change stamp from when it was made; while that
// stamp, the sensor's folder name and `madeFrom` (what else the rows show:
// auto mode, alarm levels and alarm mode, as returned by the last fill)
// are the same, the row cannot show otherwise and is not made again.
QList<qint64> myFillRows(clsListRowCache &cache, const QString &mode, int columns, std::vector<Row> &rows,
                         const QList<qint64> &madeFrom, int &firstChanged, int &lastChanged)
{
    const bool autoMode = myAutoMode();
    cache.BeginFill();
    const qint32 levelCount = gAlarm.AlarmLevels().Count();
    const qint32 alarmMode = gAlarm.AlarmMode();
    const bool sensorMode = mode == kLViewListSensor, chMode = mode == kLViewListCh,
               dataMode = mode == kLViewListData, alarmAllMode = mode == kLViewListAlarmAll,
               alarmMode1 = mode == kLViewListAlarm;
    // These three live outside the lambda because they carry over from row to row: nameHead is
    // renewed only when TextsOf returns true, stamp and folder only when the loop below meets
    // another sensor tag.
    QString nameHead;   // the sensor's name & blank
    quint64 stamp = 0;  // the change stamp of the row's sensor
    QString folder;     // the name of its folder
    // Starting values that leave first above last when no row is replaced, also for an empty list
    // (0 and -1).
    firstChanged = int(rows.size());
    lastChanged = -1;
    // Fills one row from its sensor. The row must arrive with its key set and its texts sized to
    // the columns; s must not be null. The old row is only read, to reuse its texts.
    const auto fill = [&](Row &r, const Row &old, const clsSensor *s) {
        qint32 n = 0, t = 0;
        myKeyParts(r.key, n, t);
        if (cache.TextsOf(*s, folder, autoMode))
            nameHead = cache.Name() + kBlank;
        r.color = cache.Color();
        // The masks hold one bit per column, bit c for column c. They are reset here because the
        // loop uses the same Row object again.
        r.plainMask = 0;
        r.boldMask = 0;
        mySetCell(r, 0, cache.Folder());
        if (sensorMode) {
            mySetCell(r, 1, cache.Name());
            mySetCell(r, 2, cache.TypeName());
            mySetCell(r, 3, s->Memo());
            r.image = cache.Image();
        } else if (chMode) {
            mySetJoined(r, 1, old, nameHead, s->SensorPartName(n));
            mySetCell(r, 2, cache.TypeName());
            r.image = cache.Image();
            const clsLinkChs *chs = cache.LinksOf(*s);
            // A point without a link shows blanks for serial number and channel.
            const clsLinkCh *ch = chs && chs->Count() > 0 ? chs->ItemFromSensNum(n) : nullptr;
            mySetCell(r, 3, ch ? ch->LinkSerialNum() : kBlank);
            mySetCell(r, 4, ch ? QString::number(ch->LinkChNum()) : kBlank);
            myBlankEmpty(r);
        } else if (dataMode) {
            mySetJoined(r, 1, old, nameHead, s->SensorPartName(n));
            mySetCell(r, 2, cache.TypeName());
            const clsListRowCache::LastLine &latest = cache.LastLineOf(*s, stamp);
            const clsCsvLine &line = latest.line;
            // The mode has room for five pairs of value and unit: type k uses columns 2 + 2 * k
            // and 3 + 2 * k, so k = 5 ends at column 13, the last one. Further types are not
            // shown.
            const qint32 types = qMin<qint32>(s->DataTypeCount(), 5);
            for (int c = 3; c < r.texts.size(); ++c)
                mySetCell(r, c, QString());
            if (!latest.hasData) {
                mySetCell(r, 3, kBlank);
                // Without data the units still appear; only the time and the values are blank.
                for (qint32 k = 1; k <= types; ++k) {
                    mySetCell(r, 2 + 2 * k, kBlank);
                    mySetCell(r, 3 + 2 * k, cache.Type(k).unit);
                }
            } else {
                // The cell shows the short text and carries the full one as its tag, which
                // gWriteListCsv writes instead of the text.
                if (latest.isDate)
                    mySetCell(r, 3, latest.shortText, latest.fullText);
                else
                    mySetCell(r, 3, kBlank);
                for (qint32 k = 1; k <= types; ++k) {
                    mySetView(r, 2 + 2 * k, old, line.ItemView(s->Col(n, k)));
                    mySetCell(r, 3 + 2 * k, cache.Type(k).unit);
                }
            }
            r.image = cache.Image();
            myBlankEmpty(r);
            // Bits 5 to 13, odd ones only, are the five unit columns.
            r.plainMask = (1U << 5) | (1U << 7) | (1U << 9) | (1U << 11) | (1U << 13);
        } else if (alarmMode1 || alarmAllMode) {
            // Null when the sensor has no alarm value for this point and type. The limits then end
            // up blank and the level counts as 1.
            const clsAlarmValue *v = s->AlarmValues() ? s->AlarmValues()->ItemEx(n, t) : nullptr;
            const clsListRowCache::DataType &type = cache.Type(t);
            mySetJoined(r, 1, old, nameHead, s->SensorPartName(n));
            mySetCell(r, 2, type.typeAndName);
            if (alarmAllMode) {
                mySetCell(r, 3, type.unit);
                r.image = QStringLiteral("IMG_SQR_BLUE");
                // A refresh keeps the columns of the last build while the level count is read
                // anew. The second condition stops at the last column there is: with 10 columns,
                // level 3 ends at column 9 and a level 4 is passed over.
                for (qint32 i = 1; i < levelCount && 3 + 2 * i < r.texts.size(); ++i) {
                    mySetCell(r, 2 + 2 * i, v ? s->FormatValue(v->UpperByText(i)) : QString());
                    mySetCell(r, 3 + 2 * i, v ? s->FormatValue(v->LowerByText(i)) : QString());
                }
                myBlankEmpty(r);
                // The all-limits list shows settings, not measurements, so the latest line is not
                // needed.
                return;
            }
            const clsListRowCache::LastLine &latest = cache.LastLineOf(*s, stamp);
            const clsCsvLine &line = latest.line;
            mySetCell(r, 4, QString());
            mySetCell(r, 5, QString());
            if (latest.hasData) {
                if (latest.isDate)
                    mySetCell(r, 4, latest.shortText, latest.fullText);
                else
                    mySetCell(r, 4, kBlank);
                mySetView(r, 5, old, line.ItemView(s->Col(n, t)));
            }
            mySetCell(r, 6, type.unit);
            // Level 1 is the normal state; from 2 on the row shows as an alarm. The limits put
            // into columns 7 and 8 are those of the current level.
            const qint32 level = v ? v->Level() : 1;
            const bool bad = v && v->IsBadStatus();
            mySetCell(r, 7, v ? s->FormatValue(v->UpperByText(level)) : QString());
            mySetCell(r, 8, v ? s->FormatValue(v->LowerByText(level)) : QString());
            QString state;
            // A bad status goes before the level, here and in the choice of the image. In alarm
            // mode 1 or 2 the level number follows the word, as in ﾚﾍﾞﾙ3; in an alarm mode other
            // than 0, 1 and 2 the text stays empty and myBlankEmpty turns it into a blank.
            if (bad)
                state = QStringLiteral("異常値");
            else if (alarmMode == 0)
                state = level > 1 ? QStringLiteral("警報") : kBlank;
            else if (alarmMode == 1 || alarmMode == 2)
                state = QStringLiteral("ﾚﾍﾞﾙ") + QString::number(level);
            mySetCell(r, 3, state);
            if (bad) {
                r.image = QStringLiteral("IMG_BADSTATUS");
                // Bit 3 is the state column, set bold for a bad status and for an alarm.
                r.boldMask = 1U << 3;
            } else if (level > 1) {
                r.image = QStringLiteral("IMG_ALARM");
                r.boldMask = 1U << 3;
            } else {
                r.image = QStringLiteral("IMG_SQR_BLUE");
            }
            myBlankEmpty(r);
        }
    };
    const QList<qint64> now = {autoMode ? 1 : 0, levelCount, alarmMode};
    // A build passes an empty list, which never equals these three values, so it makes every row
    // whose sensor is found.
    const bool sameContext = now == madeFrom;
    // The rows of one sensor follow each other and share its tag: the
    // sensor, its stamp and folder name are looked up once for them.
    QString tag;
    const clsSensor *s = nullptr;
    Row r;   // made afresh for each row, its texts' list kept while unchanged rows follow
    for (size_t i = 0; i < rows.size(); ++i) {
        Row &cur = rows[i];
        // The lookup runs whenever the tag changes, so rows out of sensor order would still get
        // the right sensor, only with more lookups.
        if (!mySameText(cur.tag, tag)) {
            tag = cur.tag;
            s = gSensors.Item(tag);
            if (s) {
                stamp = gSensorChangeStamp(*s);
                folder = myFolderName(*s);
            }
        }
        if (!s)
            continue;
        // A new row has no texts yet and is therefore always made. The same test keeps at(0) from
        // reading an empty list.
        if (sameContext && cur.stamp == stamp && !cur.texts.isEmpty() && mySameText(cur.texts.at(0), folder))
            continue;
        // fill reads point and type from the key, and the finished row replaces the old one whole,
        // so key and tag have to be copied first.
        r.key = cur.key;
        r.tag = cur.tag;
        r.image.clear();
        r.cellTags.clear();
        // The size differs for a fresh Row. After an unchanged row it fits, and the list is
        // emptied in place instead of being allocated again.
        if (r.texts.size() != columns) {
            r.texts.clear();
            r.texts.resize(columns);
        } else {
            for (QString &text : r.texts)
                text.clear();
        }
        fill(r, cur, s);
        // Mappings of one point in two links are logged each time they are
        // read: such a sensor's rows are made on every pass.
        r.stamp = chMode && cache.LinksDropped() ? 0 : stamp;
        if (mySameRow(r, cur)) {
            // The new stamp is kept even though the row looks the same; otherwise the row would be
            // made again on each later pass.
            cur.stamp = r.stamp;
            continue;
        }
        cur = std::move(r);
        // The moved-from row is replaced by a fresh one, so the next pass of the loop starts from
        // a known, empty state.
        r = Row();
        firstChanged = qMin(firstChanged, int(i));
        lastChanged = int(i);
    }
    return now;
}

void myRefreshRows(clsListViewModel &model)
{
    int first = 0, last = -1;
    // The rows are changed directly in the model's own storage, so the view learns of it only
    // through RowsChanged afterwards. That call is made even when nothing changed, then with first
    // above last.
    model.setMadeFrom(myFillRows(model.RowCache(), model.Tag(), int(model.Columns().size()), model.Rows(),
                                 model.MadeFrom(), first, last));
    model.RowsChanged(first, last);
}

QString myStatusText(const QString &mode)
{
    if (mode == kLViewListSensor)
        return QStringLiteral("登録センサの一覧");
    if (mode == kLViewListCh)
        return QStringLiteral("接続チャンネルの一覧");
    if (mode == kLViewListData)
        return QStringLiteral("最新データの一覧");
    if (mode == kLViewListAlarm)
        return QStringLiteral("警報監視対象の一覧");
    // Reached for the all-limits mode only: gBuildListView has already left for a mode without
    // columns.
    return QStringLiteral("全警報設定の一覧");
}

} // namespace

clsListViewModel *gListModel(QTreeView *objList)
{
    // Null when the list has no model or one of another class; the callers here test for it.
    return qobject_cast<clsListViewModel *>(objList->model());
}

QString gListSelectedKey(QTreeView *objList)
{
    const QModelIndex cur = objList->selectionModel() ? objList->selectionModel()->currentIndex() : QModelIndex();
    // The current index can stay valid while its row is not selected, so both are asked. The key
    // is then read from column 0, whichever column is current.
    if (!cur.isValid() || !objList->selectionModel()->isRowSelected(cur.row(), QModelIndex()))
        return QString();
    return cur.siblingAtColumn(0).data(clsListViewModel::RoleKey).toString();
}

// A column still at its default width (the user has not sized it) is
// widened to its title and texts, at most to the list's width; a width the
// user set stays as stored.
// The header property that holds the width a column was fitted to.
static const char *myFittedKey(int column)
{
    // Static, because the function returns pointers into these strings and they have to outlive
    // the call.
    static const QByteArray keys[] = {"kvFitted0", "kvFitted1", "kvFitted2", "kvFitted3", "kvFitted4",
                                      "kvFitted5", "kvFitted6", "kvFitted7", "kvFitted8", "kvFitted9",
                                      "kvFitted10", "kvFitted11", "kvFitted12", "kvFitted13", "kvFitted14"};
    // Columns from 15 on share one name. Only the all-limits list can grow that long, and
    // gStoreListColumnWidths reads just its first four columns.
    return column >= 0 && column < 15 ? keys[column].constData() : "kvFittedMore";
}

static void myFitDefaultColumns(QTreeView *objList, const std::vector<ColumnDef> &defs, int ncol)
{
    QHeaderView *header = objList->header();
    header->setResizeContentsPrecision(200);   // the texts of the first rows, as the other lists
    const int room = objList->viewport()->width();
    for (int c = 0; c < ncol && c < header->count(); ++c) {
        const ColumnDef &d = defs[size_t(c)];
        // Compared in pixels, since a width stored from the screen has been rounded: 2000 twips at
        // 96 dpi become 133 pixels, which are stored as 1995 twips and still give 133.
        if (myTwipsToPx(objList, *d.width) != myTwipsToPx(objList, d.defaultWidth))
            continue;
        const int now = header->sectionSize(c);
        // QTreeView makes sizeHintForColumn protected while its base class has it public. The call
        // is virtual, so the cast still reaches the tree view's own version.
        const int fit = qMax(static_cast<const QAbstractItemView *>(objList)->sizeHintForColumn(c),
                             header->sectionSizeHint(c));
        // The limit is the list's width, or the present width if that is larger. With now = 133
        // and room = 600, a fit of 900 gives 600; a fit of 100 changes nothing, as columns are
        // only widened.
        const int want = qMin(fit, qMax(room, now));
        if (want > now) {
            header->resizeSection(c, want);
            // Remembered so that gStoreListColumnWidths can tell this width from one the user has
            // set.
            header->setProperty(myFittedKey(c), want);
        }
    }
}

void gBuildListView(QTreeView *objList, const QString &strFolderKey)
{
    clsListViewModel *model = gListModel(objList);
    const clsMainWindowHost *host = gGetMainWindowHost();
    if (!model || !host)
        return;
    const QString mode = host->myGetListViewMode();
    const std::vector<ColumnDef> defs = myColumns(mode);
    if (defs.empty())
        return;
    // Hidden only after the early returns, so each path that hides the list also reaches the
    // show() at the end.
    objList->hide();
    // Read before Reset replaces the rows the key is looked up in.
    const QString selected = gListSelectedKey(objList);

    std::vector<Column> columns;
    columns.reserve(defs.size());
    for (const ColumnDef &d : defs)
        columns.push_back({d.title, d.align});
    const int ncol = int(defs.size());
    // One row per sensor, point or monitored value of the folder (or of
    // all), keyed "ID", "ID,n" or "ID,n,t".
    const bool perPoint = mode == kLViewListCh || mode == kLViewListData;
    const auto shown = [&](const clsSensor *s) { return strFolderKey.isEmpty() || s->FolderID() == strFolderKey; };
    // At least 1, so that a sensor without parts still gets a row for point 1.
    const auto pointCount = [](const clsSensor *s) { return qMax<qint32>(s->Parts() ? s->Parts()->Count() : 1, 1); };
    // Counted only to reserve the room. The cases must follow those of the loop that makes the
    // rows.
    size_t count = 0;
    for (const clsSensor *s : gSensors) {
        if (shown(s))
            count += size_t(mode == kLViewListSensor ? 1
                            : perPoint               ? pointCount(s)
                            : s->AlarmValues()       ? s->AlarmValues()->Count()
                                                     : 0);
    }
    std::vector<Row> rows;
    rows.reserve(count);
    // A negative n makes the key the bare ID, and a negative t leaves out the data type. The
    // sensor ID also becomes the tag by which myFillRows finds the sensor.
    const auto newRow = [&](const QString &id, qint32 n, qint32 t) {
        Row r;
        r.tag = id;
        if (n < 0) {
            r.key = id;
        } else {
            // Room for two numbers with their commas: 2 * (1 + 11) = 24 characters.
            r.key.reserve(id.size() + 24);
            r.key += id;
            myAppendNumber(r.key, n);
            if (t >= 0)
                myAppendNumber(r.key, t);
        }
        rows.push_back(std::move(r));
    };
    for (const clsSensor *s : gSensors) {
        if (!shown(s))
            continue;
        const QString id = s->SensorID();
        if (mode == kLViewListSensor) {
            newRow(id, -1, -1);
        } else if (perPoint) {
            for (qint32 n = 1; n <= pointCount(s); ++n)
                newRow(id, n, -1);
        } else if (s->AlarmValues()) {
            // Only points with an alarm value get a row here; a sensor without AlarmValues has
            // none.
            for (const clsAlarmValue *v : *s->AlarmValues())
                newRow(id, v->SensorNum(), v->DataType());
        }
    }
    int first = 0, last = -1;
    // The rows are filled before the model gets them, so Reset takes over finished cells. The
    // changed span is not used, as the whole list is replaced.
    const QList<qint64> madeFrom = myFillRows(model->RowCache(), mode, ncol, rows, {}, first, last);
    model->Reset(mode, std::move(columns), std::move(rows));
    model->setMadeFrom(madeFrom);
    QHeaderView *header = objList->header();
    header->setSectionsClickable(false);
    // The stored widths go first: the fitting that follows starts from the section sizes set here.
    for (int c = 0; c < ncol; ++c)
        header->resizeSection(c, myTwipsToPx(objList, *defs[size_t(c)].width));
    myFitDefaultColumns(objList, defs, ncol);

    // The selected row may be absent from the new list, for instance after a change of folder or
    // mode. No row is then selected again.
    const int row = selected.isEmpty() ? -1 : model->FindKey(selected);
    if (row >= 0) {
        const QModelIndex idx = model->index(row, 0);
        objList->scrollToBottom();
        objList->scrollTo(idx, QAbstractItemView::PositionAtTop);
        objList->selectionModel()->setCurrentIndex(idx, QItemSelectionModel::ClearAndSelect
                                                             | QItemSelectionModel::Rows);
    }
    objList->show();
    if (clsBusyWindow *w = gBusyMainWindow())
        w->mySetStatusBarText(myStatusText(mode));
}

void gRefreshListView(QTreeView *objList)
{
    clsListViewModel *model = gListModel(objList);
    // Goes by the mode the list was built in, not the host's current one, so that the cells
    // written match the columns present.
    if (!model || myColumns(model->Tag()).empty())
        return;
    myRefreshRows(*model);
}

void gStoreListColumnWidths(QTreeView *objList)
{
    clsListViewModel *model = gListModel(objList);
    if (!model)
        return;
    const std::vector<ColumnDef> defs = myColumns(model->Tag());
    // The limit columns of the all-limits list share two settings, where the last column would
    // overwrite the others, so only the first four are stored.
    const size_t stored = model->Tag() == kLViewListAlarmAll ? qMin<size_t>(4, defs.size()) : defs.size();
    QHeaderView *header = objList->header();
    for (size_t c = 0; c < stored && int(c) < header->count(); ++c) {
        // A column the list widened to its texts keeps the width stored.
        const QVariant fitted = header->property(myFittedKey(int(c)));
        // An equal size means the user has not moved the column since it was fitted. If it was
        // fitted to 400 pixels and dragged to 300, the 300 is stored, as 4500 twips at 96 dpi.
        if (fitted.isValid() && fitted.toInt() == header->sectionSize(int(c)))
            continue;
        *defs[c].width = qint32(qRound(header->sectionSize(int(c)) * 1440.0 / objList->logicalDpiX()));
    }
}
