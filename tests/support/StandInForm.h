// Builds a complete main window in code, as the stored form would: every
// component with its name, class, bounds and visibility, stand-in pictures and
// sounds, the window's properties and handlers, then the create event.
#pragma once

#include <memory>

#include "app/Form1.h"

namespace zb {

std::unique_ptr<TForm1> BuildStandInForm(TApplication& application);

}  // namespace zb
