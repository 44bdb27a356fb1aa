// The engine object behind hgeCreate: state, window, input, frame timing,
// files and packs, drawing and sound. One per process.
#pragma once

#include <array>
#include <atomic>
#include <cstdarg>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/hgecore/hge.h"
#include "win/surface.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct zip;
namespace audio {
struct Sound;
}

namespace hgecore {

struct Texture {
  int width = 0;
  int height = 0;
  int imageWidth = 0;
  int imageHeight = 0;
  gdi::PixelVector pixels;  // 0xAARRGGBB, rows `width` apart
  std::vector<std::uint8_t> encoded;  // a PNG file kept until its pixels are first used
  std::string name;                   // for the log; the file read at first use if `unread`
  bool unread = false;
  bool locked = false;
  bool dirty = true;
  std::uint64_t version = 0;  // moves on each time its pixels may have been written
  int generation = -1;  // renderer generation the SDL copies belong to
  SDL_Texture* sdl = nullptr;
  SDL_Texture* mask = nullptr;  // white with the texture's alpha, for colour-add
};

struct Effect {
  std::shared_ptr<const void> sound;  // audio::Sound; null until first played
  std::vector<std::uint8_t> encoded;  // the file, kept until it is decoded
  std::string name;                   // for the log; read again when first played if `unread`
  bool unread = false;
  std::vector<int> voices;
};

struct Pack {
  std::string path;
  zip* archive = nullptr;
  std::string password;  // entries under the traditional cipher are decrypted by us
};

// A drawing call of a scene, kept to find what the next scene changed.
struct DrawCall {
  hgeVertex v[4]{};
  int corners = 0;  // 0: a clear
  HTEXTURE tex = 0;
  std::uint64_t texVersion = 0;
  int blend = 0;
  bool filter = false;
  DWORD color = 0;  // a clear's
  RECT box{};       // the pixels it may touch
  bool operator==(const DrawCall& o) const;
};

// The smallest rectangle outside which `now` draws the same pixels as `last`
// (both start from a clear, or from the same picture): empty when nothing
// changed.
RECT ChangedArea(const std::vector<DrawCall>& last, const std::vector<DrawCall>& now);

class Engine final : public HGE {
 public:
  Engine();
  ~Engine();
  std::atomic<int> refs{0};

  void Release() override;

  bool System_Initiate() override;
  void System_Shutdown() override;
  bool System_Start() override;
  const char* System_GetErrorMessage() override { return error_.c_str(); }
  void System_Log(const char* format, ...) override;
  void System_SetStateBool(hgeBoolState state, bool value) override;
  void System_SetStateFunc(hgeFuncState state, hgeCallback value) override;
  void System_SetStateHwnd(hgeHwndState state, HWND value) override;
  void System_SetStateInt(hgeIntState state, int value) override;
  void System_SetStateString(hgeStringState state, const char* value) override;
  bool System_GetStateBool(hgeBoolState state) override;
  hgeCallback System_GetStateFunc(hgeFuncState state) override;
  HWND System_GetStateHwnd(hgeHwndState state) override;
  int System_GetStateInt(hgeIntState state) override;
  const char* System_GetStateString(hgeStringState state) override;

  void* Resource_Load(const char* filename, DWORD* size) override;
  void Resource_Free(void* res) override;
  bool Resource_AttachPack(const char* filename, const char* password) override;
  void Resource_RemovePack(const char* filename) override;
  void Resource_RemoveAllPacks() override;
  const char* Resource_MakePath(const char* filename) override;
  const char* Resource_EnumFiles(const char* wildcard) override;

  float Timer_GetTime() override;
  float Timer_GetDelta() override { return delta_; }
  int Timer_GetFPS() override { return fps_; }

  HEFFECT Effect_Load(const char* filename, DWORD size) override;
  void Effect_Free(HEFFECT eff) override;
  HCHANNEL Effect_Play(HEFFECT eff) override;
  HCHANNEL Effect_PlayEx(HEFFECT eff, int volume, int pan, float pitch, bool loop) override;
  // Decodes an effect kept encoded; false when it cannot be played.
  bool DecodeEffect(Effect& e);
  HMUSIC Music_Load(const char* filename, DWORD size) override;
  void Music_Free(HMUSIC mus) override;
  void Music_SetAmplification(HMUSIC music, int ampl) override {}
  HSTREAM Stream_Load(const char* filename, DWORD size) override;
  void Stream_Free(HSTREAM stream) override;
  void Channel_SetVolume(HCHANNEL chn, int volume) override;
  void Channel_Pause(HCHANNEL chn) override;
  void Channel_Resume(HCHANNEL chn) override;
  void Channel_Stop(HCHANNEL chn) override;
  void Channel_StopAll() override;
  bool Channel_IsPlaying(HCHANNEL chn) override;
  double Channel_GetPos(HCHANNEL chn) override;
  void Channel_SetPos(HCHANNEL chn, double seconds) override;

  void Input_GetMousePos(float* x, float* y) override;
  int Input_GetMouseWheel() override { return wheel_; }
  bool Input_IsMouseOver() override { return mouseOver_; }
  bool Input_KeyDown(int key) override;
  bool Input_KeyUp(int key) override;
  bool Input_GetKeyState(int key) override;
  int Input_GetKey() override { return key_; }
  int Input_GetChar() override { return char_; }

  bool Gfx_BeginScene(HTARGET target) override;
  void Gfx_EndScene() override;
  void Gfx_Clear(DWORD color) override;
  void Gfx_RenderQuad(const hgeQuad* quad) override;
  void Gfx_RenderTriple(const hgeTriple* triple) override;

  HTARGET Target_Create(int width, int height, bool zbuffer) override;
  void Target_Free(HTARGET target) override;
  HTEXTURE Target_GetTexture(HTARGET target) override { return target; }

