/*
 * Fills the view's seat points from the window size, then draws a seat or the task list from what
 * the view holds. DrawSeatFace reads the points PlaceThreeSeats wrote, so the placing must come
 * before the first drawing and again whenever the size changes.
 */
#include "common/client/TableSeats.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "common/ui/OutlinedText.h"
#include "win/textcodec.h"

namespace common {

void PlaceThreeSeats(CGameFrameView& view, int w, int h) {
  view.FacePoint[0] = CPoint(w - 174, 4);
  view.FacePoint[1] = CPoint(4, h - 75);
  view.FacePoint[2] = CPoint(4, 4);
  view.TimerPoint[0] = view.ReadyPoint[0] = CPoint(w - 35, 105);
  view.TimerPoint[1] = view.ReadyPoint[1] = CPoint(35, h - 105);
  view.TimerPoint[2] = view.ReadyPoint[2] = CPoint(35, 105);
  // Names hang off the faces, so this runs after the face points are set: at w = 800 seat 0's face
  // is at (626, 4) and its name at (711, 16).
  for (int k = 0; k < 3; ++k) view.NamePoint[k] = CPoint(view.FacePoint[k].x + 85, view.FacePoint[k].y + 12);
}

const tagUserData* DrawSeatFace(CGameFrameView& view, CDC* dc, WORD seat, CPngImage& frame) {
  const tagUserData* user = view.GetUserInfo(seat);
  if (user == nullptr) return nullptr;
  const CPoint face = view.FacePoint[seat];
  frame.DrawImage(dc, face.x, face.y);
  view.DrawUserFace(dc, user, face.x, face.y, user->cbUserStatus == US_OFFLINE);
  const CPoint timer = view.TimerPoint[seat];
  // A timer of 0 means no countdown.
  if (WORD left = view.GetUserTimer(seat)) view.DrawUserTimer(dc, timer.x, timer.y, left, 99);
  if (user->cbUserStatus == US_READY) view.DrawUserReady(dc, timer.x, timer.y);
  return user;
}

void DrawTaskLines(CGameFrameView& view, CDC* dc, int x, int h) {
  const std::vector<tagTaskItem>& tasks = view.GetTaskList();
  if (tasks.empty()) return;
  CFont font;
  font.CreateFont(16, 10, 5, 0, 8, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "宋体");
  CFont* old = dc->SelectObject(&font);
  for (std::size_t k = 0; k < tasks.size(); ++k) {
    const std::string name = textcodec::GbkFieldToUtf8(tasks[k].szTaskName, sizeof(tasks[k].szTaskName));
    char line[96];
    std::snprintf(line, sizeof(line), "%s：%d/%d", name.c_str(), tasks[k].wProgress, tasks[k].wGoal);
    // At h = 600 the first task is at y = 575, the second at 550.
    DrawOutlinedText(dc, line, RGB(0, 0, 0), RGB(255, 255, 255), x, h - 25 - 25 * static_cast<int>(k));
  }
  // The old font goes back before `font` is destroyed, since a selected font must not be deleted.
  dc->SelectObject(old);
}

// A lead byte left alone at the cut would be half a character: it goes.
std::string ShownName(const char* gbk, std::size_t field) {
  constexpr std::size_t kNameBytes = 8;
  // A name may fill its field without a terminating zero, so the length stops at `field`.
  const std::string name(gbk, strnlen(gbk, field));
  if (name.size() < kNameBytes) return textcodec::GbkToUtf8(name);
  return textcodec::GbkToUtf8(name.substr(0, textcodec::GbkCutLength(name, kNameBytes))) + "…";
}

}  // namespace common
