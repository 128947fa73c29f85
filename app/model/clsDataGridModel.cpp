/*
 * Holds the rows of a sensor data file for a table view, as offsets into one block of CP932 bytes,
 * and computes the text to show only for rows that are asked for. A load places the rows over the
 * file's bytes; reading a cell decodes its row, runs the sensor's calculation on it when the load
 * asked for that, and caches the result. An edit keeps the new row text beside the stored bytes,
 * so a save can copy untouched rows as they were and convert back only the changed cells. Columns
 * are set up from the sensor before a load, since rows are fitted to the column count when shown.
 * Row numbers in the grid's own methods count from 1 with 0 for the header, while Qt's indexes
 * count from 0.
 */
#include "model/clsDataGridModel.h"

#include "core/KvError.h"
#include "core/clsTextReader.h"
#include "core/modCp932.h"
#include "core/modGlobals.h"
#include "model/clsCsvLines.h"
#include "model/clsSensor.h"
#include "model/clsSensorParts.h"

#include <cstring>

namespace {

// Rows 256 apart share a slot: rows 3 and 259 both map to slot 3, so showing one evicts the other.
constexpr size_t kCacheSize = 256;   // a power of two: rows map to slot row & (size - 1)

[[noreturn]] void throwRange()
{
    throw KvError(KvMsg::IndexOutOfRange());
}

} // namespace

// A comma left in a cell would split it in two once the row is joined, and a line end would split
// the row in the file. All three characters are dropped, so "1,234" becomes "1234"; text without
// them is returned as it is.
QString clsDataGridModel::SafeCellText(const QString &text)
{
    for (const QChar c : text) {
        if (c == u',' || c == u'\r' || c == u'\n') {
            QString out = text;
            out.remove(QLatin1Char(','));
            out.remove(QLatin1Char('\r'));
            out.remove(QLatin1Char('\n'));
            return out;
        }
    }
    return text;
}

namespace {

// Puts the sensor's display options to those of the load for as long as it
// lives (a graph drawing may have switched them meanwhile).
class OptionsAsLoaded
{
public:
    OptionsAsLoaded(clsSensor *sensor, const std::array<bool, 3> &wanted) : m_sensor(sensor)
    {
        m_had = {sensor->IsUseStartValue(), sensor->IsUseRuiseki(), sensor->IsUseAltitude()};
        m_changed = m_had != wanted;
        // The sensor's setters are left alone when its options already match, both here and on the
        // way out.
        if (m_changed)
            set(wanted);
    }
    // Runs during unwinding too, so a calculation that throws still leaves the sensor with the
    // options it had.
    ~OptionsAsLoaded()
    {
        if (m_changed)
            set(m_had);
    }
    OptionsAsLoaded(const OptionsAsLoaded &) = delete;
    OptionsAsLoaded &operator=(const OptionsAsLoaded &) = delete;

private:
    void set(const std::array<bool, 3> &o)
    {
        m_sensor->setIsUseStartValue(o[0]);
        m_sensor->setIsUseRuiseki(o[1]);
        m_sensor->setIsUseAltitude(o[2]);
    }

    clsSensor *m_sensor;
    std::array<bool, 3> m_had{};
    bool m_changed = false;
};

} // namespace

clsDataGridModel::clsDataGridModel(QObject *parent) : QAbstractTableModel(parent)
{
    // The row list starts with one blank row and keeps at least one through resets and emptying;
    // m_empty tells that placeholder from real data. Header and column data likewise start with
    // entry 0, which belongs to the date-time column.
    m_rows.resize(1);
    m_header.append(QString());
    m_colData.push_back(0);
}

clsDataGridModel::~clsDataGridModel() = default;

// ---- Table model ------------------------------------------------------------------

int clsDataGridModel::rowCount(const QModelIndex &parent) const
{
    // An emptied grid still reports its one blank row here. A valid parent gives 0 because cells
    // of a table have no children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int clsDataGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(DataCols());
}

