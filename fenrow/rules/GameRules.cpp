/*
 * Emits the one ThreeJingBuild instantiation that the header declares extern.
 */
#include "fenrow/rules/GameRules.h"

namespace fenrow {

template class TGameRules<ThreeJingBuild>;

}  // namespace fenrow
