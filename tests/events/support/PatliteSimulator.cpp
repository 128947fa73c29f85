/*
 * Plays the device end of a serial line: a thread polls the master side, cuts the bytes into
 * commands, switches the relays and writes the answer. The mutex guards the reply queue, the frame
 * list and the callback, while the relay state and the stop flag are atomic. If the
 * pseudo-terminal cannot be opened, no thread starts and isOpen() is false.
 */
#include "PatliteSimulator.h"

#include <QByteArray>

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

PatliteSimulator::PatliteSimulator()
{
    m_master = posix_openpt(O_RDWR | O_NOCTTY);
    if (m_master < 0)
        return;
    if (grantpt(m_master) != 0 || unlockpt(m_master) != 0) {
        ::close(m_master);
        m_master = -1;
        return;
    }
    m_slavePath = QString::fromLocal8Bit(ptsname(m_master));
    m_slaveKeep = ::open(ptsname(m_master), O_RDWR | O_NOCTTY);
    if (m_slaveKeep >= 0) {
        termios t{};
        tcgetattr(m_slaveKeep, &t);
        // In raw mode the terminal layer passes bytes on as they are, with no echo and no line
        // buffering that would hold back commands without a line end.
        cfmakeraw(&t);
        tcsetattr(m_slaveKeep, TCSANOW, &t);
    }
    m_thread = std::thread([this] { myRun(); });
}

PatliteSimulator::~PatliteSimulator()
{
    m_stop = true;
    // The thread uses the master descriptor and the members, so it has to end before they go. An
    // idle poll wakes after 50 ms and sees the flag.
    if (m_thread.joinable())
        m_thread.join();
    if (m_slaveKeep >= 0)
        ::close(m_slaveKeep);
    if (m_master >= 0)
        ::close(m_master);
}

void PatliteSimulator::queueReplies(std::initializer_list<Reply> replies)
{
    std::lock_guard lock(m_mutex);
    m_replies.insert(m_replies.end(), replies.begin(), replies.end());
}

QStringList PatliteSimulator::frames() const
{
    std::lock_guard lock(m_mutex);
    return m_frames;
}

void PatliteSimulator::clearFrames()
{
    std::lock_guard lock(m_mutex);
    m_frames.clear();
}

void PatliteSimulator::setOnChange(std::function<void(unsigned, unsigned)> onChange)
{
    std::lock_guard lock(m_mutex);
    m_onChange = std::move(onChange);
}

void PatliteSimulator::myRun()
{
    QByteArray pending;
    while (!m_stop) {
        pollfd p{m_master, POLLIN, 0};
        if (::poll(&p, 1, 50) <= 0 || !(p.revents & POLLIN)) {
            if (p.revents & (POLLHUP | POLLERR))
                ::usleep(20000);
            continue;
        }
        char buf[256];
        const ssize_t n = ::read(m_master, buf, sizeof buf);
        if (n <= 0) {
            ::usleep(20000);
            continue;
        }
        pending.append(buf, int(n));
        // A command starts at "@" and is seven characters long.
        for (;;) {
            const int at = pending.indexOf('@');
            if (at < 0) {
                pending.clear();
                break;
            }
            // Drops noise before the "@". An incomplete command stays in pending until more bytes
            // arrive.
            pending.remove(0, at);
            if (pending.size() < 7)
                break;
            myHandle(QString::fromLatin1(pending.left(7)));
            pending.remove(0, 7);
        }
    }
}

void PatliteSimulator::myHandle(const QString &frame)
{
    Reply reply;
    std::function<void(unsigned, unsigned)> onChange;
    {
        std::lock_guard lock(m_mutex);
        m_frames << frame;
        if (!m_replies.empty()) {
            reply = m_replies.front();
            m_replies.pop_front();
        }
        // Copied so that the callback runs without the lock and may itself call frames() or
        // queueReplies().
        onChange = m_onChange;
    }
    const bool valid = frame.startsWith(QLatin1String("@??")) && frame.endsWith(QLatin1Char('!'))
                       && (frame[3] == QLatin1Char('0') || frame[3] == QLatin1Char('1'));
    if (valid && reply.kind == Reply::Accept) {
        // Each character carries four bits: "40" gives high 4 and low 0, so the mask is 0x40,
        // relay 7.
        const unsigned high = unsigned(frame[4].unicode() - 48) & 0xF;
        const unsigned low = unsigned(frame[5].unicode() - 48) & 0xF;
        const unsigned mask = (high << 4) | low;
        const unsigned before = m_relays.load();
        const unsigned after = frame[3] == QLatin1Char('1') ? (before | mask) : (before & ~mask);
        // Set before the answer is written, so a driver that has its answer can count on relays()
        // being up to date.
        m_relays = after;
        if (onChange && before != after)
            onChange(before, after);
    }
    QByteArray out(reply.strayBytes, '\x7f');
    if (reply.kind == Reply::Accept)
        out += char(0x06);
    else if (reply.kind == Reply::Refuse)
        out += char(0x15);
    if (!out.isEmpty()) {
        [[maybe_unused]] const ssize_t w = ::write(m_master, out.constData(), size_t(out.size()));
    }
}
