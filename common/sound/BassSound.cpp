/*
 * Binds BASS at run time through a table of function pointers and wraps it for loading and playing
 * samples. LoadBass picks the audio driver, loads and checks the library and opens the output;
 * Release undoes this in reverse. Without a library m_hBass is null, and the playing methods then
 * do nothing or answer 0 or false.
 */
#include "common/sound/BassSound.h"

#include <cstdlib>

#include "audio/midisynth.h"
#include "audio/mixer.h"
#include "common/sound/AudioOutput.h"
#include "win/afxwin.h"
#include "win/host.h"
#include "win/winbase.h"

namespace common {
namespace {

constexpr DWORD kRandomAccessHint = 0x10000000;  // FILE_FLAG_RANDOM_ACCESS
constexpr char kMissingText[] = "程序缺少BASS.DLL文件,请到游戏网站下载!";
constexpr char kVersionText[] = "文件BASS.DLL的版本号为2.3.0.3,请下载正确的文件!";

// The process-wide table of entry points, fetched by name.
struct BassApi {
#define TC_BASS_POINTER(ret, name, args) ret(*name) args = nullptr;
  // The list macro names each function with its signature once; here each entry becomes a null
  // pointer member, and in FetchAll a lookup by the same name.
  TC_BASS_FUNCTIONS(TC_BASS_POINTER)
#undef TC_BASS_POINTER
};
// Shared by every CBassSound. The pointers stay set after the library is freed, so m_hBass, not
// they, tells whether a call is allowed.
BassApi g_bass;

bool FetchAll(HMODULE lib) {
  bool all = true;
#define TC_BASS_FETCH(ret, name, args)                                        \
  g_bass.name = reinterpret_cast<ret(*) args>(GetProcAddress(lib, #name)); \
  all = all && g_bass.name != nullptr;
  TC_BASS_FUNCTIONS(TC_BASS_FETCH)
#undef TC_BASS_FETCH
  return all;
}

}  // namespace

void SelectAudioDriverForHost() {
  audio::Mixer& mixer = audio::Mixer::Shared();
  // A driver chosen by the environment or the program, or a capture sink a
  // test listens to, stays as it is.
  if (!wnd::GetHost().IsHeadless() || std::getenv("SDL_AUDIODRIVER") || !mixer.Driver().empty() ||
      mixer.GetSink() == audio::Mixer::Sink::Capture)
    return;
  mixer.UseDriver("dummy");
  audio::EnableSynthesiser(false);
}

CBassSound::CBassSound() : m_hBass(nullptr), m_pBlocks(nullptr) { LoadBass(); }

CBassSound::~CBassSound() { Release(); }

bool CBassSound::LoadBass() {
  // The driver must be chosen before BASS_Init opens the output.
  SelectAudioDriverForHost();
  // The toolkit opens it by absolute path from the program's folder, never
  // through the search path.
  m_hBass = LoadLibrary("bass.dll");
  if (!m_hBass) {
    AfxMessageBox(kMissingText);
    return false;
  }
  // The version is asked first: the table is fetched only when its high word matches.
  auto getVersion = reinterpret_cast<DWORD (*)()>(GetProcAddress(m_hBass, "BASS_GetVersion"));
  // A library without every entry point counts as the wrong version: calling
  // through a missing one would crash.
  if (!getVersion || HIWORD(getVersion()) != 0x0203 || !FetchAll(m_hBass)) {
    AfxMessageBox(kVersionText);
    FreeLibrary(m_hBass);
    m_hBass = nullptr;
    return false;
  }
  // Device -1 is the system default. A failed init answers false but keeps the library, so
  // IsLoaded stays true and Release still unloads it.
  return g_bass.BASS_Init(-1, 44100, 0, nullptr, nullptr) == 1;
}

void CBassSound::Release() {
  if (m_hBass) {
    // These calls live in the library, so they come before it is unloaded. The handle is then
    // cleared, which makes a second Release skip them.
    g_bass.BASS_Stop();
    g_bass.BASS_Free();
    FreeLibrary(m_hBass);
    m_hBass = nullptr;
  }
  while (m_pBlocks) {
    BlockNode* node = m_pBlocks;
    m_pBlocks = node->next;
    if (node->block) std::free(node->block);
    delete node;
  }
}

void* CBassSound::ReadWholeFile(LPCTSTR path, DWORD* size) {
  HANDLE file = CreateFile(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL | kRandomAccessHint, nullptr);
  if (file == INVALID_HANDLE_VALUE || !file) return nullptr;
  void* block = nullptr;
  DWORD length = GetFileSize(file, nullptr);
  // An empty file ends as null, like a failure.
  if (length != INVALID_FILE_SIZE && length > 0) {
    block = std::malloc(length);
    DWORD read = 0;
    // A short read counts as a failure, so no caller sees a partly filled block.
    if (block && (!ReadFile(file, block, length, &read, nullptr) || read != length)) {
      std::free(block);
      block = nullptr;
    }
  }
  CloseHandle(file);
  // `size` is written only on success.
  if (block && size) *size = length;
  return block;
}

HSAMPLE CBassSound::LoadSample(LPCTSTR name, DWORD size) {
  if (!m_hBass || !name) return 0;
  const void* data = name;
  void* file = nullptr;
  DWORD length = size;
  if (size == 0) {
    file = ReadWholeFile(name, &length);
    if (!file) return 0;
    data = file;
  }
  // At most 4 playbacks of one sample sound at once; a further one takes over the quietest.
  HSAMPLE sample = g_bass.BASS_SampleLoad(TRUE, data, 0, length, 4, BASS_SAMPLE_OVER_VOL);
  if (!sample) {
    // What the sample loader refuses is opened as a decoding stream, and its output is copied into
    // a new sample.
    HSTREAM stream = g_bass.BASS_StreamCreateFile(TRUE, data, 0, length, BASS_STREAM_DECODE);
    if (stream) {
      // The new sample takes exactly the decoded bytes, in the stream's own
      // channel count and resolution.
      QWORD bytes = g_bass.BASS_ChannelGetLength(stream);
      BASS_CHANNELINFO info{};
      // The upper bound keeps the cast to DWORD exact and also catches the all-ones length BASS
      // gives on error.
      if (bytes > 0 && bytes < 0xFFFFFFFFull && g_bass.BASS_ChannelGetInfo(stream, &info) && info.chans > 0) {
        DWORD flags = (info.flags & ~BASS_STREAM_DECODE) | BASS_SAMPLE_OVER_VOL;
        if (void* buffer = g_bass.BASS_SampleCreate(DWORD(bytes), info.freq, info.chans, 4, flags)) {
          // The buffer belongs to BASS and must be filled between SampleCreate and
          // SampleCreateDone.
          g_bass.BASS_ChannelGetData(stream, buffer, DWORD(bytes));
          sample = g_bass.BASS_SampleCreateDone();
        }
      }
      g_bass.BASS_StreamFree(stream);
    }
  }
  // BASS keeps its own copy of the sample. For data passed in by the caller `file` is null and
  // nothing is freed.
  std::free(file);
  return sample;
}

HCHANNEL CBassSound::PlaySample(HSAMPLE sample, int volume, int pan, float speed, bool loop) {
  if (!m_hBass) return 0;
  BASS_SAMPLE info{};
  g_bass.BASS_SampleGetInfo(sample, &info);
  HCHANNEL channel = g_bass.BASS_SampleGetChannel(sample, FALSE);
  double rate = double(info.freq) * double(speed);
  // 44100 Hz at speed 1.5 gives 66150. A product an int cannot hold, or one not above zero, is
  // passed as 0.
  g_bass.BASS_ChannelSetAttributes(channel, rate > 0 && rate < 2e9 ? int(rate) : 0, volume, pan);
  // The sample's own loop flag is dropped, so `loop` alone decides.
  DWORD flags = info.flags & ~BASS_SAMPLE_LOOP;
  if (loop) flags |= BASS_SAMPLE_LOOP;
  g_bass.BASS_ChannelSetFlags(channel, flags);
  // TRUE starts from the beginning, which matters when the channel was taken over in mid-play.
  g_bass.BASS_ChannelPlay(channel, TRUE);
  return channel;
}

void CBassSound::FreeSample(HSAMPLE sample) {
  if (m_hBass) g_bass.BASS_SampleFree(sample);
}

void CBassSound::StopChannel(HCHANNEL channel) {
  if (m_hBass) g_bass.BASS_ChannelStop(channel);
}

void CBassSound::SetChannelVolume(HCHANNEL channel, int volume) {
  // -1 keeps the rate and -101 the pan.
  if (m_hBass) g_bass.BASS_ChannelSetAttributes(channel, -1, volume, -101);
}

bool CBassSound::IsChannelPlaying(HCHANNEL channel) const {
  // A paused or stalled channel counts as not playing.
  return m_hBass && g_bass.BASS_ChannelIsActive(channel) == BASS_ACTIVE_PLAYING;
}

void CBassSound::StopAll() {
  if (!m_hBass) return;
  // BASS_Stop halts the output itself; without BASS_Start later sounds would stay silent.
  g_bass.BASS_Stop();
  g_bass.BASS_Start();
}

}  // namespace common
