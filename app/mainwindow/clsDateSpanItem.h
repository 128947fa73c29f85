#pragma once

// One interval between two consecutive measurement times, in minutes, and
// how often it occurred.

#include <QtGlobal>

struct clsDateSpanItem
{
    qint32 DateSpan = 0;
    qint32 Nums = 0;
};
