// Small wrappers the client scenes keep by value over one sprite, animation,
// GUI button, bitmap font or sound effect owned by the resource manager;
// destroying a wrapper never destroys the wrapped object.
#pragma once

#include <algorithm>
#include <cmath>

#include "hge/layer/HgeGui.h"
#include "hge/layer/HgeResourceManager.h"
#include "hge/layer/HgeSprite.h"
#include "hge/layer/HgeText.h"
#include "win/winbase.h"

namespace hge {

// Borrows one sprite and passes calls on to it. With none attached, drawing and setting do nothing
// and the value getters return 0. The sprite must outlive its use here, since nothing tells the
// wrapper when it is deleted.
class CHgeSpriteObject {
 public:
  // Replaces the pointer only; the former sprite is neither changed nor deleted. Null detaches.
  virtual void Attach(CHgeSprite* sprite) { sprite_ = sprite; }
  virtual CHgeSprite* GetHandle() const { return sprite_; }
  virtual float GetWidth() const { return sprite_ ? sprite_->GetWidth() : 0; }
  virtual float GetHeight() const { return sprite_ ? sprite_->GetHeight() : 0; }
  // This and RenderReserved draw nothing, whether a sprite is attached or not.
  virtual void RenderCorners(float, float, float, float, float, float, float, float) {}
  virtual void RenderReserved(float, float, float, float, float, float) {}
  virtual void Render(int x, int y) {
    if (sprite_) sprite_->Render(static_cast<float>(x), static_cast<float>(y));
  }
  // The default vscale of 0 goes to the sprite unchanged.
  virtual void RenderEx(float x, float y, float rot, float hscale = 1.0f, float vscale = 0.0f) {
    if (sprite_) sprite_->RenderEx(x, y, rot, hscale, vscale);
  }
  virtual void RenderStretch(float x1, float y1, float x2, float y2) {
    if (sprite_) sprite_->RenderStretch(x1, y1, x2, y2);
  }
  virtual void SetTexture(HTEXTURE tex) {
    if (sprite_) sprite_->SetTexture(tex);
  }
  virtual void SetTextureRect(float x, float y, float w, float h, bool adjust = true) {
    if (sprite_) sprite_->SetTextureRect(x, y, w, h, adjust);
  }
  virtual void SetColor(DWORD color, int corner = -1) {
    if (sprite_) sprite_->SetColor(color, corner);
  }
  virtual void SetZ(float z, int corner = -1) {
    if (sprite_) sprite_->SetZ(z, corner);
  }
  virtual void SetBlendMode(int blend) {
    if (sprite_) sprite_->SetBlendMode(blend);
  }
  virtual void SetHotSpot(float x, float y) {
    if (sprite_) sprite_->SetHotSpot(x, y);
  }
  virtual void SetFlip(bool x, bool y, bool hotSpot = false) {
    if (sprite_) sprite_->SetFlip(x, y, hotSpot);
  }
  virtual HTEXTURE GetTexture() const { return sprite_ ? sprite_->GetTexture() : 0; }
  // Without a sprite the four outputs are not written, so the caller should set them beforehand.
  // GetHotSpot and GetFlip behave the same way.
  virtual void GetTextureRect(float* x, float* y, float* w, float* h) const {
    if (sprite_) sprite_->GetTextureRect(x, y, w, h);
  }
  virtual DWORD GetColor(int corner = 0) const { return sprite_ ? sprite_->GetColor(corner) : 0; }
  virtual float GetZ(int corner = 0) const { return sprite_ ? sprite_->GetZ(corner) : 0; }
  virtual int GetBlendMode() const { return sprite_ ? sprite_->GetBlendMode() : 0; }
  virtual void GetHotSpot(float* x, float* y) const {
    if (sprite_) sprite_->GetHotSpot(x, y);
  }
  virtual void GetFlip(bool* x, bool* y) const {
    if (sprite_) sprite_->GetFlip(x, y);
  }
  virtual ~CHgeSpriteObject() = default;

 private:
  CHgeSprite* sprite_ = nullptr;
};

// Borrows one animation, as CHgeSpriteObject does a sprite. Time moves only through Update, which
// the owner of the wrapper has to call with the time passed.
class CHgeAnimationObject {
 public:
  virtual void Attach(CHgeAnimation* animation) { anim_ = animation; }
  virtual CHgeAnimation* GetHandle() const { return anim_; }
  virtual void Play() {
    if (anim_) anim_->Play();
  }
  virtual void Stop() {
    if (anim_) anim_->Stop();
  }
  virtual void Resume() {
    if (anim_) anim_->Resume();
  }
  virtual void Update(float delta) {
    if (anim_) anim_->Update(delta);
  }
  // False both for a stopped animation and for an empty wrapper.
  virtual bool IsPlaying() const { return anim_ && anim_->IsPlaying(); }
  // Milliseconds until the frame shown changes, rounded up; INFINITE when it
  // will not.
  DWORD MsToNextFrame() const {
    // No animation counts as -1 seconds, which takes the same way as an animation whose frame will
    // not change.
    const float seconds = anim_ ? anim_->SecondsToNextFrame() : -1.0f;
    // Rounding up keeps a caller that sleeps this long from waking before the change: 0.0401 s
    // gives 41 ms. The cap of 3600 s keeps the product at 3,600,000 at most, which fits a DWORD;
    // the caller then just asks again.
    return seconds < 0 ? INFINITE : static_cast<DWORD>(std::ceil(std::min(seconds, 3600.0f) * 1000.0f));
  }
  virtual void SetTexture(HTEXTURE tex) {
    if (anim_) anim_->SetTexture(tex);
  }
  virtual void SetTextureRect(float x, float y, float w, float h) {
    if (anim_) anim_->SetTextureRect(x, y, w, h);
  }
  virtual void SetMode(int mode) {
    if (anim_) anim_->SetMode(mode);
  }
  virtual void SetSpeed(float fps) {
    if (anim_) anim_->SetSpeed(fps);
  }
  // Kept for the order of the operations; nothing calls them.
  virtual void Reserved1(int) {}
  virtual void Reserved2(int) {}
  virtual int Reserved3() const { return 0; }
  virtual float Reserved4() const { return 0.0f; }
  virtual int Reserved5() const { return 0; }
  virtual int Reserved6() const { return 0; }
  virtual void Render(int x, int y) {
    if (anim_) anim_->Render(static_cast<float>(x), static_cast<float>(y));
  }
  virtual ~CHgeAnimationObject() = default;

