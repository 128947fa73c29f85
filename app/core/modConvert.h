#pragma once

// The conversions of texts, numbers, dates and screen units, each in the
// header of its subject.

#include "core/modCp932.h"
#include "core/modDateText.h"
#include "core/modNumberText.h"
#include "core/modScreenUnits.h"
#include "core/modTextLines.h"
