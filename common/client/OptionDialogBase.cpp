#include "common/client/OptionDialogBase.h"

namespace common {

COptionDialogBase::COptionDialogBase(UINT templateId, CWnd* parent) : CSkinDialogEx(templateId, parent) {}

void COptionDialogBase::DoDataExchange(CDataExchange* dx) {
  CSkinDialogEx::DoDataExchange(dx);
  DDX_Control(dx, IDOK, m_btOK);
  DDX_Control(dx, IDCANCEL, m_btCancel);
}

BOOL COptionDialogBase::OnInitDialog() {
  CSkinDialogEx::OnInitDialog();
  SetWindowText("游戏配置");
  m_btOK.LoadDefaultRgnImage(RGB(255, 0, 255));
  m_btCancel.LoadDefaultRgnImage(RGB(255, 0, 255));
  return TRUE;
}

}  // namespace common
