/*
 * Converts CP932 bytes to text through iconv and carries on past damaged input; where iconv has no
 * such converter, the bytes are read as Latin-1.
 */
#include "modCp932.h"

#include <iconv.h>

#include <cerrno>
#include <vector>

QString gDecodeCp932(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return QString();
    iconv_t cd = iconv_open("UTF-16LE", "CP932");
    if (cd == iconv_t(-1))
        return QString::fromLatin1(bytes);
    QString out;
    std::vector<char> buf(size_t(bytes.size()) * 4 + 16);
    char *in = const_cast<char *>(bytes.constData());
    size_t inLeft = size_t(bytes.size());
    while (inLeft > 0) {
        char *o = buf.data();
        size_t oLeft = buf.size();
        const size_t r = iconv(cd, &in, &inLeft, &o, &oLeft);
        out += QString::fromUtf16(reinterpret_cast<const char16_t *>(buf.data()),
                                  qsizetype((buf.size() - oLeft) / 2));
        // iconv stops at the offending byte. Skipping just that one keeps the loop moving, also
        // for a character cut off at the end (EINVAL).
        if (r == size_t(-1) && (errno == EILSEQ || errno == EINVAL)) {
            out += QChar(0xFFFD);
            ++in;
            --inLeft;
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
        } else if (r == size_t(-1) && errno != E2BIG) {
            break;
        }
    }
    iconv_close(cd);
    return out;
}
