/*
 * Keeps the plot's dates and channel values in blocks of 256 points. Update compares the buffer,
 * the sensor, its options, the channel cells and a small probe with those of the last parse, and
 * on a difference rebuilds by one of two paths. Rows held as texts are converted at once; rows
 * held as file bytes get only minutes and row numbers, and myReadBlock fills a block when one of
 * its values or failures is first asked for. These late reads go through the sensor pointer Update
 * kept, so that sensor must still exist. The const readers write mutable caches, so two threads
 * must not read one object at once.
 */
#include "graph/clsPlotPoints.h"

#include "core/clsTextReader.h"
#include "model/clsCsvLine.h"
#include "model/clsCsvLines.h"
#include "model/clsDataJitu.h"
#include "model/clsSensor.h"
#include "model/modValueText.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace {

// Where the first ',' of d[at, end) lies, or end: eight bytes at a time.
qsizetype nextComma(const char *d, qsizetype at, qsizetype end)
{
    constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
    constexpr std::uint64_t kHighs = 0x8080808080808080ULL;
    // The product puts the comma's code into each of the eight bytes: 0x2C2C2C2C2C2C2C2C.
    constexpr std::uint64_t kCommas = kOnes * std::uint64_t(',');
    for (; at + 8 <= end; at += 8) {
        std::uint64_t w = 0;
        // memcpy reads the word from any address, where a cast pointer would need alignment; the
        // loop's bound keeps all eight bytes below end.
        std::memcpy(&w, d + at, 8);
        if constexpr (std::endian::native == std::endian::little) {
            const std::uint64_t x = w ^ kCommas;   // a zero byte where a comma is
            // the lowest byte marked is the first zero byte (marks above it
            // may be wrong, never below)
            const std::uint64_t marks = (x - kOnes) & ~x & kHighs;
            // A mark is the top bit of its byte, so a comma in byte 2 sets bit 23, and 23 / 8
            // gives 2.
            if (marks != 0)
                return at + qsizetype(std::countr_zero(marks) / 8);
        } else {
            // With the highest byte first in memory, the lowest mark would not be the first comma,
            // so the bytes are tested one by one.
            for (int k = 0; k < 8; ++k)
                if (d[at + k] == ',')
                    return at + k;
        }
    }
    // At most seven bytes are left here; without a comma at stops on end, which the caller takes
    // as the end of the last cell.
    for (; at < end && d[at] != ','; ++at) {
    }
    return at;
}

// The date-time of a row, its double quotes left out; false when it is no
// date.
bool myRowDate(const clsCsvLine &row, QDateTime &t)
{
    if (row.ChCount() < 0)
        return false;
    const QStringView text = row.ItemView(0);
    // Only a quoted date costs a copy; other texts are parsed in place from the view.
    if (text.contains(u'"')) {
        QString plain = text.toString();
        plain.remove(u'"');
        return clsCsvLine::ParseDateTimeText(plain, t);
    }
    return clsCsvLine::ParseDateTimeText(text, t);
}

} // namespace

// Takes the date and clock time as they stand in t, without a zone conversion, and drops the
// seconds: 10:30:45 on Julian day J gives J * 1440 + 630.
qint64 clsPlotPoints::CalendarMinute(const QDateTime &t)
{
    const QTime time = t.time();
    return t.date().toJulianDay() * 1440 + time.hour() * 60 + time.minute();
}

void clsPlotPoints::Clear()
{
    m_valid = false;
    m_buf = nullptr;
    m_sensor = nullptr;
    m_channels = 0;
    m_timeBlocks.clear();
    m_rowNumbers.clear();
    m_minutes.clear();
    m_blocks.clear();
    // the last holder of a file's bytes hands them on to the next read
    clsTextReader::GiveBackBuffer(m_source.bytes);
    // The fresh struct also puts the cell ranges back to 1..0, which holds no cell.
    m_source = ByteSource();
    m_failures.clear();
    m_probe.clear();
    m_ordered = true;
}

