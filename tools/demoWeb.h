#pragma once

#include <QString>

// Web-service mode for the demo: the web folder "web/" beside the data
// folder (made here, as the run never makes it), so that every automatic
// cycle writes the viewer's files there. Call before the settings are
// written.
void gDemoWeb(const QString &dataDir);
