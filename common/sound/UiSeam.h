// How the sound components reach the window side: the message box shown when
// the sound library is missing, posting the music's volume changes to a
// window, and the folder the sound library is opened from. Tests replace them.
#pragma once

#include <functional>
#include <string>

#include "win/windef.h"

class CWnd;

namespace common {

using MessageBoxHook = std::function<void(const char* text)>;
using PostHook = std::function<void(CWnd* window, UINT message, WPARAM wParam, LPARAM lParam)>;

// A null hook restores the default.
void SetMessageBoxHook(MessageBoxHook hook);
void SetPostHook(PostHook hook);
void ShowSoundMessage(const char* text);
void PostToWindow(CWnd* window, UINT message, WPARAM wParam, LPARAM lParam);

// The folder the BASS library is opened from: the program's folder unless a
// test set another one (empty string restores the default).
void SetBassFolder(const std::string& folder);
std::string BassFolder();

}  // namespace common
