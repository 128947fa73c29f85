#pragma once

// A signal device on a pseudo-terminal: it reads the seven-character
// commands ("@??" target, two relay masks, "!") that arrive at the master
// side, keeps the eight relays as the commands switch them, records each
// command and answers it as told: accept (06h), refuse (15h), a number of
// stray bytes before the accept, or nothing at all. The slave side is the
// device a serial port opens (slavePath). The tests drive the driver
// against it; kelvara-patlite-sim runs it for the demo.

#include <QString>
#include <QStringList>

#include <atomic>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

class PatliteSimulator
{
public:
    struct Reply
    {
        enum Kind { Accept, Refuse, Silent } kind = Accept;
        int strayBytes = 0;   // sent before the answer
    };

    PatliteSimulator();
    ~PatliteSimulator();
    PatliteSimulator(const PatliteSimulator &) = delete;
    PatliteSimulator &operator=(const PatliteSimulator &) = delete;

    bool isOpen() const { return m_master >= 0; }
    QString slavePath() const { return m_slavePath; }

    // The answers to the next commands, in order; after them every command
    // is accepted.
    void queueReplies(std::initializer_list<Reply> replies);
    // The commands received so far.
    QStringList frames() const;
    void clearFrames();
    // The relays (bit k - 1 is relay k) after the commands so far.
    unsigned relays() const { return m_relays.load(); }
    // Called from the simulator's thread after a command changed the
    // relays (old and new state).
    void setOnChange(std::function<void(unsigned before, unsigned after)> onChange);

private:
    void myRun();
    void myHandle(const QString &frame);

    int m_master = -1;
    int m_slaveKeep = -1;   // held open so that the master side never hangs up
    QString m_slavePath;
    mutable std::mutex m_mutex;
    std::deque<Reply> m_replies;
    QStringList m_frames;
    std::function<void(unsigned, unsigned)> m_onChange;
    std::atomic<unsigned> m_relays{0};
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};
