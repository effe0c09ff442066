// Csmith's header includes <string.h> and <assert.h>; its programs here
// call nothing of them, and there is no C library to give them.
#pragma once
