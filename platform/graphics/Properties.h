// Builders for published-property tables: each class lists its properties with
// the getter and setter that the stored form goes through.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/components/Classes.h"
#include "platform/graphics/Graphics.h"

namespace zb {

namespace props {

// The range check comes before the cast because v.Int can hold values wider than int: 2147483648
// is refused here instead of wrapping to a negative number.
inline int ToInt(const TStreamValue& v) {
  if (!v.IsInteger() || v.Int < INT32_MIN || v.Int > INT32_MAX)
    throw EPropertyError(std::string("Invalid property value: expected an integer, got ") +
                         ValueTypeName(v.Type));
  return static_cast<int>(v.Int);
}

// The truth value is carried by the type tag itself, not by a payload. Once IsBoolean has passed,
// any tag other than vaTrue reads as false.
inline bool ToBool(const TStreamValue& v) {
  if (!v.IsBoolean())
    throw EPropertyError(std::string("Invalid property value: expected True or False, got ") +
                         ValueTypeName(v.Type));
  return v.Type == vaTrue;
}

// The ordinal of an identifier among `names`.
inline int ToEnum(const TStreamValue& v, const std::vector<std::string>& names) {
  if (v.Type != vaIdent)
    throw EPropertyError(std::string("Invalid property value: expected an identifier, got ") +
                         ValueTypeName(v.Type));
  // The position in the list is the ordinal, so the order of names must match the values the
  // getter and setter use. If a name is listed twice, the first position wins.
  for (std::size_t i = 0; i < names.size(); ++i)
    if (SameText(names[i], v.Bytes)) return static_cast<int>(i);
  throw EPropertyError("Invalid property value: unknown identifier " + v.Bytes);
}

// A set as a bit mask over `names`.
inline std::uint32_t ToSet(const TStreamValue& v, const std::vector<std::string>& names) {
  if (v.Type != vaSet)
    throw EPropertyError(std::string("Invalid property value: expected a set, got ") +
                         ValueTypeName(v.Type));
  std::uint32_t mask = 0;
  // Each member sets the bit numbered by its ordinal: the first and third names give 1 | 4 = 5.
  // Repeated members change nothing and an empty set gives 0. The ordinal is the shift count, so
  // names must not exceed 32 entries.
  for (const std::string& m : v.Set) {
    // Wrapping the member as an identifier lets ToEnum do the lookup, so an unknown member raises
    // the same error as an unknown enumeration value.
    TStreamValue ident = TStreamValue::Ident(m);
    mask |= 1u << ToEnum(ident, names);
  }
  return mask;
}

// The reverse of ToSet: mask 5 yields the first and third names, in list order. Bits with no name
// are left out of the result, and stopping at 32 keeps the shift within the width of the mask.
inline TStreamValue FromSet(std::uint32_t mask, const std::vector<std::string>& names) {
  std::vector<std::string> members;
  for (std::size_t i = 0; i < names.size() && i < 32; ++i)
    if (mask & (1u << i)) members.push_back(names[i]);
  return TStreamValue::SetOf(std::move(members));
}

inline std::string ToText(const TStreamValue& v) {
  if (!v.IsString())
    throw EPropertyError(std::string("Invalid property value: expected a string, got ") +
                         ValueTypeName(v.Type));
  return v.Text();
}

// Colour names the stored form may use; anything else is stored as an integer.
struct TColorName {
  const char* Name;
  TColor Value;
};
// Searched from the top in both directions, by name when reading and by value when writing. Should
// two entries share a value, both names can be read but only the earlier one is written.
inline constexpr TColorName kColorNames[] = {
    {"clBlack", clBlack},
    {"clMaroon", clMaroon},
    {"clGreen", clGreen},
    {"clOlive", clOlive},
    {"clNavy", clNavy},
    {"clPurple", clPurple},
    {"clTeal", clTeal},
    {"clGray", clGray},
    {"clSilver", clSilver},
    {"clRed", clRed},
    {"clLime", clLime},
    {"clYellow", clYellow},
    {"clBlue", clBlue},
    {"clFuchsia", clFuchsia},
    {"clAqua", clAqua},
    {"clWhite", clWhite},
    {"clNone", clNone},
    {"clDefault", clDefault},
    // System colours, stored by name; resolved by the host where it draws them.
    {"clWindowText", 0xFF000008u},
    {"clWindow", 0xFF000005u},
    {"clBtnFace", 0xFF00000Fu},
};

// Integers go through ToInt, so a colour with its top bit set has to arrive in signed form:
// 0xFF000005 is accepted as -16777211, while 4278190085 is out of range.
inline TColor ToColor(const TStreamValue& v) {
  // A colour is 32 bits: stored as a signed integer (system colours are negative).
  if (v.IsInteger()) return static_cast<TColor>(ToInt(v));
  if (v.Type == vaIdent) {
    for (const TColorName& c : kColorNames)
      if (SameText(c.Name, v.Bytes)) return c.Value;
    throw EPropertyError("Invalid property value: unknown colour " + v.Bytes);
  }
  throw EPropertyError(std::string("Invalid property value: expected a colour, got ") +
                       ValueTypeName(v.Type));
}

inline TStreamValue FromColor(TColor c) {
  for (const TColorName& n : kColorNames)
    if (n.Value == c) return TStreamValue::Ident(n.Name);
  // The signed cast keeps the number within what ToColor accepts when reading it back. With no
  // name in the table, 0xFF000010 is written as -16777200.
  return TStreamValue::Integer(static_cast<std::int32_t>(c));
}

template <class C>
std::function<bool(const TPersistent&)> StoredWhen(bool (C::*pred)() const) {
  // Without a predicate the result is an empty function, which throws if called, so Stored has to
  // be tested before use.
  if (pred == nullptr) return {};
  return [pred](const TPersistent& p) { return (static_cast<const C&>(p).*pred)(); };
}

}  // namespace props

// The closures hold member pointers and no object, so one table serves every instance of C. The
// casts from TPersistent are unchecked: the table must only be applied to objects that really are
// a C. When the getter and setter are declared in different classes, C cannot be deduced and must
// be given explicitly.
template <class C>
TPropInfo IntegerProperty(std::string name, int (C::*get)() const, void (C::*set)(int),
                          bool (C::*stored)() const = nullptr) {
  TPropInfo p;
  p.Name = std::move(name);
  p.Get = [get](const TPersistent& o) {
    return TStreamValue::Integer((static_cast<const C&>(o).*get)());
  };
  // The value is converted before the setter is entered, so a value of the wrong kind throws and
  // leaves the object as it was.
  p.Set = [set](TPersistent& o, const TStreamValue& v) {
    (static_cast<C&>(o).*set)(props::ToInt(v));
  };
  p.Stored = props::StoredWhen(stored);
  return p;
}

template <class C>
TPropInfo BooleanProperty(std::string name, bool (C::*get)() const, void (C::*set)(bool),
                          bool (C::*stored)() const = nullptr) {
  TPropInfo p;
  p.Name = std::move(name);
  p.Get = [get](const TPersistent& o) {
    return TStreamValue::Boolean((static_cast<const C&>(o).*get)());
  };
  p.Set = [set](TPersistent& o, const TStreamValue& v) {
    (static_cast<C&>(o).*set)(props::ToBool(v));
  };
  p.Stored = props::StoredWhen(stored);
  return p;
}

// An enumeration stored by identifier; the getter and setter use the ordinal.
template <class C>
TPropInfo EnumProperty(std::string name, std::vector<std::string> idents, int (C::*get)() const,
                       void (C::*set)(int), bool (C::*stored)() const = nullptr) {
  TPropInfo p;
  p.Name = std::move(name);
  // The identifiers are copied into the closure, so the table does not depend on the caller's list
  // staying alive.
  p.Get = [get, idents](const TPersistent& o) {
    const int i = (static_cast<const C&>(o).*get)();
    // The sign is tested before the cast to size_t, which would turn -1 into a huge index. An
    // ordinal outside the list is given as its decimal digits.
    return TStreamValue::Ident(i >= 0 && static_cast<std::size_t>(i) < idents.size()
                                   ? idents[static_cast<std::size_t>(i)]
                                   : std::to_string(i));
  };
  p.Set = [set, idents](TPersistent& o, const TStreamValue& v) {
    (static_cast<C&>(o).*set)(props::ToEnum(v, idents));
  };
  p.Stored = props::StoredWhen(stored);
  return p;
}

template <class C>
TPropInfo SetProperty(std::string name, std::vector<std::string> idents,
                      std::uint32_t (C::*get)() const, void (C::*set)(std::uint32_t),
                      bool (C::*stored)() const = nullptr) {
  TPropInfo p;
  p.Name = std::move(name);
  // Bit i stands for idents[i] here and in the setter below, so both closures must be given the
  // same list in the same order.
  p.Get = [get, idents](const TPersistent& o) {
    return props::FromSet((static_cast<const C&>(o).*get)(), idents);
  };
  p.Set = [set, idents](TPersistent& o, const TStreamValue& v) {
    (static_cast<C&>(o).*set)(props::ToSet(v, idents));
  };
  p.Stored = props::StoredWhen(stored);
  return p;
}

template <class C>
TPropInfo ColorProperty(std::string name, TColor (C::*get)() const, void (C::*set)(TColor),
                        bool (C::*stored)() const = nullptr) {
  TPropInfo p;
  p.Name = std::move(name);
  p.Get = [get](const TPersistent& o) {
    return props::FromColor((static_cast<const C&>(o).*get)());
  };
  // Accepts a colour name or a signed integer, whichever form FromColor produced.
  p.Set = [set](TPersistent& o, const TStreamValue& v) {
    (static_cast<C&>(o).*set)(props::ToColor(v));
  };
  p.Stored = props::StoredWhen(stored);
  return p;
}

// Text, held as UTF-8; written as a short string when ASCII, else a wide string.
template <class C>
TPropInfo StringProperty(std::string name, std::string (C::*get)() const,
                         void (C::*set)(const std::string&), bool (C::*stored)() const = nullptr) {
  TPropInfo p;
  p.Name = std::move(name);
  p.Get = [get](const TPersistent& o) {
    return TStreamValue::String((static_cast<const C&>(o).*get)());
  };
  p.Set = [set](TPersistent& o, const TStreamValue& v) {
    (static_cast<C&>(o).*set)(props::ToText(v));
  };
  p.Stored = props::StoredWhen(stored);
  return p;
}

// An owned sub-object; its properties are stored as "Name.Sub".
template <class C, class T>
TPropInfo ObjectProperty(std::string name, T* (C::*get)()) {
  TPropInfo p;
  p.Name = std::move(name);
  p.Kind = TPropKind::Object;
  // Only Object is filled in; Get, Set and Stored stay empty, so callers must look at Kind before
  // choosing which function to call. The getter is non-const because the sub-object is handed out
  // for modification.
  p.Object = [get](TPersistent& o) -> TPersistent* { return (static_cast<C&>(o).*get)(); };
  return p;
}

// A reference to another component of class T, stored by name.
template <class C, class T>
TPropInfo ComponentProperty(std::string name, T* (C::*get)() const, void (C::*set)(T*)) {
  TPropInfo p;
  p.Name = std::move(name);
  p.Kind = TPropKind::Component;
  p.Get = [get](const TPersistent& o) {
    T* t = (static_cast<const C&>(o).*get)();
    return t ? TStreamValue::Ident(t->Name()) : TStreamValue::Nil();
  };
  // An unset reference is reported as not stored, so this builder takes no predicate from the
  // caller.
  p.Stored = [get](const TPersistent& o) { return (static_cast<const C&>(o).*get)() != nullptr; };
  // There is no Set: a reference is only a name until the root is known, so assignment goes
  // through Resolve, which needs the root to search.
  p.Resolve = [set](TPersistent& o, TComponent& root, const std::string& ref) {
    if (ref.empty()) {
      (static_cast<C&>(o).*set)(nullptr);
      return;
    }
    // The root is compared first so that a component can refer to the root itself by name.
    TComponent* c = SameText(root.Name(), ref) ? &root : root.FindComponent(ref);
    // The cast gives null both for a null component and for one of another class, so the single
    // test below covers both cases.
    T* t = dynamic_cast<T*>(c);
    if (t == nullptr) throw EPropertyError("Invalid property value: no suitable component " + ref);
    (static_cast<C&>(o).*set)(t);
  };
  return p;
}

// An event handler field, stored by the name of the root's handler.
template <class C, class E>
TPropInfo EventProperty(std::string name, E C::*field) {
  TPropInfo p;
  p.Name = std::move(name);
  p.Kind = TPropKind::Method;
  p.Get = [field](const TPersistent& o) {
    // The handler is read through a pointer to the data member, so no getter or setter of the
    // class runs when an event is read or assigned.
    const E& e = static_cast<const C&>(o).*field;
    return e ? TStreamValue::Ident(e.Name()) : TStreamValue::Nil();
  };
  // Only a named handler can be stored: the name is all the stored form keeps.
  p.Stored = [field](const TPersistent& o) {
    const E& e = static_cast<const C&>(o).*field;
    return e && !e.Name().empty();
  };
  p.Resolve = [field](TPersistent& o, TComponent& root, const std::string& method) {
    E& e = static_cast<C&>(o).*field;
    // An empty name clears the event by assigning a default-constructed handler.
    if (method.empty()) {
      e = E();
      return;
    }
    const TMethodEntry* m = root.FindMethod(method);
    // get_if matches the exact handler type, so a method registered under this name with a
    // different event type is refused like an unknown name.
    const E* handler = m ? std::get_if<E>(m) : nullptr;
    if (handler == nullptr)
      throw EPropertyError("Invalid property value: no suitable handler " + method);
    // The root's entry is copied into the field, leaving the entry itself unchanged.
    e = *handler;
  };
  return p;
}

// A class's table: its ancestor's properties followed by its own.
inline TPropList Inherit(const TPropList& base, std::vector<TPropInfo> own) {
  // Works on a copy, so the ancestor's table is not altered by its descendants. Names are not
  // compared: an own property named like an inherited one is added after it, not put in its place.
  TPropList all = base;
  for (TPropInfo& p : own) all.push_back(std::move(p));
  return all;
}

}  // namespace zb
