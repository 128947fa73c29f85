/*
 * Logs open, output and close, and hands out scripted replies: Output() picks the reply to a
 * command and InputB() passes it on in pieces.
 */
#include "FakePort.h"

#include "core/KvError.h"

void FakePort::log(const QString &s)
{
    calls << s;
    if (journal)
        *journal << s;
}

void FakePort::Open(qint32 n, qint32, qint32, double, qint32, qint32, qint32, qint32, qint32)
{
    log(QStringLiteral("open %1").arg(n));
    if (failOpen)
        throw KvError(QStringLiteral("no such device"));
}

qint32 FakePort::Output(const QString &strData)
{
    log(strData);
    if (throwOnOutput)
        throw KvError(QStringLiteral("the control broke"));
    if (outputTimesOut)
        return -1;
    // Replaces what is left unread of the earlier reply; a timeout above leaves it as it was.
    m_pending = replies.isEmpty() ? QByteArray(1, '\x06') : replies.takeFirst();
    return qint32(strData.size());
}

qint32 FakePort::InputB(QByteArray &bytBuffer, qint32 lngNumBytes)
{
    bytBuffer = m_pending.left(lngNumBytes);
    m_pending.remove(0, lngNumBytes);
    return qint32(bytBuffer.size());
}
