#pragma once

// The automatic-import settings ("自動取込設定" of the settings file): the
// four collection programs in their fixed order. The auto mode itself
// belongs to the main window (IsAutoModeEnabled).

#include "import/AutoImportProgram.h"

#include <array>
#include <cstddef>

struct AutoImportOption
{
    // The places of the programs in Programs.
    static constexpr std::size_t Corvane = 0;
    static constexpr std::size_t Halvix = 1;
    static constexpr std::size_t Cvn2 = 2;
    static constexpr std::size_t Pmr = 3;

    std::array<AutoImportProgram, 4> Programs;
};
