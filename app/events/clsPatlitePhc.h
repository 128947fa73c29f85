#pragma once

// The driver of a signal device on a COM port: a contact-output unit or a
// warning light, both switching eight relays by the same protocol. A
// driver lives for one run or one test write: SetPortCtl, PortNum,
// OutputMode and PulsWidth, PortOpen, then per pattern RelayValues and
// WriteStatus, then PortClose.
//
// The pattern has one character per relay (position k is relay k, 1..8):
// "C" on, "O" off, anything else (and a position past the end) unchanged;
// "c" and "o" count as "C" and "O" when a command is built, but only an
// upper-case "O" / "C" makes a command be sent at all.
//
// A command is seven characters, "@??", the target ("1" switch on, "0"
// switch off), the mask of relays 5-8 and of relays 1-4 (48 + bits, bit 0
// the lowest relay), "!". The device answers 06h (accepted) or 15h
// (refused); up to ten other bytes before the answer are skipped.
//
// Line: 9600 baud, 8N1, no handshake, input time-out 2000 ms, output
// time-out 1000 ms. Each command is preceded by a 500 ms sleep, the open
// by a 200 ms sleep (gEventSleep); the pulse is a yielding wait
// (gEventWait).

#include <QString>

class clsPortCtl;

class clsPatlitePhc
{
public:
    // Result codes of PortOpen and WriteStatus.
    enum : qint32 { Done = 0, OpenFailed = 1, SendTimeout = 2, ReceiveTimeout = 3, Refused = 4 };

    void SetPortCtl(clsPortCtl *port) { m_port = port; }
    qint32 PortNum() const { return m_portNum; }
    void setPortNum(qint32 v) { m_portNum = v; }
    // 0 pulse output (relays switched on go off again after PulsWidth
    // seconds); any other value continuous output.
    qint32 OutputMode() const { return m_outputMode; }
    void setOutputMode(qint32 v) { m_outputMode = v; }
    qint32 PulsWidth() const { return m_pulsWidth; }
    void setPulsWidth(qint32 v) { m_pulsWidth = v; }
    QString RelayValues() const { return m_relayValues; }
    void setRelayValues(const QString &v) { m_relayValues = v; }

    // 0, or 1 when the port could not be opened (it is closed again; also
    // when no port control is set).
    qint32 PortOpen();
    // Always 0; errors are ignored.
    qint32 PortClose();
    // Writes RelayValues in up to three attempts: 0 at the first success,
    // else the third attempt's code (2, 3 or 4). Errors of the port control
    // other than these codes reach the caller.
    qint32 WriteStatus();
    // The message of a code; "" for 0 and unknown codes.
    static QString GetErrMsg(qint32 lngErrCode);

    // The command for a target ('1' on, '0' off) and a pattern.
    static QString MakeCommand(QChar target, const QString &pattern);

private:
    qint32 myWriteRelays();
    qint32 mySendCommand(QChar target, const QString &pattern);
    qint32 myReadReply();

    clsPortCtl *m_port = nullptr;
    qint32 m_portNum = 1;
    qint32 m_outputMode = 1;
    qint32 m_pulsWidth = 10;
    QString m_relayValues;
};
