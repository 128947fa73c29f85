#include "alarm/clsAlarmItem.h"
