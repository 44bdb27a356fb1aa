// Sotterby's option dialog (resource 160): the sound switch only. The dialog
// reads the box after OK; Cancel leaves the switch as it was.
#pragma once

#include "common/client/OptionDialogBase.h"

namespace sotterby {

inline constexpr UINT IDD_OPTION = 160;
inline constexpr int IDC_SOUND = 1006;

class COptionDialog : public common::COptionDialogBase {
 public:
  explicit COptionDialog(CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  void OnOK() override;
};

}  // namespace sotterby
