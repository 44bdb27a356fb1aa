/*
 * Replays a mill game step by step: stored steps are run through a private rules object and each
 * resulting position is copied to the board control. TakeSteps is the one way in for a new list
 * and measures on a scratch board how far it can be played. Navigation changes m_Rules and
 * m_nPosition together, so that the rules hold exactly the first m_nPosition steps, then calls
 * ShowPosition to refresh board, buttons and list. Saving writes that same prefix.
 */
#include "rivvel/controls/RecordViewer.h"

#include <algorithm>
#include <ctime>
#include <utility>

#include "rivvel/rules/RecordFile.h"
#include "win/afxdlgs.h"

namespace rivvel {

namespace {

const DialogTemplate kViewerTemplate = {
    CRecordViewer::IDD, WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, 0, 0, 380, 300, "Rivvel棋谱：", "宋体", 9, {}};
const bool kRegistered = (RegisterDialogTemplate(&kViewerTemplate), true);

// The buttons in their row, left to right, with their pictures.
struct ButtonSpec {
  UINT id;
  UINT bitmap;
};
// The index here is also the index into m_Buttons and the place in the row. IDCANCEL has no entry
// in GetMessageMap and is left to the CDialog map it extends.
constexpr ButtonSpec kButtonSpecs[CRecordViewer::kButtons] = {
    {CRecordViewer::IDC_OPEN, 171},    {CRecordViewer::IDC_SAVE, 177},    {CRecordViewer::IDC_TABLE_GAME, 175},
    {CRecordViewer::IDC_TO_START, 168}, {CRecordViewer::IDC_BACK, 179},   {CRecordViewer::IDC_FORWARD, 170},
    {CRecordViewer::IDC_TO_END, 169},  {IDCANCEL, 178},
};

constexpr char kBoxTitle[] = "Rivvel棋谱";

}  // namespace

bool ApplyRecordStep(CGameRules& rules, const tagStepRecord& step) {
  switch (step.cbKind) {
    case STEP_PLACE: return rules.PlacePiece(step.cbPointX, step.cbPointY, step.cbColor) != 0;
    case STEP_CAPTURE: {
      // No point on any line: no piece stands in a mill, any piece may go.
      static LineTable away;
      static const bool filled = (std::fill(&away[0][0], &away[0][0] + sizeof(away), kLineAway), true);
      (void)filled;
      static const uint8_t none[kLineCount] = {};
      // Both colours get the same tables and zero counts. They must be in place before
      // CapturePiece, which would otherwise judge the piece by whatever tables the rules held.
      rules.SetLineTables(away, away, none, none);
      return rules.CapturePiece(step.cbPointX, step.cbPointY, step.cbColor);
    }
    case STEP_MOVE: return rules.MovePiece(step.cbFromX, step.cbFromY, step.cbColor, step.cbToX, step.cbToY);
    // An unknown kind counts as refused, which ends the playable part of a record there.
    default: return false;
  }
}

bool SaveRecordWithDialog(CWnd* owner, const std::vector<tagStepRecord>& steps) {
  CFileDialog dialog(FALSE, kRecordExtension, nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, kRecordFilter, owner);
  if (dialog.DoModal() != IDOK) return false;
  const std::string path = static_cast<const char*>(dialog.GetPathName());
  if (WriteRecordFile(path, steps, static_cast<uint32_t>(std::time(nullptr))) != RecordError::None) {
    ::MessageBox(owner ? owner->GetSafeHwnd() : nullptr, "无法创建文件，棋谱保存失败！", kBoxTitle, MB_ICONERROR);
    return false;
  }
  return true;
}

CRecordViewer::CRecordViewer() : CDialog(IDD) { (void)kRegistered; }

CRecordViewer::~CRecordViewer() = default;

const MessageMap* CRecordViewer::GetMessageMap() const {
  static const MessageMap map = MessageMap(CDialog::GetMessageMap())
                                    .OnCommand(IDC_OPEN, &CRecordViewer::LoadRecordFile)
                                    .OnCommand(IDC_SAVE, &CRecordViewer::SaveRecordFile)
                                    .OnCommand(IDC_TABLE_GAME, &CRecordViewer::LoadTableGame)
                                    .OnCommand(IDC_TO_START, &CRecordViewer::ToStart)
                                    .OnCommand(IDC_BACK, &CRecordViewer::StepBack)
                                    .OnCommand(IDC_FORWARD, &CRecordViewer::StepForward)
                                    .OnCommand(IDC_TO_END, &CRecordViewer::ToEnd)
                                    .OnNotify(LBN_SELCHANGE, IDC_STEPS, &CRecordViewer::OnStepSelected);
  return &map;
}

BOOL CRecordViewer::OnInitDialog() {
  CDialog::OnInitDialog();
  SetWindowText("Rivvel棋谱：");
  const HINSTANCE module = AfxGetInstanceHandle();
  m_ImageBack.SetLoadInfo(kBackground, module);
  int width = 770, height = 590;
  if (m_ImageBack.LoadImage()) {
    width = m_ImageBack.GetWidth();
    height = m_ImageBack.GetHeight();
  }
  SetWindowPos(nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER);
  // The rectangle gives only the top-left corner; the board takes its size from its picture, so
  // its real bounds are read back before the list is placed beside it.
  m_Board.Create(WS_CHILD | WS_VISIBLE, CRect(27, 29, 28, 30), this, IDC_BOARD);
  CRect board;
  m_Board.GetWindowRect(&board);
  ScreenToClient(&board);
  const int listLeft = board.right + 12;
  m_StepList.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_BORDER | LBS_NOTIFY,
                    CRect(listLeft, board.top, width - 16, board.bottom - 12), this, IDC_STEPS);
  int buttonWidth = 0, buttonHeight = 0;
  for (int i = 0; i < kButtons; ++i) {
    m_Buttons[i].Create(nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 1, 1), this, kButtonSpecs[i].id);
    m_Buttons[i].SetButtonImage(kButtonSpecs[i].bitmap, module, false);
    buttonWidth = std::max<int>(buttonWidth, m_Buttons[i].GetButtonSize().cx);
    buttonHeight = std::max<int>(buttonHeight, m_Buttons[i].GetButtonSize().cy);
  }
  // The widest button is known only after the first loop. With a width of 770 and 8 buttons of 70,
  // the gap is (770 - 560) / 9 = 23; it is 0 if they do not fit.
  const int gap = std::max(0, (width - kButtons * buttonWidth) / (kButtons + 1));
  // Centres the row in the strip under the board: height 590, board bottom 510 and buttons 30 high
  // give 590 - 30 - 25 = 535, leaving 25 above and below.
  const int top = height - buttonHeight - (height - board.bottom - buttonHeight) / 2;
  for (int i = 0; i < kButtons; ++i)
    m_Buttons[i].SetWindowPos(nullptr, gap + i * (buttonWidth + gap), top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  LoadTableGame();
  return TRUE;
}

