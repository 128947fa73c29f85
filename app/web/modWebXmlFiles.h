#pragma once

// The three XML files of the web viewer in the web folder: "web_title.xml"
// (title and delay notice), "lumo.xml" (alarm state, published folders,
// sensors and custom graphs) and "alarm_log.xml" (the alarm history). Each
// call rewrites its file whole; failures go to the debug log.

void myCreateXml_WebTitle();
void myCreateXml_Lumo();
void myCreateXml_AlarmLog();
