// Csmith's safe_math.h names fabs and fabsf in its floating-point helpers,
// which the programs here (csmith's default, no floating point) never
// call; declared, so that the helpers compile without a C library.
#pragma once

double fabs(double value);
float fabsf(float value);
