// Qt is built without frame pointers, so the sanitizers' fast unwinder stops at
// the first Qt frame of an allocation. The game unwinds fully instead, so that a
// leak inside Qt shows which of its libraries made it and lsan.supp can name it.
extern "C" const char* __asan_default_options() { return "fast_unwind_on_malloc=0"; }
