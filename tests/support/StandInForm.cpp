// The main window put together in code: picture controls, menu, image lists,
// bitmap strips and wave players as the stored form holds them.
#include "tests/support/StandInForm.h"

#include "platform/Streams.h"
#include "tests/support/StandInPictures.h"
#include "tests/support/StandInSounds.h"

namespace zb {

namespace {

template <class T>
T* Create(TForm1& form, const char* name) {
  T* c = new T(&form);
  c->SetName(name);
  return c;
}

void CreateImage(TForm1& form, const char* name, int top, bool visible, bool highlighted) {
  auto* image = Create<TImage>(form, name);
  image->SetParentComponent(&form);
  image->SetBounds(150, top, 200, 40);
  image->SetEnabled(false);  // the mouse reaches the window through it
  image->SetVisible(visible);
  image->Picture()->SetGraphic(MakeStandInButton(highlighted));
}

TImageList* CreateImageList(TForm1& form, const char* name, int width, int height, bool masked) {
  auto* list = Create<TImageList>(form, name);
  list->SetWidth(width);
  list->SetHeight(height);
  list->SetMasked(masked);
  return list;
}

void CreateBitmapList(TForm1& form, const char* name, std::unique_ptr<TBitmap> picture) {
  auto* strip = Create<TBitmapList>(form, name);
  strip->SetBitmap(picture.get());
  strip->SetNumImages(1);
  strip->SetTransparent(false);
}

void CreateWavePlayer(TForm1& form, const char* name, int samples, int half_period) {
  auto* player = Create<TWavePlayer>(form, name);
  TMemoryStream image(MakeStandInWave(samples, half_period));
  player->Wave()->ReadData(image);
}

TNotifyEvent Handler(const TForm1& form, const char* name) {
  return std::get<TNotifyEvent>(*form.FindMethod(name));
}

}  // namespace

std::unique_ptr<TForm1> BuildStandInForm(TApplication& application) {
  auto form = std::make_unique<TForm1>(application);
  TForm1& f = *form;
  f.SetName("Form1");

  // The window's properties, in the order the stored form gives them.
  f.SetLeft(193);
  f.SetTop(106);
  f.SetBorderIcons(biSystemMenu | biMinimize);
  f.SetBorderStyleOrdinal(static_cast<int>(TFormBorderStyle::bsSingle));
  f.SetCaption("ゾルミちゃんブロック");
  f.SetClientHeight(500);
  f.SetClientWidth(500);
  if (f.ClientWidth() != 500 || f.ClientHeight() != 500) {
    // TForm keeps the client size only in its surface, so a side set while the
    // other is still 0 is lost. Size the surface (a non-const member) directly,
    // white as a window of the default colour starts, until TForm keeps both.
    const_cast<TPixelSurface&>(f.Surface()).Resize(500, 500, clWhite);
  }
  f.SetColor(clGreen);
  f.SetKeyPreview(true);
  f.SetScaled(false);

  CreateImage(f, "Image1", 280, true, false);
  CreateImage(f, "Image2", 280, true, true);
  CreateImage(f, "Image3", 330, false, false);
  CreateImage(f, "Image4", 330, false, true);

  auto* menu = Create<TMainMenu>(f, "MainMenu1");
  auto* game = Create<TMenuItem>(f, "Game1");
  game->SetCaption("ゲーム(&G)");
  menu->Items().Add(game);
  auto* start = Create<TMenuItem>(f, "GameStart1");
  start->SetCaption("ゲーム開始(&S)");
  start->SetShortCut(VK_F9);
  start->OnClick = Handler(f, "GameStart1Click");
  game->Add(start);
  auto* exit = Create<TMenuItem>(f, "Exit1");
  exit->SetCaption("終了(&X)");
  exit->OnClick = Handler(f, "Exit1Click");
  game->Add(exit);
  f.SetMenu(menu);

  AddStandInBlocks(*CreateImageList(f, "BlockImageList", 64, 30, true));
  AddStandInBall(*CreateImageList(f, "BallImageList", 16, 16, true));
  AddStandInBars(*CreateImageList(f, "BarImageList", 80, 55, true));
  AddStandInDigits(*CreateImageList(f, "DigitImageList", 12, 20, false));

  CreateBitmapList(f, "BitmapList1", MakeStandInTitle());
  CreateBitmapList(f, "BitmapList2", MakeStandInLettering());
  CreateBitmapList(f, "BitmapList3", MakeStandInMask());

  CreateWavePlayer(f, "WavePlayer1", 300, 10);
  CreateWavePlayer(f, "WavePlayer2", 280, 14);
  CreateWavePlayer(f, "WavePlayer3", 900, 6);

  f.OnCreate = Handler(f, "FormCreate");
  f.OnPaint = Handler(f, "FormPaint");
  f.OnMouseDown = std::get<TMouseEvent>(*f.FindMethod("FormMouseDown"));
  f.OnMouseMove = std::get<TMouseMoveEvent>(*f.FindMethod("FormMouseMove"));

  f.BindComponents();
  f.DoCreate();
  return form;
}

}  // namespace zb