void CRecordViewer::OnPaint() {
  CPaintDC dc(this);
  m_ImageBack.BitBlt(dc.GetSafeHdc(), 0, 0);
}

void CRecordViewer::OnLButtonDown(UINT flags, CPoint point) {
  CDialog::OnLButtonDown(flags, point);
  CPoint screen = point;
  ClientToScreen(&screen);
  // Posing as a press on the caption makes Windows start its move loop, so the window can be
  // dragged by its body. The message carries screen coordinates, hence the conversion.
  PostMessage(WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(screen.x, screen.y));
}

CString CRecordViewer::StepText(const tagStepRecord& step) {
  CString text;
  text.Format("%s [ %ld，%ld ]", step.cbColor == kColorBlack ? "黑" : "白", static_cast<long>(step.cbPointX) + 1,
              static_cast<long>(step.cbPointY) + 1);
  return text;
}

// ---- loading and saving --------------------------------------------------------------

void CRecordViewer::TakeSteps(std::vector<tagStepRecord> steps) {
  m_Steps = std::move(steps);
  CGameRules trial;
  // The dry run counts the steps accepted before the first refusal: if the fourth of ten is
  // refused, m_nPlayable is 3, though all ten are listed.
  m_nPlayable = 0;
  while (m_nPlayable < m_Steps.size() && ApplyRecordStep(trial, m_Steps[m_nPlayable])) ++m_nPlayable;
  m_Rules.Reset();
  m_nPosition = 0;
  m_Board.Clear();
  if (m_StepList.GetSafeHwnd()) {
    m_StepList.ResetContent();
    for (const tagStepRecord& step : m_Steps) m_StepList.AddString(StepText(step));
  }
  ShowPosition();
}

void CRecordViewer::LoadTableGame() {
  // The viewer works on its own copy, so moves made at the table later appear only after loading
  // again. Without table rules the list is empty.
  TakeSteps(m_pTableRules != nullptr ? m_pTableRules->GetHistory() : std::vector<tagStepRecord>{});
  if (!m_Steps.empty()) ToEnd();
}

