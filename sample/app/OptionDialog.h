// The sample's option dialog (resource 175): sound effects and background
// music, both carried in and out by the client skeleton's round trip.
#pragma once

#include "common/client/OptionDialogBase.h"

namespace sample {

inline constexpr UINT IDD_OPTION = 175;
inline constexpr int IDC_SOUND_EFFECT = 1005;
inline constexpr int IDC_BACK_MUSIC = 1006;

class COptionDialog : public common::COptionDialogBase {
 public:
  explicit COptionDialog(CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  void OnOK() override;
};

}  // namespace sample
