/*
 * Applies an extension to a file name, copies an item's contents and works out where each sensor's
 * value columns lie. The columns follow from adding up the children's column counts in list order,
 * so moving a child or changing its data types shifts the start of those after it.
 */
#include "export/clsExportItem.h"

#include "model/clsSensor.h"

void clsExportItem::SetFileName(const QString &name, const QString &extension)
{
    const QString ending = QLatin1Char('.') + extension;
    // The last four characters are compared, so only an extension of three characters can match.
    // With "csv", "a.csv" stays, "a.CSV" becomes "a.csv" and "a" becomes "a.csv".
    if (extension.isEmpty() || name.right(4) == ending) {
        m_fileName = name;
    } else if (name.size() >= 4 && name.right(4).toLower() == ending) {
        m_fileName = name.left(name.size() - 4) + ending;
    } else {
        m_fileName = name + ending;
    }
}

void clsExportItem::Copy(clsExportItem &destination) const
{
    // Copying onto itself would clear the very children that are about to be read.
    if (&destination == this)
        return;
    destination.m_fileName = m_fileName;
    destination.m_childs.Clear();
    for (const clsExportChild *c : m_childs) {
        for (const clsExportType *t : c->Types()) {
            // The copy refers to the same sensor object but gets its own data-type entry.
            clsExportType *n = destination.m_childs.AddEx(c->Sensor(), t->DataType());
            n->setZelSensorNum(t->ZelSensorNum());
            const clsExtractData &x = t->Extract();
            clsExtractData &y = n->Extract();
            y.setIsUseInterval(x.IsUseInterval());
            y.setInterval(x.Interval());
            y.setBaseTime(x.BaseTime());
            y.setBaseDateTime(x.BaseDateTime());
            y.setBaseDateTimeIsDateOnly(x.BaseDateTimeIsDateOnly());
        }
    }
}

bool clsExportItem::CheckPluralSensorExists() const
{
    for (const clsExportChild *c : m_childs)
        if (c->PointCount() > 1)
            return true;
    return false;
}

qint32 clsExportItem::CalcCols() const
{
    qint32 n = 0;
    for (const clsExportChild *c : m_childs)
        n += c->CalcCols();
    return n;
}

qint32 clsExportItem::CalcStartCols(const clsExportChild &child) const
{
    qint32 n = 1;
    for (const clsExportChild *c : m_childs) {
        // The child is recognised by its index, not its address, so the numbering must be current.
        // After children of 6 and 4 columns the third starts at 1 + 6 + 4 = 11.
        if (c->Index() == child.Index())
            break;
        n += c->CalcCols();
    }
    return n;
}
