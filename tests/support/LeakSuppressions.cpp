// For the leak checker of sanitizer builds, in the tests that start the font
// configuration or SDL: fontconfig keeps blocks of the configuration it parses
// for the life of the process, and SDL keeps a block per thread it did not
// start itself (its error text) that nothing frees. Neither is ours.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\nleak:libSDL2\n";
}
