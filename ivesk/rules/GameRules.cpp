/*
 * Instantiates the rules template here, matching the header's extern declaration.
 */
#include "ivesk/rules/Build.h"

template class fenrow::TGameRules<ivesk::MatchBuild>;
