#pragma once

// The demo's notification mail: the account (the SMTP sink that scripts/run
// starts on 127.0.0.1), and a recipient group of two TO and one BCC
// address.

#include <QString>

// The port the demo's account names and scripts/run's sink listens on.
constexpr int kDemoSmtpPort = 2525;

// Writes "mail_account.ini" and "mail_group.ini" into the data folder set
// with gSetDataDir; "" on success, else what could not be written.
QString gWriteDemoMail();
