#pragma once

// The base lines of one graph, in order (positions from 1). The order is
// the order of the stored keys and of the lists in the property dialogs.
//
// Stored in the current section of the graph's settings file:
//   BaseLineCount           number of lines
//   BaseLine<i>-Name        label
//   BaseLine<i>-Value       shortest decimal text, "." as decimal point
//   BaseLine<i>-Color       COLORREF, decimal
//   BaseLine<i>-IsWebOutput "1" or "0"
// Keys of lines above the saved count are left in the file; BaseLineCount
// alone says how many lines are read back.

#include "core/clsOwnedList.h"
#include "model/clsBaseLine.h"

class clsIniFile;

class clsBaseLines
{
public:
    // A stored count above this fails the load: a settings file must not
    // make a graph create millions of lines.
    static constexpr qint32 MaxCount = 10000;

    // Replaces the list by the lines of the current section. A missing key
    // gives its default. A count, value, colour or flag that does not
    // convert (or a count above MaxCount) throws KvError; the lines read
    // until then stay in the list.
    void LoadList(clsIniFile &objIniFile);
    // Writes the list into the current section (one file write). False
    // when the file could not be written.
    [[nodiscard]] bool SaveList(clsIniFile &objIniFile) const;

    // Appends a line with value 0, name "基準線 " + its position, colour
    // 65280 (green) and web output on, and returns it.
    clsBaseLine *Add();
    // A position that does not exist is ignored.
    void Remove(qint32 varIndex);
    void Clear() { m_lines.Clear(); }
    qint32 Count() const { return m_lines.Count(); }
    // The line at that position, or nullptr.
    clsBaseLine *Item(qint32 varIndex) const { return m_lines.At(varIndex); }
    // Orders by Value: largest first for intOrder < 0, else smallest first.
    // Lines of equal value keep their order.
    void Sort(qint16 intOrder);

    clsOwnedList<clsBaseLine>::const_iterator begin() const { return m_lines.begin(); }
    clsOwnedList<clsBaseLine>::const_iterator end() const { return m_lines.end(); }

private:
    clsOwnedList<clsBaseLine> m_lines;
};
