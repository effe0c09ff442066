// The two reasons a function is kept out of line, named apart: removing the
// first changes what a run-time error report says; removing the second only
// the size or the speed of the code.
#pragma once

// It passes its own return address to a report as the failing call's
// location: inlined, it would report its caller's caller. A test holds every
// function that reads its return address to it.
#define QUORVANE_REPORTS_CALLER [[gnu::noinline]]

// Kept a call for the DOS build's code, for its size or its registers; the
// comment at each use says which.
#define QUORVANE_OUT_OF_LINE [[gnu::noinline]]
