#include "common/sound/BassSound.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "common/sound/UiSeam.h"

namespace common {
namespace {

constexpr char kMissingText[] = "程序缺少BASS.DLL文件,请到游戏网站下载!";
constexpr char kVersionText[] = "文件BASS.DLL的版本号为2.3.0.3,请下载正确的文件!";
constexpr char kLibraryFile[] = "libbass.so";

// The process-wide table of entry points, fetched by name.
struct BassApi {
#define TC_BASS_POINTER(ret, name, args) ret(*name) args = nullptr;
  TC_BASS_FUNCTIONS(TC_BASS_POINTER)
#undef TC_BASS_POINTER
};
BassApi g_bass;

bool FetchAll(void* lib) {
  bool all = true;
#define TC_BASS_FETCH(ret, name, args)                               \
  g_bass.name = reinterpret_cast<ret(*) args>(dlsym(lib, #name)); \
  all = all && g_bass.name != nullptr;
  TC_BASS_FUNCTIONS(TC_BASS_FETCH)
#undef TC_BASS_FETCH
  return all;
}

}  // namespace

CBassSound::CBassSound() : m_hBass(nullptr), m_pBlocks(nullptr) { LoadBass(); }

CBassSound::~CBassSound() { Release(); }

bool CBassSound::LoadBass() {
  // Opened by absolute path from the program's folder, never via the search path.
  std::string path = BassFolder() + "/" + kLibraryFile;
  m_hBass = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!m_hBass) {
    ShowSoundMessage(kMissingText);
    return false;
  }
  auto getVersion = reinterpret_cast<DWORD (*)()>(dlsym(m_hBass, "BASS_GetVersion"));
  // A library without every entry point counts as the wrong version: calling
  // through a missing one would crash.
  if (!getVersion || HIWORD(getVersion()) != 0x0203 || !FetchAll(m_hBass)) {
    ShowSoundMessage(kVersionText);
    dlclose(m_hBass);
    m_hBass = nullptr;
    return false;
  }
  return g_bass.BASS_Init(-1, 44100, 0, nullptr, nullptr) == 1;
}

void CBassSound::Release() {
  if (m_hBass) {
    g_bass.BASS_Stop();
    g_bass.BASS_Free();
    dlclose(m_hBass);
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
  if (!path) return nullptr;
  std::string name(path);
  for (char& c : name)
    if (c == '\\') c = '/';
  std::FILE* f = std::fopen(name.c_str(), "rb");
  if (!f) return nullptr;
  void* block = nullptr;
  long length = -1;
  if (std::fseek(f, 0, SEEK_END) == 0) length = std::ftell(f);
  if (length > 0 && length < 0x7FFFFFFF && std::fseek(f, 0, SEEK_SET) == 0) {
    block = std::malloc(std::size_t(length));
    if (block && std::fread(block, 1, std::size_t(length), f) != std::size_t(length)) {
      std::free(block);
      block = nullptr;
    }
  }
  std::fclose(f);
  if (block && size) *size = DWORD(length);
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
  HSAMPLE sample = g_bass.BASS_SampleLoad(TRUE, data, 0, length, 4, BASS_SAMPLE_OVER_VOL);
  if (!sample) {
    HSTREAM stream = g_bass.BASS_StreamCreateFile(TRUE, data, 0, length, BASS_STREAM_DECODE);
    if (stream) {
      // The new sample takes exactly the decoded bytes, in the stream's own
      // channel count and resolution.
      QWORD bytes = g_bass.BASS_ChannelGetLength(stream);
      BASS_CHANNELINFO info{};
      if (bytes > 0 && bytes < 0xFFFFFFFFull && g_bass.BASS_ChannelGetInfo(stream, &info) && info.chans > 0) {
        DWORD flags = (info.flags & ~BASS_STREAM_DECODE) | BASS_SAMPLE_OVER_VOL;
        if (void* buffer = g_bass.BASS_SampleCreate(DWORD(bytes), info.freq, info.chans, 4, flags)) {
          g_bass.BASS_ChannelGetData(stream, buffer, DWORD(bytes));
          sample = g_bass.BASS_SampleCreateDone();
        }
      }
      g_bass.BASS_StreamFree(stream);
    }
  }
  std::free(file);
  return sample;
}

HCHANNEL CBassSound::PlaySample(HSAMPLE sample, int volume, int pan, float speed, bool loop) {
  if (!m_hBass) return 0;
  BASS_SAMPLE info{};
  g_bass.BASS_SampleGetInfo(sample, &info);
  HCHANNEL channel = g_bass.BASS_SampleGetChannel(sample, FALSE);
  double rate = double(info.freq) * double(speed);
  g_bass.BASS_ChannelSetAttributes(channel, rate > 0 && rate < 2e9 ? int(rate) : 0, volume, pan);
  DWORD flags = info.flags & ~BASS_SAMPLE_LOOP;
  if (loop) flags |= BASS_SAMPLE_LOOP;
  g_bass.BASS_ChannelSetFlags(channel, flags);
  g_bass.BASS_ChannelPlay(channel, TRUE);
  return channel;
}

void CBassSound::FreeSample(HSAMPLE sample) {
  if (m_hBass) g_bass.BASS_SampleFree(sample);
}

void CBassSound::StopAll() {
  if (!m_hBass) return;
  g_bass.BASS_Stop();
  g_bass.BASS_Start();
}

}  // namespace common
