// How the program's one 64 KiB segment is shared out. Read by the C++ layer
// and, as NASM definitions that the build takes from these lines, by the
// start-up code, so each is a plain #define of a number.
#pragma once

// Bytes kept below the stack top for the deepest call chain and the handlers.
#define DOS_STACK_RESERVE 2048
// Offset of the top-of-memory segment word in the program segment prefix.
#define DOS_PSP_MEMORY_TOP 0x02
