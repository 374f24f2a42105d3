// The main window: creation, the published handler table, binding of the stored
// components, and the two trivial handlers FormCreate and Exit1Click.
#include "app/Form1.h"

#include "platform/components/Classes.h"

namespace zb {

// Ties the game's window to its stored form. The constructor fills a table from handler names to
// typed events, FindMethod looks names up in it, and BindComponents points the typed fields at
// components the form already owns, so the stored form has to be read first; until then those
// fields are null. The events capture `this` and may be called only while the window lives.
TForm1::TForm1(TApplication& application) : TForm(nullptr), Application(application) {
  methods_ = {
      {"FormCreate", TNotifyEvent("FormCreate", [this](TObject* s) { FormCreate(s); })},
      {"FormPaint", TNotifyEvent("FormPaint", [this](TObject* s) { FormPaint(s); })},
      {"FormMouseDown",
       TMouseEvent("FormMouseDown", [this](TObject* s, TMouseButton b, TShiftState sh, int x,
                                           int y) { FormMouseDown(s, b, sh, x, y); })},
      {"FormMouseMove",
       TMouseMoveEvent("FormMouseMove", [this](TObject* s, TShiftState sh, int x,
                                               int y) { FormMouseMove(s, sh, x, y); })},
      {"GameStart1Click",
       TNotifyEvent("GameStart1Click", [this](TObject* s) { GameStart1Click(s); })},
      {"Exit1Click", TNotifyEvent("Exit1Click", [this](TObject* s) { Exit1Click(s); })},
      {"AppIdle", TIdleEvent("AppIdle", [this](TObject* s, bool& done) { AppIdle(s, done); })},
  };
}

TForm1::~TForm1() {
  // The application outlives the window: leave it no handler bound to a
  // window that is gone.
  if (IdleHandlerInstalled()) RemoveIdleHandler();
}

const TMethodEntry* TForm1::FindMethod(const std::string& name) const {
  // A linear search that compares names with SameText. The pointer returned leads into `methods_`,
  // so it holds only while the form lives and the table is unchanged.
  for (const auto& [method_name, entry] : methods_)
    if (SameText(method_name, name)) return &entry;
  return nullptr;
}

namespace {

// T is deduced from the field, so the field's declared type decides which class is accepted. A
// missing component leaves the field as it was; one of the wrong class leaves it null. Both raise.
template <class T>
void Bind(const TForm1& form, const char* name, T*& field) {
  TComponent* c = form.FindComponent(name);
  if (c == nullptr) throw EComponentError(std::string("Component ") + name + " not found");
  field = dynamic_cast<T*>(c);
  if (field == nullptr)
    throw EComponentError(std::string("Component ") + name + " is a " + c->ClassName());
}

}  // namespace

// Stops at the first component that fails: fields bound before it stay set and the later ones are
// not reached, so a form that raised here is not fit for play.
void TForm1::BindComponents() {
  Bind(*this, "Image1", Image1);
  Bind(*this, "Image2", Image2);
  Bind(*this, "Image3", Image3);
  Bind(*this, "Image4", Image4);
  Bind(*this, "MainMenu1", MainMenu1);
  Bind(*this, "Game1", Game1);
  Bind(*this, "GameStart1", GameStart1);
  Bind(*this, "Exit1", Exit1);
  Bind(*this, "BlockImageList", BlockImageList);
  Bind(*this, "BallImageList", BallImageList);
  Bind(*this, "BarImageList", BarImageList);
  Bind(*this, "DigitImageList", DigitImageList);
  Bind(*this, "BitmapList1", BitmapList1);
  Bind(*this, "BitmapList2", BitmapList2);
  Bind(*this, "BitmapList3", BitmapList3);
  Bind(*this, "WavePlayer1", WavePlayer1);
  Bind(*this, "WavePlayer2", WavePlayer2);
  Bind(*this, "WavePlayer3", WavePlayer3);
  // Has to follow the three Bind calls above, since the list copies the pointers and each is
  // dereferenced without a null test.
  for (TWavePlayer* player : {WavePlayer1, WavePlayer2, WavePlayer3})
    player->SetOutput(&Application.WaveOutput());
}

void TForm1::FormCreate(TObject* sender) {
  (void)sender;
  // The field's initializer already gives zero, so this changes nothing on a new form; calling it
  // again later would clear the high score.
  HiScore = 0;
}

void TForm1::Exit1Click(TObject* sender) {
  (void)sender;
  Close();
}

}  // namespace zb
