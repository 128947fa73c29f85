/*
 * Reads a cell text as a marker or as a rounded count, leaving the outcome in the members.
 */
#include "model/clsDataNama.h"

#include "core/modNumberText.h"
#include "model/modValueText.h"

clsDataNama gDataNama;

bool clsDataNama::AnalyzeText(QStringView text)
{
    using namespace ValueText;
    m_isNumeric = false;
    if (ReadMarker(text, m_text))
        return false;
    // a 32-bit integer, halves to the even neighbour
    const std::optional<double> number = ReadNumber(text);
    // A number gDoubleToLong cannot convert ends as kErr, not kOverF.
    const std::optional<qint32> value = number ? gDoubleToLong(*number) : std::nullopt;
    if (!value) {
        m_text = kErr;
        return false;
    }
    // Tested before the cast, so qint16 cannot wrap; 32001 leaves Value as it was.
    if (*value < -32000 || *value > 32000) {
        m_text = kOverF;
        return false;
    }
    m_value = qint16(*value);
    m_isNumeric = true;
    return true;
}
