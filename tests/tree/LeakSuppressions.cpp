// Fontconfig, which pango loads to find fonts, keeps its configuration and caches until the
// process ends; the leak checker is told not to report them. Nothing of ours is suppressed.
extern "C" __attribute__((visibility("default"), used)) const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig\n";
}