std::vector<QString> clsPlotPoints::myProbe(const clsCsvLines &objBuf, const clsSensor &objSensor) const
{
    // the first, the middle and the last row as the sensor converts them now
    std::vector<QString> out;
    const qint32 count = objBuf.Count();
    if (count == 0)
        return out;
    // Ten rows give 1, 6 and 10; a single row gives 1 three times, so the picks stay within the
    // buffer for every count above zero.
    const qint32 picks[] = {1, count / 2 + 1, count};
    clsCsvLine row;
    for (const qint32 i : picks) {
        row.setLine(objBuf.RowText(i));
        try {
            objSensor.CalcValue(row);
            out.push_back(row.Line());
        } catch (const std::exception &e) {
            // A failed conversion becomes a text too, so a row that begins or ceases to fail, or
            // fails with another message, makes the probe differ.
            out.push_back(QStringLiteral("!") + QString::fromUtf8(e.what()));
        }
    }
    return out;
}

void clsPlotPoints::Update(const clsCsvLines &objBuf, const clsSensor &objSensor, const std::vector<qint32> &cols)
{
    std::vector<QString> probe = myProbe(objBuf, objSensor);
    if (m_valid && m_buf == &objBuf && m_revision == objBuf.Revision() && m_sensor == &objSensor
        && m_startValue == objSensor.IsUseStartValue() && m_ruiseki == objSensor.IsUseRuiseki()
        && m_altitude == objSensor.IsUseAltitude() && m_cols == cols && m_probe == probe)
        return;

    // Clear drops m_valid and only the last line of Update sets it again, so a parse left by an
    // exception is done anew at the next call.
    Clear();
    ++m_parseCount;
    // Set after Clear, which resets the channel count and the sensor, and before the parse, since
    // the text path sizes its blocks and slots by m_channels.
    m_channels = cols.size();
    m_sensor = &objSensor;
    m_cols = cols;
    QByteArray bytes;
    std::vector<qsizetype> starts;
    std::vector<qint64> minutes;
    // Row r runs from starts[r] to starts[r + 1], so three rows need three minutes and four
    // starts. If the counts do not fit, the row texts are parsed instead.
    if (objBuf.LoadedFileBytes(bytes, starts, minutes) && minutes.size() + 1 == starts.size())
        myParseBytes(std::move(bytes), std::move(starts), std::move(minutes), objSensor, cols);
    else
        myParseTexts(objBuf.Rows(), objSensor, cols);

    m_buf = &objBuf;
    m_revision = objBuf.Revision();
    m_startValue = objSensor.IsUseStartValue();
    m_ruiseki = objSensor.IsUseRuiseki();
    m_altitude = objSensor.IsUseAltitude();
    m_probe = std::move(probe);
    m_valid = true;
}

void clsPlotPoints::myReserve(size_t rows)
{
    m_rowNumbers.reserve(rows);
    m_minutes.reserve(rows);
    // Rounds up to whole blocks: 257 rows give (257 + 255) >> 8 = 2. Rows without a date make this
    // an upper bound.
    m_timeBlocks.reserve((rows + size_t(kBlockRows) - 1) >> kBlockShift);
}

// Comparing with the previous minute is enough to know the whole order. Equal minutes keep it; one
// step back clears m_ordered for the rest of the parse.
void clsPlotPoints::myAddMinute(qint32 rowNumber, qint64 minute)
{
    if (!m_minutes.empty() && minute < m_minutes.back())
        m_ordered = false;
    m_rowNumbers.push_back(rowNumber);
    m_minutes.push_back(minute);
}

void clsPlotPoints::myAddRow(qint32 rowNumber, const QDateTime &t)
{
    // The block follows from the number of points before this one, so myAddMinute must come last.
    // Point 256 gives index 1 and opens the second block.
    const size_t index = m_minutes.size() >> kBlockShift;
    if (index >= m_timeBlocks.size()) {
        m_timeBlocks.push_back(std::make_unique<std::vector<QDateTime>>());
        m_timeBlocks.back()->reserve(size_t(kBlockRows));
    }
    m_timeBlocks[index]->push_back(t);
    myAddMinute(rowNumber, CalendarMinute(t));
}

