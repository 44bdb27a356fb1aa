// Per-chair score history of a Dou Dizhu table: the last hand's score and the
// running total since the player sat down, for chairs 0 to 2.
#pragma once

#include <cstdint>

namespace doudizhu {

inline constexpr uint16_t kHistoryChairs = 3;

#pragma pack(push, 1)
struct tagHistoryScore {
    int64_t lTurnScore;     // last hand
    int64_t lCollectScore;  // running total
};
#pragma pack(pop)
static_assert(sizeof(tagHistoryScore) == 16);

class CHistoryScore {
public:
    CHistoryScore() { ResetData(); }
    virtual ~CHistoryScore() = default;

    int ResetData();
    // Null for a chair of 3 or more.
    tagHistoryScore* GetHistoryScore(uint16_t chair);
    void ClearChair(uint16_t chair);
    void AddScore(uint16_t chair, int64_t score);

private:
    tagHistoryScore m_Score[kHistoryChairs];
};

}  // namespace doudizhu
