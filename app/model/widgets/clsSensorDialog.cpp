/*
 * Defines the destructor of the sensor dialogs' common base class.
 */
#include "model/widgets/clsSensorDialog.h"

clsSensorDialog::~clsSensorDialog() = default;
