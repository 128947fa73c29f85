/*
 * Moves a graph's base lines between memory and the current section of its settings file, and
 * adds, removes and orders them. Loading clears the list, then appends a default line for each
 * stored index and overwrites its fields from the keys; saving writes the count and four keys for
 * each line. Both build their key names with one helper and keep a batch open for their whole run.
 */
#include "model/clsBaseLines.h"

#include "core/KvError.h"
#include "core/clsIniFile.h"
#include "core/modIniKeys.h"
#include "core/modIniValue.h"
#include "core/modNumberText.h"

#include <algorithm>
#include <memory>

namespace {

QString key(qint32 i, const char *name)
{
    return QStringLiteral("BaseLine") + QString::number(i) + QLatin1Char('-') + QLatin1String(name);
}

} // namespace

void clsBaseLines::LoadList(clsIniFile &objIniFile)
{
    Clear();
    clsIniBatch batch(objIniFile);   // every key from one checked copy of the file
    const qint32 count = gReadIniValue(objIniFile, u"BaseLineCount", gIniTextToLong, u"0");
    // Checked before the first Add, so a refused count leaves the list empty. Zero or a negative
    // count passes and the loop does not run.
    if (count > MaxCount)
        throw KvError(KvMsg::Overflow());
    for (qint32 i = 1; i <= count; ++i) {
        clsBaseLine *line = Add();
        line->setName(objIniFile.ReadStr(key(i, "Name"), line->Name()));
        line->setValue(gReadIniValue(objIniFile, key(i, "Value"), gIniTextToDouble, [line] { return gDoubleToText(line->Value()); }));
        line->setColor(gReadIniValue(objIniFile, key(i, "Color"), gIniTextToLong, [line] { return QString::number(line->Color()); }));
        line->setIsWebOutput(gReadIniValue(objIniFile, key(i, "IsWebOutput"), gIniTextToFlag, u"1"));
    }
}

bool clsBaseLines::SaveList(clsIniFile &objIniFile) const
{
    clsIniBatch batch(objIniFile);
    bool ok = objIniFile.WriteStr(QStringLiteral("BaseLineCount"), QString::number(Count()));
    qint32 i = 0;
    for (const clsBaseLine *line : m_lines) {
        ++i;
        // The write stands left of && so that it runs even after an earlier one failed; the other
        // way round, the first failure would skip the keys that follow.
        ok = objIniFile.WriteStr(key(i, "Name"), line->Name()) && ok;
        ok = objIniFile.WriteStr(key(i, "Value"), gDoubleToText(line->Value())) && ok;
        ok = objIniFile.WriteStr(key(i, "Color"), QString::number(line->Color())) && ok;
        ok = objIniFile.WriteStr(key(i, "IsWebOutput"), gBoolToText(line->IsWebOutput())) && ok;
    }
    return batch.result() && ok;
}

clsBaseLine *clsBaseLines::Add()
{
    auto line = std::make_unique<clsBaseLine>();
    // The number is the position taken now, not a unique one: with three lines, removing the first
    // and adding again gives a second line numbered 3.
    line->setName(QStringLiteral("基準線 ") + QString::number(Count() + 1));
    line->setColor(65280);
    line->setIsWebOutput(true);
    return m_lines.Append(std::move(line));
}

void clsBaseLines::Remove(qint32 varIndex)
{
    if (m_lines.IsValidPosition(varIndex))
        m_lines.RemoveAt(varIndex);
}

void clsBaseLines::Sort(qint16 intOrder)
{
    // Moving each later line that is out of order before its neighbour until
    // no pair is out of order never passes equal values over each other: it
    // ends in the stable order by value.
    auto &items = m_lines.Items();
    if (intOrder < 0)
        std::stable_sort(items.begin(), items.end(), [](const auto &a, const auto &b) { return a->Value() > b->Value(); });
    else
        std::stable_sort(items.begin(), items.end(), [](const auto &a, const auto &b) { return a->Value() < b->Value(); });
}
