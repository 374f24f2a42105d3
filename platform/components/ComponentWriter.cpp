// Writing components as a stored form: collecting each component's stored
// properties and declared properties, and its children, as records.
#include "platform/components/ComponentWriter.h"

#include <string>

#include "platform/components/Streams.h"

namespace zb {

namespace {

// Collects the declared properties that have data, under a name prefix.
class TWriteFiler final : public TFiler {
 public:
  // Keeps references to both arguments, so the filer must not outlive them; WriteProperties holds
  // it on the stack for one DefineProperties call.
  TWriteFiler(const std::string& prefix, std::vector<TPropertyRecord>& out)
      : prefix_(prefix), out_(out) {}

  void DefineProperty(const std::string& name, std::function<void(const TStreamValue&)> read,
                      std::function<TStreamValue()> write, bool has_data) override {
    (void)read;
    // The trailing 0 is the record's Offset, which gets a real value when a stream is parsed.
    if (has_data && write) out_.push_back({prefix_ + name, write(), 0});
  }

  void DefineBinaryProperty(const std::string& name, std::function<void(TStream&)> read,
                            std::function<void(TStream&)> write, bool has_data) override {
    (void)read;
    if (!has_data || !write) return;
    TMemoryStream stream;
    // The property writes into a temporary stream that is then copied whole into one value. A
    // writer that writes nothing still leaves a record, with an empty value.
    write(stream);
    const auto bytes = stream.Bytes();
    out_.push_back(
        {prefix_ + name, TStreamValue::Binary(std::string(bytes.begin(), bytes.end())), 0});
  }

 private:
  const std::string& prefix_;
  std::vector<TPropertyRecord>& out_;
};

// DefineProperties, GetChildren and object getters are not const, though
// writing only reads through them.
void WriteProperties(TPersistent& obj, const std::string& prefix, std::vector<TPropertyRecord>& out,
                     int depth) {
  // Ends the recursion when a sub-object leads back to an object that holds it.
  if (depth > kMaxFormNesting)
    throw EWriteError("Object properties nested deeper than " + std::to_string(kMaxFormNesting) +
                      " levels at " + prefix);
  for (const TPropInfo& p : obj.Properties()) {
    if (p.Stored && !p.Stored(obj)) continue;
    if (p.Kind == TPropKind::Object) {
      // A null sub-object adds no record. Otherwise the prefix grows by one name: at "Font." a
      // property Name is recorded as "Font.Name".
      if (TPersistent* sub = p.Object(obj))
        WriteProperties(*sub, prefix + p.Name + ".", out, depth + 1);
      continue;
    }
    if (p.Get) out.push_back({prefix + p.Name, p.Get(obj), 0});
  }
  TWriteFiler filer(prefix, out);
  obj.DefineProperties(filer);
}

TComponentRecord Record(TComponent& c, TComponent& root, int depth) {
  if (depth > kMaxFormNesting)
    throw EWriteError("Components nested deeper than " + std::to_string(kMaxFormNesting) +
                      " levels at " + c.Name());
  TComponentRecord r;
  r.ClassName = c.ClassName();
  r.Name = c.Name();
  WriteProperties(c, "", r.Properties, 0);
  // The same root is handed on at each level while depth grows by one, and a child's record is
  // complete before it joins its parent's list.
  c.GetChildren([&](TComponent* child) { r.Children.push_back(Record(*child, root, depth + 1)); },
                &root);
  return r;
}

}  // namespace

TComponentRecord ComponentToRecord(const TComponent& root) {
  auto& r = const_cast<TComponent&>(root);
  // Starts at 1 because the stream writer also counts the root as one level, so both stop
  // components at the same depth.
  return Record(r, r, 1);
}

std::vector<std::uint8_t> WriteComponentResource(const TComponent& root) {
  return WriteFormStream(ComponentToRecord(root));
}

}  // namespace zb
