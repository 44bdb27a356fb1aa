// Stand-in for the 2D engine core the HGE-drawn clients call: system states,
// one frame per System_Start under a parent window, quads with blend modes
// drawn in software (SDL2's software renderer), textures, password-protected
// ZIP packs, input fed from the engine window's messages, the frame timer,
// effects on the project's mixer and the log file. Leaves out full-screen
// modes, music modules, ini access, random numbers and render targets beyond
// plain textures.
#pragma once

#include <cstdint>

#include "audio/handles.h"
#include "win/windef.h"

#define HGE_VERSION 0x180

// HMUSIC, HSTREAM and HCHANNEL are the sound library's (audio/handles.h).
using HTEXTURE = std::uintptr_t;
using HTARGET = std::uintptr_t;
using HEFFECT = DWORD;

// Blend mode bits.
constexpr int BLEND_COLORADD = 1;
constexpr int BLEND_COLORMUL = 0;
constexpr int BLEND_ALPHABLEND = 2;
constexpr int BLEND_ALPHAADD = 0;
constexpr int BLEND_ZWRITE = 4;
constexpr int BLEND_NOZWRITE = 0;
constexpr int BLEND_DEFAULT = BLEND_COLORMUL | BLEND_ALPHABLEND | BLEND_NOZWRITE;

enum hgeBoolState { HGE_WINDOWED = 1, HGE_ZBUFFER = 2, HGE_TEXTUREFILTER = 3, HGE_USESOUND = 4, HGE_DONTSUSPEND = 5,
                    HGE_HIDEMOUSE = 6, HGE_SHOWSPLASH = 7 };
enum hgeFuncState { HGE_FRAMEFUNC = 8, HGE_RENDERFUNC = 9, HGE_FOCUSLOSTFUNC = 10, HGE_FOCUSGAINFUNC = 11,
                    HGE_GFXRESTOREFUNC = 12, HGE_EXITFUNC = 13 };
enum hgeHwndState { HGE_HWND = 15, HGE_HWNDPARENT = 16 };
enum hgeIntState { HGE_SCREENWIDTH = 17, HGE_SCREENHEIGHT = 18, HGE_SCREENBPP = 19, HGE_FPS = 24 };
enum hgeStringState { HGE_ICON = 26, HGE_TITLE = 27, HGE_INIFILE = 28, HGE_LOGFILE = 29 };

using hgeCallback = bool (*)();

// Mouse buttons and keys: 1 left, 2 right, 4 middle, the rest as virtual keys.
constexpr int HGEK_LBUTTON = 0x01;
constexpr int HGEK_RBUTTON = 0x02;
constexpr int HGEK_MBUTTON = 0x04;
constexpr int HGEK_ESCAPE = 0x1B;
constexpr int HGEK_ENTER = 0x0D;
constexpr int HGEK_SPACE = 0x20;

struct hgeVertex {
  float x, y;
  float z;
  DWORD col;  // 0xAARRGGBB
  float tx, ty;
};

struct hgeTriple {
  hgeVertex v[3];
  HTEXTURE tex;
  int blend;
};

struct hgeQuad {
  hgeVertex v[4];  // top left, top right, bottom right, bottom left
  HTEXTURE tex;
  int blend;
};

class HGE {
 public:
  virtual void Release() = 0;

  virtual bool System_Initiate() = 0;
  virtual void System_Shutdown() = 0;
  virtual bool System_Start() = 0;
  virtual const char* System_GetErrorMessage() = 0;
  virtual void System_Log(const char* format, ...) = 0;

  virtual void System_SetStateBool(hgeBoolState state, bool value) = 0;
  virtual void System_SetStateFunc(hgeFuncState state, hgeCallback value) = 0;
  virtual void System_SetStateHwnd(hgeHwndState state, HWND value) = 0;
  virtual void System_SetStateInt(hgeIntState state, int value) = 0;
  virtual void System_SetStateString(hgeStringState state, const char* value) = 0;
  virtual bool System_GetStateBool(hgeBoolState state) = 0;
  virtual hgeCallback System_GetStateFunc(hgeFuncState state) = 0;
  virtual HWND System_GetStateHwnd(hgeHwndState state) = 0;
  virtual int System_GetStateInt(hgeIntState state) = 0;
  virtual const char* System_GetStateString(hgeStringState state) = 0;