QVariant clsDataGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return QVariant();
    // Cell 0 of a row is the date-time, shown in the vertical header, so model column 0 is cell 1.
    if (role == Qt::DisplayRole)
        return myShownRow(index.row()).Item(index.column() + 1);
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
    return QVariant();
}

QVariant clsDataGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal) {
        if (section < 0 || section >= DataCols())
            return QVariant();
        if (role == Qt::DisplayRole) {
            QString text = m_header.at(section + 1);
            text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
            return text;
        }
        if (role == Qt::TextAlignmentRole)
            return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
        return QVariant();
    }
    if (section < 0 || section >= int(m_rows.size()))
        return QVariant();
    if (role == Qt::DisplayRole)
        return DateTimeText(section + 1);
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
    return QVariant();
}

Qt::ItemFlags clsDataGridModel::flags(const QModelIndex &index) const
{
    return index.isValid() ? Qt::ItemIsSelectable | Qt::ItemIsEnabled : Qt::NoItemFlags;
}

// ---- Rows and columns --------------------------------------------------------------

void clsDataGridModel::setDataRows(qint32 n)
{
    if (n < 0)
        throwRange();
    const int have = int(m_rows.size());
    // Emptying keeps one blank row: the surplus rows are removed with their signals, then the
    // first is cleared in place and announced as changed.
    if (n == 0) {
        if (have > 1) {
            beginRemoveRows(QModelIndex(), 1, have - 1);
            m_rows.resize(1);
            myForgetShownRows();
            endRemoveRows();
        }
        m_empty = true;
        // The row's offsets point into m_stored, so it is blanked before the buffer is given back.
        m_rows[0] = Row();
        clsTextReader::GiveBackBuffer(m_stored);
        myForgetShownRows();
        // Without data columns there is no last cell to name in the signal.
        if (DataCols() > 0)
            Q_EMIT dataChanged(index(0, 0), index(0, DataCols() - 1));
        Q_EMIT headerDataChanged(Qt::Vertical, 0, 0);
        return;
    }
    // The placeholder row counts as present, so going from empty to 3 rows inserts only model rows
    // 1 and 2, and going to 1 row merely clears m_empty below.
    if (n > have) {
        beginInsertRows(QModelIndex(), have, n - 1);
        m_rows.resize(size_t(n));
        myForgetShownRows();
        endInsertRows();
    } else if (n < have) {
        beginRemoveRows(QModelIndex(), n, have - 1);
        m_rows.resize(size_t(n));
        myForgetShownRows();
        endRemoveRows();
    }
    m_empty = false;
}

void clsDataGridModel::setDataCols(qint32 n)
{
    if (n < 0)
        throwRange();
    const qint32 have = DataCols();
    // Only the header and column data are resized, to n + 1 entries because of the date-time
    // column. Rows keep their bytes or edited text and are fitted to the new count when next
    // shown, which is why the cached rows must be forgotten.
    if (n > have) {
        beginInsertColumns(QModelIndex(), have, n - 1);
        while (m_header.size() < n + 1)
            m_header.append(QString());
        m_colData.resize(size_t(n) + 1, 0);
        myForgetShownRows();
        endInsertColumns();
    } else if (n < have) {
        beginRemoveColumns(QModelIndex(), n, have - 1);
        m_header.resize(n + 1);
        m_colData.resize(size_t(n) + 1);
        myForgetShownRows();
        endRemoveColumns();
    }
}

qint32 clsDataGridModel::ColData(qint32 col) const
{
    if (col < 0 || col >= Cols())
        throwRange();
    return m_colData[size_t(col)];
}

void clsDataGridModel::setColData(qint32 col, qint32 value)
{
    if (col < 0 || col >= Cols())
        throwRange();
    m_colData[size_t(col)] = value;
}

// ---- Cells ---------------------------------------------------------------------------

