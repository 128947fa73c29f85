/*
 * Keeps the output files of an export in order and reads and writes them as a counted block of a
 * profile. An item there is its file name and three TALVEN values, followed by its sensors, which
 * clsExportChilds takes from the same reader; a failure there ends the whole load. An item's index
 * is its 1-based position, set when it is appended and renewed after each removal or move.
 */
#include "export/clsExportItems.h"

#include "core/KvError.h"
#include "core/clsTextReader.h"
#include "core/clsTextWriter.h"
#include "core/modGlobals.h"
#include "core/modTextCheckTool.h"
#include "export/modExportProfileLines.h"
#include "model/clsSensor.h"

#include <utility>

bool clsExportItems::LoadList(clsTextReader &reader)
{
    try {
        Clear();
        for (qint32 n = gProfileReadCount(reader); n > 0; --n) {
            auto item = std::make_unique<clsExportItem>();
            // The empty extension keeps the stored name exactly as read. It is not checked here;
            // ExportExec() does that before the item is exported.
            item->SetFileName(gProfileReadText(reader), QString());
            item->Talven().setSensorType(gProfileReadLong(reader));
            item->Talven().setNR(gProfileReadText(reader));
            item->Talven().setDateTimeFormat(gProfileReadLong(reader));
            // The half-read item is released on this return, while the items added before it stay
            // in the list.
            if (!item->Childs().LoadList(reader))
                return false;
            // Decided only after all lines of the item were read, so dropping it does not disturb
            // the position of the next item.
            if (item->Childs().Count() > 0)
                AddObject(std::move(item));
        }
        return true;
    } catch (const std::exception &e) {
        gLogDebug.Add(1, QStringLiteral("clsExportItems.LoadList()Err = ") + gErrorDescription(e));
        return false;
    }
}

bool clsExportItems::SaveList(clsTextWriter &writer) const
{
    try {
        // LoadList() reads exactly this many items, so the count has to come first and match the
        // loop.
        gProfileWriteLong(writer, Count());
        for (const clsExportItem *item : m_items) {
            gProfileWriteText(writer, item->FileName());
            gProfileWriteLong(writer, item->Talven().SensorType());
            gProfileWriteText(writer, item->Talven().NR());
            gProfileWriteLong(writer, item->Talven().DateTimeFormat());
            if (!item->Childs().SaveList(writer))
                return false;
        }
        return true;
    } catch (const std::exception &e) {
        gLogDebug.Add(1, QStringLiteral("clsExportItems.SaveList()Err = ") + gErrorDescription(e));
        return false;
    }
}

clsExportItem *clsExportItems::AddObject(std::unique_ptr<clsExportItem> item)
{
    clsExportItem *added = m_items.Append(std::move(item));
    // The item is already in the list, so Count() is its own position: the third item appended
    // gets 3.
    added->setIndex(qint16(Count()));
    return added;
}

clsExportType *clsExportItems::AddSingle(clsSensor *sensor, qint32 dataType, const QString &extension)
{
    auto item = std::make_unique<clsExportItem>();
    // The sensor is used without a test, so the caller must pass one.
    const QString name = sensor->Name() + QStringLiteral("（") + sensor->SensorTypeName() + QLatin1Char('_')
                         + sensor->DataTypeName(dataType) + QStringLiteral("）");
    // The replacement is made on the bare name, before the extension is added.
    item->SetFileName(gReplaceFileNameChars(name, QStringLiteral("_")), extension);
    clsExportType *t = item->Childs().AddEx(sensor, dataType);
    AddObject(std::move(item));
    // Still valid after the move: only the ownership went to the list, the item itself and its
    // data types stayed where they were.
    return t;
}

void clsExportItems::Remove(qint32 position)
{
    if (!m_items.IsValidPosition(position))
        return;
    m_items.RemoveAt(position);
    // Closes the gap: after removing position 2 of 3, the former third item is numbered 2.
    m_items.Renumber<qint16>();
}

void clsExportItems::SortUp(qint32 position)
{
    if (position <= 1 || position > Count())
        return;
    // Position 4 swaps slots 3 and 2, as the slots count from 0; the indexes still show the old
    // order until the renumbering.
    std::swap(m_items.Items()[size_t(position - 1)], m_items.Items()[size_t(position - 2)]);
    m_items.Renumber<qint16>();
}

void clsExportItems::SortDown(qint32 position)
{
    if (position < 1 || position >= Count())
        return;
    // Position 1 swaps slots 0 and 1; the guard keeps the second slot inside the list.
    std::swap(m_items.Items()[size_t(position - 1)], m_items.Items()[size_t(position)]);
    m_items.Renumber<qint16>();
}
