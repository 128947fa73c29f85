// Settings files made of random pieces (brackets, '=', blanks, quotes,
// comments, CR and LF in any mix, CP932 characters whole and cut, names that
// differ only in case): what a read gives from the kept copy is what a fresh
// read of the file gives, and writes of new keys change no other key's
// answer and no other line's bytes.

#include "core/clsIniFile.h"

#include "core/modCp932.h"

#include "RandomPieces.h"
#include "TestDataDir.h"

#include <gtest/gtest.h>

#include <random>

namespace {

const char *const kPieces[] = {
    "[", "]", "=", "\r", "\n", "\r\n", " ", "\t", ";", "\"", "'", "a", "b", "A", "B", "s", "S", "k", "K",
    "1", "x y", "\x82\xa0", "\x82", "\x87\x40", "\xed\x40", "\xfa\x40", "\xf0\x40", "\x81", "[s]", "[S]",
    "[t]", "a=1", "A=2", "b = \"q\" ", "k='v'", " k=3", "a=", "=z"};
const char *const kSections[] = {"s", "S", "t", "", " s", "x y", "\u3042"};
const char *const kKeys[] = {"a", "A", "b", "k", "K", " k", "x y", "", "1"};

// Every probed key of every probed section, as a read gives it now (from
// the kept copy, when there is one), one answer a line.
std::string keptAnswers(const QString &path)
{
    QStringList out;
    clsIniFile ini(path);
    for (const char *s : kSections) {
        ini.setSection(QString::fromUtf8(s));
        for (const char *k : kKeys)
            out << QStringLiteral("[%1] %2: %3").arg(QString::fromUtf8(s), QString::fromUtf8(k),
                                                     ini.ReadStr(QString::fromUtf8(k), QStringLiteral("<none>")));
    }
    return out.join(QLatin1Char('\n')).toStdString();
}

// The same from the file itself.
std::string freshAnswers(const QString &path)
{
    clsIniFile::ClearCache();
    return keptAnswers(path);
}

TEST(IniFileRandom, WritesOfNewKeysLeaveEveryOtherAnswerAndTheFileReadsAsItsKeptCopy)
{
    TestDataDir dir;
    const QString path = dir.file(QStringLiteral("random.ini"));
    std::mt19937 random(20261218);
    for (int round = 0; round < 600; ++round) {
        const QByteArray bytes = gRandomPieces(random, kPieces, 59);
        dir.write(QStringLiteral("random.ini"), bytes);
        const std::string what = bytes.toHex().toStdString();
        const std::string before = freshAnswers(path);
        ASSERT_EQ(keptAnswers(path), before) << what;

        // Three new keys, each in a section of its own choosing, through one
        // file object that moves between the sections as a loader does.
        struct Write
        {
            QString section, key, value;
            bool wrote;
        };
        std::vector<Write> writes;
        clsIniFile ini(path);
        for (const char *key : {"zq", "zr", "zs"}) {
            Write w{QString::fromUtf8(kSections[random() % std::size(kSections)]), QString::fromLatin1(key),
                    QStringLiteral("v%1").arg(round), false};
            ini.setSection(w.section);
            w.wrote = ini.WriteStr(w.key, w.value);
            writes.push_back(w);
        }
        const auto expectWritten = [&](const char *when) {
            for (const Write &w : writes) {
                clsIniFile check(path);
                check.setSection(w.section);
                ASSERT_EQ(check.ReadStr(w.key, QString()).toStdString(), (w.wrote ? w.value : QString()).toStdString())
                    << what << " [" << w.section.toStdString() << "] " << w.key.toStdString() << " " << when;
            }
        };
        expectWritten("kept");

        // The other lines keep their bytes; every line ends in CR LF once
        // written. The new keys' lines and the headers of their sections,
        // when a write had to add one, are the only others.
        QList<QByteArray> headers;
        for (const Write &w : writes)
            headers << "[" + gToCp932(w.section.trimmed()) + "]";
        const QByteArray written = dir.read(QStringLiteral("random.ini"));
        QList<QByteArray> rest;
        if (!written.isEmpty() || !bytes.isEmpty()) {
            ASSERT_TRUE(written.endsWith("\r\n")) << what;
            QList<QByteArray> parts = written.split('\n');
            parts.removeLast();   // after the last line's end
            for (const QByteArray &l : parts) {
                ASSERT_TRUE(l.endsWith('\r')) << what;
                const bool added = l.startsWith("zq=") || l.startsWith("zr=") || l.startsWith("zs=");
                if (!added && !headers.contains(l.chopped(1)))
                    rest << l.chopped(1);
            }
        }
        QByteArray b = bytes;
        b.replace("\r\n", "\n").replace('\r', '\n');
        if (b.endsWith('\n'))
            b.chop(1);
        QList<QByteArray> lines;
        if (!bytes.isEmpty())
            for (const QByteArray &l : b.split('\n'))
                if (!headers.contains(l))
                    lines << l;
        ASSERT_EQ(QByteArrayList(rest).join('|').toHex(' ').toStdString(),
                  QByteArrayList(lines).join('|').toHex(' ').toStdString())
            << what;

        const std::string kept = keptAnswers(path);
        ASSERT_EQ(kept, before) << what;
        ASSERT_EQ(freshAnswers(path), kept) << what;
        expectWritten("fresh");
    }
}

} // namespace
