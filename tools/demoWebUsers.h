#pragma once

#include <QString>

// The web users of the demo: "user.config" with two users of two groups,
// group 1 named, and the first data type of the first sensor with more than
// one closed to group 1, so that the web settings open on filled pages.
// Call after the sensors exist and before the settings are written; "" on
// success, else what failed.
QString gDemoWebUsers();