void CRecordViewer::LoadRecordFile() {
  CFileDialog dialog(TRUE, kRecordExtension, nullptr, OFN_HIDEREADONLY, kRecordFilter, this);
  if (dialog.DoModal() != IDOK) return;
  std::vector<tagStepRecord> steps;
  const RecordError error = ReadRecordFile(static_cast<const char*>(dialog.GetPathName()), steps);
  // The steps were read into a local list, so a bad file leaves the game on show untouched.
  if (error != RecordError::None) {
    MessageBox(RecordErrorText(error), kBoxTitle, MB_ICONERROR);
    return;
  }
  TakeSteps(std::move(steps));
}

void CRecordViewer::SaveRecordFile() {
  // The steps shown, as they were loaded (the viewer's own rules keep no
  // line tables to store).
  const std::vector<tagStepRecord> shown(m_Steps.begin(), m_Steps.begin() + static_cast<std::ptrdiff_t>(m_nPosition));
  SaveRecordWithDialog(this, shown);
}

// ---- navigation ----------------------------------------------------------------------

void CRecordViewer::ToStart() {
  m_Rules.Reset();
  m_nPosition = 0;
  ShowPosition();
}

void CRecordViewer::StepBack() {
  if (m_nPosition == 0) return;
  // Rules and position must move by the same amount, or the next step would be applied to the
  // wrong board.
  m_Rules.UndoSteps(1);
  --m_nPosition;
  ShowPosition();
}

void CRecordViewer::StepForward() { ForwardTo(m_nPosition + 1); }

void CRecordViewer::ToEnd() { ForwardTo(m_nPlayable); }

void CRecordViewer::OnStepSelected() {
  const int line = m_StepList.GetCurSel();
  if (line < 0) return;
  const std::size_t target = std::min<std::size_t>(static_cast<std::size_t>(line) + 1, m_nPlayable);
  if (target >= m_nPosition) {
    ForwardTo(target);
    return;
  }
  m_Rules.UndoSteps(m_nPosition - target);
  m_nPosition = target;
  ShowPosition();
}

void CRecordViewer::ForwardTo(std::size_t target) {
  // At the end the clamp leaves nothing to apply, yet ShowPosition still runs and puts a list
  // selection beyond the end back on the current step.
  target = std::min(target, m_nPlayable);
  while (m_nPosition < target && ApplyRecordStep(m_Rules, m_Steps[m_nPosition])) ++m_nPosition;
  if (m_nPosition < target) m_nPlayable = m_nPosition;  // refused after all: the end is here
  ShowPosition();
}

void CRecordViewer::ShowPosition() {
  BYTE cells[kCellCount], numbers[kCellCount], marks[kCellCount];
  for (int x = 0; x < kGridSize; ++x)
    for (int y = 0; y < kGridSize; ++y) {
      cells[x * 7 + y] = m_Rules.GetCellColor(x, y);
      numbers[x * 7 + y] = m_Rules.GetMoveNumber(x, y);
      marks[x * 7 + y] = m_Rules.GetCaptureMark(x, y);
    }
  m_Board.SetCells(cells, numbers);
  m_Board.SetCaptureMarks(marks);
  const tagStepRecord* last = m_nPosition > 0 ? &m_Steps[m_nPosition - 1] : nullptr;
  m_Board.SetPhase(last != nullptr && last->cbKind == STEP_MOVE ? 1 : 0, 0);
  // A placement or capture is marked at its point; after a move, and at the start, the mark is
  // cleared with kNone.
  if (last != nullptr && last->cbKind != STEP_MOVE)
    m_Board.SetLastMove(last->cbPointX, last->cbPointY);
  else
    m_Board.SetLastMove(CBoardControl::kNone, CBoardControl::kNone);
  UpdateButtons();
}

void CRecordViewer::UpdateButtons() {
  if (!GetSafeHwnd()) return;
  const BOOL back = m_nPosition > 0 ? TRUE : FALSE;
  const BOOL forward = m_nPosition < m_nPlayable ? TRUE : FALSE;
  for (UINT id : {IDC_TO_START, IDC_BACK})
    if (CWnd* button = GetDlgItem(id)) button->EnableWindow(back);
  for (UINT id : {IDC_FORWARD, IDC_TO_END})
    if (CWnd* button = GetDlgItem(id)) button->EnableWindow(forward);
  // At position 0 this passes -1, which clears the selection. A list box sends no LBN_SELCHANGE
  // for a selection set by program, so OnStepSelected is not called back.
  if (m_StepList.GetSafeHwnd()) m_StepList.SetCurSel(static_cast<int>(m_nPosition) - 1);
}

}  // namespace rivvel
