// The run-time error numbers that the DOS layer's fault handlers hand to
// quorvane_fault. The runtime's list of errors takes them from here, and
// NASM too, as definitions that the build reads from these lines, so each
// is a plain #define of a number.
#pragma once

#define FAULT_OVERFLOW 6
#define FAULT_DIVISION_BY_ZERO 11
