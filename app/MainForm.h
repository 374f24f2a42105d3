// Creating the main window from its stored form: the program's embedded
// "TFORM1" stream read into a new TForm1, its components bound, then created.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "app/Form1.h"

namespace zb {

// The main window from the stored form the program carries.
std::unique_ptr<TForm1> CreateMainForm(TApplication& application);

// The main window from the stored form `stream`: read through the component
// reader with the standard and media classes (properties in stream order, the
// handlers bound by name), the named fields bound and the wave players given
// the application's output (BindComponents), then OnCreate. Raises EReadError
// for a stream that cannot be read and EComponentError for a form that lacks a
// component the game needs.
std::unique_ptr<TForm1> CreateMainForm(TApplication& application,
                                       std::span<const std::uint8_t> stream);

}  // namespace zb
