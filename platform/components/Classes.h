// The component model: TObject, TPersistent (assignment, stored properties),
// TComponent (owner, name, owned components), events, the filer through which
// classes declare extra stored properties, and the registry of stream classes.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "platform/components/Exceptions.h"
#include "platform/components/StreamValue.h"

namespace zb {

class TObject;
class TPersistent;
class TComponent;
class TStream;

// A handler with a name, so that a stored form can name it and a writer can
// write the name back. Called only when assigned.
template <class... Args>
class TEvent {
 public:
  TEvent() = default;
  TEvent(std::string name, std::function<void(Args...)> fn)
      : name_(std::move(name)), fn_(std::move(fn)) {}
  explicit TEvent(std::function<void(Args...)> fn) : fn_(std::move(fn)) {}

  explicit operator bool() const { return static_cast<bool>(fn_); }
  const std::string& Name() const { return name_; }
  void operator()(Args... args) const {
    if (fn_) fn_(std::forward<Args>(args)...);
  }

 private:
  std::string name_;
  std::function<void(Args...)> fn_;
};

enum class TMouseButton { mbLeft, mbRight, mbMiddle };
using enum TMouseButton;

// Modifier keys and mouse buttons held during a mouse event.
using TShiftState = std::uint32_t;
constexpr TShiftState ssShift = 1, ssAlt = 2, ssCtrl = 4, ssLeft = 8, ssRight = 16, ssMiddle = 32;

using TNotifyEvent = TEvent<TObject*>;
using TMouseEvent = TEvent<TObject*, TMouseButton, TShiftState, int, int>;
using TMouseMoveEvent = TEvent<TObject*, TShiftState, int, int>;
using TIdleEvent = TEvent<TObject*, bool&>;

// What happened to a component that others may refer to.
enum class TOperation { opInsert, opRemove };
using enum TOperation;

// A published handler of a root component, found by its name.
using TMethodEntry = std::variant<TNotifyEvent, TMouseEvent, TMouseMoveEvent, TIdleEvent>;

// A component name or a property value that cannot be accepted.
class EComponentError : public Exception {
 public:
  using Exception::Exception;
};
// A stored value that a property cannot take (wrong type, unknown identifier).
class EPropertyError : public Exception {
 public:
  using Exception::Exception;
};

// How one published property is read from and written to a stored form.
enum class TPropKind {
  Value,      // a plain value: integer, Boolean, enumeration, colour, set, string
  Object,     // an owned sub-object whose own properties are stored as "Name.Sub"
  Component,  // a reference to a component, stored by its name, resolved after reading
  Method,     // an event handler, stored by the root's method name, resolved after reading
};

struct TPropInfo {
  std::string Name;
  TPropKind Kind = TPropKind::Value;
  // Value, Component, Method: the value to store (an identifier or nil for the
  // last two).
  std::function<TStreamValue(const TPersistent&)> Get;
  // Value: takes a stored value through the property's setter; raises
  // EPropertyError when the value does not fit.
  std::function<void(TPersistent&, const TStreamValue&)> Set;
  // Write only when this says so; unset means always.
  std::function<bool(const TPersistent&)> Stored;
  // Object: the owned sub-object.
  std::function<TPersistent*(TPersistent&)> Object;
  // Component, Method: binds the named component or root handler (an empty
  // name for nil); raises EPropertyError when there is none of the right kind.
  std::function<void(TPersistent&, TComponent& root, const std::string& name)> Resolve;
};

using TPropList = std::vector<TPropInfo>;

// Receives the extra stored properties a class declares in DefineProperties.
class TFiler {
 public:
  virtual ~TFiler() = default;
  // A property stored as one stream value.
  virtual void DefineProperty(const std::string& name,
                              std::function<void(const TStreamValue&)> read,
                              std::function<TStreamValue()> write, bool has_data) = 0;
  // A property stored as binary data; `read` gets a stream of exactly the stored
  // bytes, positioned at the first; `write` appends the bytes to the stream.
  virtual void DefineBinaryProperty(const std::string& name, std::function<void(TStream&)> read,
                                    std::function<void(TStream&)> write, bool has_data) = 0;
};

class TObject {
 public:
  virtual ~TObject() = default;
  virtual std::string ClassName() const { return "TObject"; }
};

class TPersistent : public TObject {
 public:
  std::string ClassName() const override { return "TPersistent"; }

  // Copies `source` into this object. The base refuses, through the source's
  // AssignTo, with EConvertError naming both classes ("nil" for nothing).
  virtual void Assign(const TPersistent* source);

  // Declares stored properties beyond the published ones.
  virtual void DefineProperties(TFiler& filer) { (void)filer; }

  // The published properties, in declaration order (the order of the stored form).
  virtual const TPropList& Properties() const;

 protected:
  virtual void AssignTo(TPersistent* dest) const;
};

class TComponent : public TPersistent {
 public:
  explicit TComponent(TComponent* owner);
  ~TComponent() override;
  TComponent(const TComponent&) = delete;
  TComponent& operator=(const TComponent&) = delete;

  std::string ClassName() const override { return "TComponent"; }

  TComponent* Owner() const { return owner_; }
  const std::string& Name() const { return name_; }
  // A valid identifier, unique (ignoring case) among the owner's components, or empty.
  void SetName(const std::string& name);

  int ComponentCount() const { return static_cast<int>(components_.size()); }
  TComponent* Components(int i) const { return components_.at(static_cast<std::size_t>(i)); }
  // The owned component of that name (ignoring case), or null.
  TComponent* FindComponent(const std::string& name) const;

  // Design-time position of a non-visual component; stored as "Left" and "Top"
  // when not zero, used by nothing at run time.
  int DesignLeft = 0;
  int DesignTop = 0;
  void DefineProperties(TFiler& filer) override;

  // Streaming of the component tree: the components written as child records of
  // this one, the parent a child record is read under, and the final step after
  // the whole stream has been read.
  virtual void GetChildren(const std::function<void(TComponent*)>& proc, TComponent* root);
  virtual bool HasParent() const { return false; }
  virtual TComponent* GetParentComponent() const { return nullptr; }
  virtual void SetParentComponent(TComponent* parent) { (void)parent; }
  virtual void Loaded() {}

  // A root's published handler by name, or null.
  virtual const TMethodEntry* FindMethod(const std::string& name) const {
    (void)name;
    return nullptr;
  }

  // Frees an owned component (or the caller's own, unowned one).
  static void Free(TComponent* c) { delete c; }

 protected:
  // Told when `component`, owned by the same owner as this one (or by this
  // one), has been added or is being destroyed, so that a reference to it can
  // be dropped. The base passes the news on to the components this one owns.
  virtual void Notification(TComponent* component, TOperation operation);

 private:
  void RemoveComponent(TComponent* c);

  TComponent* owner_ = nullptr;
  std::string name_;
  std::vector<TComponent*> components_;
};

// True when `name` is a valid identifier: a letter or '_', then letters, digits, '_'.
bool IsValidIdent(const std::string& name);
bool SameText(const std::string& a, const std::string& b);

// Classes that a stored form may name, with how to create each.
class TClassRegistry {
 public:
  using TFactory = std::function<TComponent*(TComponent* owner)>;

  void Register(const std::string& class_name, TFactory factory) {
    factories_[class_name] = std::move(factory);
  }
  bool Has(const std::string& class_name) const { return factories_.count(class_name) != 0; }
  // A new component of that class owned by `owner`; null for an unknown class.
  TComponent* Create(const std::string& class_name, TComponent* owner) const;

 private:
  std::map<std::string, TFactory> factories_;
};

}  // namespace zb
