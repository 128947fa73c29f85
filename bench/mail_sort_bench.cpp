// Listing 5000 sent copies by date (clsMail::mySortMail, which reads each
// copy's header), against reading every copy's bytes once.

#include "mail/clsMail.h"
#include "mail/clsMailMessage.h"
#include "TestDataDir.h"

#include <QDir>
#include <QFile>

#include <benchmark/benchmark.h>

namespace {

constexpr int kCopies = 5000;

struct SentCopies
{
    TestDataDir dir;
    // Kept in writing order, so the plain read opens each copy by path and needs no directory
    // listing.
    QStringList paths;

    SentCopies()
    {
        // The step 7919 shares no factor with 5000, so the copies get 5000 different minutes: copy
        // 0 gets minute 0, copy 1 minute 2919, copy 2 minute 838. The last is minute 4999, about
        // 3.5 days after the start, so no date lies in the future.
        const QDateTime start = QDateTime::currentDateTime().addDays(-30);
        for (int i = 0; i < kCopies; ++i) {
            clsMailMessage m;
            m.From = {QStringLiteral("現場管理事務所"), QStringLiteral("office@example.com")};
            m.To = {{QStringLiteral("担当 %1").arg(i % 7), QStringLiteral("a%1@example.com").arg(i % 7)}};
            m.Bcc = {{QString(), QStringLiteral("archive@example.com")}};
            m.Subject = QStringLiteral("警報が発生しました！ %1").arg(i);
            m.Body = QStringLiteral("こちらは管理事務所です。警報が発生しました。\r\n").repeated(20);
            // Out of order on disk, so that the sort has work to do.
            m.Date = start.addSecs(qint64((i * 7919) % kCopies) * 60);
            const QString name = QStringLiteral("copy%1.eml").arg(i, 5, 10, QLatin1Char('0'));
            dir.write(name, m.ToBytes());
            paths << dir.file(name);
        }
    }
};

SentCopies &copies()
{
    // Built on the first call and shared by both benchmarks, which call this before their timed
    // loops so that writing the copies is not measured.
    static SentCopies c;
    return c;
}

void BM_SortMailByDate(benchmark::State &state)
{
    SentCopies &c = copies();
    clsMail mail;
    for (auto _ : state) {
        // An empty result counts as success. The same object serves every iteration, so the size
        // check also catches a list that grows from one call to the next.
        if (!mail.mySortMail(c.dir.path(), QString(), 0, 0).isEmpty() || mail.myRetList().size() != kCopies)
            state.SkipWithError("listing failed");
        benchmark::DoNotOptimize(mail.myRetList());
    }
}
BENCHMARK(BM_SortMailByDate)->Unit(benchmark::kMillisecond);

void BM_ReadEveryCopyOnce(benchmark::State &state)
{
    SentCopies &c = copies();
    for (auto _ : state) {
        qint64 bytes = 0;
        for (const QString &p : c.paths) {
            QFile f(p);
            if (f.open(QIODevice::ReadOnly))
                bytes += f.readAll().size();
        }
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(BM_ReadEveryCopyOnce)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
