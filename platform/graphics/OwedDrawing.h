// TOwedDrawing: the drawings a canvas's echo has shown already and whose
// pixels the canvas still owes its surface, kept in the order drawn and
// written at once when the surface is read. While they wait, a drawing that
// later ones write over wholly is dropped, and fills of one colour that make
// a rectangle together become one: a bar moved frame after frame owes the
// surface about one frame's pixels, not a dozen frames'. A drawing is only
// kept when it comes; the checks for dropping and joining wait until the
// count is asked for or the drawings are written, and then run over those
// kept since in one go: a frame's few drawings cost a few stores, not a walk
// over everything owed, its pictures' runs and the code that checks them.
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
  // How many drawings wait, the checks run first.
  std::size_t Count();
  // How many drawings wait that the checks have not yet seen.
  std::size_t Unchecked() const { return owed_.size() - checked_; }
  // Owes `d`, drawn after all those owed so far.
  void Add(const TDrawing& d);
  // Writes them all on `surface`, each cut to it as it is now, and owes
  // nothing more.
  void WriteOn(TPixelSurface& surface);

 private:
  // Runs the checks over the drawings kept since they last ran, in order.
  void Check();
  // Owes `d` after the checked drawings: drops what it covers, joins it.
  void Place(const TDrawing& d);
  // Drops the drawings before `last` that it and the latest rectangle
  // drawn before it write over wholly; returns whether it dropped any.
  bool DropCovered(const TDrawing& last);
  // Joins the fill at `i` into an earlier one of its colour where the two
  // make a rectangle and nothing drawn between them stands in the way.
  void Join(std::size_t i);

  std::vector<TDrawing> owed_;
  std::size_t checked_ = 0;          // owed_[0, checked_) have been checked
  std::vector<TDrawing> unchecked_;  // kept for Check, between its calls empty
};

}  // namespace zb
