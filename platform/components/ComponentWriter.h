// Writing components as a stored form: published properties where stored,
// object properties as "Name.Sub", declared properties, then child records.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/components/Classes.h"
#include "platform/components/FormStream.h"

namespace zb {

// The record of `root` and, through GetChildren, of every component under it:
// for each, its published properties in declaration order where Stored says so
// (an object property's own properties as "Name.Sub", recursively, with the
// sub-object's declared properties), then the component's own DefineProperties
// (binary ones as binary values). Writing reads the components only.
TComponentRecord ComponentToRecord(const TComponent& root);

// The binary stream of ComponentToRecord(root). Raises EWriteError.
std::vector<std::uint8_t> WriteComponentResource(const TComponent& root);

}  // namespace zb