void clsDataGridModel::myCheckCell(qint32 row, qint32 col) const
{
    // Row 0 (the header) and column 0 (the date-time) are within range here; callers that need a
    // data row check for that themselves.
    if (row < 0 || row >= Rows() || col < 0 || col >= Cols())
        throwRange();
}

QByteArray clsDataGridModel::myStored(const Row &row) const
{
    if (row.len == 0)
        return QByteArray();
    // No bytes are copied: the result is a view into m_stored and must not outlive it or a change
    // to it.
    return QByteArray::fromRawData(m_stored.constData() + row.off, row.len);
}

QString clsDataGridModel::TextMatrix(qint32 row, qint32 col) const
{
    myCheckCell(row, col);
    if (row == 0)
        return m_header.at(col);
    if (col == 0) {
        // The date-time cell as stored, without computing the shown row.
        const Row &r = m_rows[size_t(row - 1)];
        // An edited row's text takes precedence over its stored bytes.
        if (r.shown) {
            const qsizetype comma = r.shown->indexOf(QLatin1Char(','));
            return comma < 0 ? *r.shown : r.shown->left(comma);
        }
        const QByteArray stored = myStored(r);
        // Searching the raw bytes is sound because the second byte of a CP932 character is 0x40 or
        // above and so cannot be a comma. With no comma the whole row is the date-time part.
        const void *comma = std::memchr(stored.constData(), ',', size_t(stored.size()));
        const qsizetype len = comma ? static_cast<const char *>(comma) - stored.constData() : stored.size();
        return gFromCp932(QByteArray::fromRawData(stored.constData(), len));
    }
    return myShownRow(row - 1).Item(col);
}

void clsDataGridModel::setTextMatrix(qint32 row, qint32 col, const QString &text)
{
    myCheckCell(row, col);
    if (row > 0) {
        setCells(row, col, QStringList{text});
        return;
    }
    // Header text is kept as given, without SafeCellText, since it is not joined into a row.
    // Column 0 has no section in the horizontal header, hence no signal for it.
    m_header[col] = text;
    if (col > 0)
        Q_EMIT headerDataChanged(Qt::Horizontal, col - 1, col - 1);
}

QString clsDataGridModel::CsvLine(qint32 row) const
{
    if (row == 0)
        return QString();
    myCheckCell(row, 0);
    return myShownRow(row - 1).Line();
}

void clsDataGridModel::setCsvLine(qint32 row, const QString &text)
{
    // Cells missing at the end of the text leave the row's own cells as they are, and cells beyond
    // the last column are ignored, both by the loop in setCells.
    setCells(row, 0, text.split(QLatin1Char(',')));
}

void clsDataGridModel::setCells(qint32 row, qint32 firstCol, const QStringList &texts)
{
    if (row < 1 || row >= Rows() || firstCol < 0)
        throwRange();
    const qint32 r = row - 1;
    const qint32 cols = DataCols();
    // This refers to the cache slot itself, so the new text is built in full in a separate string
    // before the slot is overwritten.
    const clsCsvLine &cur = myShownRow(r);
    QString out;
    out.reserve(cur.Line().size() + 16);
    bool dateChanged = false;
    qint32 lo = 0;
    qint32 hi = 0;
    // Rebuilds the whole row, taking cells firstCol onwards from the texts and the others from the
    // shown row, while lo and hi collect the span of changed value columns. Changes in columns 2
    // and 4 give lo = 2 and hi = 4, signalled as model columns 1 to 3.
    for (qint32 k = 0; k <= cols; ++k) {
        if (k > 0)
            out += QLatin1Char(',');
        const QStringView was = cur.ItemView(k);
        const qint32 j = k - firstCol;
        if (j < 0 || j >= texts.size()) {
            out += was;
            continue;
        }
        const QString text = SafeCellText(texts.at(j));
        if (text != was) {
            if (k == 0)
                dateChanged = true;
            else if (lo == 0)
                lo = hi = k;
            else
                hi = k;
        }
        out += text;
    }
    // Entering the same text again does not mark the row as edited, so a save still copies its
    // stored bytes.
    if (!dateChanged && lo == 0)
        return;
    // The row's offset and length stay as they were, because the save compares the edited text
    // with what the stored bytes show.
    m_rows[size_t(r)].shown = std::make_unique<QString>(out);
    CacheSlot &slot = m_cache[size_t(r) & (kCacheSize - 1)];
    // Without this the cache would go on showing the row as it was before the edit.
    if (slot.row == r)
        slot.line.setLine(out);
    if (lo > 0)
        Q_EMIT dataChanged(index(r, lo - 1), index(r, hi - 1));
    if (dateChanged)
        Q_EMIT headerDataChanged(Qt::Vertical, r, r);
}

