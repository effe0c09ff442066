// Csmith's header includes <string.h>, <math.h> and <assert.h>; its
// programs here call nothing of them, and there is no C library to give it.
#pragma once
