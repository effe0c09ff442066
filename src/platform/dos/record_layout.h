// Where the hand-written assembly finds the fields of the records it shares
// with the C++ layer, which record_layout.cpp holds against each record.
// NASM takes them, as definitions that the build reads from these lines, so
// each is a plain #define of a number.
#pragma once

// platform::CriticalError, which the critical-error handler fills.
#define DOS_CRITICAL_PENDING 0
#define DOS_CRITICAL_ON_DISK 1
#define DOS_CRITICAL_CODE 2

// platform::dos_version, a version_number, as the critical-error handler
// compares it: 3.10, the first DOS that carries out Fail.
#define DOS_VERSION_FIRST_WITH_FAIL 0x030A
