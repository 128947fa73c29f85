#pragma once

// The names of numbered sections and keys of a settings file, the prefix
// followed by the number in decimal ("SensorNum3", "Col_12", "Upper2"). A
// name is made the first time its number is asked for and kept, so that a
// loader reading the same numbered names for every sensor makes no string
// for them (and the file's reader knows a kept section name again by its
// characters' address). An object is used by one thread at a time: a
// loader keeps its own as a thread_local.

#include <QString>
#include <QStringView>

#include <memory>
#include <vector>

// A loader's thread_local table, reached at each use without a call: every
// library of the program is linked into it (none is opened later), so its
// thread-local data lies in each thread's static block.
#define KV_LOADER_THREAD_LOCAL [[gnu::tls_model("initial-exec")]] thread_local

class clsIndexedNames
{
public:
    explicit clsIndexedNames(QStringView prefix) : m_prefix(prefix.toString()) {}

    // The name of number n, valid while the object lives; a number beyond
    // the kept ones (negative, or above kMaxKept) gives a name valid until
    // the next call.
    const QString &operator()(qint64 n)
    {
        if (n >= 0 && n < qint64(m_names.size()))
            return *m_names[size_t(n)];
        return myMake(n);
    }

    static constexpr qint64 kMaxKept = 65536;

private:
    const QString &myMake(qint64 n);

    QString m_prefix;
    // The name of number i at i, each in its own place, so that a name
    // handed out stays where it is while more are made.
    std::vector<std::unique_ptr<const QString>> m_names;
    QString m_other;
};
