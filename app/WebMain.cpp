// The game in a web page: the main window created from the stored form the
// program carries, with the page's keyboard, clock and sound, and the entry
// points the page's script calls (page/page.js) and the calls it answers.
#include <emscripten.h>

#include <cstdint>
#include <cstdio>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "app/Form1.h"
#include "app/MainForm.h"
#include "game/Tuning.h"
#include "platform/web/PageClock.h"
#include "platform/web/PageKeyboard.h"
#include "platform/web/PageSession.h"
#include "platform/web/PageWaveOutput.h"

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

// The whole program, alive as long as the page.
struct TWebGame {
  TPageKeyboard Keyboard;
  TPageClock Clock{[] { return zb_page_now(); }};
  TScriptAudio Audio;
  TPageWaveOutput Wave{Audio};
  TApplication Application{Keyboard, Clock, Wave};
  TScriptView View;
  std::unique_ptr<TForm1> Form;
  std::unique_ptr<TPageSession> Session;
};

std::unique_ptr<TWebGame> game;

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

}  // namespace
}  // namespace zb

using zb::game;

extern "C" {

// Creates the main window and paints it. Returns 0, or 1 when the stored form
// cannot be read (the reason goes to the console).
EMSCRIPTEN_KEEPALIVE int zb_start() {
  if (game) return 0;
  try {
    auto g = std::make_unique<zb::TWebGame>();
    g->Form = zb::CreateMainForm(g->Application);
    zb_page_set_title(g->Form->Caption().c_str());
    zb_page_set_client_size(g->Form->ClientWidth(), g->Form->ClientHeight());
    zb::ShowIcon(*g->Form->Icon());
    zb::NameSounds(*g);
    g->Session = std::make_unique<zb::TPageSession>(*g->Form, g->Application, g->Keyboard, g->Clock,
                                                    g->View, zb::FramePeriod);
    game = std::move(g);
    game->Session->Start();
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
         ",\"ended\":" + (game->Session->Ended() ? "true" : "false") + "}";
  return json.c_str();
}

}  // extern "C"
