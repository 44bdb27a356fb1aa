// Tunes stored as the program's "MIDI" resources.
#include "common/sound/MidiPlayer.h"
#include "win/winbase.h"

namespace common {

bool CMidiPlayer::CreateFromResource(LPCTSTR name, CWnd* notify) {
  HMODULE module = GetModuleHandle(nullptr);
  HRSRC resource = FindResource(module, name, "MIDI");
  if (!resource) return false;
  HGLOBAL loaded = LoadResource(module, resource);
  if (!loaded) return false;
  LPVOID data = LockResource(loaded);
  if (!data) return false;
  // The bytes are passed on in place, with no copy made here. They belong to the program's own
  // module, which stays loaded until the process exits, so they outlive the player as Create
  // requires.
  return Create(data, SizeofResource(module, resource), notify);
}

bool CMidiPlayer::CreateFromResourceId(UINT id, CWnd* notify) { return CreateFromResource(MAKEINTRESOURCE(id), notify); }

}  // namespace common
