#pragma once

// A long operation on the UI thread lets the windows paint and answer
// through gYieldToGui: it processes pending events at most once every
// 50 ms, however often it is called, so a loop over rows can call it on
// every step and stay as fast as without it.

void gYieldToGui();
// Processes pending events now and starts the 50 ms anew.
void gYieldToGuiNow();
