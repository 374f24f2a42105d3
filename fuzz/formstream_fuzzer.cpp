// libFuzzer target for the binary component stream. Parsing may only raise
// EReadError; what parses is written back to the same bytes and, unless it holds
// a UTF-8 string, goes through the text form and back unchanged. It is also read
// into a window with the platform's and the game's stream classes; what reads
// there is written, read into a fresh window and written again to the same bytes.
// Seeds (fuzz/corpus/formstream): a stored window with a menu, records with the
// prefix byte, every value type, a bitmap strip and a wave player.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "media/MediaClasses.h"
#include "platform/components/ComponentReader.h"
#include "platform/components/ComponentWriter.h"
#include "platform/components/FormText.h"
#include "platform/forms/Forms.h"
#include "platform/forms/StandardClasses.h"

namespace {

// A window with the handlers the game's window publishes.
class TFuzzForm : public zb::TForm {
 public:
  TFuzzForm() : TForm(nullptr) {
    for (const char* name : {"FormCreate", "FormPaint", "GameStart1Click", "Exit1Click"})
      methods_.emplace_back(name, zb::TNotifyEvent(name, [](zb::TObject*) {}));
    methods_.emplace_back("FormMouseDown",
                          zb::TMouseEvent("FormMouseDown", [](zb::TObject*, zb::TMouseButton,
                                                              zb::TShiftState, int, int) {}));
    methods_.emplace_back(
        "FormMouseMove",
        zb::TMouseMoveEvent("FormMouseMove", [](zb::TObject*, zb::TShiftState, int, int) {}));
  }
  std::string ClassName() const override { return "TForm1"; }
  const zb::TMethodEntry* FindMethod(const std::string& name) const override {
    for (const auto& [n, m] : methods_)
      if (zb::SameText(n, name)) return &m;
    return nullptr;
  }

 private:
  std::vector<std::pair<std::string, zb::TMethodEntry>> methods_;
};

const zb::TClassRegistry& Registry() {
  static const zb::TClassRegistry registry = [] {
    zb::TClassRegistry r;
    zb::RegisterStandardClasses(r);
    zb::RegisterMediaClasses(r);
    return r;
  }();
  return registry;
}

bool HasUtf8(const zb::TStreamValue& v) {
  if (v.Type == zb::vaUTF8String) return true;
  for (const zb::TStreamValue& item : v.List)
    if (HasUtf8(item)) return true;
  for (const zb::TCollectionItemValue& item : v.Items)
    for (const auto& [name, value] : item.Properties)
      if (HasUtf8(value)) return true;
  return false;
}

bool HasUtf8(const zb::TComponentRecord& r) {
  for (const zb::TPropertyRecord& p : r.Properties)
    if (HasUtf8(p.Value)) return true;
  for (const zb::TComponentRecord& child : r.Children)
    if (HasUtf8(child)) return true;
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  zb::TComponentRecord record;
  try {
    record = zb::ParseFormStream(bytes);
  } catch (const zb::EReadError&) {
    return 0;
  }
  const std::vector<std::uint8_t> same = zb::WriteFormStream(record);
  if (!std::equal(same.begin(), same.end(), bytes.begin(), bytes.end())) __builtin_trap();
  if (!HasUtf8(record)) {
    const std::vector<std::uint8_t> through_text =
        zb::FormTextToBinary(zb::FormRecordToText(record));
    if (through_text != same) __builtin_trap();
  }

  TFuzzForm form;
  try {
    zb::ReadComponentRecord(form, record, Registry());
  } catch (const zb::EReadError&) {
    return 0;
  }
  const std::vector<std::uint8_t> written = zb::WriteComponentResource(form);
  TFuzzForm again;
  zb::ReadComponentResource(again, written, Registry());
  if (zb::WriteComponentResource(again) != written) __builtin_trap();
  return 0;
}
