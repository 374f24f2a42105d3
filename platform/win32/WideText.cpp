// UTF-8 and UTF-16 through the system's converters; the command line split as
// the C runtime splits it.
#include "platform/win32/WideText.h"

#include "platform/win32/WindowsApi.h"

#include <shellapi.h>  // after the API it extends

namespace zb {

std::wstring Utf16(std::string_view utf8) {
  // The converter reports failure for a length of zero, so empty text returns early.
  if (utf8.empty()) return {};
  const int size = static_cast<int>(utf8.size());
  // With no output buffer the call only measures. The explicit size keeps a terminator out of the
  // count: a two-byte "é" gives length 1.
  const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
  std::wstring text(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, text.data(), length);
  return text;
}

std::string Utf8(std::wstring_view utf16) {
  if (utf16.empty()) return {};
  const int size = static_cast<int>(utf16.size());
  // The last two arguments must be null for CP_UTF8, or the call fails.
  const int length =
      WideCharToMultiByte(CP_UTF8, 0, utf16.data(), size, nullptr, 0, nullptr, nullptr);
  std::string text(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, utf16.data(), size, text.data(), length, nullptr, nullptr);
  return text;
}

std::vector<std::string> CommandLineArguments() {
  std::vector<std::string> arguments;
  int count = 0;
  LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
  // On failure the list is empty, without even argv[0].
  if (wide == nullptr) return arguments;
  for (int i = 0; i < count; ++i) arguments.push_back(Utf8(wide[i]));
  // The array and its strings are one block, freed once after every argument has been copied.
  LocalFree(wide);
  return arguments;
}

}  // namespace zb
