// The sound wrapper (every call fetches the engine and gives it back) and
// the GUI buttons made from the script.

#include "hge/layer/HgeObjects.h"

namespace hge {

namespace {
// Calls f with the engine, or with null when it could not be had, so each caller tests the
// pointer.
template <typename F>
auto WithEngine(F f) {
  HGE* hge = hgeCreate(HGE_VERSION);
  // The destructor runs after f's result has been formed, so the engine stays held for the whole
  // call and is given back on each way out.
  struct Back {
    HGE* h;
    ~Back() {
      if (h) h->Release();
    }
  } back{hge};
  return f(hge);
}
}  // namespace

void CHgeSoundObject::Free() {
  WithEngine([&](HGE* h) {
    if (h) h->Effect_Free(effect_);
  });
}
// Only returns the new handle; effect_ is untouched, so the caller must pass the handle to Attach
// before Play uses it.
HEFFECT CHgeSoundObject::Load(const char* filename, DWORD size) {
  return WithEngine([&](HGE* h) { return h ? h->Effect_Load(filename, size) : HEFFECT(0); });
}
void CHgeSoundObject::Play() {
  // The new channel replaces the old one, so Stop, Pause and the other channel calls reach only
  // the sound started last.
  WithEngine([&](HGE* h) { channel_ = h ? h->Effect_Play(effect_) : 0; });
}
void CHgeSoundObject::PlayEx(int volume, int pan, float pitch, bool loop) {
  WithEngine([&](HGE* h) { channel_ = h ? h->Effect_PlayEx(effect_, volume, pan, pitch, loop) : 0; });
}
void CHgeSoundObject::SetVolume(float volume) {
  WithEngine([&](HGE* h) {
    // The fraction is cut off: 79.9 is set as 79.
    if (h) h->Channel_SetVolume(channel_, static_cast<int>(volume));
  });
}
void CHgeSoundObject::Resume() {
  WithEngine([&](HGE* h) {
    if (h) h->Channel_Resume(channel_);
  });
}
void CHgeSoundObject::Stop() {
  WithEngine([&](HGE* h) {
    if (h) h->Channel_Stop(channel_);
  });
}
void CHgeSoundObject::Pause() {
  WithEngine([&](HGE* h) {
    if (h) h->Channel_Pause(channel_);
  });
}
bool CHgeSoundObject::IsPlaying() {
  return WithEngine([&](HGE* h) { return h && h->Channel_IsPlaying(channel_); });
}
double CHgeSoundObject::GetPos() {
  return WithEngine([&](HGE* h) { return h ? h->Channel_GetPos(channel_) : 0.0; });
}
void CHgeSoundObject::SetPos(double seconds) {
  WithEngine([&](HGE* h) {
    if (h) h->Channel_SetPos(channel_, seconds);
  });
}

void CreateGuiButton(CHgeButtonObject& slot, CHgeGui* gui, CHgeResourceManager* manager, const char* name) {
  // The GUI has to be attached first: SetControl adds the button to it, and Show and Enable then
  // find the button there by id. The GUI deletes the button in the end.
  slot.Attach(gui);
  tagHgeButtonDesc* desc = manager ? manager->GetButton(name) : nullptr;
  if (!desc || !gui) return;
  slot.SetControl(new CHgeGuiButton(*desc));
  slot.Show(false);
  slot.Enable(false);
}

}  // namespace hge
