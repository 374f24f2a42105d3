// Loading a stage layout into the block grid.
#include "app/Form1.h"

namespace zb {

void TForm1::LoadLayout(int stage) {
  // Every caller passes a stage of 1 to 10; anything else leaves the grid alone
  // rather than reading outside the table.
  if (stage < 1 || stage > StageCount) return;
  Blocks = StageLayouts[static_cast<std::size_t>(stage - 1)];
}

}  // namespace zb