  HTEXTURE Texture_Create(int width, int height) override;
  HTEXTURE Texture_Load(const char* filename, DWORD size, bool mipmap) override;
  void Texture_Free(HTEXTURE tex) override;
  int Texture_GetWidth(HTEXTURE tex, bool original) override;
  int Texture_GetHeight(HTEXTURE tex, bool original) override;
  DWORD* Texture_Lock(HTEXTURE tex, bool readOnly, int left, int top, int width, int height) override;
  void Texture_Unlock(HTEXTURE tex) override;

  // ---- engine side ----
  LRESULT WindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
  const gdi::Surface& BackBuffer() const { return back_; }
  void HoldDrawing(bool held) { drawingHeld_ = held; }
  void DrawNextSceneWhole() { backShowsShown_ = false; }
  bool DrawingHeld() const { return drawingHeld_; }
  void ShutdownAll();

 private:
  void ClearFrameInput();
  // The window's size is noted; the buffer and its renderer are made at the
  // next scene, so a window laid out several times while it starts makes
  // one buffer, of its last size.
  void ResizeBackBuffer(int width, int height);
  bool EnsureBackBuffer();
  void DestroyRenderer();
  bool PrepareTexture(Texture* t);
  RECT Whole() const { return RECT{0, 0, back_.width, back_.height}; }
  void DrawGeometry(const hgeVertex* v, int count, HTEXTURE tex, int blend);
  // Notes a drawing call of the scene (drawn at once once the scene is
  // drawn whole).
  void AddCall(const DrawCall& call);
  // Draws calls_[from..] held to `clip`; false, having stopped, where a call
  // left to the renderer reaches outside a clip smaller than the buffer.
  bool DrawCalls(std::size_t from, const RECT& clip);
  bool DrawCallClipped(const DrawCall& call, const RECT& clip);
  // Draws the scene's calls so far whole before a texture they use changes.
  void DrawSceneBefore(HTEXTURE changing);
  // The back buffer's `area` into the window's DC.
  void PresentToWindow(HDC dc, const RECT& area);
  // Lets go of the voices that have played out or were stopped (a paused
  // one stays), and gives the effect still holding `chn`, if any.
  Effect* SweepVoices(HCHANNEL chn);
  // The sound of a voice still held; swept first.
  const audio::Sound* ChannelSound(HCHANNEL chn);
  void LogLine(const std::string& line);
  bool ReadDiskFile(const std::string& path, std::vector<std::uint8_t>* out);
  // Offers the first `count` bytes (fewer for a shorter file) of each copy of
  // a file that Resource_Load would try, in its order, to `accept`: true at
  // the first accepted, without reading the rest of the file.
  bool FindResourceHead(const char* filename, std::size_t count,
                        const std::function<bool(const std::uint8_t*, std::size_t)>& accept);
  Texture* FindTexture(HTEXTURE tex);
  // The texture with its pixels decoded (a picture not yet used is decoded now).
  Texture* PixelsOf(HTEXTURE tex);

  // states
  HWND hwnd_ = nullptr;
  HWND parent_ = nullptr;
  bool useSound_ = true;
  bool hideMouse_ = true;
  bool windowed_ = true;
  bool textureFilter_ = false;  // bilinear texels when set
  int screenWidth_ = 800;
  int screenHeight_ = 600;
  hgeCallback frameFunc_ = nullptr;
  hgeCallback renderFunc_ = nullptr;
  hgeCallback gfxRestoreFunc_ = nullptr;
  hgeCallback focusLostFunc_ = nullptr;
  hgeCallback focusGainFunc_ = nullptr;
  hgeCallback exitFunc_ = nullptr;
  std::string logFile_;
  std::string iniFile_;
  std::string title_ = "HGE";
  std::string error_;
  bool soundAcquired_ = false;

  // timing
  std::uint64_t startMs_ = 0;
  std::uint64_t lastFrameMs_ = 0;
  float delta_ = 0.0f;
  int fps_ = 0;
  int framesThisSecond_ = 0;
  std::uint64_t fpsSecondStart_ = 0;

  // input: bit 0 held, bit 1 went down this frame, bit 2 went up this frame
  std::array<std::uint8_t, 256> keys_{};
  float mouseX_ = 0;
  float mouseY_ = 0;
  int wheel_ = 0;
  bool mouseOver_ = false;
  int key_ = 0;
  int char_ = 0;

  // files
  std::vector<Pack> packs_;  // newest first
  std::string pathBuffer_;
  std::vector<std::string> enumNames_;
  std::size_t enumNext_ = 0;

  // drawing
  gdi::Surface back_;
  int backWidth_ = 0, backHeight_ = 0;  // the window's size, which back_ takes at the next scene
  SDL_Surface* sdlSurface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  int generation_ = 0;
  bool inScene_ = false;
  bool drawingHeld_ = false;
  // The calls of the scene being drawn and of the one the window shows
  // (`shownValid` false: the window is shown whole at the next scene). A
  // scene's calls are drawn at its end, only where it differs from the last
  // one when the back buffer still holds that (`backShowsShown_`); the
  // first `drawnCalls_` were drawn whole already, when a texture they use
  // was about to change (`sceneDrawnWhole_`).
  std::vector<DrawCall> calls_, shownCalls_;
  std::size_t drawnCalls_ = 0;
  bool sceneDrawnWhole_ = false;
  bool backShowsShown_ = false;
  bool shownValid_ = false;
  std::map<HTEXTURE, std::unique_ptr<Texture>> textures_;
  HTEXTURE nextTexture_ = 1;

  // sound
  std::map<HEFFECT, Effect> effects_;
  HEFFECT nextEffect_ = 1;
};

Engine* TheEngine();

}  // namespace hgecore
