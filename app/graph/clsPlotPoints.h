#pragma once

// The points a graph plots, parsed once from its data buffer: each row with
// a date-time gives its date-time, its position in the buffer (from 1) and,
// after the sensor's CalcValue with the display options in force, the value
// of every channel's cell (or that the cell holds no number). A redraw
// reads these instead of the row texts and finds its time window by halving
// on the rows' minutes.
//
// A buffer held as its file's bytes gives every row's minute at once (as
// its load read them), and its date-time and the channels' values block by
// block, when a row of the
// block is first read (a redraw of a window reads only the window's
// blocks); the bytes stay shared with the buffer's until the points are
// cleared.
//
// The points describe one state of the buffer (its Revision), one sensor
// with its three display options, and the channels' cells. Whether they
// still hold for the sensor's other settings (start values, heights) is
// checked on a few rows converted anew at each use; a change there parses
// everything again.

#include <QByteArray>
#include <QDateTime>
#include <QStringList>
#include <QtGlobal>

#include <exception>
#include <memory>
#include <vector>

class clsCsvLine;
class clsCsvLines;
class clsSensor;

class clsPlotPoints
{
public:
    clsPlotPoints() = default;
    clsPlotPoints(const clsPlotPoints &) = delete;
    clsPlotPoints &operator=(const clsPlotPoints &) = delete;
    ~clsPlotPoints() { Clear(); }

    // Parses the buffer again unless the points already describe it with
    // this sensor, its present display options and the channels' cells
    // (-1 for a channel without one).
    void Update(const clsCsvLines &objBuf, const clsSensor &objSensor, const std::vector<qint32> &cols);
    void Clear();

    qint32 Count() const { return qint32(m_minutes.size()); }
    // the channels given to the last Update
    qint32 Channels() const { return qint32(m_channels); }
    const QDateTime &Time(qint32 i) const
    {
        const std::vector<QDateTime> *b = m_timeBlocks[size_t(i >> kBlockShift)].get();
        return (b ? *b : myMakeTimes(i >> kBlockShift))[size_t(i & (kBlockRows - 1))];
    }
    // the row's position in the buffer, from 1
    qint32 RowNumber(qint32 i) const { return m_rowNumbers[size_t(i)]; }
    // the calendar minute of the row (cut to the minute, as time filters
    // compare them)
    qint64 Minute(qint32 i) const { return m_minutes[size_t(i)]; }
    // the conversion of the row failed: its error, else null
    std::exception_ptr Failure(qint32 i) const;
    // whether channel pos (from 0) has a number on row i, and which
    bool HasValue(qint32 i, qint32 pos) const { return myBlock(i).hasValue[mySlot(i, pos)] != 0; }
    double Value(qint32 i, qint32 pos) const { return myBlock(i).values[mySlot(i, pos)]; }
    // row i's numbers and marks of HasValue, channel by channel (one look-up
    // for a whole row)
    struct RowValues
    {
        const double *values;
        const char *has;
    };
    RowValues Row(qint32 i) const
    {
        const Block &b = myBlock(i);
        const size_t slot = mySlot(i, 0);
        return {b.values.data() + slot, b.hasValue.data() + slot};
    }

    // Whether the rows' minutes never go back (the window can be halved).
    bool Ordered() const { return m_ordered; }
    // The first row at or after the minute / the first row after it.
    qint32 LowerBound(qint64 minute) const;
    qint32 UpperBound(qint64 minute) const;

    // How often the buffer was parsed (tests see that a redraw reuses it).
    qint32 ParseCount() const { return m_parseCount; }

    static qint64 CalendarMinute(const QDateTime &t);

private:
    static constexpr int kBlockShift = 8;  // 256 rows a block
    static constexpr qint32 kBlockRows = 1 << kBlockShift;
    struct Block
    {
        std::vector<double> values;  // row by row, channel by channel
        std::vector<char> hasValue;
    };
    // The cells of a buffer held as bytes that the values are read from.
    struct ByteSource
    {
        QByteArray bytes;
        std::vector<qsizetype> starts;
        bool numbers = false;        // the sensor converts numbers
        qint32 first = 1, last = 0;  // the channels' cells
        qint32 from = 1, to = 0;     // the cells the conversion reads
        qint32 need = 0;             // the cells a row is split to
    };

    const Block &myBlock(qint32 i) const
    {
        const Block *b = m_blocks[size_t(i >> kBlockShift)].get();
        return b ? *b : myReadBlock(i >> kBlockShift);
    }
    size_t mySlot(qint32 i, qint32 pos) const { return size_t(i & (kBlockRows - 1)) * m_channels + size_t(pos); }
    Block &myNewBlock(size_t index) const;
    const std::vector<QDateTime> &myMakeTimes(qint32 index) const;
    const Block &myReadBlock(qint32 index) const;
    void myAddFailure(qint32 i, std::exception_ptr e) const;
    std::vector<QString> myProbe(const clsCsvLines &objBuf, const clsSensor &objSensor) const;
    void myReserve(size_t rows);
    void myAddRow(qint32 rowNumber, const QDateTime &t);
    void myAddMinute(qint32 rowNumber, qint64 minute);
    void myAddConvertedRow(qint32 rowNumber, const QDateTime &t, clsCsvLine &row, const clsSensor &objSensor,
                           const std::vector<qint32> &cols);
    // the values of row i (from its text) into its block's slots
    void myConvertRow(qint32 i, clsCsvLine &row, const clsSensor &objSensor, const std::vector<qint32> &cols,
                      Block &block) const;
    // the values of row i (of the held bytes) into its block's slots
    void myConvertBytesRow(qint32 i, Block &block, std::vector<qsizetype> &cellFrom, std::vector<qsizetype> &cellSize,
                           std::vector<double> &values, clsCsvLine &textRow) const;
    void myParseTexts(const QStringList &rows, const clsSensor &objSensor, const std::vector<qint32> &cols);
    // A buffer held as its file's bytes: the same points read from the
    // bytes, with the sensor's conversion on numbers where it offers one.
    void myParseBytes(QByteArray bytes, std::vector<qsizetype> starts, std::vector<qint64> minutes,
                      const clsSensor &objSensor, const std::vector<qint32> &cols);
    static bool myCellNumber(const char *text, qsizetype size, double &value);

    const clsCsvLines *m_buf = nullptr;
    quint64 m_revision = 0;
    const clsSensor *m_sensor = nullptr;
    bool m_startValue = false;
    bool m_ruiseki = false;
    bool m_altitude = false;
    std::vector<qint32> m_cols;
    std::vector<QString> m_probe;
    bool m_valid = false;

    size_t m_channels = 0;
    // per block of kBlockRows points; null until read
    mutable std::vector<std::unique_ptr<std::vector<QDateTime>>> m_timeBlocks;
    std::vector<qint32> m_rowNumbers;
    std::vector<qint64> m_minutes;
    // per block of kBlockRows points; null until read
    mutable std::vector<std::unique_ptr<Block>> m_blocks;
    ByteSource m_source;  // empty unless the buffer was held as bytes
    mutable std::vector<std::pair<qint32, std::exception_ptr>> m_failures;  // by point
    bool m_ordered = true;
    qint32 m_parseCount = 0;
};
