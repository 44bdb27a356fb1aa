#include "sotterby/rules/BallTable.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

namespace sotterby {

namespace {

constexpr double kTransfer = 0.95;
constexpr double kSpinThreshold = 0.01;
constexpr double kShotFactor = 1.49;
// A shot from outside (the peer's record) is kept within what a cue can give.
constexpr double kMaxShotSpeed = 50.0;

constexpr double kZoneHalfWidth = 35.7;
constexpr double kOpeningHalfWidth = 5.95;
constexpr double kJawRadiusSquared = 885.0625;
constexpr double kJawDepth = 17.85;
constexpr double kRightJawExtra = 3.0;

constexpr double kPocketRadius = 19.635;
constexpr double kPocketRadiusSquared = 385.533225;

constexpr double kDLeft = 68, kDRight = 139, kDTop = 110, kDBottom = 262;
constexpr double kDCentreX = 139, kDCentreY = 186, kDRadiusSquared = 5476;

constexpr int kMessageTop = 50;

// A tick is cut into parts when a ball moves more than half a radius in it:
// off a cushion or another ball it may then close on a third by more than a
// radius, past what the end-of-move test sees.
constexpr double kPartMove = kBallRadius / 2;
constexpr int kMostParts = 64;

double Finite(double v) { return std::isfinite(v) ? v : 0.0; }

// `from` gives `to` the share of its working velocity along the unit vector
// (nx, ny) from its centre to `to`'s; both changes go to the next velocities.
// The cue ball's spin, when it has any, acts here once and is spent.
void PassImpulse(tagBall& from, tagBall& to, double nx, double ny) {
  const double p = nx * from.dSpeedX + ny * from.dSpeedY;
  const double ix = kTransfer * p * nx;
  const double iy = kTransfer * p * ny;

  to.dNextSpeedX += ix;
  to.dNextSpeedY += iy;
  const bool spinning = std::abs(from.dSpinFollow) > kSpinThreshold || std::abs(from.dSpinSide) > kSpinThreshold;
  if (!spinning) {
    from.dNextSpeedX -= ix;
    from.dNextSpeedY -= iy;
  } else {
    const double f = std::sin(from.dSpinFollow);
    const double s = std::sin(from.dSpinSide);
    from.dNextSpeedX += (f - 1) * ix + s * iy;
    from.dNextSpeedY += (f - 1) * iy + s * ix;
    from.dSpinFollow = from.dSpinSide = 0;
  }
}

// Two overlapping balls closing on each other exchange their shares along
// the line of centres, as a collision does from both sides.
bool MeetOnNextSpeeds(tagBall& first, tagBall& second) {
  const double dx = second.dPosX - first.dPosX;
  const double dy = second.dPosY - first.dPosY;
  const double d2 = dx * dx + dy * dy;
  const double closing = dx * (second.dSpeedX - first.dSpeedX) + dy * (second.dSpeedY - first.dSpeedY);
  if (!(d2 > 0) || !(d2 < kTwoRadiiSquared) || !(closing < 0)) return false;
  const double d = std::sqrt(d2);
  PassImpulse(first, second, dx / d, dy / d);
  PassImpulse(second, first, -dx / d, -dy / d);
  return true;
}

// A ball touched in this tick moves on with its next velocity, zero included;
// one nothing touched keeps its working velocity when the next one is zero.
void TakeNextSpeed(tagBall& ball, bool touched) {
  if (touched || ball.dNextSpeedX != 0 || ball.dNextSpeedY != 0) {
    ball.dSpeedX = ball.dNextSpeedX;
    ball.dSpeedY = ball.dNextSpeedY;
  }
}

// Length in bytes of the longest prefix of `text` within `limit` bytes that
// does not split a double-byte GBK character.
std::size_t GbkPrefix(const char* text, std::size_t limit) {
  std::size_t at = 0;
  while (at < limit && text[at] != '\0') {
    const auto lead = static_cast<uint8_t>(text[at]);
    const std::size_t width = lead >= 0x81 && lead <= 0xFE && text[at + 1] != '\0' ? 2 : 1;
    if (at + width > limit) break;
    at += width;
  }
  return at;
}

}  // namespace

const double kStartSpots[kTableBalls][2] = {
    {140, 214},                                                   // cue
    {535, 176},                                                   // reds
    {556, 164}, {556, 188},
    {577, 152}, {577, 176}, {577, 200},
    {598, 140}, {598, 164}, {598, 188}, {598, 212},
    {619, 128}, {619, 152}, {619, 176}, {619, 200}, {619, 224},
    {140, 252}, {140, 110}, {140, 176}, {358, 176}, {506, 176}, {654, 176},  // yellow .. black
};

CBallTable::CBallTable() { SetPockets(); }

void CBallTable::SetPockets() {
  const int w = m_nWidth, h = m_nHeight;
  const int32_t pockets[kPocketCount][2] = {{5, 5}, {w / 2, -12}, {w - 5, 5}, {5, h - 6}, {w / 2, h + 11}, {w - 5, h - 6}};
  std::memcpy(m_nPockets, pockets, sizeof(m_nPockets));
}

int CBallTable::BallsInUse() const { return std::clamp(m_nBallCount, 0, kTableBalls); }

void CSnookerTable::ResetBalls() {
  m_nWidth = 719;
  m_nHeight = 352;
  m_nBallCount = kTableBalls;
  SetPockets();
  static const uint8_t kColourValues[] = {BALL_YELLOW, BALL_GREEN, BALL_BROWN, BALL_BLUE, BALL_PINK, BALL_BLACK};
  for (int i = 0; i < kTableBalls; ++i) {
    tagBall& ball = m_Balls[i];
    ball.cbBallIndex = static_cast<uint8_t>(i);
    ball.cbBallValue = i == 0 ? uint8_t{BALL_CUE} : i <= 15 ? uint8_t{BALL_RED} : kColourValues[i - 16];
    ball.PlaceBall(kStartSpots[i][0], kStartSpots[i][1]);
  }
  m_PottedRail.nCount = 0;
}

void CBallTable::StartShot(int aimX, int aimY, double speed, double spinFollow, double spinSide, double) {
  m_nPottedInShot = 0;
  m_nLuckyHit = 0;
  m_nFirstHit = -1;
  speed = std::clamp(Finite(speed), -kMaxShotSpeed, kMaxShotSpeed);

  tagBall& cue = m_Balls[0];
  const double dx = aimX - cue.dPosX;
  const double dy = aimY - cue.dPosY;
  const double distance = std::sqrt(dx * dx + dy * dy);
  if ((std::trunc(cue.dPosX) == aimX && std::trunc(cue.dPosY) == aimY) || !(distance > 0)) {
    cue.dSpeedX = speed;
    cue.dSpeedY = 0;
  } else {
    cue.dSpeedX = dx / distance * speed * kShotFactor;
    cue.dSpeedY = dy / distance * speed * kShotFactor;
  }
  cue.dNextSpeedX = cue.dSpeedX;
  cue.dNextSpeedY = cue.dSpeedY;
  cue.dAccelX = cue.dAccelY = 0;
  cue.dSpinFollow = Finite(spinFollow);
  cue.dSpinSide = Finite(spinSide);
  m_bMoving = true;
}

void CBallTable::StepPhysics() {
  m_cbPottedThisTick = m_cbBallContact = m_cbCushionContact = 0;

  if (m_nMessageSpeed != 0 && m_nMessagePos != 0) {
    m_nMessagePos += m_nMessageSpeed;
    if (m_nMessagePos >= m_nHeight || m_nMessagePos <= kMessageTop) ShowTableMessage(nullptr, 0, 0, true);
  }

  AnimatePottedRail();
  if (!m_bMoving) return;

  const int balls = BallsInUse();
  double fromX[kTableBalls], fromY[kTableBalls];
  int moving = 0;
  double fastest = 0;
  for (int i = 0; i < balls; ++i) {
    tagBall& ball = m_Balls[i];
    if (!ball.bOnTable) continue;
    fromX[i] = ball.dPosX;
    fromY[i] = ball.dPosY;
    if (ball.MoveBall()) ++moving;
    fastest = std::max(fastest, std::hypot(ball.dPosX - fromX[i], ball.dPosY - fromY[i]));
  }
  if (moving == 0) {
    m_bMoving = false;
    return;
  }
  if (!(fastest > kPartMove)) {
    MeetInPart(1.0);
    return;
  }

  // Fast balls go the tick's way in parts, each part on the velocities the
  // contacts of the one before left.
  const int parts = static_cast<int>(std::min(std::ceil(fastest / kPartMove), double{kMostParts}));
  for (int i = 0; i < balls; ++i) {
    if (!m_Balls[i].bOnTable) continue;
    m_Balls[i].dPosX = fromX[i];
    m_Balls[i].dPosY = fromY[i];
  }
  for (int part = 0; part < parts; ++part) {
    for (int i = 0; i < balls; ++i) {
      tagBall& ball = m_Balls[i];
      if (!ball.bOnTable) continue;
      ball.dPosX += ball.dSpeedX / parts;
      ball.dPosY += ball.dSpeedY / parts;
    }
    MeetInPart(1.0 / parts);
  }
}

void CBallTable::MeetInPart(double part) {
  const int balls = BallsInUse();
  bool touched[kTableBalls] = {};
  bool cushioned[kTableBalls] = {};
  // Others met by each ball, one bit each.
  uint32_t partners[kTableBalls] = {};
  for (int i = 0; i < balls; ++i) {
    tagBall& ball = m_Balls[i];
    if (!ball.bOnTable) continue;
    for (int j = 0; j < balls; ++j) {
      if (!m_Balls[j].bOnTable) continue;
      if (i != 0) ball.dSpinFollow = ball.dSpinSide = 0;
      if (Collide(i, j, part)) {
        touched[i] = touched[j] = true;
        partners[i] |= 1u << j;
        partners[j] |= 1u << i;
        m_cbBallContact = 1;
        if (i == 0 && m_nFirstHit == -1) m_nFirstHit = j;
      }
    }
    const double x = ball.dPosX, y = ball.dPosY;
    if (HitCushion(i)) {
      touched[i] = cushioned[i] = true;
      m_cbCushionContact = 1;
    }
    // A jaw may also turn a ball sitting on its curve without moving it.
    cushioned[i] = cushioned[i] || ball.dPosX != x || ball.dPosY != y;
  }

  if (CheckPockets()) m_cbPottedThisTick = 1;

  for (int i = 0; i < balls; ++i) TakeNextSpeed(m_Balls[i], touched[i]);

  // A cushion or jaw may turn a ball back onto one whose test came earlier,
  // and a ball that met two others goes on with a velocity no test saw; the
  // whole-step test of the next move can take such a pair for parting and
  // let one pass through the other. They meet here instead, on the
  // velocities they go on with.
  bool check[kTableBalls] = {};
  for (int i = 0; i < balls; ++i) check[i] = cushioned[i] || (partners[i] & (partners[i] - 1)) != 0;
  bool met[kTableBalls] = {};
  for (int i = 0; i < balls; ++i) {
    if (!check[i] || !m_Balls[i].bOnTable) continue;
    for (int j = 0; j < balls; ++j) {
      if (j == i || !m_Balls[j].bOnTable || (check[j] && j < i)) continue;
      if (!MeetOnNextSpeeds(m_Balls[i], m_Balls[j])) continue;
      met[i] = met[j] = true;
      m_cbBallContact = 1;
      if ((i == 0 || j == 0) && m_nFirstHit == -1) m_nFirstHit = i == 0 ? j : i;
    }
  }
  for (int i = 0; i < balls; ++i)
    if (met[i]) TakeNextSpeed(m_Balls[i], true);
}

bool CBallTable::CollideBalls(int a, int b) { return Collide(a, b, 1.0); }

bool CBallTable::Collide(int a, int b, double part) {
  if (a == b || a < 0 || b < 0 || a >= BallsInUse() || b >= BallsInUse()) return false;
  tagBall& from = m_Balls[a];
  tagBall& to = m_Balls[b];

  const double dx = to.dPosX - from.dPosX;
  const double dy = to.dPosY - from.dPosY;
  const double d2 = dx * dx + dy * dy;
  const double ex = dx + (to.dSpeedX - from.dSpeedX) * part;
  const double ey = dy + (to.dSpeedY - from.dSpeedY) * part;
  const double e2 = ex * ex + ey * ey;
  if (!(e2 < d2) || !(d2 < kTwoRadiiSquared)) return false;

  const double d = std::sqrt(d2);
  PassImpulse(from, to, dx / d, dy / d);
  return true;
}

bool CBallTable::HitCushion(int index) {
  if (index < 0 || index >= BallsInUse()) return false;
  tagBall& ball = m_Balls[index];
  const double w = m_nWidth, h = m_nHeight;
  const double centre = w * 0.5;
  const double left = centre - kZoneHalfWidth;
  const double right = centre + kZoneHalfWidth;
  double& x = ball.dPosX;
  double& y = ball.dPosY;
  auto stop = [&](double nextX, double nextY) {
    ball.dNextSpeedX = nextX;
    ball.dNextSpeedY = nextY;
    ball.dAccelX = ball.dAccelY = 0;
    return true;
  };
  // Depth of a jaw's curve at a distance `along` from the zone's edge; the
  // square root is kept off negative rounding at the opening's edge.
  auto jaw = [](double along) { return std::sqrt(std::max(0.0, kJawRadiusSquared - along * along)) - kJawDepth; };

  if (x > left && x < right) {
    const double nx = ball.dNextSpeedX, ny = ball.dNextSpeedY;
    if (x < centre - kOpeningHalfWidth) {
      const double j = jaw(x - left);
      y = std::min(std::max(y, j), h - j);
      if (y <= j) return stop(-ny, -nx);
      if (y >= h - j) return stop(ny, nx);
    } else if (x > centre + kOpeningHalfWidth) {
      const double j = jaw(right - x);
      y = std::min(std::max(y, j), h - j + kRightJawExtra);
      if (y <= j) return stop(ny, nx);
      if (y >= h - j) return stop(-ny, -nx);
    } else {
      y = std::clamp(y, -kBallRadius, h + kBallRadius);
    }
    return false;
  }

  bool contact = false;
  if (x < kBallRadius || x > w - kBallRadius) {
    ball.dAccelX = ball.dAccelY = 0;
    x = std::clamp(x, kBallRadius, w - kBallRadius);
    ball.dNextSpeedX = -ball.dNextSpeedX;
    contact = true;
  }
  if (y < kBallRadius || y > h - kBallRadius) {
    ball.dAccelX = ball.dAccelY = 0;
    y = std::clamp(y, kBallRadius, h - kBallRadius);
    ball.dNextSpeedY = -ball.dNextSpeedY;
    contact = true;
  }
  return contact;
}

bool CBallTable::IsInPocket(double x, double y, int pocket) const {
  const double dx = std::abs(std::trunc(x) - m_nPockets[pocket][0]);
  const double dy = std::abs(std::trunc(y) - m_nPockets[pocket][1]);
  return dx < kPocketRadius && dy < kPocketRadius && dx * dx + dy * dy < kPocketRadiusSquared;
}

bool CBallTable::CheckPockets() {
  bool potted = false;
  for (int pocket = 0; pocket < kPocketCount; ++pocket) {
    for (int i = 0; i < BallsInUse(); ++i) {
      tagBall& ball = m_Balls[i];
      if (!ball.bOnTable || !IsInPocket(ball.dPosX, ball.dPosY, pocket)) continue;
      if (m_cbLuckyPocket == pocket) m_nLuckyHit = 1;
      ++m_nPottedInShot;
      ball.bOnTable = 0;
      AddPottedBall(ball);
      potted = true;
    }
  }
  return potted;
}

bool CBallTable::IsValidCuePlacement(double x, double y, bool inD) const {
  const double w = m_nWidth, h = m_nHeight;
  if (!(x > kBallRadius && x < w - kBallRadius && y > kBallRadius && y < h - kBallRadius)) return false;
  if (inD) {
    if (!(x > kDLeft && x < kDRight && y > kDTop && y < kDBottom)) return false;
    const double dx = x - kDCentreX, dy = y - kDCentreY;
    if (!(dx * dx + dy * dy < kDRadiusSquared)) return false;
  }
  for (int i = 0; i < BallsInUse(); ++i)
    if (m_Balls[i].bOnTable && m_Balls[i].IsOverlapping(x, y)) return false;
  for (int pocket = 0; pocket < kPocketCount; ++pocket)
    if (IsInPocket(x, y, pocket)) return false;
  return true;
}

bool CBallTable::AddPottedBall(tagBall& ball) {
  // Only the table's own balls go on the rail: the painter reads them there.
  const tagBall* first = m_Balls;
  if (std::less<const tagBall*>()(&ball, first) || !std::less<const tagBall*>()(&ball, first + kTableBalls)) return false;
  tagPottedRail& rail = m_PottedRail;
  if (rail.nCount < 0 || rail.nCount >= kTableBalls) return false;
  rail.cbAnimating = 1;
  rail.nPos[rail.nCount] = kRailStartPos;
  rail.cbBall[rail.nCount] = static_cast<uint8_t>(&ball - first);
  ball.bOnTable = 0;
  ++rail.nCount;
  return true;
}

void CBallTable::RemovePottedBall(uint8_t value) {
  tagPottedRail& rail = m_PottedRail;
  const int count = std::clamp(rail.nCount, 0, kTableBalls);
  for (int i = count - 1; i >= 0; --i) {
    if (m_Balls[rail.cbBall[i]].cbBallValue != value) continue;
    // Later balls move up one entry; the positions stay where they are.
    std::memmove(&rail.cbBall[i], &rail.cbBall[i + 1], count - 1 - i);
    rail.nCount = count - 1;
    return;
  }
}

void CBallTable::RespotColour(int index) {
  if (index < 16 || index >= kTableBalls) return;
  tagBall& ball = m_Balls[index];
  RemovePottedBall(ball.cbBallValue);
  double x = kStartSpots[index][0];
  const double y = kStartSpots[index][1];
  while (x >= 10 && !IsValidCuePlacement(x, y, false)) x -= 1;
  ball.PlaceBall(x, y);
}

bool CBallTable::AnimatePottedRail() {
  tagPottedRail& rail = m_PottedRail;
  if (!rail.cbAnimating) return false;
  rail.cbAnimating = 0;
  const int ballSize = static_cast<int>(kBallRadius * rail.dDisplayScale);
  const int count = std::clamp(rail.nCount, 0, kTableBalls);
  for (int i = 0; i < count; ++i) {
    const int gap = i == 0 ? rail.nRailEnd - ballSize - 3 - rail.nPos[0] : rail.nPos[i - 1] - 2 * ballSize - rail.nPos[i];
    rail.nPos[i] += std::clamp(gap, 0, 2);
    // A ball that has overrun its place stays where it is: only a gap still
    // to close keeps the rail animating.
    if (gap > 2) rail.cbAnimating = 1;
  }
  return rail.cbAnimating != 0;
}

void CBallTable::ShowTableMessage(const char* text, int speed, int startPos, bool force) {
  if (m_nMessagePos != 0 && !force) return;
  m_nMessagePos = 0;
  m_nMessageSpeed = 0;
  m_szMessage[0] = '\0';
  if (text == nullptr) return;
  const std::size_t length = GbkPrefix(text, kMessageBytes);
  std::memcpy(m_szMessage, text, length);
  m_szMessage[length] = '\0';
  m_nMessagePos = startPos;
  m_nMessageSpeed = speed;
}

}  // namespace sotterby
