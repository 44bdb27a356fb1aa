/*
 * Instantiates the ThreeJingBuild message and scene readers once, supplying the definitions that
 * the header's extern template declarations leave other units to link against.
 */
#include "fenrow/protocol/RecordChecks.h"

namespace fenrow {

template TGameMessage<ThreeJingBuild> ReadGameMessage<ThreeJingBuild>(std::uint16_t, const void*, std::size_t,
                                                                      const ReadContext&);
template TGameScene<ThreeJingBuild> ReadGameScene<ThreeJingBuild>(std::uint8_t, const void*, std::size_t,
                                                                  const ReadContext&);

}  // namespace fenrow
