// Reading a stored form into components: creating, naming and placing each,
// assigning properties through setters and declared properties, and binding
// references and handlers after the whole form is read.
#include "platform/components/ComponentReader.h"

#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "platform/components/Streams.h"

namespace zb {

namespace {

// Where a failure is reported: the component, the property and its byte.
struct TWhere {
  std::string Component;
  std::string Property;
  std::size_t Offset = 0;
};

[[noreturn]] void Fail(const TWhere& where, std::string_view reason) {
  ThrowReadError(where.Component, where.Property, where.Offset, reason);
}

// Case is ignored, and the first match wins. The returned pointer goes into fixups_ for references
// and handlers, so the list that Properties() returns must stay put until the load ends.
const TPropInfo* FindPublished(const TPersistent& obj, const std::string& name) {
  for (const TPropInfo& p : obj.Properties())
    if (SameText(p.Name, name)) return &p;
  return nullptr;
}

// Hands a stored value to the DefineProperties entry of its name.
class TReadFiler final : public TFiler {
 public:
  TReadFiler(std::string name, const TStreamValue& value) : name_(std::move(name)), value_(value) {}

  void DefineProperty(const std::string& name, std::function<void(const TStreamValue&)> read,
                      std::function<TStreamValue()> write, bool has_data) override {
    (void)write;
    (void)has_data;
    // DefineProperties declares its entries one after another; those with another name are passed
    // over, and after the first match a later duplicate is too.
    if (found_ || !SameText(name, name_)) return;
    found_ = true;
    // An entry declared without a reader still counts as found, so its value is dropped without an
    // error.
    if (read) read(value_);
  }

  void DefineBinaryProperty(const std::string& name, std::function<void(TStream&)> read,
                            std::function<void(TStream&)> write, bool has_data) override {
    (void)write;
    (void)has_data;
    if (found_ || !SameText(name, name_)) return;
    found_ = true;
    if (value_.Type != vaBinary)
      throw EPropertyError(std::string("Invalid property value: expected binary data, got ") +
                           ValueTypeName(value_.Type));
    TMemoryStream stream(std::span<const std::uint8_t>(
        reinterpret_cast<const std::uint8_t*>(value_.Bytes.data()), value_.Bytes.size()));
    if (read) read(stream);
  }

  bool Found() const { return found_; }

 private:
  const std::string name_;
  const TStreamValue& value_;
  bool found_ = false;
};

// Loads one record tree in three steps: ReadChild builds and fills the components depth first
// while references and handlers queue in fixups_, the queue is resolved, then the components in
// loaded_ get their Loaded() calls. created_ lists the components made here, for freeing after a
// failure; the root and inherited components are in loaded_ but not in created_, so the loader
// leaves them alive.
class TComponentLoader {
 public:
  TComponentLoader(TComponent& root, const TClassRegistry& registry)
      : root_(root), registry_(registry) {}

  void Load(const TComponentRecord& r) {
    try {
      LoadAll(r);
    } catch (...) {
      // Newest first: a component's own children go before it.
      for (auto it = created_.rbegin(); it != created_.rend(); ++it) TComponent::Free(*it);
      throw;
    }
  }

 private:
  struct TFixup {
    TPersistent* Object;
    const TPropInfo* Prop;
    TComponent* LookupRoot;
    std::string Name;
    TWhere Where;
  };

  void LoadAll(const TComponentRecord& r) {
    const TWhere where{r.Name.empty() ? r.ClassName : r.Name, "", r.Offset};
    if (r.ClassName != root_.ClassName())
      Fail(where,
           "The stream holds a " + r.ClassName + " where a " + root_.ClassName() + " was expected");
    // A record without a name leaves the root's present name alone.
    if (!r.Name.empty()) Guard(where, [&] { root_.SetName(r.Name); });
    loaded_.push_back({&root_, where});
    ReadProperties(root_, r, root_);
    for (const TComponentRecord& child : r.Children) ReadChild(child, root_, root_);

    // Bound after the last child is read, so that a reference may name a component that comes
    // later in the stream.
    for (const TFixup& f : fixups_)
      Guard(f.Where, [&] { f.Prop->Resolve(*f.Object, *f.LookupRoot, f.Name); });
    // loaded_ is in reading order, so a parent gets its call before its children.
    for (const auto& [c, at] : loaded_) Guard(at, [c = c] { c->Loaded(); });
  }

  // Runs `fn`, turning what it raises into a read error at `where`.
  template <class Fn>
  static void Guard(const TWhere& where, Fn&& fn) {
    try {
      fn();
    } catch (const EReadError&) {
      // Already carries the place of the innermost failure; wrapping it again would bury that
      // under a second position.
      throw;
    } catch (const std::exception& e) {
      Fail(where, e.what());
    }
  }

