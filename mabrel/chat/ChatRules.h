// What the chat bar lets out: the quick phrases, the filter words, the cut to
// 127 bytes and the two throttles (a quick phrase at most once per 12 s, any
// other line at most once per 1.2 s, each on its own clock). The chat bar
// asks before it sends; the window, the log and the kernel are its own.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace mabrel {

inline constexpr std::size_t kChatTextLimit = 127;
inline constexpr uint32_t kQuickPhraseGap = 12000;
inline constexpr uint32_t kOrdinaryGap = 1200;
inline constexpr const char* kTooFastWarning = "温馨提示：\n您说话太快了，坐下来泡杯咖啡休息会儿吧/:61";

extern const std::array<const char*, 10> kQuickChatPhrases;
// The words that stop a line: ones that pose as staff or the system, trade,
// and insults.
extern const std::array<const char*, 40> kChatFilterWords;

// The input's text as it is read: at most 127 bytes, cut before a character
// that would not fit whole.
std::string CutChatText(std::string_view text);
bool IsQuickPhrase(std::string_view text);
// The first filter word the text holds; null when none.
const char* FilteredWord(std::string_view text);

enum class ChatVerdict {
  kEmpty,      // nothing to send
  kFiltered,   // dropped silently, the input keeps the text
  kThrottled,  // dropped silently
  kWarn,       // a quick phrase too soon, the first time: show the warning
  kSend,
};

// The two throttles and the warned flag; ticks are the host's GetTickCount
// (0: nothing sent yet).
class CChatThrottle {
 public:
  // The verdict on a line read at tick `now`; a line let out is recorded.
  ChatVerdict Judge(std::string_view text, uint32_t now);

  uint32_t m_dwLastOrdinary = 0;
  uint32_t m_dwLastQuick = 0;
  bool m_bWarned = false;
};

}  // namespace mabrel
