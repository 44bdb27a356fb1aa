/*
 * Supplies the single instantiation that Build.h declares extern for its includers.
 */
#include "galdric/rules/Build.h"

template class fenrow::TGameRules<galdric::FiveJingBuild>;
