// Reading a stored form into components: each child created by class name from
// a registry, named, placed under its parent, its properties assigned through
// the setters in stream order, references and handlers bound at the end.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "platform/components/Classes.h"
#include "platform/components/FormStream.h"

namespace zb {

// Reads the stream into `root`, whose class must be the root record's. Child
// records become components owned by the root (by an inline component, for
// its own children), created from `registry`; an inherited record names a
// component the root already owns. Properties go through the published
// setters (dotted names through object properties), else through the names
// DefineProperties declares (a binary one gets a stream of exactly its bytes,
// at its first byte). Component references and handler names are bound once
// the whole stream is read, then every component read gets Loaded(), the root
// first.
//
// Raises EReadError naming the component, the property and the byte offset;
// the components this call created are freed again then.
void ReadComponentResource(TComponent& root, std::span<const std::uint8_t> bytes,
                           const TClassRegistry& registry);

// The same for a record tree already parsed.
void ReadComponentRecord(TComponent& root, const TComponentRecord& record,
                         const TClassRegistry& registry);

// Reads a stream whose root class comes from `registry` too (created without an
// owner); for tools and tests.
std::unique_ptr<TComponent> ReadRootComponent(std::span<const std::uint8_t> bytes,
                                              const TClassRegistry& registry);

}  // namespace zb
