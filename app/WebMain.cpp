// The game in a web page: the main window created from the stored form the
// program carries, with the page's keyboard, clock and sound, every game
// recorded in memory as the desktop's --record writes it, a recording played
// back as --play does, and the entry points the page's script calls
// (page/page.js) and the calls it answers.
#include <emscripten.h>

#include <cstdint>
#include <cstdio>
#include <exception>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/Form1.h"
#include "app/MainForm.h"
#include "game/Tuning.h"
#include "platform/forms/GameInput.h"
#include "platform/services/DesktopPad.h"
#include "platform/web/PageClock.h"
#include "platform/web/PageKeyboard.h"
#include "platform/web/PageSession.h"
#include "platform/web/PageWaveOutput.h"
#include "replay/GamePlayer.h"
#include "replay/MemoryRecording.h"
#include "replay/ReplayScript.h"
#include "replay/ServiceTaps.h"
#include "replay/SessionSources.h"

// ---- The calls the page's script answers (Module.zbPage in page.js) ---------

// The browser's monotonic clock in milliseconds, from the page's time origin.
EM_JS(double, zb_page_now, (), { return performance.timeOrigin + performance.now(); });

EM_JS(void, zb_page_show_pixels, (int x, int y, int w, int h, const std::uint8_t* rgba), {
  Module.zbPage.showPixels(
      x, y, new ImageData(new Uint8ClampedArray(HEAPU8.buffer, rgba, w * h * 4), w, h));
});

EM_JS(void, zb_page_show_menu, (const char* json),
      { Module.zbPage.showMenu(JSON.parse(UTF8ToString(json))); });

EM_JS(void, zb_page_show_ended, (), { Module.zbPage.showEnded(); });

EM_JS(void, zb_page_set_title, (const char* caption),
      { Module.zbPage.setTitle(UTF8ToString(caption)); });

EM_JS(void, zb_page_set_client_size, (int w, int h), { Module.zbPage.setClientSize(w, h); });

EM_JS(void, zb_page_set_icon, (int w, int h, const std::uint8_t* rgba), {
  Module.zbPage.setIcon(
      new ImageData(new Uint8ClampedArray(HEAPU8.slice(rgba, rgba + w * h * 4)), w, h));
});

EM_JS(void, zb_page_load_sound,
      (int id, int rate, const float* left, const float* right, int frames), {
        Module.zbPage.loadSound(id, rate, HEAPF32.slice(left >> 2, (left >> 2) + frames),
                                HEAPF32.slice(right >> 2, (right >> 2) + frames));
      });

EM_JS(void, zb_page_play_sound, (int id), { Module.zbPage.playSound(id); });
EM_JS(void, zb_page_stop_sound, (), { Module.zbPage.stopSound(); });
EM_JS(void, zb_page_unload_sound, (int id), { Module.zbPage.unloadSound(id); });

EM_JS(void, zb_page_name_sound, (int id, const char* name),
      { Module.zbPage.nameSound(id, UTF8ToString(name)); });

