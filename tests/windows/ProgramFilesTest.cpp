// What the Windows build delivers, read from its files: each program imports
// only DLLs that every Windows 10 and 11 has; the game carries its icon, a
// version and a manifest that declares per-monitor DPI awareness, and is a
// windowed program; the zip holds the program, the README and the licences;
// the program's messages reach the console it was started from.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/TestFiles.h"
#include "tests/windows/Wine.h"

namespace zb::wine {
namespace {

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// The DLLs a program imports, as the cross toolchain's objdump lists them.
std::set<std::string> ImportedDlls(const std::string& exe) {
  const TRun dump = RunNative({"x86_64-w64-mingw32-objdump", "-p", exe});
  EXPECT_EQ(dump.Code, 0) << dump.Err;
  std::set<std::string> dlls;
  std::istringstream lines(dump.Out);
  for (std::string line; std::getline(lines, line);) {
    const std::size_t at = line.find("DLL Name: ");
    if (at != std::string::npos) dlls.insert(Lower(line.substr(at + 10)));
  }
  return dlls;
}

TEST(WindowsPrograms, ImportOnlyDllsThatEveryWindowsHas) {
  // Windows' own system DLLs: no compiler runtime, SDL2 or JPEG DLL beside the program.
  const std::set<std::string> system = {
      "advapi32.dll", "gdi32.dll",    "imm32.dll",   "kernel32.dll", "msvcrt.dll",  "ole32.dll",
      "oleaut32.dll", "setupapi.dll", "shell32.dll", "user32.dll",   "version.dll", "winmm.dll"};
  for (const char* program : {"zorumi-block", "zorumi-replay", "zorumi-form"}) {
    SCOPED_TRACE(program);
    const std::set<std::string> dlls = ImportedDlls(WindowsProgram(program));
    EXPECT_TRUE(dlls.contains("kernel32.dll"));
    for (const std::string& dll : dlls) EXPECT_TRUE(system.contains(dll)) << dll;
  }
}

TEST(WindowsPrograms, TheGameIsAWindowedProgramWithItsIconVersionAndManifest) {
  const std::string exe = WindowsProgram("zorumi-block");
  const TRun header = RunNative({"x86_64-w64-mingw32-objdump", "-p", exe});
  EXPECT_NE(header.Out.find("Subsystem\t\t00000002\t(Windows GUI)"), std::string::npos);
  // The resources as the resource compiler reads them back from the program:
  // the icon in four sizes, the version, the manifest (id 1, type 24).
  const TRun resources =
      RunNative({"x86_64-w64-mingw32-windres", "--input-format=coff", "-i", exe, "-O", "rc"});
  ASSERT_EQ(resources.Code, 0) << resources.Err;
  for (const char* part :
       {"1 14 /* RT_GROUP_ICON */", "/* Has 4 elements.  */", "1 VERSIONINFO",
        "VALUE \"ProductVersion\", \"" ZB_VERSION "\"", "1 24 /* RT_MANIFEST */"})
    EXPECT_NE(resources.Out.find(part), std::string::npos) << part;
  // The manifest is kept as it is written: its settings are in the program's bytes.
  const test::Bytes bytes = test::ReadFileBytes(exe);
  const std::string program(bytes.begin(), bytes.end());
  for (const char* setting : {">true/pm</dpiAware>", ">PerMonitorV2,PerMonitor</dpiAwareness>",
                              ">UTF-8</activeCodePage>", "level=\"asInvoker\""})
    EXPECT_NE(program.find(setting), std::string::npos) << setting;
}

TEST(WindowsPrograms, TheZipHoldsTheProgramTheReadmeAndTheLicences) {
  const std::string program = WindowsProgram("zorumi-block");
  const std::string zip =
      program.substr(0, program.rfind('/') + 1) + "zorumi-block-" ZB_VERSION "-windows-x64.zip";
  const TRun list = RunNative({"cmake", "-E", "tar", "tf", zip});
  ASSERT_EQ(list.Code, 0) << list.Err;
  const std::string folder = "zorumi-block-" ZB_VERSION "-windows-x64/";
  for (const std::string file :
       {"zorumi-block.exe", "README.txt", "licenses/SDL2.txt", "licenses/libjpeg-turbo.md",
        "licenses/mingw-w64-runtime.txt", "licenses/gcc-runtime.txt"})
    EXPECT_NE(list.Out.find(folder + file + "\n"), std::string::npos) << file;
}

TEST(WindowsPrograms, TheGamesMessagesReachTheConsoleItWasStartedFrom) {
  const std::string game = WindowsProgram("zorumi-block");
  const TRun version = TWine::Get().Run(game, {"--version"});
  EXPECT_EQ(version.Code, 0);
  EXPECT_EQ(version.Out, "zorumi-block " ZB_VERSION "\n");
  const TRun help = TWine::Get().Run(game, {"--help"});
  EXPECT_EQ(help.Code, 0);
  EXPECT_NE(help.Out.find("the monitor's scale"), std::string::npos) << help.Out;
  const TRun usage = TWine::Get().Run(game, {"--scale", "9"});
  EXPECT_EQ(usage.Code, 2);
  EXPECT_TRUE(usage.Err.starts_with("usage: zorumi-block ")) << usage.Err;
  const TRun unreadable = TWine::Get().Run(game, {"--play", "no-such-recording.rec"});
  EXPECT_EQ(unreadable.Code, 1);
  EXPECT_EQ(unreadable.Err, "zorumi-block: cannot read no-such-recording.rec\n");
}

}  // namespace
}  // namespace zb::wine
