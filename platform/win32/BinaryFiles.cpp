// Every Windows program's files and standard streams in binary mode, set as the
// program starts: the programs write the same bytes as on Linux (a line ends
// with "\n", not "\r\n"), so that traces, recordings and forms are the same
// files on both systems. Built into each program, not a library: nothing
// calls it.
#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <cstdlib>

namespace {

bool BinaryFromTheStart() {
  _fmode = _O_BINARY;  // files opened from now on
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  return true;
}

[[maybe_unused]] const bool kBinary = BinaryFromTheStart();

}  // namespace
