// The option dialog (resource 195): sound effects, allowing watchers, and the
// card space of the hands (10 to 25 pixels). The dialog reads the fields
// after OK; Cancel leaves them as they were.
#pragma once

#include "common/client/OptionDialogBase.h"

namespace pendry {

inline constexpr UINT IDD_OPTION = 195;
inline constexpr int IDC_SOUND = 1002;
inline constexpr int IDC_ALLOW_WATCH = 1003;
inline constexpr int IDC_CARD_SPACE = 1009;
using common::kDefaultCardSpace;
using common::kMaxCardSpace;
using common::kMinCardSpace;

class COptionDialog : public common::COptionDialogBase {
 public:
  explicit COptionDialog(CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  void OnOK() override;

  bool m_bAllowWatch = false;
  int m_nCardSpace = kDefaultCardSpace;
};

}  // namespace pendry
