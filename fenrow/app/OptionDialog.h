// The option dialog (resource 175): sound effects, background music, the
// dialect of the voices and notices. The dialect is written to the
// application profile when the player confirms, the music by the client
// skeleton's round trip.
#pragma once

#include "common/client/ClientDlgBase.h"
#include "common/client/OptionDialogBase.h"

namespace fenrow {

// The flower builds' options in the profile.
inline constexpr common::ProfileKey kDialectOption{"GlobalOption", "PlayNativeSound0", 1};  // 1: Tarnholm voices
inline constexpr common::ProfileKey kMusicOption{"GameOption", "nBeiJingYinYue", 0};        // nonzero: music on

inline constexpr UINT IDD_OPTION = 175;
inline constexpr int IDC_RECEIVE_NOTICE = 1000;
inline constexpr int IDC_BACK_MUSIC = 1001;
inline constexpr int IDC_SOUND_EFFECT = 1002;
// The base build's dialect radios.
inline constexpr int IDC_NATIVE_VOICE = 1005;
inline constexpr int IDC_MANDARIN_VOICE = 1006;

// The ids a build gives the dialect radios and the two lower groups of
// dialog 175, from its trait.
struct OptionLayout {
  int nNativeRadio;   // "Tarnholm方言", stores 1
  int nQuillbyRadio;  // "Quillby方言", stores 0
  int nDialectGroup;  // "语言选项"
  int nOtherGroup;    // "其他选项"

  template <class Build>
  static constexpr OptionLayout For() {
    return {Build::kOptionIds[0], Build::kOptionIds[1], Build::kOptionIds[2], Build::kOptionIds[3]};
  }
};

class COptionDialog : public common::COptionDialogBase {
 public:
  explicit COptionDialog(const OptionLayout& layout, CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  void OnOK() override;

  int m_nNativeVoice = 1;
  BYTE m_bReceiveNotice = 0;

 private:
  OptionLayout m_Layout;
};

}  // namespace fenrow
