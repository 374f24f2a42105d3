// TForm1, the main window: its fields are the game state, its members the game's
// event handlers and routines. The members are defined by subject in game/
// (layouts, frame step, bar, pacing, start and continue) and render/ (painting,
// counters, overlay and buttons).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "game/StageLayouts.h"
#include "game/Tuning.h"
#include "media/BitmapList.h"
#include "media/WavePlayer.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Menus.h"
#include "platform/graphics/ImageList.h"

namespace zb {

// Which of the ball's four corners (0 top-left, 1 top-right, 2 bottom-right,
// 3 bottom-left) lie on a block this frame.
using TCornerFlags = std::array<bool, 4>;

class TForm1 : public TForm {
 public:
  explicit TForm1(TApplication& application);
  ~TForm1() override;
  std::string ClassName() const override { return "TForm1"; }

  TApplication& Application;

  // Components read from the stored form, bound by name (BindComponents).
  TImage* Image1 = nullptr;  // Start button, normal look
  TImage* Image2 = nullptr;  // Start button, highlighted look
  TImage* Image3 = nullptr;  // Continue button, normal look
  TImage* Image4 = nullptr;  // Continue button, highlighted look
  TMainMenu* MainMenu1 = nullptr;
  TMenuItem* Game1 = nullptr;
  TMenuItem* GameStart1 = nullptr;
  TMenuItem* Exit1 = nullptr;
  TImageList* BlockImageList = nullptr;
  TImageList* BallImageList = nullptr;
  TImageList* BarImageList = nullptr;
  TImageList* DigitImageList = nullptr;
  TBitmapList* BitmapList1 = nullptr;  // title picture
  TBitmapList* BitmapList2 = nullptr;  // game-over lettering
  TBitmapList* BitmapList3 = nullptr;  // its mask
  TWavePlayer* WavePlayer1 = nullptr;  // a block struck
  TWavePlayer* WavePlayer2 = nullptr;  // the ball bounces off the bar
  TWavePlayer* WavePlayer3 = nullptr;  // a stage cleared

  // Finds each component above among the owned ones by name and class, and
  // connects the wave players to the application's wave output. Raises
  // EComponentError naming a component that is missing or of the wrong class.
  void BindComponents();

  // Per-game fields, all zero when the window is created.
  std::int32_t Stage = 0;  // 1 to 10; 0 until the first game (title mode)
  std::int32_t UpperContact =
      0;  // latch of the bar's upper contact line: 0 armed, 1 passed, 2 side hit
  std::int32_t LowerContact = 0;  // latch of the bar's lower contact line
  std::int32_t Score = 0;
  std::int32_t HiScore = 0;
  std::int32_t Lives = 0;             // spare balls, not counting the ball in play
  std::int32_t BallX = 0, BallY = 0;  // top-left of the 16 by 16 ball
  std::int32_t BallDX = 0, BallDY = 0;
  std::int32_t BarX = 0;       // left edge of the bar; its top is always at BarTop
  std::int32_t ServeWait = 0;  // frames before a served ball starts to move
  TBlockGrid Blocks{};         // -1 empty, 0..8 standing, 9..17 struck this frame
  // Cell (row 1..8, column 1..7); callers keep within those ranges.
  std::int32_t& Block(int row, int column) { return Blocks[row - 1][column - 1]; }

  // Program-wide values: set once when the program starts, never reset by a
  // start, continue or lost game.
  std::int32_t BarFrame = 0;   // which of the four bar pictures is drawn
  std::int32_t LeftSteps = 0;  // frames with the left arrow held, cycling 1 to 10
  std::int32_t RightSteps = 1;
  std::int32_t LeftInset = 0;  // pixels cut from the left end of the upper contact line
  std::int32_t RightInset = 44;
  std::int32_t PrevLeftSteps = 0;
  std::int32_t PrevRightSteps = 44;
  std::int32_t GameOvers = 0;     // games lost since the last Start-picture start or stage clear
  std::int32_t OverlayShown = 1;  // 1 while the game-over overlay is (to be) shown
  std::uint32_t LastTick = 0;     // tick of the last frame

  // Event handlers, published by name for the stored form.
  void FormCreate(TObject* sender);
  void FormPaint(TObject* sender);
  void FormMouseDown(TObject* sender, TMouseButton button, TShiftState shift, int x, int y);
  void FormMouseMove(TObject* sender, TShiftState shift, int x, int y);
  void GameStart1Click(TObject* sender);
  void Exit1Click(TObject* sender);
  void AppIdle(TObject* sender, bool& done);
  const TMethodEntry* FindMethod(const std::string& name) const override;

  // Stage layouts (game/Layout.cpp).
  void LoadLayout(int stage);

  // The frame step (game/FrameStep.cpp), its steps in the order they run.
  void StepFrame();
  TCornerFlags StrikeCorners();                       // step 3
  bool EraseStruckBlocks();                           // step 4; true when any block was present
  void BounceOffBlocks(const TCornerFlags& corners);  // step 5
  void AdvanceBall();                                 // step 8
  void ClearStage();                                  // step 11
  // The cell (row, column) a corner point lies on, by truncating division, or
  // false when it lies in a column gap and a row gap at once. The cell may be
  // outside the grid.
  static bool CornerCell(int x, int y, int& row, int& column);
  // The rectangle of cell (row, column).
  static TRect CellRect(int row, int column);

  // The bar (game/Bar.cpp).
  int ReadArrowKeys();
  void BarContact(int move);
  void BarBounce(int move);
  void FixBarFacing();
  void MoveBar(int move);

  // Pacing and serve (game/Pacing.cpp).
  void ServeBall();
  void InstallIdleHandler();
  void RemoveIdleHandler();
  bool IdleHandlerInstalled() const;

  // Start and continue (game/GameFlow.cpp).
  void BeginPlay();

  // Painting (render/).
  void DrawScores();
  void DrawNumber(std::int32_t value, TPoint origin);
  void DrawSpareBalls();
  void DrawOverlay();
  void ShowNormalLook();
  void ShowTitleLook();
  void HideAllButtons();

 private:
  bool KeyDown(int virtual_key);
  void DrawBall();
  // Upper contact span ends for the bar at BarX.
  std::int32_t UpperSpanLeft() const { return BarX + LeftInset; }
  std::int32_t UpperSpanRight() const { return BarX + BarWidth - RightInset; }

  std::vector<std::pair<std::string, TMethodEntry>> methods_;
};

}  // namespace zb
