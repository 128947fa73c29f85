#pragma once

// Binds the web settings dialog to its launcher (gShowWebOption).

#include <functional>

// isDebugMode tells, each time the dialog opens, whether the in-house debug
// mode is on (the dialog then shows the output folder).
void gBindWebDialogs(std::function<bool()> isDebugMode);
