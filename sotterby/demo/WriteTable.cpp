// sotterby_table TEMPLATE OUTPUT: writes Sotterby's demo table from its
// template, the shot records from the ball model (ShotSteps.h).
#include "sotterby/demo/ShotSteps.h"

int main(int argc, char** argv) {
  tablescript::Writer writer;
  sotterby::AddShotSteps(writer);
  return tablescript::Main(argc, argv, writer);
}
