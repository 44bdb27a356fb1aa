// The convention of outside components, libraries the frame and its clients
// load by name: a factory exported under a known name answers an interface
// identifier (16 bytes) and version with an object whose first operation
// releases it. Leaves out the loading (a client's own loader does it).
#pragma once

#include <cstdint>

namespace tableframe {

struct ComponentId {
  uint32_t data1 = 0;
  uint16_t data2 = 0;
  uint16_t data3 = 0;
  uint8_t data4[8] = {};
  friend bool operator==(const ComponentId&, const ComponentId&) = default;
};
static_assert(sizeof(ComponentId) == 16);

class IOutsideComponent {
 public:
  virtual void Release() = 0;

 protected:
  ~IOutsideComponent() = default;
};

// The exported factory: the interface for the identifier and version, or null.
using ComponentFactory = IOutsideComponent* (*)(const ComponentId* id, uint32_t version);

}  // namespace tableframe
