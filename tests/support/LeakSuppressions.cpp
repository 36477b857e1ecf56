// Linked into every test executable and into the sanitizer build of the game. The drawing
// library's font lookup keeps a process-wide cache it never frees; any vector picture that
// holds text (the coin's sign) makes it, and scene loads draw such pictures ahead of time.
// Nothing of ours is hidden by this.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
