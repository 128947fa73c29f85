#pragma once

// Files made of random pieces for the tests that feed a reader whatever
// may come: up to `most` pieces, each drawn from `pieces`.

#include <QByteArray>

#include <random>
#include <span>

inline QByteArray gRandomPieces(std::mt19937 &random, std::span<const char *const> pieces, int most)
{
    QByteArray out;
    const int n = int(random() % unsigned(most + 1));
    for (int i = 0; i < n; ++i)
        out += pieces[random() % pieces.size()];
    return out;
}
