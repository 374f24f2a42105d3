// The Wine prefix, its X server and the programs run in it.
#include "tests/windows/Wine.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace zb::wine {

namespace {

std::string FromEnvironment(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || *value == '\0')
    throw std::runtime_error(std::string(name) + " is not set: run scripts/test-windows.sh");
  return value;
}

// The menus' font as the desktop's settings hold it (a LOGFONTW): 9 points,
// regular, in IPA P Gothic, a Japanese face, as a Japanese Windows sets it.
// Wine rewrites the font links and substitutes of its own faces whenever a
// program of another code page starts (the game's is UTF-8), so a link from
// them would not last; the desktop's menu font does.
std::string JapaneseMenuFont() {
  std::string hex =
      "f4ffffff"
      "00000000"
      "00000000"
      "00000000"
      "90010000"  // -12 px, weight 400
      "00000001"
      "00000000";  // not italic, underlined or struck; default charset
  for (char c : std::string("IPAPGothic")) {
    const char digits[] = "0123456789abcdef";
    hex += digits[(c >> 4) & 0xF];
    hex += digits[c & 0xF];
    hex += "00";  // UTF-16, little end first
  }
  hex.resize(92 * 2, '0');  // the face name's 32 characters, padded with zeros
  return hex;
}

// Runs `argv` with `env` to its end; standard input from `input` when given.
TRun RunWith(std::vector<std::string> argv, const std::vector<std::string>& env,
             const std::string& input, std::chrono::milliseconds timeout) {
  std::vector<std::string> environment = env;
  if (!input.empty()) {
    // The shell only opens the file: the arguments reach the program untouched.
    argv.insert(argv.begin(), {"sh", "-c", "exec \"$@\" < \"$ZB_TEST_INPUT\"", "sh"});
    environment.push_back("ZB_TEST_INPUT=" + input);
  }
  e2e::TProcess process(argv, environment);
  TRun run;
  run.Code = process.Wait(timeout).value_or(-1);
  run.Out = process.Output();
  run.Err = process.Errors();
  return run;
}

}  // namespace

std::string WindowsProgram(const std::string& name) {
  return FromEnvironment("ZB_WINDOWS_BUILD") + "/" + name + ".exe";
}

std::string NativeTool(const std::string& name) {
  return FromEnvironment("ZB_NATIVE_BUILD") + "/" + name;
}

std::string SourceFile(const std::string& path) {
  return std::string(ZB_SOURCE_DIR) + "/" + path;
}

TRun RunNative(const std::vector<std::string>& argv, const std::string& input) {
  return RunWith(argv, {}, input, kDeadline);
}

TWine& TWine::Get() {
  static TWine* const wine = [] {
    auto* w = new TWine;
    ::testing::AddGlobalTestEnvironment(w);  // gtest owns it from here
    return w;
  }();
  return *wine;
}

namespace {
// Registers the environment before the tests run.
[[maybe_unused]] const TWine& kRegistered = TWine::Get();
}  // namespace

std::vector<std::string> TWine::Environment(const std::vector<std::string>& extra) const {
  std::vector<std::string> env{"WINEPREFIX=" + prefix_, "WINEDEBUG=-all",
                               // No .NET or HTML engine (Wine would offer to download them), and no
                               // entries in the desktop's menus for what the prefix holds.
                               "WINEDLLOVERRIDES=mscoree,mshtml=;winemenubuilder.exe=d",
                               "WINEARCH=win64", "DISPLAY=" + server_->Name(),
                               // Sound plays into nothing, paced as a device would be.
                               "SDL_AUDIODRIVER=dummy"};
  env.insert(env.end(), extra.begin(), extra.end());
  return env;
}

void TWine::SetUp() {
  server_ = std::make_unique<e2e::TXServer>(kScreenWidth, kScreenHeight);
  prefix_ = FromEnvironment("ZB_WINDOWS_BUILD") + "/test-wine-prefix";
  std::filesystem::remove_all(prefix_);
  Make();
}

void TWine::Make() {
  // One server for the whole run, started before anything else in the prefix:
  // every program then starts at once, and none meets a server that is still
  // starting or already ending (as the one wineboot starts does a few seconds
  // after it). The command returns once the server listens, leaving it in the
  // background; should the run end without its kill, it ends a minute later.
  std::filesystem::create_directories(prefix_);
  const TRun server = RunWith({"wineserver", "--persistent=60"}, Environment(), {}, kDeadline);
  if (server.Code != 0) throw std::runtime_error("wineserver did not start: " + server.Err);
  const TRun boot = RunWith({"wine", "wineboot", "--init"}, Environment(), {}, 180s);
  if (boot.Code != 0) throw std::runtime_error("wineboot failed: " + boot.Err);
  const TRun font = RunWith({"wine", "reg", "add", "HKCU\\Control Panel\\Desktop\\WindowMetrics",
                             "/v", "MenuFont", "/t", "REG_BINARY", "/d", JapaneseMenuFont(), "/f"},
                            Environment(), {}, kDeadline);
  if (font.Code != 0)
    throw std::runtime_error("cannot set a Japanese menu font (status " +
                             std::to_string(font.Code) + "): " + font.Out + font.Err);
}

void TWine::TearDown() {
  // The server saves the registry as it ends: the prefix goes once it has.
  RunWith({"wineserver", "--kill"}, Environment(), {}, kDeadline);
  RunWith({"wineserver", "--wait"}, Environment(), {}, kDeadline);
  std::error_code ignored;
  std::filesystem::remove_all(prefix_, ignored);
  server_.reset();
}

std::unique_ptr<e2e::TProcess> TWine::Start(const std::string& exe,
                                            const std::vector<std::string>& args,
                                            const std::vector<std::string>& extra_env) const {
  std::vector<std::string> argv{"wine", exe};
  argv.insert(argv.end(), args.begin(), args.end());
  return std::make_unique<e2e::TProcess>(argv, Environment(extra_env));
}

TRun TWine::Run(const std::string& exe, const std::vector<std::string>& args,
                const std::string& input) const {
  std::vector<std::string> argv{"wine", exe};
  argv.insert(argv.end(), args.begin(), args.end());
  return RunWith(argv, Environment(), input, 120s);
}

bool TWine::Reg(const std::vector<std::string>& args) const {
  std::vector<std::string> argv{"wine", "reg"};
  argv.insert(argv.end(), args.begin(), args.end());
  return RunWith(argv, Environment(), {}, kDeadline).Code == 0;
}

}  // namespace zb::wine
