// Sprites, the star burst and the floating texts of the board window.

#include "lindrel/controls/SpriteAnim.h"

#include <cmath>
#include <cstring>

#include "win/winbase.h"
#include "win/wingdi.h"

namespace lindrel {

// ---- CSpriteAnim -------------------------------------------------------------------------

CSpriteAnim::~CSpriteAnim() {
  ReleaseTexture();
  // The sprite is created by the first Draw and then kept, so this is where its reference ends.
  if (m_pSprite) m_pSprite->Release();
}

// Drops the texture, so SetTexture has to come after Init. One column is the starting value
// because Draw divides by the column count, which must never be zero.
void CSpriteAnim::Init() {
  m_bPlaying = true;
  m_bStill = false;
  m_bWholeTexture = false;
  m_nColumns = 1;
  m_nCurFrame = 0;
  ReleaseTexture();
}

void CSpriteAnim::SetTexture(IDirect3DTexture9* texture) {
  // The new reference is taken before the old one is dropped. If the same texture is set again,
  // releasing first could destroy it.
  if (texture) texture->AddRef();
  ReleaseTexture();
  m_pTexture = texture;
}

void CSpriteAnim::ReleaseTexture() {
  if (m_pTexture) m_pTexture->Release();
  m_pTexture = nullptr;
}

void CSpriteAnim::Draw(IDirect3DDevice9* device, float alpha) {
  if (!device) return;
  if (!m_pSprite && FAILED(D3DXCreateSprite(device, &m_pSprite))) return;
  if (!m_pTexture || !m_bPlaying) return;
  if (m_bWholeTexture) {
    m_rcSource = RECT{0, 0, m_nFrameWidth, m_nFrameHeight};
  } else {
    // Frames run left to right, then down. With 4 columns and 64 by 64 frames, frame 6 is column
    // 2, row 1 and is read from (128, 64) to (192, 128).
    const int column = m_nCurFrame % m_nColumns, row = m_nCurFrame / m_nColumns;
    m_rcSource =
        RECT{column * m_nFrameWidth, row * m_nFrameHeight, (column + 1) * m_nFrameWidth, (row + 1) * m_nFrameHeight};
  }
  m_vCenter = D3DXVECTOR3(0, 0, 0);
  m_vPosition = D3DXVECTOR3(m_fX, m_fY, 0);
  // Alpha is limited to 0 to 1 so that the value scaled to 255 fits its colour byte; 0.5 becomes
  // 127.
  const float a = alpha < 0 ? 0 : alpha > 1 ? 1 : alpha;
  m_pSprite->Begin(D3DXSPRITE_ALPHABLEND);
  m_pSprite->Draw(m_pTexture, &m_rcSource, &m_vCenter, &m_vPosition,
                  D3DCOLOR_ARGB(static_cast<int>(a * 255), 255, 255, 255));
  m_pSprite->End();
}

// After the last frame playback stops and the index goes to the restart frame. With 8 frames,
// starting at 0, the eighth call does this, and Draw then shows nothing until playing is set
// again.
void CSpriteAnim::Advance() {
  if (++m_nCurFrame >= m_nFrameCount) {
    m_nCurFrame = m_nRestartFrame;
    m_bPlaying = false;
  }
}

// ---- CStarParticles ----------------------------------------------------------------------

std::uint64_t CStarParticles::s_startTime = 0;
// The clock is static, so it is shared by every star burst and not kept for each object.
std::uint64_t CStarParticles::s_lastUpdate = 0;
// Makes the first Update read the clock even if Start was not called.
bool CStarParticles::s_bClockRead = false;

namespace {

// The order and sizes must match D3DFVF_XYZ | D3DFVF_DIFFUSE, which is how Direct3D reads the
// buffer.
struct PointVertex {
  float x, y, z;
  D3DCOLOR colour;
};

// At 16 bytes a vertex this holds 2048 points; kCount must not exceed that.
constexpr UINT kVertexBytes = 32768;

// SetRenderState takes a DWORD even for float states and expects the float's bits, not its
// converted value: 1.0f is passed as 0x3F800000.
DWORD FloatBits(float f) {
  DWORD d;
  std::memcpy(&d, &f, sizeof d);
  return d;
}

}  // namespace

bool CStarParticles::Create(IDirect3DDevice9* device, LPCSTR textureResource) {
  // Releases what an earlier call created, so Create may be called again.
  Destroy();
  if (!device) return false;
  if (FAILED(D3DXCreateTextureFromResourceEx(device, nullptr, textureResource, 63, 63, 1, 0, D3DFMT_UNKNOWN,
                                             D3DPOOL_MANAGED, D3DX_DEFAULT, D3DX_DEFAULT, 0xFF000000u, nullptr, nullptr,
                                             &m_pTexture)))
    return false;
  device->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
  device->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
  // A buffer in the default pool must be released before the device is reset, which Destroy does.
  if (FAILED(device->CreateVertexBuffer(kVertexBytes, D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY | D3DUSAGE_POINTS,
                                        D3DFVF_XYZ | D3DFVF_DIFFUSE, D3DPOOL_DEFAULT, &m_pVertices, nullptr))) {
    Destroy();
    return false;
  }
  m_pDevice = device;
  m_pDevice->AddRef();
  m_random.seed(static_cast<std::uint32_t>(GetTickCount64()));
  Place();
  return true;
}

void CStarParticles::Place() {
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  const float pi = 3.14159265f;
  for (Particle& p : m_particles) {
    // A uniform height and a uniform angle give directions spread evenly over a sphere. The radius
    // at that height keeps the direction at length 1: z = 0.6 gives r = 0.8. Speeds then run from
    // 0.3 to 7 units a second.
    const float z = 2 * unit(m_random) - 1;
    const float angle = 2 * pi * unit(m_random) - pi;
    const float r = std::sqrt(1 - z * z);
    const float speed = 0.3f + 6.7f * unit(m_random);
    p.position[0] = p.position[1] = p.position[2] = 0;
    p.velocity[0] = std::cos(angle) * r * speed;
    p.velocity[1] = std::sin(angle) * r * speed;
    p.velocity[2] = z * speed;
    const int red = static_cast<int>(255 * unit(m_random)), green = static_cast<int>(255 * unit(m_random)),
              blue = static_cast<int>(255 * unit(m_random));
    p.colour = D3DCOLOR_ARGB(255, red, green, blue);
  }
}

// Only sets flags. The clock is read by the next Update, so time between Start and the first Draw
// does not shorten the burst.
void CStarParticles::Start() {
  m_bActive = true;
  m_bRestart = true;
}

bool CStarParticles::Update() {
  const std::uint64_t now = GetTickCount64();
  if (!s_bClockRead || m_bRestart) {
    s_startTime = s_lastUpdate = now;
    s_bClockRead = true;
    m_bRestart = false;
  }
  if (now - s_startTime >= kLifeMs) {
    // When its time is up, the burst is placed afresh, ready for the next Start.
    m_random.seed(static_cast<std::uint32_t>(now));
    Place();
    m_bActive = false;
    return false;
  }
  // Movement follows elapsed time, not the number of frames: 20 ms at 5 units a second moves a
  // star 0.1 units.
  const float seconds = static_cast<float>(now - s_lastUpdate) / 1000.0f;
  for (Particle& p : m_particles)
    for (int k = 0; k < 3; ++k) p.position[k] += p.velocity[k] * seconds;
  s_lastUpdate = now;
  return true;
}

void CStarParticles::Draw() {
  if (!m_bActive || !m_pDevice || !m_pTexture || !m_pVertices) return;
  D3DXMATRIX world;
  D3DXMatrixTranslation(&world, 0, 0, 10);
  m_pDevice->SetTransform(D3DTS_WORLD, &world);
  // Drawing is what moves the stars. An expired burst leaves here, before any render state has
  // been changed.
  if (!Update()) return;
  IDirect3DDevice9* d = m_pDevice;
  d->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
  d->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
  // Adds the stars to what is already there, so overlapping ones grow brighter and need no
  // sorting.
  d->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
  d->SetRenderState(D3DRS_POINTSPRITEENABLE, TRUE);
  d->SetRenderState(D3DRS_POINTSCALEENABLE, TRUE);
  d->SetRenderState(D3DRS_POINTSIZE, FloatBits(1.0f));
  d->SetRenderState(D3DRS_POINTSIZE_MIN, FloatBits(1.0f));
  d->SetRenderState(D3DRS_POINTSCALE_A, FloatBits(0.0f));
  d->SetRenderState(D3DRS_POINTSCALE_B, FloatBits(0.0f));
  // With A and B at 0 and C at 1, size falls off with distance: viewport height times point size
  // divided by distance. At distance 10 in a 600 pixel viewport, a star is 60 pixels wide.
  d->SetRenderState(D3DRS_POINTSCALE_C, FloatBits(1.0f));
  void* data = nullptr;
  // Discard lets the driver hand out fresh memory while the old contents are still being drawn. If
  // the lock fails, the drawing is skipped but the states below are still reset.
  if (SUCCEEDED(m_pVertices->Lock(0, kCount * sizeof(PointVertex), &data, D3DLOCK_DISCARD))) {
    auto* v = static_cast<PointVertex*>(data);
    for (int i = 0; i < kCount; ++i) {
      const Particle& p = m_particles[static_cast<std::size_t>(i)];
      v[i] = PointVertex{p.position[0], p.position[1], p.position[2], p.colour};
    }
    m_pVertices->Unlock();
    d->SetStreamSource(0, m_pVertices, 0, sizeof(PointVertex));
    d->SetFVF(D3DFVF_XYZ | D3DFVF_DIFFUSE);
    d->SetTexture(0, m_pTexture);
    d->DrawPrimitive(D3DPT_POINTLIST, 0, kCount);
    d->SetTexture(0, nullptr);
    d->SetStreamSource(0, nullptr, 0, 0);
  }
  d->SetRenderState(D3DRS_POINTSPRITEENABLE, FALSE);
  d->SetRenderState(D3DRS_POINTSCALEENABLE, FALSE);
  d->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
  d->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
}

// Clearing the pointers makes a second call harmless and makes Draw return early.
void CStarParticles::Destroy() {
  if (m_pVertices) m_pVertices->Release();
  if (m_pTexture) m_pTexture->Release();
  if (m_pDevice) m_pDevice->Release();
  m_pVertices = nullptr;
  m_pTexture = nullptr;
  m_pDevice = nullptr;
  m_bActive = false;
}

// ---- CFloatingText -----------------------------------------------------------------------

void CFloatingText::Draw() {
  if (m_pFont) {
    // The measuring call draws nothing; it only extends this empty rectangle to fit the text. The
    // real call then uses that size, so the text is not clipped.
    RECT measured{m_rcText.left, m_rcText.top, m_rcText.left, m_rcText.top};
    m_pFont->DrawText(nullptr, m_strText.c_str(), -1, &measured, DT_CALCRECT, 0xFFFF0000u);
    m_rcText.right = measured.right;
    m_rcText.bottom = measured.bottom;
    m_pFont->DrawText(nullptr, m_strText.c_str(), -1, &m_rcText, DT_LEFT, 0xFFFF0000u);
  }
  // Life and height change once per call, with or without a font, so the pace follows the drawing
  // rate: a rise of 2 moves the text 60 pixels in 30 draws.
  --m_nLife;
  m_rcText.top -= m_nRise;
  m_rcText.bottom -= m_nRise;
}

}  // namespace lindrel
