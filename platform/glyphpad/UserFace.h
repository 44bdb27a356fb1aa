// The user-face resource of "Glyphpad": a module linked into the program
// under the name "Glyphpad.dll", whose export "CreateUserFaceRes" answers
// the user-face interface at its version with an object that only releases
// itself. Leaves out faces themselves: no client draws them.
#pragma once

#include "platform/frame/OutsideComponent.h"

namespace glyphpad {

inline constexpr const char* kModuleName = "Glyphpad.dll";
inline constexpr const char* kUserFaceFactory = "CreateUserFaceRes";

class IUserFaceRes : public tableframe::IOutsideComponent {
 protected:
  ~IUserFaceRes() = default;
};

// Links the module into the program, or takes it away (a start without it).
void LinkUserFaceModule(bool linked = true);
// Resources made and not yet released.
int LiveUserFaces();

}  // namespace glyphpad
