// GUI list, focus, hover and the push button.

#include "hge/layer/HgeGui.h"

namespace hge {

// Each control takes an engine reference of its own, given back in its destructor.
CHgeGuiControl::CHgeGuiControl() : hge_(hgeCreate(HGE_VERSION)) {}
CHgeGuiControl::~CHgeGuiControl() {
  if (hge_) hge_->Release();
}

void CHgeGuiControl::AddToGui(CHgeGui* owner, bool visible) {
  if (!owner) return;
  // The control must be in the list before ShowControl, which finds it by id; so id has to be set
  // before this call.
  owner->AddControl(this);
  owner->ShowControl(id, visible);
}

void CHgeGuiControl::AddToGui(CHgeGui* owner, bool visible, bool enabled) {
  AddToGui(owner, visible);
  // Written straight to the control, so it takes effect even when owner is null and nothing was
  // added.
  bEnabled = enabled;
}

void CHgeGuiControl::MoveInGui(float x, float y) {
  if (!gui) return;
  // The cast cuts toward zero: 10.7 becomes 10 and -10.7 becomes -10.
  gui->MoveControl(id, static_cast<float>(static_cast<int>(x)), static_cast<float>(static_cast<int>(y)));
  gui->ShowControl(id, bVisible);
}

// ---- button ---------------------------------------------------------------------------
CHgeGuiButton::CHgeGuiButton(const tagHgeButtonDesc& d) {
  id = d.id;
  // The rectangle starts at the button's place in the texture; MoveControl later puts it on the
  // screen and keeps its size.
  rect.Set(d.x, d.y, d.x + d.width, d.y + d.height);
  // Normal, pressed, hover and disabled side by side in the texture.
  normal_ = new CHgeSprite(d.texture, d.x, d.y, d.width, d.height);
  // With d.x = 0 and a width of 80, the pressed picture starts at 80, hover at 160 and disabled at
  // 240.
  down_ = new CHgeSprite(d.texture, d.x + d.width, d.y, d.width, d.height);
  hot_ = new CHgeSprite(d.texture, d.x + 2 * d.width, d.y, d.width, d.height);
  disabled_ = new CHgeSprite(d.texture, d.x + 3 * d.width, d.y, d.width, d.height);
}

CHgeGuiButton::~CHgeGuiButton() {
  delete normal_;
  delete down_;
  delete hot_;
  delete disabled_;
}

void CHgeGuiButton::Render() {
  // Pressed wins over disabled, and disabled over hover.
  CHgeSprite* s = pressed_ ? down_ : !bEnabled ? disabled_ : hover_ ? hot_ : normal_;
  s->Render(rect.x1, rect.y1);
}

// Only the release returns true, which is what makes CHgeGui::Update report the button's id. In
// toggle mode the state before the press is remembered, so the release flips it: up becomes down
// and down becomes up.
bool CHgeGuiButton::OnLButton(bool pressed) {
  if (pressed) {
    wasPressed_ = pressed_;
    pressed_ = true;
    return false;
  }
  pressed_ = toggle_ ? !wasPressed_ : false;
  return true;
}

void CHgeGuiButton::OnFocus(bool gained) {
  hover_ = gained;
  // Losing the focus lifts the button, a toggled one included.
  if (!gained) pressed_ = false;
}

// ---- GUI -----------------------------------------------------------------------------------
CHgeGui::CHgeGui() : hge_(hgeCreate(HGE_VERSION)) {}

CHgeGui::~CHgeGui() {
  for (CHgeGuiControl* c = first_; c;) {
    // The GUI owns its controls. The link is read first because the control is gone after the
    // delete.
    CHgeGuiControl* next = c->next;
    delete c;
    c = next;
  }
  if (hge_) hge_->Release();
}

// Appends to the end of the list, so the newest control is drawn last and is the first to be
// offered the mouse. The links are overwritten, so the control must not be in a list already.
void CHgeGui::AddControl(CHgeGuiControl* control) {
  if (!control) return;
  control->gui = this;
  control->next = nullptr;
  control->prev = nullptr;
  if (!first_) {
    first_ = control;
    return;
  }
  CHgeGuiControl* last = first_;
  while (last->next) last = last->next;
  last->next = control;
  control->prev = last;
}

CHgeGuiControl* CHgeGui::GetControl(int id) const {
  // With equal ids the control added first is found, and the others cannot be reached by id.
  for (CHgeGuiControl* c = first_; c; c = c->next)
    if (c->id == id) return c;
  return nullptr;
}

void CHgeGui::MoveControl(int id, float x, float y) {
  if (CHgeGuiControl* c = GetControl(id)) {
    float w = c->rect.x2 - c->rect.x1, h = c->rect.y2 - c->rect.y1;
    c->rect.Set(x, y, x + w, y + h);
  }
}

void CHgeGui::ShowControl(int id, bool visible) {
  if (CHgeGuiControl* c = GetControl(id)) c->bVisible = visible;
}

void CHgeGui::EnableControl(int id, bool enabled) {
  if (CHgeGuiControl* c = GetControl(id)) c->bEnabled = enabled;
}

// An id that matches no control clears the focus, while a static, hidden or disabled control
// leaves it where it was. The old control is told of its loss before the new one gains it.
void CHgeGui::SetFocusControl(int id) {
  CHgeGuiControl* c = GetControl(id);
  if (c == focus_) return;
  if (c && (c->bStatic || !c->bVisible || !c->bEnabled)) return;
  if (focus_) focus_->OnFocus(false);
  if (c) c->OnFocus(true);
  focus_ = c;
}

void CHgeGui::Render() {
  for (CHgeGuiControl* c = first_; c; c = c->next)
    if (c->bVisible) c->Render();
}

// Offers the frame's input to one control, in a fixed order, until a handler returns true; that
// also decides whether Update reports the id.
bool CHgeGui::ProcessControl(CHgeGuiControl* c) {
  bool fired = false;
  if (lPressed_) {
    // Locks the mouse to this control, so the release reaches it even after the pointer has left
    // its rectangle.
    locked_ = c;
    SetFocusControl(c->id);
    fired = c->OnLButton(true);
  }
  if (rPressed_) {
    locked_ = c;
    SetFocusControl(c->id);
    if (!fired) fired = c->OnRButton(true);
  }
  if (!fired && lReleased_) fired = c->OnLButton(false);
  if (!fired && rReleased_) fired = c->OnRButton(false);
  if (!fired && wheel_) fired = c->OnMouseWheel(wheel_);
  // Movement is given relative to the control's top left corner.
  if (!fired) fired = c->OnMouseMove(mx_ - c->rect.x1, my_ - c->rect.y1);
  return fired;
}

// Returns the id of the control that acted, or 0 for none, so a control with id 0 cannot be told
// from no action.
int CHgeGui::Update(float deltaTime) {
  if (!hge_) return 0;
  hge_->Input_GetMousePos(&mx_, &my_);
  lPressed_ = hge_->Input_KeyDown(HGEK_LBUTTON);
  lReleased_ = hge_->Input_KeyUp(HGEK_LBUTTON);
  rPressed_ = hge_->Input_KeyDown(HGEK_RBUTTON);
  rReleased_ = hge_->Input_KeyUp(HGEK_RBUTTON);
  wheel_ = hge_->Input_GetMouseWheel();

  for (CHgeGuiControl* c = first_; c; c = c->next) c->Update(deltaTime);

  int key = hge_->Input_GetKey();
  // Mouse buttons arrive as keys too and are left to the mouse handling below. A key the focused
  // control accepts ends the update for this frame before the mouse is looked at.
  if (focus_ && key && key != HGEK_LBUTTON && key != HGEK_RBUTTON) {
    if (focus_->OnKeyClick(key, hge_->Input_GetChar())) return focus_->id;
  }

  bool held = hge_->Input_GetKeyState(HGEK_LBUTTON) || hge_->Input_GetKeyState(HGEK_RBUTTON);
  if (locked_) {
    CHgeGuiControl* c = locked_;
    // The lock ends before the call, yet c still gets this frame's release; a new press inside
    // ProcessControl can lock again.
    if (!held) locked_ = nullptr;
    return ProcessControl(c) ? c->id : 0;
  }

  // The top control under the mouse; hidden and disabled ones are passed over.
  CHgeGuiControl* last = first_;
  while (last && last->next) last = last->next;
  for (CHgeGuiControl* c = last; c; c = c->prev) {
    if (!c->bEnabled || !c->bVisible || !c->rect.TestPoint(mx_, my_)) continue;
    if (c != hover_) {
      if (hover_) hover_->OnMouseOver(false);
      c->OnMouseOver(true);
      hover_ = c;
    }
    return ProcessControl(c) ? c->id : 0;
  }
  if (hover_) hover_->OnMouseOver(false);
  hover_ = nullptr;
  return 0;
}

}  // namespace hge
