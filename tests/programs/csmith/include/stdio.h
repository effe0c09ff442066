// Csmith's programs print only where asked to at run time, which the
// programs here never are; without a C library the calls are left out.
#pragma once

#define printf(...) ((void)0)
