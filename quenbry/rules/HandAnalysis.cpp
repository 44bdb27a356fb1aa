/*
 * Works out, from the player's card counts and the seats' weave lists, which declarations can be
 * offered and which card to discard automatically. The analysis only reads that state: results go
 * into option structs, which the builders clear first, and a return of 0 means no choice. The 挎
 * and 招 builders share one path, in which MayBuildFour tests the hand, FillFourChoice lays out the
 * cards and AddHeldPartners looks for sentence partners in the hand. The 吃 builders split the work
 * between completing an existing weave and using cards still held.
 */
#include "quenbry/rules/HandAnalysis.h"

#include <algorithm>
#include <cstring>

namespace quenbry {

namespace {

std::uint8_t ValueOf(std::uint8_t card) { return card & 0x0F; }
// A partner held three or four times is not split to feed another weave, so only counts of 1 and 2
// qualify.
bool HeldOnceOrTwice(std::uint8_t count) { return count == 1 || count == 2; }

// Partner indices and cards of a valid card.
struct Partners {
  std::uint8_t index, lower, higher, lowerCard, higherCard;
};

// On false only p.index is set, since the partner lookup writes nothing for an index out of range;
// callers must not read the other fields then.
bool PartnersOf(std::uint8_t card, Partners& p) {
  p.index = CGameRules::CardToIndex(card);
  if (CGameRules::GetSentencePartners(p.index, p.lower, p.higher) > 2) return false;
  p.lowerCard = CGameRules::IndexToCard(p.lower);
  p.higherCard = CGameRules::IndexToCard(p.higher);
  return true;
}

std::uint16_t KuaKindOf(std::uint8_t partnerChoice) {
  switch (partnerChoice) {
    case PARTNER_LOWER: return ACT_KUA_LOW;
    case PARTNER_HIGHER: return ACT_KUA_HIGH;
    case PARTNER_BOTH: return ACT_KUA_FULL;
    default: return ACT_KUA;
  }
}

// 双龙 kind by the colour of its single card.
std::uint16_t DoubleDragonOf(std::uint8_t singleIndex) {
  static constexpr std::uint16_t kKinds[] = {ACT_DOUBLE_DRAGON, ACT_DOUBLE_DRAGON_1, ACT_DOUBLE_DRAGON_2};
  return kKinds[singleIndex / 8];
}

void SetSingleChoice(tagKuaOption& option, std::uint16_t action, std::uint8_t card) {
  option.wActionCode[0] = action;
  option.cbActionCard[0] = card;
  option.cbChoiceCount = 1;
  option.cbMustAnswer = 1;
}

}  // namespace

// An unknown chair counts as having no weaves and a count above the ten slots is cut to ten, so
// the loops bounded by this value stay inside m_WeaveItem.
std::uint8_t CHandAnalysis::WeaveCountOf(std::uint16_t chair) const {
  return chair < GAME_PLAYER ? std::min(m_cbWeaveCount[chair], MAX_WEAVE) : 0;
}

std::uint8_t CHandAnalysis::Held(std::uint8_t card) const {
  const std::uint8_t index = CGameRules::CardToIndex(card);
  return IsValidIndex(index) ? m_cbCardIndex[index] : 0;
}

const tagWeaveItem* CHandAnalysis::FindMyWeave(std::uint16_t kind, std::uint8_t centreCard) const {
  const std::uint8_t count = WeaveCountOf(m_wMeChairID);
  for (std::uint8_t i = 0; i < count; ++i) {
    const tagWeaveItem& weave = m_WeaveItem[m_wMeChairID][i];
    if (weave.wWeaveKind == kind && weave.cbCenterCard == centreCard) return &weave;
  }
  return nullptr;
}

// True when a partner of the card is the centre of a five-card weave, that is a four with one
// partner added. FillFourChoice then offers the new four without partners.
bool CHandAnalysis::HasPartnerWeave(std::uint16_t chair, std::uint8_t card) const {
  Partners p;
  if (!PartnersOf(card, p)) return false;
  const std::uint8_t count = WeaveCountOf(chair);
  for (std::uint8_t i = 0; i < count; ++i) {
    const tagWeaveItem& weave = m_WeaveItem[chair][i];
    if (weave.cbCenterCard != p.lowerCard && weave.cbCenterCard != p.higherCard) continue;
    if (weave.wWeaveKind == ACT_KUA_LOW || weave.wWeaveKind == ACT_KUA_HIGH ||
        (weave.wWeaveKind == ACT_ZHAO && weave.cbCardCount == 5))
      return true;
  }
  return false;
}

// Looks for a two-card weave made of exactly the card's two partners, in either order. index is
// written only on success.
bool CHandAnalysis::FindPartnerYakou(std::uint16_t chair, std::uint8_t card, std::uint8_t& index) const {
  Partners p;
  if (!PartnersOf(card, p)) return false;
  const std::uint8_t count = WeaveCountOf(chair);
  for (std::uint8_t i = 0; i < count; ++i) {
    const tagWeaveItem& weave = m_WeaveItem[chair][i];
    if (weave.cbCardCount != 2) continue;
    const auto [smaller, larger] = std::minmax(weave.cbCardData[0], weave.cbCardData[1]);
    if (smaller == p.lowerCard && larger == p.higherCard) {
      index = i;
      return true;
    }
  }
  return false;
}

// Declares the fours of the starting hand in index order, on a copy of the counts so that cards
// used by one choice are gone for the next. Returns the kind of the last choice, or 0 when no kind
// is held four times.
std::uint16_t CHandAnalysis::AnalyseStartHand(tagKuaOption& option) const {
  option = tagKuaOption{};
  std::uint8_t work[MAX_INDEX];
  std::memcpy(work, m_cbCardIndex, MAX_INDEX);
  std::uint16_t last = 0;
  for (std::uint8_t i = 0; i < MAX_INDEX && option.cbChoiceCount < MAX_KUA_CHOICES; ++i) {
    if (work[i] != 4) continue;
    std::uint8_t lo = 0, hi = 0;
    CGameRules::GetSentencePartners(i, lo, hi);
    // References into work: changing a or b below takes the cards out of the copy.
    std::uint8_t& a = work[lo];
    std::uint8_t& b = work[hi];
    std::uint16_t action = ACT_KUA;
    // Three fours of one sentence form a single choice. Clearing both partners keeps the loop from
    // reporting them again when it reaches their indices.
    if (a == 4 && b == 4) {
      action = ACT_NEST;
      a = b = 0;
    } else if (HeldOnceOrTwice(a) && HeldOnceOrTwice(b)) {
      action = ACT_KUA_FULL;
      --a, --b;
    } else if (HeldOnceOrTwice(a) && (b == 0 || b == 3)) {
      action = ACT_KUA_LOW;
      --a;
    } else if ((a == 0 || a == 3) && HeldOnceOrTwice(b)) {
      action = ACT_KUA_HIGH;
      --b;
    } else if (HeldOnceOrTwice(a) && b == 4) {
      action = DoubleDragonOf(lo);  // this four, the higher four, one lower card
      b = 0, --a;
    } else if (a == 4 && HeldOnceOrTwice(b)) {
      action = DoubleDragonOf(hi);  // this four, the lower four, one higher card
      a = 0, --b;
    }
    // Partner fours not taken above are still reported at their own index, and they see this one
    // as 0. With counts 4, 4 and 0 the result is two plain ACT_KUA choices.
    work[i] = 0;
    option.wActionCode[option.cbChoiceCount] = action;
    option.cbActionCard[option.cbChoiceCount] = CGameRules::IndexToCard(i);
    ++option.cbChoiceCount;
    option.cbMustAnswer = 1;
    last = action;
  }
  return last;
}

// Writes the chosen partners from position at onward, so the array needs two free places there.
// Returns the matching 挎 kind, ACT_KUA when no partner fits, or 0 for a byte that has no partners.
std::uint16_t CHandAnalysis::AddHeldPartners(std::uint8_t card, std::uint8_t cards[MAX_WEAVE_CARDS],
                                             std::uint8_t at) const {
  Partners p;
  if (!PartnersOf(card, p)) return 0;
  const std::uint8_t choice = CGameRules::ChoosePartnerCards(p.index, m_cbCardIndex[p.lower], m_cbCardIndex[p.higher]);
  if (choice == PARTNER_LOWER || choice == PARTNER_BOTH) cards[at++] = p.lowerCard;
  if (choice == PARTNER_HIGHER || choice == PARTNER_BOTH) cards[at++] = p.higherCard;
  return KuaKindOf(choice);
}

// Fills places 0 to 3 with the four and 4 and 5 with partners, trying three sources in order: a
// five-card partner weave rules partners out, then a 吃 weave of the same value supplies both, and
// last the hand is searched. The caller must pass a zeroed array, since unused places are not
// written.
std::uint16_t CHandAnalysis::FillFourChoice(std::uint8_t card, std::uint8_t cards[MAX_WEAVE_CARDS],
                                            bool useChiWeave) const {
  std::memset(cards, card, 4);
  if (HasPartnerWeave(m_wMeChairID, card)) return ACT_KUA;
  if (useChiWeave) {
    const std::uint8_t count = WeaveCountOf(m_wMeChairID);
    for (std::uint8_t i = 0; i < count; ++i) {
      const tagWeaveItem& weave = m_WeaveItem[m_wMeChairID][i];
      if (weave.wWeaveKind == ACT_CHI && ValueOf(weave.cbCenterCard) == ValueOf(card)) {
        cards[4] = weave.cbCardData[0];
        cards[5] = weave.cbCardData[1];
        return ACT_KUA_FULL;
      }
    }
  }
  return AddHeldPartners(card, cards, 4);
}

// A four needs the offered card plus three in the hand, or, on an exposed 对, no further copy in
// the hand and a 对 weave centred on that card.
bool CHandAnalysis::MayBuildFour(std::uint8_t card, bool onDui) const {
  if (!IsValidCard(card)) return false;
  if (!onDui) return Held(card) == 3;
  return Held(card) == 0 && FindMyWeave(ACT_DUI, card) != nullptr;
}

std::uint16_t CHandAnalysis::MakeKuaOption(tagKuaOption& option, std::uint8_t card, bool onDui) const {
  option = tagKuaOption{};
  if (!MayBuildFour(card, onDui)) return 0;
  const std::uint16_t action = FillFourChoice(card, option.cbCardData, !onDui);
  SetSingleChoice(option, action, card);
  return action;
}

std::uint16_t CHandAnalysis::MakeZhaoOption(tagZhaoOption& option, std::uint8_t card, bool onDui) const {
  option = tagZhaoOption{};
  if (!MayBuildFour(card, onDui)) return 0;
  FillFourChoice(card, option.cbCardData, !onDui);
  option.wActionCode = ACT_ZHAO;
  option.cbMustAnswer = 1;
  return ACT_ZHAO;
}

std::uint16_t CHandAnalysis::BuildKuaOption(tagKuaOption& option, std::uint8_t card) const {
  return MakeKuaOption(option, card, false);
}

std::uint16_t CHandAnalysis::BuildKuaOptionOnDui(tagKuaOption& option, std::uint8_t card) const {
  return MakeKuaOption(option, card, true);
}

std::uint16_t CHandAnalysis::BuildZhaoOption(tagZhaoOption& option, std::uint8_t card) const {
  return MakeZhaoOption(option, card, false);
}

std::uint16_t CHandAnalysis::BuildZhaoOptionOnDui(tagZhaoOption& option, std::uint8_t card) const {
  return MakeZhaoOption(option, card, true);
}

// Offers to extend a weave already laid, taking the first that fits. The card must have the
// weave's value but a colour the weave lacks.
std::uint16_t CHandAnalysis::BuildChiOption(tagChiOption& option, std::uint8_t card) const {
  option = tagChiOption{};
  if (!IsValidCard(card)) return 0;
  const std::uint8_t count = WeaveCountOf(m_wMeChairID);
  for (std::uint8_t i = 0; i < count; ++i) {
    const tagWeaveItem& weave = m_WeaveItem[m_wMeChairID][i];
    const std::uint8_t* cards = weave.cbCardData;
    if (weave.wWeaveKind == ACT_CHI && weave.cbCardCount == 2 && cards[2] == 0 &&
        ValueOf(cards[0]) == ValueOf(card) && cards[0] != card && cards[1] != card) {
      // Completes a two-card 丫口 into a sentence; answered with card 0.
      option.cbCardData[0] = cards[0];
      option.cbCardData[1] = cards[1];
      option.cbCardData[2] = card;
      std::sort(option.cbCardData, option.cbCardData + 3);
    } else if ((IsKuaKind(weave.wWeaveKind) || weave.wWeaveKind == ACT_ZHAO) && weave.cbCardCount == 5 &&
               ValueOf(weave.cbCenterCard) == ValueOf(card) && cards[0] != card && cards[4] != card) {
      // Completes a five into six.
      std::memcpy(option.cbCardData, cards, 5);
      option.cbCardData[5] = card;
      option.cbReplyCard = card;
    } else {
      continue;
    }
    option.wActionCode = ACT_CHI;
    option.cbMustAnswer = 1;
    return ACT_CHI;
  }
  return 0;
}

// Offers a sentence or a pair from hand cards. On refusal cbReplyCard may already be filled, so
// wActionCode or the return value must decide whether there is a choice.
std::uint16_t CHandAnalysis::BuildChiOptionFromHand(tagChiOption& option, std::uint8_t card) const {
  option = tagChiOption{};
  Partners p;
  if (!IsValidCard(card) || !PartnersOf(card, p)) return 0;
  option.cbReplyCard = card;
  const std::uint8_t L = m_cbCardIndex[p.lower], H = m_cbCardIndex[p.higher], own = m_cbCardIndex[p.index];

  // Two cards in colour order.
  auto pairWith = [&](std::uint8_t partner) {
    option.cbCardData[0] = std::min(card, partner);
    option.cbCardData[1] = std::max(card, partner);
    option.wActionCode = ACT_CHI;
    return ACT_CHI;
  };

  if (HeldOnceOrTwice(L) && HeldOnceOrTwice(H)) {
    // Equal counts such as 1, 1, 1 or 2, 2, 2 already form complete sentences, so the card would
    // add nothing.
    if (own == L && own == H) return 0;
    std::uint8_t sentence[3] = {p.lowerCard, p.higherCard, card};
    std::sort(sentence, sentence + 3);
    std::memcpy(option.cbCardData, sentence, 3);
    option.wActionCode = ACT_CHI;
    // The player may not pass when the card completes a sentence the hand lacks: none of it is
    // held, or own 1 with partners 2 and 2 leaves one of each partner after the first sentence.
    // With own 1 and partners 1 and 2 passing is allowed.
    option.cbMustAnswer = (own == 0 || (own == 1 && L == 2 && H == 2)) ? 1 : 0;
    return ACT_CHI;
  }
  if (L == 3 && H == 3) return 0;
  // The triple is left whole, so only the other partner can pair, and not when its single copy
  // already pairs with the player's own card.
  if (L == 3 || H == 3) {
    const std::uint8_t held = L == 3 ? H : L;
    if (held == 0 || (held == 1 && own == 1)) return 0;
    return pairWith(L == 3 ? p.higherCard : p.lowerCard);
  }
  if (L == 0 && H == 0) return 0;
  if ((L == 1 || H == 1) && own == 1) return 0;
  // The lower partner is preferred when both are available. Pairs leave cbMustAnswer at 0, so they
  // can be passed.
  return pairWith(L != 0 ? p.lowerCard : p.higherCard);
}

// Offers held partners for a plain four already laid, using the first ACT_KUA weave for which one
// fits. Partners go in from place 4, and the first four places are filled afterwards with the
// centre card or zeros.
std::uint16_t CHandAnalysis::BuildFollowUpKuaOption(tagKuaOption& option, std::uint16_t action) const {
  option = tagKuaOption{};
  const std::uint8_t count = WeaveCountOf(m_wMeChairID);
  for (std::uint8_t i = 0; i < count; ++i) {
    const tagWeaveItem& weave = m_WeaveItem[m_wMeChairID][i];
    if (weave.wWeaveKind != ACT_KUA || !IsValidCard(weave.cbCenterCard)) continue;
    std::uint8_t cards[MAX_WEAVE_CARDS] = {};
    const std::uint16_t kind = AddHeldPartners(weave.cbCenterCard, cards, 4);
    if (kind == ACT_KUA) continue;
    // After a 挎 the four is already laid: the choice shows the partners only.
    const bool afterKua = action == ACT_KUA_LOW || action == ACT_KUA_HIGH || action == ACT_KUA_FULL;
    const std::uint8_t centre = afterKua ? 0 : weave.cbCenterCard;
    std::memset(cards, centre, 4);
    std::memcpy(option.cbCardData, cards, MAX_WEAVE_CARDS);
    SetSingleChoice(option, kind, centre);
    return kind;
  }
  return 0;
}

// Narrows the hand in stages: H without triples and fours, S also without sentences, P also
// without pairs. The pick starts from the loosest cards in P and falls back through S and H to the
// full hand, so groups are broken only when nothing else is left. Returns 0 for an empty hand.
std::uint8_t CHandAnalysis::ChooseAutoDiscard() const {
  // Triples and fours stay in the hand.
  std::uint8_t H[MAX_INDEX];
  for (std::uint8_t i = 0; i < MAX_INDEX; ++i) H[i] = m_cbCardIndex[i] >= 3 ? 0 : m_cbCardIndex[i];

  // Sentences stay too.
  std::uint8_t S[MAX_INDEX];
  std::memcpy(S, H, MAX_INDEX);
  for (std::uint8_t i = 0; i < MAX_INDEX; ++i) {
    std::uint8_t lo = 0, hi = 0;
    CGameRules::GetSentencePartners(i, lo, hi);
    while (S[i] > 0 && S[lo] > 0 && S[hi] > 0) --S[i], --S[lo], --S[hi];
  }

  // So do pairs of one value in two colours, the neighbouring colour first.
  std::uint8_t P[MAX_INDEX];
  std::memcpy(P, S, MAX_INDEX);
  for (std::uint8_t i = 0; i < MAX_INDEX; ++i) {
    if (P[i] == 0) continue;
    std::uint8_t lo = 0, hi = 0;
    const std::uint8_t colour = CGameRules::GetSentencePartners(i, lo, hi);
    // Colour 2 tries its higher partner first, the others their lower one: index 16 tries 8 before
    // 0.
    const std::uint8_t neighbour = colour == 2 ? hi : lo, other = colour == 2 ? lo : hi;
    if (P[neighbour] > 0) {
      // Both counts are cleared whole, so 2 and 1 leave nothing in P; the spare copy is found
      // later through S.
      P[i] = P[neighbour] = 0;
    } else if (P[other] > 0) {
      P[i] = P[other] = 0;
    }
  }

  auto highest = [](const std::uint8_t* counts, auto&& fits) -> int {
    for (int i = MAX_INDEX - 1; i >= 0; --i)
      if (fits(i, counts[i])) return i;
    return -1;
  };
  const auto held = [](int, std::uint8_t n) { return n > 0; };
  // Loose cards of value 4 and up go first, highest index first. With indices 5 and 18 loose, the
  // values are 6 and 3, so index 5 is picked.
  int pick = highest(P, [](int i, std::uint8_t n) { return n > 0 && i % 8 + 1 >= 4; });
  if (pick < 0) {
    const std::uint8_t* lowest = std::find_if(P, P + MAX_INDEX, [](std::uint8_t n) { return n > 0; });
    if (lowest != P + MAX_INDEX) pick = static_cast<int>(lowest - P);
  }
  // Here every card in S belongs to a pair of colours, so a kind held twice is preferred because
  // one copy can go without breaking the pair.
  if (pick < 0) pick = highest(S, [](int, std::uint8_t n) { return n == 2; });
  if (pick < 0) pick = highest(S, held);
  if (pick < 0) pick = highest(H, held);
  if (pick < 0) pick = highest(m_cbCardIndex, held);
  return pick < 0 ? 0 : CGameRules::IndexToCard(static_cast<std::uint8_t>(pick));
}

}  // namespace quenbry