namespace zb {
namespace {

class TScriptView final : public IPageView {
 public:
  void ShowPixels(int x, int y, int w, int h, const std::uint8_t* rgba) override {
    zb_page_show_pixels(x, y, w, h, rgba);
  }
  void ShowMenu(const std::string& menu) override { zb_page_show_menu(menu.c_str()); }
  void ShowEnded() override { zb_page_show_ended(); }
};

class TScriptAudio final : public IPageAudio {
 public:
  void Load(int id, int rate, const float* left, const float* right, std::size_t frames) override {
    zb_page_load_sound(id, rate, left, right, static_cast<int>(frames));
  }
  void Play(int id) override { zb_page_play_sound(id); }
  void Stop() override { zb_page_stop_sound(); }
  void Unload(int id) override { zb_page_unload_sound(id); }
};

// The whole program, alive as long as the page, or until a recording opened
// in the page starts a fresh one. The game reads its keys and clock through
// the session's sources (a recording's while one plays back) and the taps the
// recorder reads, as on the desktop.
struct TWebGame {
  TPageKeyboard Keyboard;
  TPageClock Clock{[] { return zb_page_now(); }};
  TScriptAudio Audio;
  TPageWaveOutput Wave{Audio};
  TSessionSources Sources{Keyboard, Clock};
  TServiceTaps Taps{Sources, Sources, Wave};
  TApplication Application{Taps, Taps, Taps};
  TScriptView View;
  std::unique_ptr<TForm1> Form;
  std::unique_ptr<TPageSession> Session;
  // The door's order: the page's inputs → the player → the recording → the
  // form. The player is made before the recording, so that the outer width the
  // recording pins is the played one; it reaches the recording through a relay.
  std::optional<TGamePlayer> Player;
  std::optional<TInputRelay> ToRecording;
  std::optional<TMemoryRecording> Recording;
};

std::unique_ptr<TWebGame> game;

// The last recording taken out of the game, and a recording file on its way in.
std::string saved_recording;
std::string opened_recording;
std::string recording_error;

// The window icon as the page's icon: its colours with its own transparency.
void ShowIcon(const TIcon& icon) {
  const TPixelSurface& s = icon.Surface();
  if (s.Empty()) return;
  const std::vector<std::uint8_t>& opaque = icon.Opaque();
  const std::size_t count = static_cast<std::size_t>(s.Width()) * s.Height();
  std::vector<std::uint8_t> rgba(count * 4);
  for (std::size_t i = 0; i < count; ++i) {
    const TColor c = s.Data()[i];
    rgba[i * 4 + 0] = static_cast<std::uint8_t>(GetRValue(c));
    rgba[i * 4 + 1] = static_cast<std::uint8_t>(GetGValue(c));
    rgba[i * 4 + 2] = static_cast<std::uint8_t>(GetBValue(c));
    rgba[i * 4 + 3] = opaque.size() == count ? opaque[i] : 0xFF;
  }
  zb_page_set_icon(s.Width(), s.Height(), rgba.data());
}

// The players' names on the page's sounds, for the page's status.
void NameSounds(TWebGame& g) {
  for (TWavePlayer* player : {g.Form->WavePlayer1, g.Form->WavePlayer2, g.Form->WavePlayer3}) {
    const TWaveData& wave = *player->Wave();
    const int id = g.Wave.IdOf(wave.Memory(), static_cast<std::size_t>(wave.Size()));
    if (id >= 0) zb_page_name_sound(id, player->Name().c_str());
  }
}

// A new game: the main window from the stored form, its page session, the
// recording of everything played, and `script` played back first if given.
// Raises the stored form's errors.
std::unique_ptr<TWebGame> MakeGame(std::optional<TReplayScript> script) {
  auto g = std::make_unique<TWebGame>();
  g->Form = CreateMainForm(g->Application);
  zb_page_set_title(g->Form->Caption().c_str());
  zb_page_set_client_size(g->Form->ClientWidth(), g->Form->ClientHeight());
  ShowIcon(*g->Form->Icon());
  NameSounds(*g);
  g->Session = std::make_unique<TPageSession>(*g->Form, g->Application, g->Keyboard, g->Clock,
                                              g->View, FramePeriod);
  TForm1& form = *g->Form;
  g->Session->SteerBar([&form] { return form.BarX + BarWidth / 2; }, BarStep / 2);
  auto now_us = [&clock = g->Clock] { return clock.NowMicroseconds(); };
  if (script) {
    g->ToRecording.emplace(g->Session->Direct());
    g->Player.emplace(*g->ToRecording, form, g->Sources, std::move(*script));
  }
  g->Recording.emplace(g->Session->Direct(), form, g->Taps, g->Sources, now_us);
  if (g->Player) {
    g->ToRecording->LeadTo(g->Recording->Door());
    g->Session->LeadTo(*g->Player);
    g->Session->PollInputs([&player = *g->Player, now_us] { return player.Poll(now_us()); });
    g->Player->Start(now_us());
  } else {
    g->Session->LeadTo(g->Recording->Door());
  }
  return g;
}

// Starts a fresh game in place of the one running, which goes first with its
// sounds; the page's focus is kept.
void Restart(std::optional<TReplayScript> script) {
  const bool focused = game && game->Keyboard.Focused();
  game.reset();
  game = MakeGame(std::move(script));
  game->Session->Focus(focused);
  game->Session->Start();
}

// The arrow keys held, by a key, a pad or a finger, as a replay script says them.
const char* Arrows(TPageKeyboard& keyboard) {
  const bool left = keyboard.GetKeyState(VK_LEFT) < 0;
  const bool right = keyboard.GetKeyState(VK_RIGHT) < 0;
  return left ? (right ? "LR" : "L") : (right ? "R" : "-");
}

}  // namespace
}  // namespace zb

