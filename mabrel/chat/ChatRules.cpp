/*
 * Judges a chat line before it goes out. Judge refuses an empty line, then one holding a filter
 * word, and only then looks the text up among the quick phrases to pick which of the two clocks
 * applies. A refused line leaves both clocks as they were.
 */
#include "mabrel/chat/ChatRules.h"

namespace mabrel {

const std::array<const char*, 10> kQuickChatPhrases = {
    "搞个鬼，人跑哒！",           "今儿地火气撒闷被撒。",     "今儿地火气撒闷好啊！",
    "今儿牌打不下克哒，碰到几个铁匠哒！", "瞌睡来哒，俩儿们玩，我下了。", "俩儿不着急，我在运张子。",
    "俩儿快点撒，撒闷慢呐！",     "俩儿是高手中的高手！",     "俩儿太铁哒，像个铁匠。",
    "终于胡了第一牌！",
};

// Four that pose as staff or the system, a trade word, a site and a product
// name of our own making, then insults.
const std::array<const char*, 40> kChatFilterWords = {
    "管理员", "客服",   "系统",   "提醒",   "兑换",   "某某网", "某某币", "傻瓜",   "笨蛋",   "混蛋",
    "王八蛋", "白痴",   "蠢货",   "废物",   "垃圾",   "去死",   "滚蛋",   "贱人",   "畜生",   "狗屎",
    "放屁",   "脑残",   "弱智",   "人渣",   "败类",   "无耻",   "下流",   "色狼",   "流氓",   "变态",
    "神经病", "二百五", "吃屎",   "狗东西", "混账",   "妈的",   "他妈的", "操蛋",   "贱货",   "烂人",
};

std::string CutChatText(std::string_view text) {
  std::size_t n = text.size();
  if (n > kChatTextLimit) {
    // A line of 43 three-byte characters is 129 bytes: byte 127 falls inside the last one, so the
    // cut steps back to 126 and keeps 42 whole characters.
    n = kChatTextLimit;
    while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
  }
  return std::string(text.substr(0, n));
}

bool IsQuickPhrase(std::string_view text) {
  for (const char* phrase : kQuickChatPhrases)
    if (text == phrase) return true;
  return false;
}

const char* FilteredWord(std::string_view text) {
  for (const char* word : kChatFilterWords)
    if (text.find(word) != std::string_view::npos) return word;
  return nullptr;
}

ChatVerdict CChatThrottle::Judge(std::string_view text, uint32_t now) {
  if (text.empty()) return ChatVerdict::kEmpty;
  if (FilteredWord(text)) return ChatVerdict::kFiltered;
  if (IsQuickPhrase(text)) {
    // Unsigned subtraction keeps the gap right when the tick count wraps. After a phrase sent at
    // 5000, one at 9000 warns, another at 10000 is dropped silently, and one at 17000 goes out and
    // clears the flag.
    if (m_dwLastQuick != 0 && now - m_dwLastQuick < kQuickPhraseGap) {
      if (m_bWarned) return ChatVerdict::kThrottled;
      m_bWarned = true;
      return ChatVerdict::kWarn;
    }
    m_dwLastQuick = now;
    m_bWarned = false;
    return ChatVerdict::kSend;
  }
  if (m_dwLastOrdinary != 0 && now - m_dwLastOrdinary < kOrdinaryGap) return ChatVerdict::kThrottled;
  m_dwLastOrdinary = now;
  return ChatVerdict::kSend;
}

}  // namespace mabrel
