/*
 * Keeps the data types chosen for one sensor as a sorted, owned list and moves them to and from a
 * profile. Loading goes through Add, as a single insertion does, so order, uniqueness and
 * numbering are kept in one place. The date-time check asks the entries' own filters in turn.
 */
#include "export/clsExportTypes.h"

#include "core/KvError.h"
#include "core/clsTextReader.h"
#include "core/clsTextWriter.h"
#include "core/modGlobals.h"
#include "export/modExportProfileLines.h"

bool clsExportTypes::LoadList(clsTextReader &reader)
{
    try {
        Clear();
        for (qint32 n = gProfileReadCount(reader); n > 0; --n) {
            // Add returns the entry already there for a repeated data type, so a later record of
            // that type overwrites the fields of the earlier one.
            clsExportType *t = Add(gProfileReadLong(reader));
            t->setZelSensorNum(gProfileReadLong(reader));
            clsExtractData &x = t->Extract();
            // The fields carry no names here, so this sequence must stay the same as the one
            // SaveList writes; a field added to one needs its place in the other.
            x.setIsUseInterval(gProfileReadBool(reader));
            x.setInterval(gProfileReadInt(reader));
            x.setBaseTime(gProfileReadDateTime(reader));
            x.setBaseDateTime(gProfileReadDateTime(reader));
            x.setBaseDateTimeIsDateOnly(gProfileReadBool(reader));
        }
        return true;
    } catch (const std::exception &e) {
        gLogDebug.Add(1, QStringLiteral("clsExportTypes.LoadList()Err = ") + gErrorDescription(e));
        return false;
    }
}

bool clsExportTypes::SaveList(clsTextWriter &writer) const
{
    try {
        gProfileWriteLong(writer, Count());
        for (const clsExportType *t : m_items) {
            gProfileWriteLong(writer, t->DataType());
            gProfileWriteLong(writer, t->ZelSensorNum());
            const clsExtractData &x = t->Extract();
            gProfileWriteBool(writer, x.IsUseInterval());
            gProfileWriteLong(writer, x.Interval());
            gProfileWriteDateTime(writer, x.BaseTime());
            gProfileWriteDateTime(writer, x.BaseDateTime());
            gProfileWriteBool(writer, x.BaseDateTimeIsDateOnly());
        }
        return true;
    } catch (const std::exception &e) {
        gLogDebug.Add(1, QStringLiteral("clsExportTypes.SaveList()Err = ") + gErrorDescription(e));
        return false;
    }
}

clsExportType *clsExportTypes::Add(qint32 dataType)
{
    if (clsExportType *existing = ItemEx(dataType))
        return existing;
    auto entry = std::make_unique<clsExportType>();
    entry->setDataType(dataType);
    qsizetype at = 0;
    // Stops at the first entry with a greater type. With types 1 and 3 in the list, adding 2 stops
    // at index 1 and lands between them. This index counts from 0, while At and RemoveAt count
    // from 1.
    while (at < m_items.Count() && m_items.Items()[size_t(at)]->DataType() <= dataType)
        ++at;
    clsExportType *added = m_items.InsertAt(at, std::move(entry));
    // Insertion shifts the entries behind it, so their numbers are set again; the ZEL export
    // computes channel positions from Index().
    m_items.Renumber<qint16>();
    return added;
}

void clsExportTypes::Remove(qint32 dataType)
{
    // Add keeps data types unique, so the loop can end at the first match. A type that is not in
    // the list changes nothing.
    for (qint32 i = 1; i <= Count(); ++i) {
        if (m_items.At(i)->DataType() == dataType) {
            m_items.RemoveAt(i);
            m_items.Renumber<qint16>();
            return;
        }
    }
}

clsExportType *clsExportTypes::ItemEx(qint32 dataType) const
{
    for (clsExportType *t : m_items)
        if (t->DataType() == dataType)
            return t;
    return nullptr;
}

bool clsExportTypes::CheckExtract(const QDateTime &when) const
{
    // One accepting filter is enough; an empty list accepts no date-time.
    for (const clsExportType *t : m_items)
        if (t->Extract().Check(when))
            return true;
    return false;
}