bool clsDataGridModel::IsValueCellsEmpty(qint32 row) const
{
    if (row < 1)
        throwRange();
    myCheckCell(row, 0);
    // The shown cells are tested, after any calculation; the date-time cell does not count, so a
    // row with only a time is empty.
    const clsCsvLine &line = myShownRow(row - 1);
    for (qint32 k = 1; k <= DataCols(); ++k)
        if (!line.ItemView(k).isEmpty())
            return false;
    return true;
}

// ---- Shown form ----------------------------------------------------------------------

const clsCsvLine &clsDataGridModel::myShownRow(qint32 r) const
{
    if (m_cache.empty())
        m_cache.resize(kCacheSize);
    // The returned reference holds only until another row takes the slot or the row is edited. The
    // generation must match as well, since after rows move the same number can mean a different
    // row.
    CacheSlot &slot = m_cache[size_t(r) & (kCacheSize - 1)];
    if (slot.row == r && slot.generation == m_generation)
        return slot.line;
    // The slot belongs to no row while it is being filled, so an exception midway cannot leave a
    // half-made line that passes for row r.
    slot.row = -1;
    const Row &row = m_rows[size_t(r)];
    // Edited text is already in shown form; running the calculation on it would apply the options
    // twice.
    if (row.shown) {
        slot.line.setLine(*row.shown);
        if (slot.line.ChCount() != DataCols())
            slot.line.setChCount(DataCols());
    } else {
        myShownFromStored(myStored(row), slot.line, m_sensor);
    }
    slot.row = r;
    slot.generation = m_generation;
    return slot.line;
}

void clsDataGridModel::myShownFromStored(const QByteArray &stored, clsCsvLine &line, clsSensor *sensor) const
{
    const qint32 cols = DataCols();
    const QString text = gFromCp932(stored);
    line.setLine(text);
    if (line.ChCount() != cols)
        line.setChCount(cols);
    if (!m_applyOptions || !sensor || stored.isEmpty())
        return;
    try {
        OptionsAsLoaded options(sensor, m_options);
        sensor->CalcValue(line);
        // The calculation may leave another number of cells, so the row is fitted to the columns
        // again.
        if (line.ChCount() != cols)
            line.setChCount(cols);
        line.setLine(line.Line());   // one text with its cell positions again
    } catch (const std::exception &e) {
        // The row is shown as stored; the first such row of a load is logged.
        if (!m_calcFailLogged) {
            m_calcFailLogged = true;
            gLogDebug.Add(1, QStringLiteral("clsDataGrid.CalcValue()Err = ") + gErrorDescription(e));
            gLogDebug.Add(1, QStringLiteral("DateTime = ") + line.Item(0));
        }
        // Discards whatever the failed calculation had already changed in the line.
        line.setLine(text);
        if (line.ChCount() != cols)
            line.setChCount(cols);
    }
}

// ---- Loads and save -------------------------------------------------------------------

void clsDataGridModel::myResetRows(bool empty)
{
    // Clearing first makes the remaining row a fresh blank one; resize alone would keep the old
    // first row with its offsets. No signals are sent, so the caller must have the model reset
    // open.
    m_rows.clear();
    m_rows.resize(1);
    m_empty = empty;
    clsTextReader::GiveBackBuffer(m_stored);
    myForgetShownRows();
}