const std::vector<QDateTime> &clsPlotPoints::myMakeTimes(qint32 index) const
{
    // as the date reader makes the canonical form's date-time: the day and
    // the minute, in UTC
    auto times = std::make_unique<std::vector<QDateTime>>();
    const qint32 begin = index << kBlockShift;
    // The last block may hold fewer than 256 points.
    const qint32 end = std::min(Count(), begin + kBlockRows);
    times->reserve(size_t(end - begin));
    for (qint32 i = begin; i < end; ++i) {
        const qint64 minute = m_minutes[size_t(i)];
        // A remainder of 630 becomes 630 / 60 = 10 hours and 630 % 60 = 30 minutes.
        const qint32 inDay = qint32(minute % 1440);
        times->emplace_back(QDate::fromJulianDay(minute / 1440), QTime(inDay / 60, inDay % 60, 0), Qt::UTC);
    }
    m_timeBlocks[size_t(index)] = std::move(times);
    return *m_timeBlocks[size_t(index)];
}

// Makes a block of full size even for a short last one, so mySlot needs no row count: three
// channels give 768 slots, all marked as without a number. m_blocks must already be long enough to
// hold index.
clsPlotPoints::Block &clsPlotPoints::myNewBlock(size_t index) const
{
    auto block = std::make_unique<Block>();
    block->values.assign(size_t(kBlockRows) * m_channels, 0.0);
    block->hasValue.assign(size_t(kBlockRows) * m_channels, 0);
    m_blocks[index] = std::move(block);
    return *m_blocks[index];
}

void clsPlotPoints::myAddFailure(qint32 i, std::exception_ptr e) const
{
    // blocks are read in any order: the list stays sorted by point
    const auto at = std::lower_bound(m_failures.begin(), m_failures.end(), i,
                                     [](const auto &f, qint32 v) { return f.first < v; });
    m_failures.emplace(at, i, std::move(e));
}

void clsPlotPoints::myParseTexts(const QStringList &rows, const clsSensor &objSensor, const std::vector<qint32> &cols)
{
    myReserve(size_t(rows.size()));
    clsCsvLine row;
    qint32 n = 0;
    for (const QString &text : rows) {
        // Counts rows without a date too, so RowNumber stays the position in the buffer: if row 2
        // has no date, points 0 and 1 carry the numbers 1 and 3.
        ++n;
        row.setLine(text);
        QDateTime t;
        if (!myRowDate(row, t))
            continue;
        myAddConvertedRow(n, t, row, objSensor, cols);
    }
}

void clsPlotPoints::myAddConvertedRow(qint32 rowNumber, const QDateTime &t, clsCsvLine &row,
                                      const clsSensor &objSensor, const std::vector<qint32> &cols)
{
    // Count before the row is added is the index of the new point.
    const qint32 i = Count();
    myAddRow(rowNumber, t);
    const size_t index = size_t(i >> kBlockShift);
    if (index >= m_blocks.size())
        m_blocks.resize(index + 1);
    Block &block = m_blocks[index] ? *m_blocks[index] : myNewBlock(index);
    myConvertRow(i, row, objSensor, cols, block);
}

void clsPlotPoints::myConvertRow(qint32 i, clsCsvLine &row, const clsSensor &objSensor,
                                 const std::vector<qint32> &cols, Block &block) const
{
    bool converted = true;
    try {
        // Converts the cells of row in place; the loop below reads the converted texts. A row that
        // fails stays a point with its time, but none of its channels has a value.
        objSensor.CalcValue(row);
    } catch (...) {
        myAddFailure(i, std::current_exception());
        converted = false;
    }
    size_t slot = mySlot(i, 0);
    for (const qint32 col : cols) {
        // The col test comes before ItemView, as -1 stands for a channel without a cell. Value
        // belongs to the text analysed last, so it is read before the next call to AnalyzeText.
        const bool ok = converted && col >= 0 && gDataJitu.AnalyzeText(row.ItemView(col));
        block.hasValue[slot] = ok ? 1 : 0;
        block.values[slot] = ok ? gDataJitu.Value() : 0.0;
        ++slot;
    }
}

