#pragma once

// Start-up loading of the custom-graph side, in one call: the custom-graph
// folders (gCustomGraphFolders), the list of custom graphs (gCustomGraphs),
// then every custom graph's own settings in list order. Stops at the first
// step that returns False and gives False; what was loaded before stays.
// Logs nothing itself and traps nothing. Pages are not loaded here.
bool gLoadAllGraphItems();
