#include "model/modValueText.h"

#include "core/modConvert.h"

#include <charconv>

namespace ValueText {

const QString kOverF = QStringLiteral("OVER_F");
const QString kErr = QStringLiteral("#ERR");

bool ReadPlainDecimal(QStringView text, double &value)
{
    const qsizetype n = text.size();
    if (n == 0 || n > 40)
        return false;
    char buf[48];
    qsizetype pos = 0;
    qsizetype out = 0;
    const char16_t first = text[0].unicode();
    if (first == u'-' || first == u'+') {
        if (first == u'-')
            buf[out++] = '-';
        ++pos;
    }
    qsizetype intDigits = 0;
    while (pos < n) {
        const char16_t c = text[pos].unicode();
        if (c < u'0' || c > u'9')
            break;
        buf[out++] = char(c);
        ++pos;
        ++intDigits;
    }
    if (intDigits == 0)
        return false;
    if (pos < n) {
        if (text[pos].unicode() != u'.')
            return false;
        buf[out++] = '.';
        ++pos;
        qsizetype fracDigits = 0;
        while (pos < n) {
            const char16_t c = text[pos].unicode();
            if (c < u'0' || c > u'9')
                return false;
            buf[out++] = char(c);
            ++pos;
            ++fracDigits;
        }
        if (fracDigits == 0)
            return false;
    }
    double v = 0;
    const auto r = std::from_chars(buf, buf + out, v);
    if (r.ec != std::errc() || r.ptr != buf + out)
        return false;
    value = v;
    return true;
}

bool ReadMarker(QStringView text, QString &marker)
{
    if (text.isEmpty()) {
        marker = QString();
        return true;
    }
    if (text == QLatin1String("OVERF") || text == kOverF) {
        marker = kOverF;
        return true;
    }
    if (text == kErr) {
        marker = kErr;
        return true;
    }
    return false;
}

std::optional<double> ReadNumber(QStringView text)
{
    double value = 0;
    if (ReadPlainDecimal(text, value))
        return value;
    return gTextToDouble(text.toString());
}

} // namespace ValueText
