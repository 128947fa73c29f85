#pragma once

// The web viewer's output, written by the automatic cycle in web-service
// mode. Until the viewer's pages are built it writes nothing and leaves one
// debug line, so that a cycle shows where the output would run.
void gExecWebOutput();
