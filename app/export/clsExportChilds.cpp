/*
 * Keeps the sensors of an output file in order and reads and writes them as a counted block of a
 * profile. Both ways of adding look the SensorID up first, so a sensor that is already there gets
 * the data type on its existing child. Each child carries its 1-based position as its index, which
 * Remove() and the column calculation of clsExportItem rely on; a change of order or membership
 * therefore has to renumber.
 */
#include "export/clsExportChilds.h"

#include "core/KvError.h"
#include "core/clsTextReader.h"
#include "core/clsTextWriter.h"
#include "core/modGlobals.h"
#include "export/modExportProfileLines.h"
#include "model/clsSensor.h"
#include "model/clsSensors.h"

#include <utility>

bool clsExportChilds::LoadList(clsTextReader &reader)
{
    try {
        Clear();
        for (qint32 n = gProfileReadCount(reader); n > 0; --n) {
            const QString id = gProfileReadText(reader);
            clsSensor *sensor = gSensors.Item(id);
            // The profile is positional, so the data types of an unknown sensor must still be
            // read. They go into this scratch child, which disappears at the end of the pass, and
            // the next SensorID is then read from the right line.
            clsExportChild scratch;
            clsExportChild *child = &scratch;
            if (sensor) {
                child = ItemEx(id);
                if (!child) {
                    child = m_items.Append(std::make_unique<clsExportChild>());
                    child->setSensor(sensor);
                }
            }
            // A sensor listed again keeps the data types read before.
            clsExportTypes fresh;
            if (!fresh.LoadList(reader))
                return false;
            for (const clsExportType *t : fresh) {
                clsExportType *into = child->Types().Add(t->DataType());
                into->setZelSensorNum(t->ZelSensorNum());
                const clsExtractData &x = t->Extract();
                clsExtractData &y = into->Extract();
                // Only the interval and base-time settings are carried over; the date range of the
                // filter is not copied.
                y.setIsUseInterval(x.IsUseInterval());
                y.setInterval(x.Interval());
                y.setBaseTime(x.BaseTime());
                y.setBaseDateTime(x.BaseDateTime());
                y.setBaseDateTimeIsDateOnly(x.BaseDateTimeIsDateOnly());
            }
        }
        // Children appended above still have index 0; they get their positions here in one go.
        m_items.Renumber<qint16>();
        return true;
    } catch (const std::exception &e) {
        // The children read before the error stay in the list, so they need valid positions too.
        m_items.Renumber<qint16>();
        gLogDebug.Add(1, QStringLiteral("clsExportChilds.LoadList()Err = ") + gErrorDescription(e));
        return false;
    }
}

bool clsExportChilds::SaveList(clsTextWriter &writer) const
{
    try {
        gProfileWriteLong(writer, Count());
        for (const clsExportChild *c : m_items) {
            // A child without a sensor still writes its id line, which keeps the following lines
            // in their places.
            gProfileWriteText(writer, c->Sensor() ? c->Sensor()->SensorID() : QString());
            if (!c->Types().SaveList(writer))
                return false;
        }
        return true;
    } catch (const std::exception &e) {
        gLogDebug.Add(1, QStringLiteral("clsExportChilds.SaveList()Err = ") + gErrorDescription(e));
        return false;
    }
}

clsExportType *clsExportChilds::AddEx(clsSensor *sensor, qint32 dataType)
{
    clsExportChild *child = ItemEx(sensor);
    if (!child) {
        child = m_items.Append(std::make_unique<clsExportChild>());
        child->setSensor(sensor);
        // Count() already includes the new child, so this is the last position.
        child->setIndex(qint16(Count()));
    }
    return child->Types().Add(dataType);
}

void clsExportChilds::Remove(const clsSensor *sensor, qint32 dataType)
{
    clsExportChild *child = ItemEx(sensor);
    if (!child)
        return;
    child->Types().Remove(dataType);
    if (child->Types().Count() == 0) {
        // The index is the position to remove. The child is destroyed by this call and must not be
        // used after it; the renumbering then closes the gap, so that of 1, 2, 3 without 2 the
        // last becomes 2.
        m_items.RemoveAt(child->Index());
        m_items.Renumber<qint16>();
    }
}

clsExportChild *clsExportChilds::ItemEx(const clsSensor *sensor) const
{
    // The match is by SensorID, not by address: another clsSensor object with the same ID finds
    // the same child.
    return sensor ? ItemEx(sensor->SensorID()) : nullptr;
}

clsExportChild *clsExportChilds::ItemEx(const QString &sensorId) const
{
    for (clsExportChild *c : m_items)
        if (c->Sensor() && c->Sensor()->SensorID() == sensorId)
            return c;
    return nullptr;
}

void clsExportChilds::SortUp(qint32 position)
{
    if (position <= 1 || position > Count())
        return;
    // Positions count from 1 and the slots from 0, so position 3 swaps slots 2 and 1. The first
    // position has nothing above it and was turned away.
    std::swap(m_items.Items()[size_t(position - 1)], m_items.Items()[size_t(position - 2)]);
    m_items.Renumber<qint16>();
}

void clsExportChilds::SortDown(qint32 position)
{
    if (position < 1 || position >= Count())
        return;
    // Position 2 swaps slots 1 and 2; the last position was turned away because its partner slot
    // would lie past the end.
    std::swap(m_items.Items()[size_t(position - 1)], m_items.Items()[size_t(position)]);
    m_items.Renumber<qint16>();
}
