#pragma once

// The runner of the contact-output and warning-light events.

class clsEvent;

// Shows "「<Name>」イベントの実行中．．．" as the second progress line, opens
// the device with a driver on the main window's port (gGetPortCtl) and
// writes the pattern of every setting that fires (modEventFire.h), each
// after a 500 ms wait that keeps the interface served. A failed open or a
// pattern that fails three times writes one type-98 history line
// "イベント通信エラー：" + the driver's message; the other patterns still
// go. The port is closed at the end, also when the port control throws
// (the error then goes on to the alarm pass). event is a clsEventPhc.
void gEventPhcExec(clsEvent &event);
