/*
 * Keeps the last and the accumulated score of each chair in one fixed array. Clearing and adding
 * both go through the bounds-checked lookup, so for a chair of 3 or more they return without
 * touching the array.
 */
#include "doudizhu/rules/HistoryScore.h"

#include <cstring>

namespace doudizhu {

int CHistoryScore::ResetData() {
    std::memset(m_Score, 0, sizeof(m_Score));
    return 0;
}

tagHistoryScore* CHistoryScore::GetHistoryScore(uint16_t chair) {
    return chair < kHistoryChairs ? &m_Score[chair] : nullptr;
}

void CHistoryScore::ClearChair(uint16_t chair) {
    if (tagHistoryScore* entry = GetHistoryScore(chair)) *entry = {};
}

void CHistoryScore::AddScore(uint16_t chair, int64_t score) {
    if (tagHistoryScore* entry = GetHistoryScore(chair)) {
        entry->lTurnScore = score;
        // Wraps like the two's-complement total it stands for instead of overflowing.
        entry->lCollectScore = int64_t(uint64_t(entry->lCollectScore) + uint64_t(score));
    }
}

}  // namespace doudizhu
