// Where the hand-written assembly finds the fields of the records it shares
// with the C++ layer, which holds each against its record
// (static_assert(offsetof ...)). NASM takes them, as definitions that the
// build reads from these lines, so each is a plain #define of a number.
#pragma once

// platform::CriticalError, which the critical-error handler fills.
#define DOS_CRITICAL_PENDING 0
#define DOS_CRITICAL_ON_DISK 1
#define DOS_CRITICAL_CODE 2