  // Files: the packs first (newest attached first), then the disk.
  virtual void* Resource_Load(const char* filename, DWORD* size = nullptr) = 0;
  virtual void Resource_Free(void* res) = 0;
  virtual bool Resource_AttachPack(const char* filename, const char* password = nullptr) = 0;
  virtual void Resource_RemovePack(const char* filename) = 0;
  virtual void Resource_RemoveAllPacks() = 0;
  virtual const char* Resource_MakePath(const char* filename = nullptr) = 0;
  virtual const char* Resource_EnumFiles(const char* wildcard = nullptr) = 0;

  virtual float Timer_GetTime() = 0;
  virtual float Timer_GetDelta() = 0;
  virtual int Timer_GetFPS() = 0;

  virtual HEFFECT Effect_Load(const char* filename, DWORD size = 0) = 0;
  virtual void Effect_Free(HEFFECT eff) = 0;
  virtual HCHANNEL Effect_Play(HEFFECT eff) = 0;
  virtual HCHANNEL Effect_PlayEx(HEFFECT eff, int volume = 100, int pan = 0, float pitch = 1.0f, bool loop = false) = 0;
  virtual HMUSIC Music_Load(const char* filename, DWORD size = 0) = 0;
  virtual void Music_Free(HMUSIC mus) = 0;
  virtual void Music_SetAmplification(HMUSIC music, int ampl) = 0;
  virtual HSTREAM Stream_Load(const char* filename, DWORD size = 0) = 0;
  virtual void Stream_Free(HSTREAM stream) = 0;
  virtual void Channel_SetVolume(HCHANNEL chn, int volume) = 0;
  virtual void Channel_Pause(HCHANNEL chn) = 0;
  virtual void Channel_Resume(HCHANNEL chn) = 0;
  virtual void Channel_Stop(HCHANNEL chn) = 0;
  virtual void Channel_StopAll() = 0;
  virtual bool Channel_IsPlaying(HCHANNEL chn) = 0;
  virtual double Channel_GetPos(HCHANNEL chn) = 0;
  virtual void Channel_SetPos(HCHANNEL chn, double seconds) = 0;

  virtual void Input_GetMousePos(float* x, float* y) = 0;
  virtual int Input_GetMouseWheel() = 0;
  virtual bool Input_IsMouseOver() = 0;
  virtual bool Input_KeyDown(int key) = 0;
  virtual bool Input_KeyUp(int key) = 0;
  virtual bool Input_GetKeyState(int key) = 0;
  virtual int Input_GetKey() = 0;
  virtual int Input_GetChar() = 0;

  virtual bool Gfx_BeginScene(HTARGET target = 0) = 0;
  virtual void Gfx_EndScene() = 0;
  virtual void Gfx_Clear(DWORD color) = 0;
  virtual void Gfx_RenderQuad(const hgeQuad* quad) = 0;
  virtual void Gfx_RenderTriple(const hgeTriple* triple) = 0;

  virtual HTARGET Target_Create(int width, int height, bool zbuffer) = 0;
  virtual void Target_Free(HTARGET target) = 0;
  virtual HTEXTURE Target_GetTexture(HTARGET target) = 0;

  virtual HTEXTURE Texture_Create(int width, int height) = 0;
  virtual HTEXTURE Texture_Load(const char* filename, DWORD size = 0, bool mipmap = false) = 0;
  virtual void Texture_Free(HTEXTURE tex) = 0;
  virtual int Texture_GetWidth(HTEXTURE tex, bool original = false) = 0;
  virtual int Texture_GetHeight(HTEXTURE tex, bool original = false) = 0;
  virtual DWORD* Texture_Lock(HTEXTURE tex, bool readOnly = true, int left = 0, int top = 0, int width = 0,
                              int height = 0) = 0;
  virtual void Texture_Unlock(HTEXTURE tex) = 0;

 protected:
  ~HGE() = default;
};

// The one engine of the process, with one more reference per call; Release
// gives one back and the engine goes away with the last.
HGE* hgeCreate(int version);
