// Global objects with destructors register them at start-up. The program
// ends only through DOS, which takes back all of its memory, so there is
// nothing for them to give back and nothing is kept.
extern "C" {

void* __dso_handle = nullptr;

int __cxa_atexit(void (*)(void*), void*, void*) {
  return 0;
}
}
