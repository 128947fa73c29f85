#pragma once

// The points a graph plots, parsed once from its data buffer: each row with
// a date-time gives its date-time, its position in the buffer (from 1) and,
// after the sensor's CalcValue with the display options in force, the value
// of every channel's cell (or that the cell holds no number). A redraw
// reads these instead of the row texts and finds its time window by halving
// on the rows' minutes.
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
#include <vector>

class clsCsvLine;
class clsCsvLines;
class clsSensor;

class clsPlotPoints
{
public:
    // Parses the buffer again unless the points already describe it with
    // this sensor, its present display options and the channels' cells
    // (-1 for a channel without one).
    void Update(const clsCsvLines &objBuf, const clsSensor &objSensor, const std::vector<qint32> &cols);
    void Clear();

    qint32 Count() const { return qint32(m_times.size()); }
    // the channels given to the last Update
    qint32 Channels() const { return qint32(m_channels); }
    const QDateTime &Time(qint32 i) const { return m_times[size_t(i)]; }
    // the row's position in the buffer, from 1
    qint32 RowNumber(qint32 i) const { return m_rowNumbers[size_t(i)]; }
    // the calendar minute of the row (cut to the minute, as time filters
    // compare them)
    qint64 Minute(qint32 i) const { return m_minutes[size_t(i)]; }
    // the conversion of the row failed: its error, else null
    std::exception_ptr Failure(qint32 i) const;
    // whether channel pos (from 0) has a number on row i, and which
    bool HasValue(qint32 i, qint32 pos) const { return m_hasValue[size_t(i) * m_channels + size_t(pos)] != 0; }
    double Value(qint32 i, qint32 pos) const { return m_values[size_t(i) * m_channels + size_t(pos)]; }

    // Whether the rows' minutes never go back (the window can be halved).
    bool Ordered() const { return m_ordered; }
    // The first row at or after the minute / the first row after it.
    qint32 LowerBound(qint64 minute) const;
    qint32 UpperBound(qint64 minute) const;

    // How often the buffer was parsed (tests see that a redraw reuses it).
    qint32 ParseCount() const { return m_parseCount; }

    static qint64 CalendarMinute(const QDateTime &t);

private:
    std::vector<QString> myProbe(const clsCsvLines &objBuf, const clsSensor &objSensor) const;
    void myReserve(size_t rows);
    void myAddRow(qint32 rowNumber, const QDateTime &t);
    void myAddConvertedRow(qint32 rowNumber, const QDateTime &t, clsCsvLine &row, const clsSensor &objSensor,
                           const std::vector<qint32> &cols);
    void myParseTexts(const QStringList &rows, const clsSensor &objSensor, const std::vector<qint32> &cols);
    // A buffer held as its file's bytes: the same points read from the
    // bytes, with the sensor's conversion on numbers where it offers one.
    void myParseBytes(const QByteArray &bytes, const std::vector<qsizetype> &starts, const clsSensor &objSensor,
                      const std::vector<qint32> &cols);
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
    std::vector<QDateTime> m_times;
    std::vector<qint32> m_rowNumbers;
    std::vector<qint64> m_minutes;
    std::vector<double> m_values;
    std::vector<char> m_hasValue;
    std::vector<std::pair<qint32, std::exception_ptr>> m_failures;
    bool m_ordered = true;
    qint32 m_parseCount = 0;
};
