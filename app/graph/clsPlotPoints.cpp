#include "graph/clsPlotPoints.h"

#include "model/clsCsvLine.h"
#include "model/clsCsvLines.h"
#include "model/clsDataJitu.h"
#include "model/clsSensor.h"
#include "model/modValueText.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The date-time of a row, its double quotes left out; false when it is no
// date.
bool myRowDate(const clsCsvLine &row, QDateTime &t)
{
    if (row.ChCount() < 0)
        return false;
    const QStringView text = row.ItemView(0);
    if (text.contains(u'"')) {
        QString plain = text.toString();
        plain.remove(u'"');
        return clsCsvLine::ParseDateTimeText(plain, t);
    }
    return clsCsvLine::ParseDateTimeText(text, t);
}

} // namespace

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
    m_times.clear();
    m_rowNumbers.clear();
    m_minutes.clear();
    m_values.clear();
    m_hasValue.clear();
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
    const qint32 picks[] = {1, count / 2 + 1, count};
    clsCsvLine row;
    for (const qint32 i : picks) {
        row.setLine(objBuf.RowText(i));
        try {
            objSensor.CalcValue(row);
            out.push_back(row.Line());
        } catch (const std::exception &e) {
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

    Clear();
    ++m_parseCount;
    m_channels = cols.size();
    QByteArray bytes;
    std::vector<qsizetype> starts;
    if (objBuf.LoadedFileBytes(bytes, starts))
        myParseBytes(bytes, starts, objSensor, cols);
    else
        myParseTexts(objBuf.Rows(), objSensor, cols);

    m_buf = &objBuf;
    m_revision = objBuf.Revision();
    m_sensor = &objSensor;
    m_startValue = objSensor.IsUseStartValue();
    m_ruiseki = objSensor.IsUseRuiseki();
    m_altitude = objSensor.IsUseAltitude();
    m_cols = cols;
    m_probe = std::move(probe);
    m_valid = true;
}

void clsPlotPoints::myReserve(size_t rows)
{
    m_times.reserve(rows);
    m_rowNumbers.reserve(rows);
    m_minutes.reserve(rows);
    m_values.reserve(rows * m_channels);
    m_hasValue.reserve(rows * m_channels);
}

void clsPlotPoints::myAddRow(qint32 rowNumber, const QDateTime &t)
{
    const qint64 minute = CalendarMinute(t);
    if (!m_minutes.empty() && minute < m_minutes.back())
        m_ordered = false;
    m_times.push_back(t);
    m_rowNumbers.push_back(rowNumber);
    m_minutes.push_back(minute);
}

void clsPlotPoints::myParseTexts(const QStringList &rows, const clsSensor &objSensor, const std::vector<qint32> &cols)
{
    myReserve(size_t(rows.size()));
    clsCsvLine row;
    qint32 n = 0;
    for (const QString &text : rows) {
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
    const qint32 i = qint32(m_times.size());
    myAddRow(rowNumber, t);
    bool converted = true;
    try {
        objSensor.CalcValue(row);
    } catch (...) {
        m_failures.emplace_back(i, std::current_exception());
        converted = false;
    }
    for (const qint32 col : cols) {
        const bool ok = converted && col >= 0 && gDataJitu.AnalyzeText(row.ItemView(col));
        m_hasValue.push_back(ok ? 1 : 0);
        m_values.push_back(ok ? gDataJitu.Value() : 0.0);
    }
}

void clsPlotPoints::myParseBytes(const QByteArray &bytes, const std::vector<qsizetype> &starts,
                                 const clsSensor &objSensor, const std::vector<qint32> &cols)
{
    // Every row starts with its date-time "yyyy/mm/dd hh:nn" (16 bytes),
    // then its cells, each after a ",".
    const qsizetype rows = qsizetype(starts.size()) - 1;
    myReserve(size_t(rows));
    const char *d = bytes.constData();
    // the cells the channels read, and those the conversion reads for them
    qint32 first = std::numeric_limits<qint32>::max();
    qint32 last = 0;
    for (const qint32 col : cols) {
        if (col >= 1) {
            first = std::min(first, col);
            last = std::max(last, col);
        }
    }
    if (last == 0)
        first = 1;
    qint32 from = 1;
    qint32 to = 0;
    const bool numbers = objSensor.CalcValueNumberCells(first, last, from, to);
    const qint32 need = std::max(last, to);
    std::vector<qsizetype> cellFrom(size_t(need) + 1);
    std::vector<qsizetype> cellSize(size_t(need) + 1);
    std::vector<double> values(size_t(need) + 1);
    clsCsvLine textRow;
    const double none = std::numeric_limits<double>::quiet_NaN();
    for (qsizetype r = 0; r < rows; ++r) {
        const qsizetype begin = starts[size_t(r)];
        const qsizetype end = starts[size_t(r) + 1] - 2;
        char16_t date[16];
        for (int k = 0; k < 16; ++k)
            date[k] = char16_t(static_cast<unsigned char>(d[begin + k]));
        QDateTime t;
        if (!clsCsvLine::ParseDateTimeText(QStringView(date, 16), t))
            continue;
        if (!numbers) {
            // only the text conversion: the row's text as the text path has it
            textRow.setLine(QString::fromLatin1(d + begin, end - begin));
            myAddConvertedRow(qint32(r + 1), t, textRow, objSensor, cols);
            continue;
        }
        const qint32 i = qint32(m_times.size());
        myAddRow(qint32(r + 1), t);
        // where cells 1..need lie (past the row's last cell: empty)
        qint32 found = 0;
        for (qsizetype at = begin + 16; found < need && at < end;) {
            // cells are short: a plain loop beats a call per cell
            const qsizetype cell = at + 1;
            for (at = cell; at < end && d[at] != ','; ++at) {
            }
            ++found;
            cellFrom[size_t(found)] = cell;
            cellSize[size_t(found)] = at - cell;
        }
        for (qint32 c = found + 1; c <= need; ++c)
            cellSize[size_t(c)] = 0;
        const auto cellNumber = [&](qint32 c, double &v) { return myCellNumber(d + cellFrom[size_t(c)], cellSize[size_t(c)], v); };
        bool converted = true;
        if (from <= to) {
            for (qint32 c = from; c <= to; ++c) {
                double v = 0;
                values[size_t(c)] = cellNumber(c, v) ? v : none;
            }
            try {
                objSensor.CalcValueNumbers(values, first, last);
            } catch (...) {
                m_failures.emplace_back(i, std::current_exception());
                converted = false;
            }
        }
        for (const qint32 col : cols) {
            double v = 0;
            bool ok = false;
            if (converted && col >= 1) {
                if (col >= from && col <= to) {
                    v = values[size_t(col)];
                    ok = !std::isnan(v);
                } else {
                    ok = cellNumber(col, v);
                }
            } else if (converted && col == 0) {
                // the date-time part as a cell: never a number of the range
                ok = gDataJitu.AnalyzeText(QStringView(date, 16));
                v = gDataJitu.Value();
            }
            m_hasValue.push_back(ok ? 1 : 0);
            m_values.push_back(ok ? v : 0.0);
        }
    }
}

bool clsPlotPoints::myCellNumber(const char *text, qsizetype size, double &value)
{
    // as clsDataJitu::AnalyzeText of the cell's text
    if (size == 0)
        return false;
    if (ValueText::ReadPlainDecimal(text, size, value))
        return value >= -99999.0 && value <= 99999.0;
    clsDataJitu jitu;
    const bool ok = jitu.AnalyzeText(QString::fromLatin1(text, size));
    value = jitu.Value();
    return ok;
}

std::exception_ptr clsPlotPoints::Failure(qint32 i) const
{
    if (m_failures.empty())
        return nullptr;
    const auto it = std::lower_bound(m_failures.begin(), m_failures.end(), i,
                                     [](const auto &f, qint32 v) { return f.first < v; });
    return it != m_failures.end() && it->first == i ? it->second : nullptr;
}

qint32 clsPlotPoints::LowerBound(qint64 minute) const
{
    return qint32(std::lower_bound(m_minutes.begin(), m_minutes.end(), minute) - m_minutes.begin());
}

qint32 clsPlotPoints::UpperBound(qint64 minute) const
{
    return qint32(std::upper_bound(m_minutes.begin(), m_minutes.end(), minute) - m_minutes.begin());
}
