/*
 * Builds relay commands from a pattern, sends them over the port control and reads the answers.
 * WriteStatus() repeats myWriteRelays(), which sends the switch-off command before the switch-on
 * command; each passes through mySendCommand() and then myReadReply(). Time-outs and refusals
 * travel back as result codes, while exceptions of the port control are turned into a code or
 * dropped only around opening and closing.
 */
#include "events/clsPatlitePhc.h"

#include "core/KvError.h"
#include "events/clsPortCtl.h"
#include "events/modEventWait.h"

#include <QByteArray>

namespace {

QChar myRelayChar(qint32 position, const QString &pattern)
{
    if (position < 1 || position > pattern.size())
        return QLatin1Char('_');
    const QChar c = pattern.at(position - 1);
    if (c == QLatin1Char('C') || c == QLatin1Char('c'))
        return QLatin1Char('C');
    if (c == QLatin1Char('O') || c == QLatin1Char('o'))
        return QLatin1Char('O');
    return QLatin1Char('_');
}

} // namespace

QString clsPatlitePhc::MakeCommand(QChar target, const QString &pattern)
{
    const QChar letter = target == QLatin1Char('1') ? QLatin1Char('C') : QLatin1Char('O');
    auto mask = [&](qint32 first) {
        int m = 0;
        for (qint32 k = 0; k < 4; ++k)
            if (myRelayChar(first + k, pattern) == letter)
                m |= 1 << k;
        return QChar(48 + m);
    };
    return QStringLiteral("@??") + target + mask(5) + mask(1) + QLatin1Char('!');
}

qint32 clsPatlitePhc::PortOpen()
{
    try {
        gEventSleep(200);
        if (!m_port)
            return OpenFailed;
        m_port->DisconnectTapiCtl();
        m_port->Open(m_portNum, 9600, 8, 1.0, 0, 0, 2000, 1000, 1);
    } catch (const std::exception &) {
        if (m_port) {
            // A second error while closing must not replace the OpenFailed result, so it is
            // dropped.
            try {
                m_port->Close();
            } catch (const std::exception &) {
            }
        }
        return OpenFailed;
    }
    // Bytes left from earlier traffic could otherwise be taken by myReadReply() for the answer to
    // the first command.
    m_port->ClearInputBuffer();
    m_port->ClearOutputBuffer();
    return Done;
}

qint32 clsPatlitePhc::PortClose()
{
    if (m_port) {
        try {
            m_port->Close();
        } catch (const std::exception &) {
        }
    }
    return Done;
}

qint32 clsPatlitePhc::WriteStatus()
{
    qint32 code = Done;
    // An attempt repeats the whole sequence and not just the failed command; in pulse mode that
    // includes the wait.
    for (int attempt = 0; attempt < 3; ++attempt) {
        code = myWriteRelays();
        if (code == Done)
            return Done;
    }
    return code;
}

qint32 clsPatlitePhc::myWriteRelays()
{
    // A pattern without an upper-case "O" or "C" sends nothing and counts as Done.
    if (m_relayValues.contains(QLatin1Char('O'))) {
        const qint32 code = mySendCommand(QLatin1Char('0'), m_relayValues);
        if (code != Done)
            return code;
    }
    if (m_relayValues.contains(QLatin1Char('C'))) {
        const qint32 code = mySendCommand(QLatin1Char('1'), m_relayValues);
        if (code != Done)
            return code;
        if (m_outputMode == 0) {
            // PulsWidth is in seconds and the wait in milliseconds: 10 gives 10000.
            gEventWait(m_pulsWidth * 1000);
            // Every relay switched on goes off again, whichever case its
            // letter was written in.
            QString off = m_relayValues;
            // Relays already marked "O" are switched off once more with the others: "CO_" becomes
            // "OO_", mask 3. Unchanged relays stay out of the command.
            off.replace(QLatin1Char('C'), QLatin1Char('O')).replace(QLatin1Char('c'), QLatin1Char('O'));
            return mySendCommand(QLatin1Char('0'), off);
        }
    }
    return Done;
}

qint32 clsPatlitePhc::mySendCommand(QChar target, const QString &pattern)
{
    // Thrown and not returned as a code, so WriteStatus() makes no further attempt.
    if (!m_port)
        throw KvError(KvMsg::ObjectNotSet());
    const QString command = MakeCommand(target, pattern);
    gEventSleep(500);
    if (m_port->Output(command) == -1)
        return SendTimeout;
    return myReadReply();
}

qint32 clsPatlitePhc::myReadReply()
{
    qint32 stray = 0;
    for (;;) {
        QByteArray byte;
        // The input time-out starts anew for each byte, so stray bytes can stretch the total wait
        // beyond one time-out.
        if (m_port->InputB(byte, 1) != 1 || byte.isEmpty())
            return ReceiveTimeout;
        const auto b = quint8(byte.at(0));
        if (b == 0x06)
            return Done;
        if (b == 0x15)
            return Refused;
        // The eleventh stray byte ends the wait, so a line that keeps sending other data cannot
        // hold the loop forever.
        if (++stray > 10)
            return ReceiveTimeout;
    }
}

QString clsPatlitePhc::GetErrMsg(qint32 lngErrCode)
{
    switch (lngErrCode) {
    case OpenFailed:
        return QStringLiteral("COMポートのオープンに失敗しました。");
    case SendTimeout:
        return QStringLiteral("送信タイムアウトです。");
    case ReceiveTimeout:
        return QStringLiteral("受信タイムアウトです。");
    case Refused:
        return QStringLiteral("通信不良です。");
    default:
        return QString();
    }
}
