/*
 * Sorts a cell text or a computed number into a marker or an accepted value; both entries end in
 * one range test, whose outcome stays in the members.
 */
#include "model/clsDataJitu.h"

#include "model/modValueText.h"

clsDataJitu gDataJitu;

bool clsDataJitu::AnalyzeText(QStringView text)
{
    using namespace ValueText;
    m_isNumeric = false;
    if (ReadMarker(text, m_text))
        return false;
    const std::optional<double> number = ReadNumber(text);
    if (!number) {
        m_text = kErr;
        return false;
    }
    return myTakeNumber(*number, true);
}

bool clsDataJitu::AnalyzeNum(double x)
{
    return myTakeNumber(x, false);
}

bool clsDataJitu::myTakeNumber(double x, bool keepOutOfRange)
{
    // NaN fails both comparisons, so it counts as out of range.
    const bool inRange = x >= -99999.0 && x <= 99999.0;
    if (inRange || keepOutOfRange)
        m_value = x;
    m_isNumeric = inRange;
    if (!inRange)
        m_text = ValueText::kOverF;
    return inRange;
}
