#include "model/clsDataJitu.h"

#include "core/modConvert.h"
#include "model/modValueText.h"

clsDataJitu gDataJitu;

bool clsDataJitu::AnalyzeText(QStringView text)
{
    using namespace ValueText;
    m_isNumeric = false;
    if (text == QLatin1String("OVERF")) {
        m_text = kOverF;
        return false;
    }
    if (text.isEmpty()) {
        m_text = QString();
        return false;
    }
    if (text == kOverF) {
        m_text = kOverF;
        return false;
    }
    if (text == kErr) {
        m_text = kErr;
        return false;
    }

    double number = 0;
    if (!ReadPlainDecimal(text, number)) {
        const std::optional<double> v = gTextToDouble(text.toString());
        if (!v) {
            m_text = kErr;
            return false;
        }
        number = *v;
    }
    m_value = number;
    if (number >= -99999.0 && number <= 99999.0) {
        m_isNumeric = true;
        return true;
    }
    m_text = kOverF;
    return false;
}

bool clsDataJitu::AnalyzeNum(double x)
{
    if (x >= -99999.0 && x <= 99999.0) {
        m_value = x;
        m_isNumeric = true;
        return true;
    }
    m_text = ValueText::kOverF;
    m_isNumeric = false;
    return false;
}