void clsDataGridModel::SetUpColumns(const clsSensor &objSensor, bool bDisableOption)
{
    const qint32 cols = objSensor.Cols();
    if (cols < 0)
        throwRange();
    beginResetModel();
    myResetRows(true);
    // Until the next load names a sensor, rows are shown without calculation.
    m_sensor = nullptr;
    m_applyOptions = false;
    m_header.resize(1);
    m_colData.assign(size_t(cols) + 1, 0);
    for (qint32 k = 1; k <= cols; ++k)
        m_header.append(QString());
    const qint32 points = objSensor.Parts() ? objSensor.Parts()->Count() : 0;
    qint32 k = 1;
    // Columns run through the points of the first data type, then those of the next. With 3 points
    // and 2 types, column 4 is point 1 of type 2 and its column data is 1. Columns left over keep
    // an empty header and 0.
    for (qint32 t = 1; t <= objSensor.DataTypeCount() && k <= cols; ++t) {
        for (qint32 p = 1; p <= points && k <= cols; ++p, ++k) {
            m_header[k] = objSensor.HeaderName(p, t, bDisableOption);
            m_colData[size_t(k)] = p;
        }
    }
    endResetModel();
}

void clsDataGridModel::myTakeRows(const QByteArray &stored, std::vector<Row> rows)
{
    // A load that yields no rows leaves the present rows in place.
    if (rows.empty())
        return;
    beginResetModel();
    clsTextReader::GiveBackBuffer(m_stored);
    // Bytes and rows are replaced together inside one reset, as the offsets have meaning only for
    // this buffer.
    m_stored = stored;
    m_rows = std::move(rows);
    m_empty = false;
    myForgetShownRows();
    endResetModel();
}

void clsDataGridModel::myLoadStart(clsSensor &objSensor, bool applyOptions)
{
    // The sensor is kept by pointer and used whenever a row is shown, so it must live until
    // SetUpColumns or another load replaces it. The options are recorded now because later
    // calculations, and the reverse ones on saving, must use the same ones.
    m_sensor = &objSensor;
    m_applyOptions = applyOptions;
    m_options = {objSensor.IsUseStartValue(), objSensor.IsUseRuiseki(), objSensor.IsUseAltitude()};
    m_calcFailLogged = false;
}

void clsDataGridModel::LoadFileText(clsSensor &objSensor, const QByteArray &fileText)
{
    myLoadStart(objSensor, true);
    // The pieces between line ends (CR LF, LF or CR), the one after the
    // last line end included.
    std::vector<Row> rows;
    std::vector<std::pair<qsizetype, qsizetype>> pieces;
    const char *p = fileText.constData();
    const qsizetype n = fileText.size();
    qsizetype start = 0;
    for (;;) {
        // Cuts at LF, drops a CR just before it, then cuts the remainder at lone CRs. "a", CR LF,
        // "b", CR, "c", LF gives the pieces (0,1), (3,1), (5,1) and the empty (7,0), of which
        // three become rows.
        const void *lf = std::memchr(p + start, '\n', size_t(n - start));
        const qsizetype end = lf ? static_cast<const char *>(lf) - p : n;
        const qsizetype lineEnd = (lf && end > start && p[end - 1] == '\r') ? end - 1 : end;
        qsizetype from = start;
        while (const void *cr = std::memchr(p + from, '\r', size_t(lineEnd - from))) {
            const qsizetype at = static_cast<const char *>(cr) - p;
            pieces.emplace_back(from, at - from);
            from = at + 1;
        }
        pieces.emplace_back(from, lineEnd - from);
        if (!lf)
            break;
        start = end + 1;
    }

    Q_EMIT ProcStart(qint32(pieces.size()));
    rows.reserve(pieces.size());
    for (size_t i = 0; i < pieces.size(); ++i) {
        // Blank lines make no row, though they count in the progress, whose total is the number of
        // pieces.
        if (pieces[i].second > 0) {
            rows.emplace_back();
            rows.back().off = pieces[i].first;
            rows.back().len = pieces[i].second;
        }
        if (i % 10 == 0)
            Q_EMIT ProcStatus(qint32(i));
    }
    myTakeRows(fileText, std::move(rows));
}

