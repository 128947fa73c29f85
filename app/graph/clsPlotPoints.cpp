#include "graph/clsPlotPoints.h"

#include "model/clsCsvLine.h"
#include "model/clsCsvLines.h"
#include "model/clsDataJitu.h"
#include "model/clsSensor.h"

#include <algorithm>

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
    const QStringList &rows = objBuf.Rows();
    if (rows.isEmpty())
        return out;
    const qsizetype picks[] = {0, rows.size() / 2, rows.size() - 1};
    clsCsvLine row;
    for (const qsizetype i : picks) {
        row.setLine(rows.at(i));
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
    const QStringList &rows = objBuf.Rows();
    m_times.reserve(size_t(rows.size()));
    m_rowNumbers.reserve(size_t(rows.size()));
    m_minutes.reserve(size_t(rows.size()));
    m_values.reserve(size_t(rows.size()) * m_channels);
    m_hasValue.reserve(size_t(rows.size()) * m_channels);
    clsCsvLine row;
    qint32 n = 0;
    for (const QString &text : rows) {
        ++n;
        row.setLine(text);
        QDateTime t;
        if (!myRowDate(row, t))
            continue;
        const qint32 i = qint32(m_times.size());
        const qint64 minute = CalendarMinute(t);
        if (!m_minutes.empty() && minute < m_minutes.back())
            m_ordered = false;
        m_times.push_back(t);
        m_rowNumbers.push_back(n);
        m_minutes.push_back(minute);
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
