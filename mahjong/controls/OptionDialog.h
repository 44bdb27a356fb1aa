// The option dialog: sound effects, onlookers' view of the hand and the voice
// of the spoken tile names (Mandarin or the local dialect, kept exclusive).
// The game dialog fills the fields, runs it modally and applies them on OK.
// What a program shows and chooses differently is an OptionBuild value.
#pragma once

#include "common/client/OptionDialogBase.h"
#include "win/afxwin.h"

namespace mahjong {

inline constexpr UINT IDD_OPTION = 175;
inline constexpr int IDC_ALLOW_LOOKON = 1000;
inline constexpr int IDC_ENABLE_SOUND = 1002;
inline constexpr int IDC_MANDARIN = 1008;
inline constexpr int IDC_DIALECT = 1015;

// The dialect box's label, the voice chosen at construction and the one
// taken when sound is on and neither voice is checked. With a music box, box
// 1000 switches the background music (stored by OK in the profile) and there
// is no onlooker or voice choice. Sound only: the sound box and nothing else.
struct OptionBuild {
  const char* dialectLabel = "";
  BYTE mandarin = 0;
  BYTE dialect = 1;
  bool fallbackToMandarin = false;
  bool musicBox = false;
  bool soundOnly = false;
  // The full dialog's box ids and frame; a music id above 0 adds the music
  // switch beside the onlookers' box. Without a fallback voice, sound on with
  // neither voice checked keeps both off.
  int lookonId = 1000;
  int mandarinId = 1008;
  int dialectId = 1015;
  int musicId = 0;
  const char* groupLabel = "常规配置";
  bool voiceFallback = true;
};

inline constexpr int IDC_BACK_MUSIC = IDC_ALLOW_LOOKON;
inline constexpr const char* kMusicSection = "GlobalOptionBG";
inline constexpr const char* kMusicKey = "PlayNativeBGSound";

// The sound switch, the OK and Cancel buttons and the title are the client
// skeleton's (common::COptionDialogBase).
class COptionDialog : public common::COptionDialogBase {
 public:
  explicit COptionDialog(const OptionBuild& build);

  BYTE m_bAllowLookon = 0;
  BYTE m_bLocalism = 0;
  BYTE m_bMandarin = 0;
  BYTE m_bDialect = 1;

  BOOL OnInitDialog() override;
  void OnOK() override;
  const MessageMap* GetMessageMap() const override;
  BOOL OnCommand(WPARAM wp, LPARAM lp) override;

 private:
  void OnSoundClicked();
  void OnMandarinClicked();
  void OnDialectClicked();
  void EnableVoices(bool enable);
  bool Checked(int id) const { return IsDlgButtonChecked(id) == BST_CHECKED; }

  OptionBuild m_Build;
  DialogTemplate m_Template;
};

}  // namespace mahjong
