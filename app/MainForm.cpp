// The main window read from a stored form: the class registry the form may
// name, the reader, the binding of the game's fields, the create event.
#include "app/MainForm.h"

#include "media/MediaClasses.h"
#include "platform/components/ComponentReader.h"
#include "platform/forms/StandardClasses.h"
#include "storedform/StoredForm.h"

namespace zb {

namespace {

const TClassRegistry& FormClasses() {
  static const TClassRegistry registry = [] {
    TClassRegistry r;
    RegisterStandardClasses(r);
    RegisterMediaClasses(r);
    return r;
  }();
  return registry;
}

}  // namespace

std::unique_ptr<TForm1> CreateMainForm(TApplication& application) {
  const std::span<const std::uint8_t> stream = FindStoredForm("TFORM1");
  if (stream.empty()) throw EReadError("The program carries no stored form TFORM1");
  return CreateMainForm(application, stream);
}

std::unique_ptr<TForm1> CreateMainForm(TApplication& application,
                                       std::span<const std::uint8_t> stream) {
  auto form = std::make_unique<TForm1>(application);
  ReadComponentResource(*form, stream, FormClasses());
  form->BindComponents();
  form->DoCreate();
  return form;
}

}  // namespace zb
