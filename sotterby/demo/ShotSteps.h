// The snooker steps of the table-script writer: they play a demo table's
// shots on the ball model and write the records a client must send or is
// sent, as the player's client sees them (the shot, its result once the
// balls rest, the outcome with every ball's position, the colour the client
// puts back). One game from the start layout; nothing of the window side.
#pragma once

#include "tools/tablescript/TableScriptWriter.h"

namespace sotterby {

//   @shot by=me|other power=P aim=X,Y [spin=SIDE,FOLLOW] [strength=S] [elevation=E] [within=MS]
//     the player's shot (expect 51) or the other's (message 51), then its
//     result (expect 55 ... within MS, default 30000); strength 0.9 by default
//   @outcome points=N chair=C target=T [lucky=POCKET] [kept=K] [bonus=0|1]
//     the outcome (message 52) with the balls where they lie, and the first
//     colour due back as the client re-spots it (expect 56)
void AddShotSteps(tablescript::Writer& writer);

}  // namespace sotterby