void clsPlotPoints::myParseBytes(QByteArray bytes, std::vector<qsizetype> starts, std::vector<qint64> minutes,
                                 const clsSensor &objSensor, const std::vector<qint32> &cols)
{
    // Every row starts with its date-time "yyyy/mm/dd hh:nn" (16 bytes),
    // then its cells, each after a ",". Each row is a point, its minute
    // the one the load read; the cells are read block by block as they
    // are asked for.
    const qsizetype rows = qsizetype(starts.size()) - 1;
    m_minutes = std::move(minutes);
    m_rowNumbers.resize(size_t(rows));
    for (qsizetype r = 0; r < rows; ++r)
        m_rowNumbers[size_t(r)] = qint32(r + 1);
    m_ordered = std::is_sorted(m_minutes.begin(), m_minutes.end());
    // Both block lists get their full length now, filled with null, so that a later read only has
    // to fill its own entry.
    m_timeBlocks.resize((m_minutes.size() + size_t(kBlockRows) - 1) >> kBlockShift);
    m_blocks.resize(m_timeBlocks.size());

    // the cells the channels read, and those the conversion reads for them
    ByteSource &src = m_source;
    src.bytes = std::move(bytes);
    src.starts = std::move(starts);
    // Starts at the far end so that the first real cell replaces it: cells 3, -1 and 5 give first
    // 3 and last 5. Cell 0, the date, stays out of the range and is handled apart.
    src.first = std::numeric_limits<qint32>::max();
    src.last = 0;
    for (const qint32 col : cols) {
        if (col >= 1) {
            src.first = std::min(src.first, col);
            src.last = std::max(src.last, col);
        }
    }
    // No channel reads a cell after the date: the range becomes the empty 1..0.
    if (src.last == 0)
        src.first = 1;
    src.from = 1;
    src.to = 0;
    src.numbers = objSensor.CalcValueNumberCells(src.first, src.last, src.from, src.to);
    // Splitting a row can stop at the furthest cell that a channel or the conversion reads: with 5
    // and 8 it goes to cell 8.
    src.need = std::max(src.last, src.to);
}

const clsPlotPoints::Block &clsPlotPoints::myReadBlock(qint32 index) const
{
    Block &block = myNewBlock(size_t(index));
    // Cells count from 1, so the work arrays have one element more and leave element 0 unused. All
    // rows of the block share them, which saves allocations for each row.
    const size_t need = size_t(m_source.need) + 1;
    std::vector<qsizetype> cellFrom(need);
    std::vector<qsizetype> cellSize(need);
    std::vector<double> values(need);
    clsCsvLine textRow;
    const qint32 begin = index << kBlockShift;
    const qint32 end = std::min(Count(), begin + kBlockRows);
    for (qint32 i = begin; i < end; ++i)
        myConvertBytesRow(i, block, cellFrom, cellSize, values, textRow);
    return block;
}

