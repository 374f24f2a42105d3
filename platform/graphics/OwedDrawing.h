// TOwedDrawing: the drawings a canvas's echo has shown already and whose
// pixels the canvas still owes its surface, kept in the order drawn and
// written at once when the surface is read. While they wait, a drawing that
// later ones write over wholly is dropped, and fills of one colour that make
// a rectangle together become one: a bar moved frame after frame owes the
// surface about one frame's pixels, not a dozen frames'.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/graphics/Graphics.h"
#include "platform/graphics/OpaqueRuns.h"

namespace zb {

class TPixelSurface;

class TOwedDrawing {
 public:
  // A fill (Rows and Runs null), or the part of a picture placed at (X, Y):
  // an opaque one, Stride pixels a row, or a masked one by its opaque runs.
  // `Written` bounds what it writes: Part, or the runs within Part.
  struct TDrawing {
    TRect Part;
    TRect Written;
    TColor Colour = 0;
    int X = 0, Y = 0;
    const TColor* Rows = nullptr;
    int Stride = 0;
    const TOpaqueRuns* Runs = nullptr;
  };

  bool Empty() const { return owed_.empty(); }
  // How many drawings wait, after dropping and joining.
  std::size_t Count() const { return owed_.size(); }
  // Owes `d`, drawn after all those owed so far.
  void Add(const TDrawing& d);
  // Writes them all on `surface`, each cut to it as it is now, and owes
  // nothing more.
  void WriteOn(TPixelSurface& surface);

 private:
  // Drops the drawings before `last` that it and the latest rectangle
  // drawn before it write over wholly; returns whether it dropped any.
  bool DropCovered(const TDrawing& last);
  // Joins the fill at `i` into an earlier one of its colour where the two
  // make a rectangle and nothing drawn between them stands in the way.
  void Join(std::size_t i);

  std::vector<TDrawing> owed_;
};

}  // namespace zb
