// GUI controls drawn by the engine: a list of controls fed the mouse once per
// frame, and the four-state push button built from a Button resource.
#pragma once

#include "hge/layer/HgeSprite.h"

namespace hge {

struct CHgeRect {
  float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  bool clean = true;  // still empty

  CHgeRect() = default;
  CHgeRect(float ax1, float ay1, float ax2, float ay2) : x1(ax1), y1(ay1), x2(ax2), y2(ay2), clean(false) {}
  void Set(float ax1, float ay1, float ax2, float ay2) {
    x1 = ax1; y1 = ay1; x2 = ax2; y2 = ay2; clean = false;
  }
  bool TestPoint(float x, float y) const { return x >= x1 && x < x2 && y >= y1 && y < y2; }
};

// The object of a Button resource.
struct tagHgeButtonDesc {
  int id;
  float x, y, width, height;
  HTEXTURE texture;
  float pointX, pointY;
};

class CHgeGui;

class CHgeGuiControl {
 public:
  CHgeGuiControl();
  virtual ~CHgeGuiControl();
  CHgeGuiControl(const CHgeGuiControl&) = delete;
  CHgeGuiControl& operator=(const CHgeGuiControl&) = delete;

  virtual void Render() = 0;
  virtual void Update(float deltaTime) {}
  virtual void OnEnter() {}
  virtual void OnLeave() {}
  virtual void OnReset() {}
  virtual bool IsDone() { return true; }
  virtual void OnFocus(bool gained) {}
  virtual void OnMouseOver(bool entered) {}
  virtual bool OnMouseMove(float x, float y) { return false; }
  virtual bool OnLButton(bool pressed) { return false; }
  virtual bool OnRButton(bool pressed) { return false; }
  virtual bool OnMouseWheel(int notches) { return false; }
  virtual bool OnKeyClick(int key, int chr) { return false; }
  virtual void SetColor(DWORD c) { color = c; }

  // Helpers of the Dou Dizhu client's card controls: add to a GUI shown or
  // hidden (and enabled or not); move through the GUI to a position cut to
  // whole numbers and show again with the current visible flag.
  void AddToGui(CHgeGui* owner, bool visible);
  void AddToGui(CHgeGui* owner, bool visible, bool enabled);
  void MoveInGui(float x, float y);

  int id = 0;
  bool bStatic = false;
  bool bVisible = true;
  bool bEnabled = true;
  CHgeRect rect;
  DWORD color = 0xFFFFFFFFu;
  CHgeGui* gui = nullptr;
  CHgeGuiControl* next = nullptr;
  CHgeGuiControl* prev = nullptr;

 protected:
  HGE* hge_;
};

class CHgeGuiButton : public CHgeGuiControl {
 public:
  explicit CHgeGuiButton(const tagHgeButtonDesc& desc);
  ~CHgeGuiButton() override;

  void Render() override;
  bool OnLButton(bool pressed) override;
  void OnFocus(bool gained) override;
  void OnMouseOver(bool entered) override { hover_ = entered; }

  void SetMode(bool toggle) { toggle_ = toggle; }
  void SetState(bool pressed) { pressed_ = pressed; }
  bool GetState() const { return pressed_; }
  bool IsHover() const { return hover_; }

 private:
  bool hover_ = false;
  bool toggle_ = false;
  bool pressed_ = false;
  bool wasPressed_ = false;
  CHgeSprite* normal_;
  CHgeSprite* down_;
  CHgeSprite* hot_;
  CHgeSprite* disabled_;
};

class CHgeGui {
 public:
  CHgeGui();
  ~CHgeGui();
  CHgeGui(const CHgeGui&) = delete;
  CHgeGui& operator=(const CHgeGui&) = delete;

  void AddControl(CHgeGuiControl* control);
  void MoveControl(int id, float x, float y);
  void ShowControl(int id, bool visible);
  void EnableControl(int id, bool enabled);
  CHgeGuiControl* GetControl(int id) const;
  void SetFocusControl(int id);
  CHgeGuiControl* GetFocusControl() const { return focus_; }
  void Render();
  int Update(float deltaTime);

 private:
  bool ProcessControl(CHgeGuiControl* control);

  HGE* hge_;
  CHgeGuiControl* first_ = nullptr;
  CHgeGuiControl* locked_ = nullptr;
  CHgeGuiControl* focus_ = nullptr;
  CHgeGuiControl* hover_ = nullptr;
  float mx_ = 0, my_ = 0;
  int wheel_ = 0;
  bool lPressed_ = false, lReleased_ = false, rPressed_ = false, rReleased_ = false;
};

}  // namespace hge
