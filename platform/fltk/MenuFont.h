// The face for the menu's text. FLTK draws a label in one face with no fallback
// per character, so the face must hold every character of the menu: the form's
// own font where it is installed, else a Japanese face with the same metrics,
// else any installed face that has the characters.
#pragma once

#include <string>

namespace zb {

// Starts reading the font configuration on a thread of its own, so that it
// overlaps the program's other start-up work; the first lookup below waits
// for it. Without this call the first lookup reads it itself.
void StartLoadingFonts();

// The family to use for `text` given the form's font name, or an empty string
// when no installed face has all its characters (FLTK's default face is kept;
// some characters then show as boxes, and the game runs all the same).
std::string ChooseMenuFontFamily(const std::string& form_font, const std::string& text);

// Whether an installed face of exactly this family has every character of `text`.
bool FontFamilyCovers(const std::string& family, const std::string& text);

}  // namespace zb
