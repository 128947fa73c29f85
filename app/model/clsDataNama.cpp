#include "model/clsDataNama.h"

#include "core/modConvert.h"
#include "model/modValueText.h"

#include <cmath>
#include <limits>

clsDataNama gDataNama;

bool clsDataNama::AnalyzeText(QStringView text)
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
    qint32 value = 0;
    if (ReadPlainDecimal(text, number)) {
        // the same conversion as the core's: halves to even, 32-bit range
        const double r = gRoundHalfEven(number);
        if (!(r >= double(std::numeric_limits<qint32>::min())
              && r <= double(std::numeric_limits<qint32>::max()))) {
            m_text = kErr;
            return false;
        }
        value = qint32(r);
    } else {
        const std::optional<qint32> v = gTextToLong(text.toString());
        if (!v) {
            m_text = kErr;
            return false;
        }
        value = *v;
    }
    if (value < -32000 || value > 32000) {
        m_text = kOverF;
        return false;
    }
    m_value = qint16(value);
    m_isNumeric = true;
    return true;
}