void clsPlotPoints::myConvertBytesRow(qint32 i, Block &block, std::vector<qsizetype> &cellFrom,
                                      std::vector<qsizetype> &cellSize, std::vector<double> &values,
                                      clsCsvLine &textRow) const
{
    const ByteSource &src = m_source;
    const clsSensor &objSensor = *m_sensor;
    const char *d = src.bytes.constData();
    const qsizetype r = qsizetype(m_rowNumbers[size_t(i)]) - 1;
    const qsizetype begin = src.starts[size_t(r)];
    // The two bytes before the next row's start are not part of the row's text.
    const qsizetype end = src.starts[size_t(r) + 1] - 2;
    if (!src.numbers) {
        // only the text conversion: the row's text as the text path has it
        textRow.setLine(QString::fromLatin1(d + begin, end - begin));
        myConvertRow(i, textRow, objSensor, m_cols, block);
        return;
    }
    const qint32 need = src.need;
    const qint32 from = src.from;
    const qint32 to = src.to;
    // where cells 1..need lie (past the row's last cell: empty)
    qint32 found = 0;
    // The date-time ends at begin + 16, where the first comma stands. If ",12,,7" follows it, cell
    // 1 has size 2, cell 2 size 0 and cell 3 size 1, and at then reaches end.
    for (qsizetype at = begin + 16; found < need && at < end;) {
        const qsizetype cell = at + 1;
        at = nextComma(d, cell, end);
        ++found;
        cellFrom[size_t(found)] = cell;
        cellSize[size_t(found)] = at - cell;
    }
    // The arrays still hold the previous row's cells. A size of 0 is enough to hide them, as
    // myCellNumber returns before it looks at the address.
    for (qint32 c = found + 1; c <= need; ++c)
        cellSize[size_t(c)] = 0;
    const auto cellNumber = [&](qint32 c, double &v) { return myCellNumber(d + cellFrom[size_t(c)], cellSize[size_t(c)], v); };
    const double none = std::numeric_limits<double>::quiet_NaN();
    bool converted = true;
    if (from <= to) {
        for (qint32 c = from; c <= to; ++c) {
            double v = 0;
            // NaN marks a cell without a number through the conversion, and the isnan test below
            // turns it back into "no value".
            values[size_t(c)] = cellNumber(c, v) ? v : none;
        }
        try {
            objSensor.CalcValueNumbers(values, src.first, src.last);
        } catch (...) {
            myAddFailure(i, std::current_exception());
            converted = false;
        }
    }
    size_t slot = mySlot(i, 0);
    for (const qint32 col : m_cols) {
        double v = 0;
        bool ok = false;
        if (converted && col >= 1) {
            // Cells within from..to must come from values, since the conversion may have changed
            // them; the others are read straight from the bytes.
            if (col >= from && col <= to) {
                v = values[size_t(col)];
                ok = !std::isnan(v);
            } else {
                ok = cellNumber(col, v);
            }
        } else if (converted && col == 0) {
            // the date-time part as a cell: never a number of the range
            char16_t date[16];
            for (int k = 0; k < 16; ++k)
                date[k] = char16_t(static_cast<unsigned char>(d[begin + k]));
            ok = gDataJitu.AnalyzeText(QStringView(date, 16));
            v = gDataJitu.Value();
        }
        block.hasValue[slot] = ok ? 1 : 0;
        block.values[slot] = ok ? v : 0.0;
        ++slot;
    }
}

bool clsPlotPoints::myCellNumber(const char *text, qsizetype size, double &value)
{
    // as clsDataJitu::AnalyzeText of the cell's text
    if (size == 0)
        return false;
    // The limits are inclusive: 99999 is a number, 100000 is not. Since value is written in either
    // case, callers must go by the result.
    if (ValueText::ReadPlainDecimal(text, size, value))
        return value >= -99999.0 && value <= 99999.0;
    clsDataJitu jitu;
    const bool ok = jitu.AnalyzeText(QString::fromLatin1(text, size));
    value = jitu.Value();
    return ok;
}

std::exception_ptr clsPlotPoints::Failure(qint32 i) const
{
    // Failures are recorded only while a block is converted, so the block of i has to be read
    // before the list is searched.
    myBlock(i);
    if (m_failures.empty())
        return nullptr;
    const auto it = std::lower_bound(m_failures.begin(), m_failures.end(), i,
                                     [](const auto &f, qint32 v) { return f.first < v; });
    // The search stops at the first entry not below i: with failures at 4 and 9, asking for 6
    // finds 9, hence the test for equality.
    return it != m_failures.end() && it->first == i ? it->second : nullptr;
}

// Halving needs Ordered() to be true. For minutes 10, 20, 20, 30 the bound of 20 is 1; a minute
// after the last row gives Count().
qint32 clsPlotPoints::LowerBound(qint64 minute) const
{
    return qint32(std::lower_bound(m_minutes.begin(), m_minutes.end(), minute) - m_minutes.begin());
}

// For minutes 10, 20, 20, 30 the bound of 20 is 3, so the points from LowerBound up to but without
// UpperBound are those of that minute.
qint32 clsPlotPoints::UpperBound(qint64 minute) const
{
    return qint32(std::upper_bound(m_minutes.begin(), m_minutes.end(), minute) - m_minutes.begin());
}
