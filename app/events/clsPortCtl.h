#pragma once

// The serial-port control of the main window (frmMain.cPort): the few
// operations the signal-tower driver uses, over Qt SerialPort. COM port n
// is the device named by key "COM" + n of section "SerialPorts" in the
// data folder's "kelvara.ini" (gIniFile), by default "/dev/ttyS" + (n - 1).
// Every operation blocks. The members are virtual so that tests can put a
// port of their own in its place.

#include <QByteArray>
#include <QString>

#include <memory>

class QSerialPort;

class clsPortCtl
{
public:
    clsPortCtl();
    virtual ~clsPortCtl();
    clsPortCtl(const clsPortCtl &) = delete;
    clsPortCtl &operator=(const clsPortCtl &) = delete;

    // Nothing to detach here: there is no modem control.
    virtual void DisconnectTapiCtl();
    // Opens COM lngPortNumber with the line settings (stop bits 1 or 2,
    // handshaking 0 none, parity 0 none) and the time-outs used by Output
    // and InputB; throws KvError naming the device when it cannot be opened
    // or set up. An open port is closed first.
    virtual void Open(qint32 lngPortNumber, qint32 lngBaudRate, qint32 lngDataBits, double dblStopBits,
                      qint32 lngHandshaking, qint32 lngParity, qint32 lngInputTimeout, qint32 lngOutputTimeout,
                      qint32 lngIOMode);
    // Discard bytes received and not read / queued and not sent.
    virtual void ClearInputBuffer();
    virtual void ClearOutputBuffer();
    // Writes the text (Latin-1) and waits until it is sent: the number of
    // bytes, or -1 when the output time-out expired. Throws KvError when
    // the port is not open.
    virtual qint32 Output(const QString &strData);
    // Reads up to lngNumBytes bytes into bytBuffer, waiting at most the
    // input time-out for them: the number received (0 on time-out).
    // Throws KvError when the port is not open.
    virtual qint32 InputB(QByteArray &bytBuffer, qint32 lngNumBytes);
    // Closes the port; closing a closed port does nothing.
    virtual void Close();

    // The device of COM n as the settings name it.
    static QString DeviceOf(qint32 lngPortNumber);
    // For tests: no time-out of the port lasts longer than this (0: no
    // limit), so that a silent device costs milliseconds.
    static void setTimeoutLimit(qint32 milliseconds);

private:
    std::unique_ptr<QSerialPort> m_port;
    qint32 m_inputTimeout = 2000;
    qint32 m_outputTimeout = 1000;
};

// The main window's port, bound at its load and unbound (nullptr) at its
// unload; nullptr while none is bound.
void gSetPortCtl(clsPortCtl *port);
clsPortCtl *gGetPortCtl();
