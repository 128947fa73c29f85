/*
 * Keeps the request in one process-wide flag that starts false.
 */
#include "core/modQuitRequest.h"

namespace {
bool gQuitRequested = false;
}

void gSetQuitRequested(bool requested)
{
    gQuitRequested = requested;
}

bool gIsQuitRequested()
{
    return gQuitRequested;
}