using zb::game;
using zb::opened_recording;
using zb::recording_error;
using zb::saved_recording;

extern "C" {

// Creates the main window and paints it. Returns 0, or 1 when the stored form
// cannot be read (the reason goes to the console).
EMSCRIPTEN_KEEPALIVE int zb_start() {
  if (game) return 0;
  try {
    zb::Restart(std::nullopt);
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "zorumi-block: %s\n", e.what());
    return 1;
  }
}

// Milliseconds until the page's timer is to call zb_frame, rounded up; -1: no timer.
EMSCRIPTEN_KEEPALIVE double zb_wait() {
  if (!game) return -1;
  const std::optional<std::int64_t> us = game->Session->Wait();
  if (!us) return -1;
  return static_cast<double>((*us + 999) / 1000);
}

// The game's frame period in milliseconds: the page sets the timer for the
// next frame as a frame begins, a period ahead.
EMSCRIPTEN_KEEPALIVE int zb_period() {
  return static_cast<int>(zb::FramePeriod);
}

EMSCRIPTEN_KEEPALIVE void zb_frame() {
  if (game) game->Session->Frame();
}

EMSCRIPTEN_KEEPALIVE int zb_key(const char* code, int down, int modifiers) {
  return game && game->Session->Key(code, down != 0, modifiers) ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE void zb_focus(int focused) {
  if (game) game->Session->Focus(focused != 0);
}

EMSCRIPTEN_KEEPALIVE void zb_mouse_move(int buttons, int modifiers, int x, int y) {
  if (game) game->Session->MouseMove(buttons, modifiers, x, y);
}

EMSCRIPTEN_KEEPALIVE void zb_mouse_down(int button, int buttons, int modifiers, int x, int y) {
  if (game) game->Session->MouseDown(button, buttons, modifiers, x, y);
}

EMSCRIPTEN_KEEPALIVE void zb_menu_pick(int id) {
  if (game) game->Session->PickMenuItem(id);
}

EMSCRIPTEN_KEEPALIVE void zb_menu_open(int open) {
  if (game) game->Session->SetMenuOpen(open != 0);
}

// A finger on the page at client pixels: down (with whether it is on the
// playfield), moved, lifted.
EMSCRIPTEN_KEEPALIVE void zb_touch_start(int id, int x, int y, int on_playfield) {
  if (game) game->Session->TouchStart(id, x, y, on_playfield != 0);
}

EMSCRIPTEN_KEEPALIVE void zb_touch_move(int id, int x) {
  if (game) game->Session->TouchMove(id, x);
}

EMSCRIPTEN_KEEPALIVE void zb_touch_end(int id) {
  if (game) game->Session->TouchEnd(id);
}

// The gamepads' combined state as bits, the page's reading of them: 1 left,
// 2 right, 4 up, 8 down, 16 the press button, 32 start.
EMSCRIPTEN_KEEPALIVE void zb_pad(int bits) {
  if (!game) return;
  const zb::TPadState state{.Left = (bits & 1) != 0,
                            .Right = (bits & 2) != 0,
                            .Up = (bits & 4) != 0,
                            .Down = (bits & 8) != 0,
                            .Press = (bits & 16) != 0,
                            .Start = (bits & 32) != 0};
  game->Session->Pad(state);
}

// 1 while a game is under way.
EMSCRIPTEN_KEEPALIVE int zb_playing() {
  return game && game->Session->Playing() ? 1 : 0;
}

// The recording played back: 0 none, 1 playing, 2 at its end (waiting for the
// player), 3 gone on live.
EMSCRIPTEN_KEEPALIVE int zb_playback() {
  if (!game || !game->Player) return 0;
  switch (game->Player->State()) {
    case zb::TGamePlayer::TState::Playing:
      return 1;
    case zb::TGamePlayer::TState::Waiting:
      return 2;
    case zb::TGamePlayer::TState::Live:
      return 3;
  }
  return 0;
}

// Takes the game played so far out as a recording, ending on its final line:
// its text is then at zb_saved_recording, zb_saved_recording_size bytes long.
// Returns 0, or 1 when the recording outgrew its room.
EMSCRIPTEN_KEEPALIVE int zb_save_recording() {
  saved_recording.clear();
  if (!game) return 1;
  std::optional<std::string> text = game->Recording->SoFar();
  if (!text) return 1;
  saved_recording = std::move(*text);
  return 0;
}

EMSCRIPTEN_KEEPALIVE const char* zb_saved_recording() {
  return saved_recording.data();
}

EMSCRIPTEN_KEEPALIVE double zb_saved_recording_size() {
  return static_cast<double>(saved_recording.size());
}

// Room for a recording file of `size` bytes, which the page copies in before
// zb_open_recording; null for a file larger than a recording can be.
EMSCRIPTEN_KEEPALIVE char* zb_recording_buffer(double size) {
  opened_recording.clear();
  if (!(size >= 0 && size <= static_cast<double>(zb::TMemoryRecording::kMaxBytes))) return nullptr;
  opened_recording.resize(static_cast<std::size_t>(size));
  return opened_recording.data();
}

// Reads the recording in the buffer with the replay script's own reader and,
// when it is one, starts a fresh game that plays it back. Returns "" then, or
// what is wrong with it ("line N: ..."), the game running on untouched.
EMSCRIPTEN_KEEPALIVE const char* zb_open_recording() {
  zb::TReplayScript script;
  std::istringstream in(std::move(opened_recording));
  opened_recording.clear();
  if (const auto failure = zb::ReadReplayScript(in, script)) {
    recording_error = "line " + std::to_string(failure->LineNumber) + ": " + failure->Message;
    return recording_error.c_str();
  }
  try {
    zb::Restart(std::move(script));
  } catch (const std::exception& e) {
    recording_error = e.what();
    return recording_error.c_str();
  }
  return "";
}

EMSCRIPTEN_KEEPALIVE double zb_frames() {
  return game ? static_cast<double>(game->Session->Frames()) : 0;
}

// The game's state in a few numbers, as JSON, for the page's status object.
EMSCRIPTEN_KEEPALIVE const char* zb_state() {
  static std::string json;
  if (!game) return "null";
  const zb::TForm1& f = *game->Form;
  json = "{\"stage\":" + std::to_string(f.Stage) + ",\"score\":" + std::to_string(f.Score) +
         ",\"hiScore\":" + std::to_string(f.HiScore) + ",\"lives\":" + std::to_string(f.Lives) +
         ",\"ballX\":" + std::to_string(f.BallX) + ",\"ballY\":" + std::to_string(f.BallY) +
         ",\"barX\":" + std::to_string(f.BarX) + ",\"gameOvers\":" + std::to_string(f.GameOvers) +
         ",\"playing\":" + (f.IdleHandlerInstalled() ? "true" : "false") +
         ",\"startEnabled\":" + (f.GameStart1->Enabled() ? "true" : "false") +
         ",\"ended\":" + (game->Session->Ended() ? "true" : "false") + ",\"arrows\":\"" +
         zb::Arrows(game->Keyboard) + "\"}";
  return json.c_str();
}

}  // extern "C"
