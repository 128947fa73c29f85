/*
 * Defines the single process-wide set of dialog arguments, initially empty strings.
 */
#include "core/clsDlgArgs.h"

clsDlgArgs gDlgArgs;
