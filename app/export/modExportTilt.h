#pragma once

// What the ZEL and TALVEN exports need of a ground tilt meter: the factor
// that turns its stored angle unit into seconds of arc.

#include <optional>

class clsSensor;

// 3600 for degrees (unit 0), 60 for minutes (1), 1 for any other unit;
// nullopt for a sensor that is no ground tilt meter.
std::optional<double> gGroundTiltUnitFactor(const clsSensor &sensor);
