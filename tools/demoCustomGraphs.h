#pragma once

// The demo's custom graphs: a custom-graph folder with two custom graphs of
// the demo sensors, one in one column and one in two columns, and the
// custom-graph window's "graphmain.ini" set to open on the two-column one.
// Run after the sensors are saved. False with a line on stderr on failure.
bool gWriteDemoCustomGraphs();
