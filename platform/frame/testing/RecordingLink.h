// A table link that keeps every request the client sends, for a test to
// compare, and delivers nothing: the test drives the frame's hooks itself.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/frame/TableLink.h"

namespace tctest {

struct SentRequest {
  enum Kind { kData, kReady, kSwitch, kChat } kind;  // kChat: sub the target's low word, data the text
  WORD sub;
  std::vector<std::uint8_t> data;
  bool operator==(const SentRequest&) const = default;
};

// A data request of sub-command `sub` with `bytes`.
inline SentRequest Data(WORD sub, std::vector<std::uint8_t> bytes) {
  return {SentRequest::kData, sub, std::move(bytes)};
}

// The ready and switch-table requests.
inline const SentRequest kReady{SentRequest::kReady, 0, {}};
inline const SentRequest kSwitch{SentRequest::kSwitch, 0, {}};

class RecordingLink : public tableframe::ITableLink {
 public:
  explicit RecordingLink(std::vector<SentRequest>* log) : m_log(log) {}
  void Start(tableframe::ITableLinkSink*) override {}
  void OnWake() override {}
  bool SendData(WORD sub, const void* data, WORD size) override {
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    m_log->push_back({SentRequest::kData, sub, std::vector<std::uint8_t>(bytes, bytes + size)});
    return true;
  }
  bool SendUserReady(const void*, WORD) override {
    m_log->push_back({SentRequest::kReady, 0, {}});
    return true;
  }
  bool SendSwitchTable(const void*, WORD) override {
    m_log->push_back({SentRequest::kSwitch, 0, {}});
    return true;
  }
  bool SendChat(DWORD target, const char* text, COLORREF) override {
    if (!text) return false;
    const std::string line(text);
    m_log->push_back({SentRequest::kChat, static_cast<WORD>(target), std::vector<std::uint8_t>(line.begin(), line.end())});
    return true;
  }
  void OnClientClosed() override {}
  bool IsEnded() const override { return false; }
  bool RanThrough() const override { return false; }
  std::string EndReason() const override { return {}; }

 private:
  std::vector<SentRequest>* m_log;
};

}  // namespace tctest
