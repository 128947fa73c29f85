#pragma once

// The letters ("" or a block letter) that the entries of one logger number
// or serial number already hold in a list, found by that number: a list of
// many loggers checks a new entry against its own number's entries only.
// Two entries of one number conflict as gIsLoggerLetterConflict says.

#include "import/modCollectionList.h"

#include <QHash>
#include <QString>
#include <QVarLengthArray>

template <class Key>
class clsLoggerLetters
{
public:
    bool Conflicts(const Key &key, const QString &letter) const
    {
        const auto it = m_letters.constFind(key);
        if (it == m_letters.cend())
            return false;
        for (const QString &held : it.value())
            if (gIsLoggerLetterConflict(held, letter))
                return true;
        return false;
    }
    void Insert(const Key &key, const QString &letter) { m_letters[key].append(letter); }
    void Clear() { m_letters.clear(); }
    void Reserve(qsizetype n) { m_letters.reserve(n); }

private:
    QHash<Key, QVarLengthArray<QString, 2>> m_letters;
};
