#pragma once

// Binds the mail windows to their launchers: the mail account, the
// recipient groups and the sent mails (gShowMailAccount, gShowMailGroup,
// gShowMailSended), and registers the mail event's editor for kind 2.
void gBindMailDialogs();