void clsDataGridModel::LoadBuffer(clsSensor &objSensor, const clsCsvLines &objCsvBuf, bool bIsDisableOption)
{
    myLoadStart(objSensor, !bIsDisableOption);
    const qint32 count = objCsvBuf.Count();
    Q_EMIT ProcStart(count);
    QByteArray stored;
    std::vector<Row> rows(static_cast<size_t>(count));
    if (const std::vector<qsizetype> *held = objCsvBuf.LoadedRowStarts(stored)) {
        // The buffer still holds its file's bytes: the rows point into
        // them (each row's CR LF left out). The rows are all placed before
        // anyone hears of the progress, which may let the buffer change.
        const std::vector<qsizetype> &starts = *held;
        for (qint32 r = 0; r < count; ++r) {
            rows[size_t(r)].off = starts[size_t(r)];
            // The next start minus 2 is this row's end, so starts needs one entry more than there
            // are rows. Starts of 0 and 18 give a length of 16, a bare "yyyy/mm/dd hh:nn".
            rows[size_t(r)].len = starts[size_t(r) + 1] - starts[size_t(r)] - 2;
        }
        for (qint32 r = 10; r <= count; r += 10)
            Q_EMIT ProcStatus(r);
        myTakeRows(stored, std::move(rows));
        return;
    }
    qint32 r = 0;
    for (const QString &text : objCsvBuf) {
        const QByteArray bytes = gToCp932(text);
        // The rows are packed without separators; the offset is the buffer's size before the row's
        // bytes are added.
        rows[size_t(r)].off = stored.size();
        rows[size_t(r)].len = bytes.size();
        stored += bytes;
        ++r;
        if (r % 10 == 0)
            Q_EMIT ProcStatus(r);
    }
    myTakeRows(stored, std::move(rows));
}

QByteArray clsDataGridModel::FileText(clsSensor &objSensor)
{
    const qint32 n = DataRows();
    Q_EMIT ProcStart(n);
    QByteArray out;
    out.reserve(m_stored.size() + qsizetype(n) * 2);
    for (qint32 r = 0; r < n; ++r) {
        const Row &row = m_rows[size_t(r)];
        // Untouched rows go out byte for byte, so calculating and calculating back cannot alter
        // their values. Edited rows and rows with no stored bytes are built in myAppendChangedRow.
        if (!row.shown && row.len > 0)
            out.append(m_stored.constData() + row.off, row.len);
        else
            myAppendChangedRow(objSensor, row, out);
        // Rows are ended by CR LF whatever line end they were loaded with.
        out.append("\r\n", 2);
        if ((r + 1) % 10 == 0)
            Q_EMIT ProcStatus(r + 1);
    }
    return out;
}