 private:
  CHgeAnimation* anim_ = nullptr;
};

// Ties one control to the GUI that lists it. The GUI deletes the control in its destructor, so the
// wrapper must not be used after the GUI is gone.
class CHgeButtonObject {
 public:
  virtual void Attach(CHgeGui* gui) { gui_ = gui; }
  virtual CHgeGui* GetHandle() const { return gui_; }
  // Attach has to come first: without a GUI the control is only remembered, never added, and the
  // calls below do nothing. A second control does not remove the first from the GUI's list.
  virtual void SetControl(CHgeGuiControl* control) {
    control_ = control;
    if (gui_ && control) gui_->AddControl(control);
  }
  virtual CHgeGuiControl* GetControl() const { return control_; }
  virtual void Enable(bool enable) {
    // The control is found again by its id, so ids must be unique within the GUI, or the call
    // changes the one added first. Show and Move work the same way.
    if (gui_ && control_) gui_->EnableControl(control_->id, enable);
  }
  virtual void Show(bool show) {
    if (gui_ && control_) gui_->ShowControl(control_->id, show);
  }
  virtual void Move(float x, float y) {
    // The position is kept with its fraction, unlike with MoveInGui, and the control keeps its
    // size.
    if (gui_ && control_) gui_->MoveControl(control_->id, x, y);
  }
  // Reads the control directly, so it needs no GUI; an empty slot counts as disabled.
  virtual bool IsEnabled() const { return control_ && control_->bEnabled; }
  virtual ~CHgeButtonObject() = default;

 private:
  CHgeGui* gui_ = nullptr;
  CHgeGuiControl* control_ = nullptr;
};

// Borrows one bitmap font. Colour, depth and blend mode are set in the font itself, so they show
// in other wrappers attached to the same font.
class CHgeFontObject {
 public:
  virtual void Attach(CHgeBitmapFont* font) { font_ = font; }
  virtual CHgeBitmapFont* GetHandle() const { return font_; }
  virtual void Render(float x, float y, int align, const char* text) {
    if (font_) font_->Render(x, y, align, text);
  }
  virtual void Printf(float x, float y, int align, const char* format, unsigned char value) {
    // The byte is read as signed before it is widened: 65 stays 65, but 200 is printed as -56. The
    // format gets this one int and nothing more.
    if (font_) font_->Printf(x, y, align, format, static_cast<int>(static_cast<signed char>(value)));
  }
  virtual void PrintfBox(float x, float y, float w, float h, int align, const char* format, unsigned char value) {
    // The same signed reading of the byte as in Printf.
    if (font_) font_->PrintfBox(x, y, w, h, align, format, static_cast<int>(static_cast<signed char>(value)));
  }
  virtual void SetColor(DWORD color) {
    if (font_) font_->SetColor(color);
  }
  virtual void SetZ(float z) {
    if (font_) font_->SetZ(z);
  }
  virtual void SetBlendMode(int blend) {
    if (font_) font_->SetBlendMode(blend);
  }
  virtual ~CHgeFontObject() = default;

 private:
  CHgeBitmapFont* font_ = nullptr;
};

// Keeps two handles: the effect, which is the loaded sound, and the channel of its last start.
// Volume, position, pause and stop go to the channel, so they have an effect only after Play or
// PlayEx. Destroying the wrapper frees no sound; only Free does.
class CHgeSoundObject {
 public:
  // The channel stays as it was, so until the next Play the channel calls still reach the sound
  // started before.
  virtual void Attach(HEFFECT effect) { effect_ = effect; }
  virtual HEFFECT GetHandle() const { return effect_; }
  virtual void Free();
  virtual HEFFECT Load(const char* filename, DWORD size);
  virtual void Play();
  virtual void PlayEx(int volume, int pan, float pitch, bool loop);
  virtual void SetVolume(float volume);
  virtual void Resume();
  virtual void Stop();
  virtual void Pause();
  virtual bool IsPlaying();
  virtual double GetPos();
  virtual void SetPos(double seconds);
  virtual ~CHgeSoundObject() = default;
  HCHANNEL GetChannel() const { return channel_; }

 private:
  HEFFECT effect_ = 0;
  // 0 until the first start, and again when a start finds no engine.
  HCHANNEL channel_ = 0;
};

// Attaches to `slot` a GUI button made from the script's description of
// `name`, hidden and disabled; without the description or the GUI the slot
// stays empty and its calls do nothing.
void CreateGuiButton(CHgeButtonObject& slot, CHgeGui* gui, CHgeResourceManager* manager, const char* name);

}  // namespace hge
