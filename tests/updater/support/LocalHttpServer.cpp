/*
 * Answers HTTP requests on the loopback address from a table of paths, inside the test's own event
 * loop. A connection's readyRead leads to myServe(), which gathers the request in a property of
 * the socket until the headers are complete and then answers once. What belongs to one connection
 * is kept on its socket; the table and the request count are shared.
 */
#include "LocalHttpServer.h"

#include <QHostAddress>
#include <QTcpSocket>
#include <QTimer>

LocalHttpServer::LocalHttpServer()
{
    m_server.listen(QHostAddress::LocalHost, 0);
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        // One signal may stand for several waiting connections, so all are taken.
        while (QTcpSocket *s = m_server.nextPendingConnection()) {
            connect(s, &QTcpSocket::readyRead, this, [this, s] { myServe(s); });
            connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
        }
    });
}

QString LocalHttpServer::url(const QString &path) const
{
    return QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path);
}

void LocalHttpServer::myServe(QTcpSocket *socket)
{
    QByteArray request = socket->property("request").toByteArray() + socket->readAll();
    socket->setProperty("request", request);
    if (!request.contains("\r\n\r\n") || socket->property("answered").toBool())
        return;
    socket->setProperty("answered", true);
    ++m_requests;
    // "GET /list HTTP/1.1" split at the blanks has "/list" as item 1.
    const QString path = QString::fromLatin1(request.split(' ').value(1));
    const Answer a = m_answers.value(path, Answer{Kind::Normal, 404, "<html><body>404 Not Found</body></html>"});
    switch (a.kind) {
    case Kind::Stall:
        return;   // never answers
    case Kind::Drop:
        // Promises 1000 bytes and sends nine, so the close 50 ms later breaks the body off.
        socket->write("HTTP/1.1 200 OK\r\nContent-Length: 1000\r\nConnection: close\r\n\r\nKelvara 9");
        socket->flush();
        QTimer::singleShot(50, socket, [socket] { socket->disconnectFromHost(); });
        return;
    case Kind::Endless: {
        socket->write("HTTP/1.1 200 OK\r\nContent-Length: 100000000\r\n\r\n");
        // Owned by the socket, so the flow ends when the socket is deleted.
        auto *timer = new QTimer(socket);
        connect(timer, &QTimer::timeout, socket, [socket] {
            // Tops up only below 1 MB of unsent data, so a client that stops reading does not make
            // the buffer grow on.
            if (socket->bytesToWrite() < 1024 * 1024)
                socket->write(QByteArray(64 * 1024, 'x'));
        });
        timer->start(1);
        return;
    }
    case Kind::Redirect:
        socket->write("HTTP/1.1 302 Found\r\nLocation: " + a.body + "\r\nContent-Length: 0\r\n\r\n");
        return;
    case Kind::Normal:
        break;
    }
    socket->write("HTTP/1.1 " + QByteArray::number(a.status) + (a.status == 200 ? " OK" : " Not Found")
                  + "\r\nContent-Type: text/plain\r\nContent-Length: " + QByteArray::number(a.body.size())
                  + "\r\nConnection: close\r\n\r\n" + a.body);
    socket->flush();
    // Closes only after the pending bytes have been written.
    socket->disconnectFromHost();
}
