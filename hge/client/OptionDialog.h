// The option dialog of the engine-drawn clients (template 175): background
// music and game sound, OK and Cancel as region buttons. An indeterminate box
// counts as off. Leaves out what the choices do: the client's dialog applies
// them after the skeleton's round trip.
#pragma once

#include "common/client/OptionDialogBase.h"

namespace hge {

inline constexpr UINT IDD_OPTION = 175;
inline constexpr UINT IDC_BACK_MUSIC = 1001;
inline constexpr UINT IDC_GAME_SOUND = 1002;

class COptionDialog : public common::COptionDialogBase {
 public:
  explicit COptionDialog(CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  void OnOK() override;
};

}  // namespace hge
