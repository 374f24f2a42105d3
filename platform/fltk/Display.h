// Opening the connection to the X display before FLTK would: FLTK's own attempt
// ends the process from inside with its own message, while the program wants to
// say what went wrong in one line and exit with its own code.
#pragma once

#include <string>

namespace zb {

// Opens the display named by DISPLAY and hands it to FLTK. Returns an empty
// string on success, else the message to print ("cannot open display NAME").
std::string OpenDisplay();

}  // namespace zb
