// The main window: creation, binding of the stored components, the published handlers.
#include "app/Form1.h"

namespace zb {

TForm1::TForm1(TApplication& application) : TForm(nullptr), Application(application) {}

}  // namespace zb
