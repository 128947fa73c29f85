/*
 * Wraps one QSerialPort in blocking calls, each with a single time limit for the whole transfer.
 * Open() has to succeed before Output() and InputB(), which throw without a port; clearing and
 * closing then simply do nothing. The limits come from Open() and are cut by a file-wide cap at
 * each transfer.
 */
#include "events/clsPortCtl.h"

#include "core/KvError.h"
#include "core/clsBinding.h"
#include "core/modGlobals.h"

#include <QElapsedTimer>
#include <QSerialPort>

namespace {
// Shared by all port objects and read at each transfer, so a change also affects a port that is
// already open.
qint32 gTimeoutLimit = 0;

qint32 myLimited(qint32 ms)
{
    // The cap only shortens: with a cap of 50, a time-out of 2000 becomes 50 and one of 20 stays
    // 20.
    return gTimeoutLimit > 0 ? qMin(ms, gTimeoutLimit) : ms;
}
} // namespace

void gSetPortCtl(clsPortCtl *port)
{
    clsBinding<clsPortCtl>::Set(port);
}

clsPortCtl *gGetPortCtl()
{
    return clsBinding<clsPortCtl>::Get();
}

clsPortCtl::clsPortCtl() = default;
// Defined here because the header only declares QSerialPort, and unique_ptr needs the complete
// type to delete it.
clsPortCtl::~clsPortCtl() = default;

void clsPortCtl::setTimeoutLimit(qint32 milliseconds)
{
    gTimeoutLimit = milliseconds;
}

QString clsPortCtl::DeviceOf(qint32 lngPortNumber)
{
    // A separate object, so that choosing the section here does not change the one selected in
    // gIniFile.
    clsIniFile ini(gIniFile.FileName());
    ini.setSection(QStringLiteral("SerialPorts"));
    return ini.ReadStr(QStringLiteral("COM") + QString::number(lngPortNumber),
                       QStringLiteral("/dev/ttyS") + QString::number(lngPortNumber - 1));
}

void clsPortCtl::DisconnectTapiCtl() {}

void clsPortCtl::Open(qint32 lngPortNumber, qint32 lngBaudRate, qint32 lngDataBits, double dblStopBits,
                      qint32 lngHandshaking, qint32 lngParity, qint32 lngInputTimeout, qint32 lngOutputTimeout,
                      qint32 lngIOMode)
{
    Q_UNUSED(lngIOMode);   // always blocking
    Close();
    const QString device = DeviceOf(lngPortNumber);
    // Kept local until every setting is accepted. A failure on the way therefore leaves m_port
    // empty, and the object counts as closed.
    auto port = std::make_unique<QSerialPort>();
    port->setPortName(device);
    if (!port->open(QIODevice::ReadWrite))
        throw KvError(QStringLiteral("COM") + QString::number(lngPortNumber) + QStringLiteral(" (") + device
                      + QStringLiteral("): ") + port->errorString());
    // Stops at the first setting refused. Stop bits below 2 count as one, any parity other than 0
    // is even, and any handshaking other than 0 is hardware flow control.
    const bool set = port->setBaudRate(lngBaudRate)
                     && port->setDataBits(QSerialPort::DataBits(lngDataBits))
                     && port->setStopBits(dblStopBits >= 2 ? QSerialPort::TwoStop : QSerialPort::OneStop)
                     && port->setParity(lngParity == 0 ? QSerialPort::NoParity : QSerialPort::EvenParity)
                     && port->setFlowControl(lngHandshaking == 0 ? QSerialPort::NoFlowControl
                                                                 : QSerialPort::HardwareControl);
    if (!set) {
        // Copied before close(), so that closing cannot change the reason reported.
        const QString why = port->errorString();
        port->close();
        throw KvError(QStringLiteral("COM") + QString::number(lngPortNumber) + QStringLiteral(" (") + device
                      + QStringLiteral("): ") + why);
    }
    m_port = std::move(port);
    m_inputTimeout = lngInputTimeout;
    m_outputTimeout = lngOutputTimeout;
}

void clsPortCtl::ClearInputBuffer()
{
    if (!m_port)
        return;
    m_port->clear(QSerialPort::Input);
    m_port->readAll();
}

void clsPortCtl::ClearOutputBuffer()
{
    if (m_port)
        m_port->clear(QSerialPort::Output);
}

qint32 clsPortCtl::Output(const QString &strData)
{
    if (!m_port)
        throw KvError(QStringLiteral("ポートが開いていません。"));
    const QByteArray bytes = strData.toLatin1();
    if (m_port->write(bytes) != bytes.size())
        return -1;
    QElapsedTimer timer;
    timer.start();
    const qint32 limit = myLimited(m_outputTimeout);
    while (m_port->bytesToWrite() > 0) {
        // The limit covers the whole text: after 300 ms of 1000, the next wait gets at most 700.
        const qint64 left = limit - timer.elapsed();
        // The last bytes may have left just as the time ran out, so the queue decides between
        // success and -1, not the clock.
        if (left <= 0 || !m_port->waitForBytesWritten(int(left)))
            return m_port->bytesToWrite() > 0 ? -1 : qint32(bytes.size());
    }
    return qint32(bytes.size());
}

qint32 clsPortCtl::InputB(QByteArray &bytBuffer, qint32 lngNumBytes)
{
    if (!m_port)
        throw KvError(QStringLiteral("ポートが開いていません。"));
    bytBuffer.clear();
    QElapsedTimer timer;
    timer.start();
    const qint32 limit = myLimited(m_inputTimeout);
    while (bytBuffer.size() < lngNumBytes) {
        if (m_port->bytesAvailable() > 0) {
            // Asks only for the bytes still wanted; later ones stay for the next call, which lets
            // a caller read an answer byte by byte.
            bytBuffer += m_port->read(lngNumBytes - bytBuffer.size());
            continue;
        }
        // Looked at only when no byte is waiting, so data already received is handed over even
        // after the limit. Bytes gathered before a time-out are kept and counted.
        const qint64 left = limit - timer.elapsed();
        if (left <= 0 || !m_port->waitForReadyRead(int(left)))
            break;
    }
    return qint32(bytBuffer.size());
}

void clsPortCtl::Close()
{
    if (m_port) {
        m_port->close();
        // The empty pointer is what the other methods take as "not open".
        m_port.reset();
    }
}
