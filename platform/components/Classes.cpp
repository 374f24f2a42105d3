// The component model: assignment, ownership and names, design positions.
#include "platform/components/Classes.h"

#include <algorithm>
#include <cctype>

namespace zb {

// Implements assignment, ownership and naming for the component tree. A component enters its
// owner's list when constructed and leaves it when destroyed, and the owner's Notification carries
// both events to the components it owns. Assign hands the work to the source's AssignTo, whose
// base version refuses with EConvertError, so a class gains assignment by overriding either side.
// Names compare without case, both when SetName checks for duplicates and when FindComponent looks
// one up.
void TPersistent::Assign(const TPersistent* source) {
  if (source == nullptr) throw EConvertError("Cannot assign a nil to a " + ClassName());
  source->AssignTo(this);
}

void TPersistent::AssignTo(TPersistent* dest) const {
  throw EConvertError("Cannot assign a " + ClassName() + " to a " +
                      (dest ? dest->ClassName() : std::string("nil")));
}

const TPropList& TPersistent::Properties() const {
  static const TPropList kNone;
  return kNone;
}

TComponent::TComponent(TComponent* owner) : owner_(owner) {
  if (owner_ != nullptr) {
    // Listed before the notice goes out; the base Notification skips the component it is given, so
    // the new one is not told about itself.
    owner_->components_.push_back(this);
    owner_->Notification(this, opInsert);
  }
}

TComponent::~TComponent() {
  // Owned components go first, newest first, each removing itself from the list.
  while (!components_.empty()) delete components_.back();
  if (owner_ != nullptr) {
    // Off the list first, so that this half-destroyed object is no longer reached when the owner
    // passes the removal on.
    owner_->RemoveComponent(this);
    // The owner and its other components drop their references to this one
    // (a form's menu, a component property); they only compare the address.
    owner_->Notification(this, opRemove);
  }
}

void TComponent::Notification(TComponent* component, TOperation operation) {
  // By index: a handler that frees a component must not leave a stale iterator.
  for (std::size_t i = 0; i < components_.size(); ++i)
    if (components_[i] != component) components_[i]->Notification(component, operation);
}

void TComponent::RemoveComponent(TComponent* c) {
  auto it = std::find(components_.begin(), components_.end(), c);
  if (it != components_.end()) components_.erase(it);
}

bool SameText(const std::string& a, const std::string& b) {
  // The size test comes first because std::equal takes as many characters from b as a has. The
  // lambda's unsigned char keeps negative character values away from std::tolower, for which they
  // are undefined.
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
           return std::tolower(x) == std::tolower(y);
         });
}

bool IsValidIdent(const std::string& name) {
  if (name.empty()) return false;
  auto first = [](unsigned char c) { return std::isalpha(c) || c == '_'; };
  auto rest = [](unsigned char c) { return std::isalnum(c) || c == '_'; };
  if (!first(static_cast<unsigned char>(name[0]))) return false;
  return std::all_of(name.begin() + 1, name.end(),
                     [&](char c) { return rest(static_cast<unsigned char>(c)); });
}

void TComponent::SetName(const std::string& name) {
  if (name == name_) return;
  if (!name.empty()) {
    if (!IsValidIdent(name)) throw EComponentError("'" + name + "' is not a valid component name");
    if (owner_ != nullptr) {
      TComponent* other = owner_->FindComponent(name);
      // The search ignores case, so changing "Edit1" to "edit1" finds this component itself, which
      // is no clash.
      if (other != nullptr && other != this)
        throw EComponentError("A component named " + name + " already exists");
    }
  }
  name_ = name;
}

TComponent* TComponent::FindComponent(const std::string& name) const {
  // Without this, an empty name would match the first unnamed component.
  if (name.empty()) return nullptr;
  for (TComponent* c : components_)
    if (SameText(c->name_, name)) return c;
  return nullptr;
}

void TComponent::DefineProperties(TFiler& filer) {
  auto read_int = [](const TStreamValue& v) {
    // Checked before the cast, so 2147483648 raises an error instead of being narrowed to another
    // number.
    if (!v.IsInteger() || v.Int < INT32_MIN || v.Int > INT32_MAX)
      throw EPropertyError("Invalid property value");
    return static_cast<int>(v.Int);
  };
  filer.DefineProperty(
      "Left", [this, read_int](const TStreamValue& v) { DesignLeft = read_int(v); },
      [this] { return TStreamValue::Integer(DesignLeft); }, DesignLeft != 0);
  filer.DefineProperty(
      "Top", [this, read_int](const TStreamValue& v) { DesignTop = read_int(v); },
      [this] { return TStreamValue::Integer(DesignTop); }, DesignTop != 0);
}

void TComponent::GetChildren(const std::function<void(TComponent*)>& proc, TComponent* root) {
  (void)proc;
  (void)root;
}

TComponent* TClassRegistry::Create(const std::string& class_name, TComponent* owner) const {
  // Unlike component names, class names must match in case.
  auto it = factories_.find(class_name);
  if (it == factories_.end()) return nullptr;
  return it->second(owner);
}

}  // namespace zb
