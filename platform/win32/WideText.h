// Text between the program's UTF-8 and the UTF-16 of the Windows API, and the
// command line as UTF-8 arguments whatever the system's code page.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zb {

std::wstring Utf16(std::string_view utf8);
std::string Utf8(std::wstring_view utf16);

// The program's arguments, argv[0] included, as UTF-8.
std::vector<std::string> CommandLineArguments();

}  // namespace zb
