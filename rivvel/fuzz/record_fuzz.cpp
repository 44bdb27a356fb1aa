// Any byte string as a record file: parsing never reads out of bounds, and
// every step it accepts replays on a fresh board without harm.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "rivvel/rules/RecordFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<rivvel::tagStepRecord> steps;
  if (rivvel::ParseRecord(data, size, steps) != rivvel::RecordError::None) return 0;
  rivvel::CGameRules rules;
  for (const rivvel::tagStepRecord& step : steps) {
    switch (step.cbKind) {
      case rivvel::STEP_PLACE: rules.PlacePiece(step.cbPointX, step.cbPointY, step.cbColor); break;
      case rivvel::STEP_CAPTURE: rules.CapturePiece(step.cbPointX, step.cbPointY, step.cbColor); break;
      default: rules.MovePiece(step.cbFromX, step.cbFromY, step.cbColor, step.cbToX, step.cbToY); break;
    }
    rules.AddStep(step);
  }
  rules.UndoSteps(steps.size() * 3 + 1);
  return 0;
}
