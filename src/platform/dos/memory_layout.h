// How the program's one 64 KiB segment is shared out. Read by the start-up
// code (as assembler input) and by the C++ layer, so these are macros.
#pragma once

// Bytes kept below the stack top for the deepest call chain and the handlers.
#define DOS_STACK_RESERVE 2048
// The least room between the data and the stack reserve that start-up
// accepts; below it the text space could not hold one report.
#define DOS_TEXT_SPACE_MINIMUM 512
// Offset of the top-of-memory segment word in the program segment prefix.
#define DOS_PSP_MEMORY_TOP 0x02
