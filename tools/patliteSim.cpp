// kelvara-patlite-sim LINK: a simulated warning light on a pseudo-terminal,
// reachable at LINK (a symbolic link to the terminal's device), printing
// each lamp or buzzer change until it is stopped (SIGINT, SIGTERM).

#include "PatliteSimulator.h"

#include <QDateTime>
#include <QFile>
#include <QString>
#include <QStringList>

#include <csignal>
#include <cstdio>
#include <unistd.h>

namespace {

volatile std::sig_atomic_t gStop = 0;

void myOnSignal(int)
{
    gStop = 1;
}

const char *const kRelays[] = {"red lamp",  "yellow lamp",        "green lamp",          "buzzer 1",
                               "buzzer 2",  "red lamp flashing",  "yellow lamp flashing", "green lamp flashing"};

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: kelvara-patlite-sim LINK\n");
        return 2;
    }
    const QString link = QString::fromLocal8Bit(argv[1]);
    // A stop asked for while it starts still removes the link.
    std::signal(SIGINT, myOnSignal);
    std::signal(SIGTERM, myOnSignal);
    PatliteSimulator sim;
    if (!sim.isOpen()) {
        std::fprintf(stderr, "kelvara-patlite-sim: no pseudo-terminal\n");
        return 1;
    }
    QFile::remove(link);
    if (!QFile::link(sim.slavePath(), link)) {
        std::fprintf(stderr, "kelvara-patlite-sim: cannot link %s\n", qPrintable(link));
        return 1;
    }
    sim.setOnChange([](unsigned before, unsigned after) {
        QStringList changes;
        for (int k = 0; k < 8; ++k) {
            const unsigned bit = 1u << k;
            if ((before ^ after) & bit)
                changes << QString::fromLatin1(kRelays[k]) + ((after & bit) ? " ON" : " off");
        }
        std::printf("signal tower %s: %s\n", qPrintable(QDateTime::currentDateTime().toString("HH:mm:ss")),
                    qPrintable(changes.join(", ")));
        std::fflush(stdout);
    });
    std::printf("kelvara-patlite-sim: warning light at %s (%s)\n", qPrintable(link), qPrintable(sim.slavePath()));
    std::fflush(stdout);
    while (!gStop)
        ::usleep(100000);
    QFile::remove(link);
    return 0;
}