void clsDataGridModel::myAppendChangedRow(clsSensor &objSensor, const Row &row, QByteArray &out) const
{
    const qint32 cols = DataCols();
    clsCsvLine cur(row.shown ? *row.shown : QString());
    if (cur.ChCount() != cols)
        cur.setChCount(cols);
    if (row.len == 0) {
        // A row that came through the grid alone has nothing stored to keep.
        if (m_applyOptions) {
            OptionsAsLoaded options(&objSensor, m_options);
            objSensor.ReCalcValue(cur);
        }
        out += gToCp932(cur.Line());
        return;
    }
    const QByteArray stored = myStored(row);
    clsCsvLine loaded;
    // Shows the stored row afresh to find which cells really differ from the load; only those are
    // written anew.
    myShownFromStored(stored, loaded, &objSensor);
    std::vector<qint32> changed;
    for (qint32 k = 0; k <= cols; ++k)
        if (cur.ItemView(k) != loaded.ItemView(k))
            changed.push_back(k);
    // Edits that were undone by hand end here, and the stored bytes are kept.
    if (changed.empty()) {
        out += stored;
        return;
    }
    clsCsvLine recalculated = cur;
    // The list ascends, so its last entry is above 0 exactly when a value cell changed. A new
    // date-time alone needs no calculation back.
    if (m_applyOptions && changed.back() > 0) {
        OptionsAsLoaded options(&objSensor, m_options);
        objSensor.ReCalcValue(recalculated);
    }
    // The stored cells by their commas.
    std::vector<qsizetype> starts{0};
    for (qsizetype i = 0; i < stored.size(); ++i)
        if (stored[i] == ',')
            starts.push_back(i + 1);
    const qint32 storedCells = qint32(starts.size());
    // Covers stored cells beyond the grid's columns as well as edits beyond the stored cells.
    // Without options, stored "t,5,7" with a 9 entered in column 4 becomes "t,5,7,,9": column 3
    // has neither source and adds only its comma.
    const qint32 last = qMax(storedCells - 1, changed.back());
    size_t next = 0;
    for (qint32 k = 0; k <= last; ++k) {
        if (k > 0)
            out += ',';
        if (next < changed.size() && changed[next] == k) {
            // The date-time is taken as entered, not from the line the sensor recalculated.
            out += gToCp932(k == 0 ? cur.Item(0) : recalculated.Item(k));
            ++next;
        } else if (k < storedCells) {
            const qsizetype from = starts[size_t(k)];
            // The next cell's start minus 1 leaves out the comma between them, which the loop
            // writes itself.
            const qsizetype to = k + 1 < storedCells ? starts[size_t(k) + 1] - 1 : stored.size();
            out.append(stored.constData() + from, to - from);
        }
    }
}

// ---- Row removal ----------------------------------------------------------------------

void clsDataGridModel::RemoveRows(qint32 first, qint32 last)
{
    if (first < 1 || last < first || last > DataRows())
        throwRange();
    // Removing every row goes through setDataRows so that the blank placeholder row remains.
    if (last - first + 1 == DataRows()) {
        setDataRows(0);
        return;
    }
    beginRemoveRows(QModelIndex(), first - 1, last - 1);
    // Rows 2 to 4 are model rows 1 to 3 and list positions 1 up to, not including, 4. The bytes
    // stay in m_stored, so the other rows' offsets remain valid.
    m_rows.erase(m_rows.begin() + (first - 1), m_rows.begin() + last);
    myForgetShownRows();
    endRemoveRows();
}

void clsDataGridModel::RemoveEmptyRows(qint32 first, qint32 last)
{
    if (first < 1 || last < first || last > DataRows())
        throwRange();
    Q_EMIT ProcStart(last - first + 1);
    std::vector<char> drop(m_rows.size(), 0);
    qint32 dropped = 0;
    qint32 examined = 0;
    for (qint32 r = last; r >= first; --r) {
        // Rows are only marked in this pass, so row numbers stay valid while it runs and the views
        // are told once, by a single reset.
        if (IsValueCellsEmpty(r)) {
            drop[size_t(r - 1)] = 1;
            ++dropped;
        }
        if (++examined % 10 == 0)
            Q_EMIT ProcStatus(examined);
    }
    if (dropped == 0)
        return;
    if (dropped == DataRows()) {
        setDataRows(0);
        return;
    }
    beginResetModel();
    size_t to = 0;
    for (size_t from = 0; from < m_rows.size(); ++from)
        if (!drop[from])
            m_rows[to++] = std::move(m_rows[from]);
    m_rows.resize(to);
    myForgetShownRows();
    endResetModel();
}
