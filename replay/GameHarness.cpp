// The headless program: construction in the order the real one starts, and
// small drivers for the clock, the idle hook, repaints and recorded sounds.
#include "replay/GameHarness.h"

#include "app/MainForm.h"
#include "platform/forms/Repaint.h"
#include "storedform/StoredForm.h"

namespace zb {

TGameHarness::TGameHarness(std::uint32_t start_tick, int outer_width)
    : TGameHarness(FindStoredForm("TFORM1"), start_tick, outer_width) {}

TGameHarness::TGameHarness(std::span<const std::uint8_t> stored_form, std::uint32_t start_tick,
                           int outer_width)
    : Clock(start_tick), Application(Keys, Clock, Sounds), OuterWidth(outer_width) {
  Form = stored_form.empty() ? CreateMainForm(Application)  // says that none is carried
                             : CreateMainForm(Application, stored_form);
  Form->OuterWidthProvider([this] { return OuterWidth; });
  // The window appears: the window system paints all of it.
  RepaintAll();
}

bool TGameHarness::Repaint(const TRect& area) {
  return RepaintExposed(*Form, area);
}

void TGameHarness::Idle(std::uint32_t ms) {
  Clock.Advance(ms);
  Application.DoIdle();
}

void TGameHarness::RunFrames(int frames) {
  for (int i = 0; i < frames; ++i) Idle(12);
}

void TGameHarness::FillGrid(std::int32_t value) {
  for (auto& row : Form->Blocks) row.fill(value);
}

int TGameHarness::PlayerOf(const TPlayedSound& sound) const {
  const TWavePlayer* players[] = {Form->WavePlayer1, Form->WavePlayer2, Form->WavePlayer3};
  for (int i = 0; i < 3; ++i)
    if (sound.Image != nullptr && sound.Image == players[i]->Wave()->Memory()) return i + 1;
  return 0;
}

std::string TGameHarness::PlayedPlayers() const {
  std::string out;
  for (const TPlayedSound& s : Sounds.Played()) out += static_cast<char>('0' + PlayerOf(s));
  return out;
}

std::string TGameHarness::Looks() const {
  std::string out;
  for (const TImage* image : {Form->Image1, Form->Image2, Form->Image3, Form->Image4})
    out += image->Visible() ? '1' : '0';
  return out;
}

}  // namespace zb
