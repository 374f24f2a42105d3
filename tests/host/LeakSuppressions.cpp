// For the leak checker of sanitizer builds: fontconfig keeps blocks of the
// configuration it parses for the life of the process; they are not ours.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n";
}
