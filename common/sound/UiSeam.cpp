/*
 * Keeps two replaceable hooks and a folder override behind one mutex, so threads can set and use
 * them concurrently. Without a hook, messages go to stderr and posts are dropped; without an
 * override, the folder is worked out from the running executable's path.
 */
#include "common/sound/UiSeam.h"

#include <unistd.h>

#include <cstdio>
#include <mutex>

namespace common {
namespace {

std::mutex g_lock;
MessageBoxHook g_box;
PostHook g_post;
std::string g_folder;

std::string ExeFolder() {
  char buf[4096];
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return ".";
  // readlink adds no terminating null, so the returned length bounds the string.
  std::string path(buf, std::size_t(n));
  auto slash = path.rfind('/');
  return slash == std::string::npos ? "." : path.substr(0, slash);
}

}  // namespace

void SetMessageBoxHook(MessageBoxHook hook) {
  std::lock_guard<std::mutex> g(g_lock);
  g_box = std::move(hook);
}

void SetPostHook(PostHook hook) {
  std::lock_guard<std::mutex> g(g_lock);
  g_post = std::move(hook);
}

void ShowSoundMessage(const char* text) {
  MessageBoxHook hook;
  {
    std::lock_guard<std::mutex> g(g_lock);
    // The copy is called after the lock is released, so a hook may itself call SetMessageBoxHook
    // without deadlocking.
    hook = g_box;
  }
  if (hook) hook(text);
  else std::fprintf(stderr, "%s\n", text);
}

void PostToWindow(CWnd* window, UINT message, WPARAM wParam, LPARAM lParam) {
  PostHook hook;
  {
    std::lock_guard<std::mutex> g(g_lock);
    hook = g_post;
  }
  if (hook && window) hook(window, message, wParam, lParam);
}

void SetBassFolder(const std::string& folder) {
  std::lock_guard<std::mutex> g(g_lock);
  g_folder = folder;
}

std::string BassFolder() {
  std::lock_guard<std::mutex> g(g_lock);
  return g_folder.empty() ? ExeFolder() : g_folder;
}

}  // namespace common
