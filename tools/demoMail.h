#pragma once

// The demo's notification mail: the account (the SMTP sink that scripts/run
// starts on 127.0.0.1), a recipient group of two TO and one BCC address,
// and a mail event that sends the individual alarms and abnormal values of
// every demo sensor to that group.

#include <QString>

// The port the demo's account names and scripts/run's sink listens on.
constexpr int kDemoSmtpPort = 2525;

// Writes "mail_account.ini", "mail_group.ini" and the mail event (added to
// gEvents, whose list it saves) into the data folder set with gSetDataDir,
// for the sensors of gSensors and the alarm settings of gAlarm; "" on
// success, else what could not be written.
QString gWriteDemoMail();