  void ReadChild(const TComponentRecord& r, TComponent& parent, TComponent& owner) {
    const TWhere where{r.Name.empty() ? r.ClassName : r.Name, "", r.Offset};
    TComponent* c = nullptr;
    if (r.Flags & ffInherited) {
      // An inherited component is looked up, not created, and its class must match exactly; it
      // stays out of created_ and so is not freed on failure.
      c = owner.FindComponent(r.Name);
      if (c == nullptr || c->ClassName() != r.ClassName)
        Fail(where, "No inherited " + r.ClassName + " named " + r.Name);
    } else {
      Guard(where, [&] { c = registry_.Create(r.ClassName, &owner); });
      if (c == nullptr) Fail(where, "Class " + r.ClassName + " not found");
      // Recorded before SetName, so that a component whose name is refused is freed too.
      created_.push_back(c);
      Guard(where, [&] { c->SetName(r.Name); });
    }
    Guard(where, [&] { c->SetParentComponent(&parent); });
    loaded_.push_back({c, where});
    // References of an inline component itself are looked up in its owner; its children look
    // theirs up in the inline component.
    ReadProperties(*c, r, owner);
    // An inline component is the owner, and the root for names, of its own children.
    TComponent& child_owner = (r.Flags & ffInline) ? *c : owner;
    for (const TComponentRecord& child : r.Children) ReadChild(child, *c, child_owner);
  }

  void ReadProperties(TComponent& c, const TComponentRecord& r, TComponent& lookup_root) {
    const std::string component = r.Name.empty() ? r.ClassName : r.Name;
    for (const TPropertyRecord& p : r.Properties) {
      const TWhere where{component, p.Name, p.Offset};
      Guard(where, [&] { Assign(c, p.Name, p, lookup_root, where); });
    }
  }

  // Assigns `p` to the property `path` of `obj`, through object properties for
  // each dotted part.
  void Assign(TPersistent& obj, std::string_view path, const TPropertyRecord& p,
              TComponent& lookup_root, const TWhere& where) {
    // For "Font.Color" dot is 4: "Font" is looked up here and "Color" is assigned on the
    // sub-object by the recursive call. Without a dot, substr(0, npos) yields the whole path.
    const std::size_t dot = path.find('.');
    const TPropInfo* info = FindPublished(obj, std::string(path.substr(0, dot)));
    if (info != nullptr && dot != std::string_view::npos && info->Kind == TPropKind::Object) {
      TPersistent* sub = info->Object(obj);
      if (sub == nullptr) Fail(where, "Property " + info->Name + " holds no object");
      Assign(*sub, path.substr(dot + 1), p, lookup_root, where);
      return;
    }
    if (info != nullptr && dot == std::string_view::npos) {
      AssignPublished(obj, *info, p.Value, lookup_root, where);
      return;
    }
    // Reached by an unpublished name, or by a dotted one whose first part is not an object
    // property; the path left is offered whole, dots included.
    TReadFiler filer(std::string(path), p.Value);
    obj.DefineProperties(filer);
    if (!filer.Found()) Fail(where, "Property " + p.Name + " does not exist");
  }

  void AssignPublished(TPersistent& obj, const TPropInfo& info, const TStreamValue& v,
                       TComponent& lookup_root, const TWhere& where) {
    switch (info.Kind) {
      case TPropKind::Value:
        if (!info.Set) Fail(where, "Property " + info.Name + " is read only");
        info.Set(obj, v);
        return;
      case TPropKind::Object:
        throw EPropertyError("Invalid property value: " + info.Name +
                             " is an object; its own properties are stored");
      case TPropKind::Component:
      case TPropKind::Method:
        if (v.Type != vaIdent && v.Type != vaNil)
          throw EPropertyError(
              std::string("Invalid property value: expected ") +
              (info.Kind == TPropKind::Component ? "a component name" : "a handler name") +
              ", got " + ValueTypeName(v.Type));
        if (!info.Resolve) Fail(where, "Property " + info.Name + " is read only");
        // Nil is queued too, with an empty name, so that it goes through Resolve in the same late
        // step as a real reference.
        fixups_.push_back({&obj, &info, &lookup_root, v.Type == vaIdent ? v.Bytes : "", where});
        return;
    }
  }

  TComponent& root_;
  const TClassRegistry& registry_;
  std::vector<TComponent*> created_;
  std::vector<std::pair<TComponent*, TWhere>> loaded_;
  std::vector<TFixup> fixups_;
};

}  // namespace

void ReadComponentRecord(TComponent& root, const TComponentRecord& record,
                         const TClassRegistry& registry) {
  TComponentLoader(root, registry).Load(record);
}

void ReadComponentResource(TComponent& root, std::span<const std::uint8_t> bytes,
                           const TClassRegistry& registry) {
  // The parsed record is a temporary that lives until this call returns, long enough for the
  // values the loader reads from it by reference.
  ReadComponentRecord(root, ParseFormStream(bytes), registry);
}

std::unique_ptr<TComponent> ReadRootComponent(std::span<const std::uint8_t> bytes,
                                              const TClassRegistry& registry) {
  const TComponentRecord record = ParseFormStream(bytes);
  std::unique_ptr<TComponent> root;
  try {
    // Created without an owner, so the unique_ptr holds it; should the load below fail, the loader
    // frees the children it made and the unique_ptr then frees the root.
    root.reset(registry.Create(record.ClassName, nullptr));
  } catch (const std::exception& e) {
    ThrowReadError(record.Name, "", record.Offset, e.what());
  }
  if (!root)
    ThrowReadError(record.Name, "", record.Offset, "Class " + record.ClassName + " not found");
  ReadComponentRecord(*root, record, registry);
  return root;
}

}  // namespace zb
