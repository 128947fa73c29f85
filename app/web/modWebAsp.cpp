#include "web/modWebAsp.h"

namespace {
QString s_webDir;

quint32 myBit(qint32 n)
{
    return (n >= 0 && n < 32) ? (quint32(1) << n) : 0u;
}
}

bool gTestBit(qint32 mask, qint32 n)
{
    return (quint32(mask) & myBit(n)) != 0;
}

qint32 gSetBit(qint32 mask, qint32 n, bool on)
{
    const quint32 m = quint32(mask);
    return qint32(on ? (m | myBit(n)) : (m & ~myBit(n)));
}

void gSetWebDir(const QString &path)
{
    s_webDir = path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/');
}

QString gGetWebDir()
{
    return s_webDir;
}
