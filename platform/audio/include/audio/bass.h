// The BASS 2.3 subset the sound wrapper binds by name: types, flags and the
// exported entry points of our own libbass.so. Samples, decode streams and
// channel attributes work; music modules, slides, 3D, recording and
// configuration are refused (0 / FALSE).
#pragma once

#include <cstdint>

#include "audio/handles.h"
#include "win/windef.h"

using QWORD = std::uint64_t;

// Filled by BASS_SampleGetInfo. The library is bound by name, so no compiler compares the two
// sides: field order and widths must be the same in the library and its callers.
struct BASS_SAMPLE {
  DWORD freq;     // default playback rate
  DWORD volume;   // default volume 0..100
  int pan;        // default pan -100..100
  DWORD flags;
  // Counts bytes, not frames: one second of 16-bit stereo at 44100 Hz is 44100 * 2 * 2 = 176400.
  DWORD length;   // in bytes
  // Limits how many channels of this sample can exist at once; the OVER flags below choose which
  // one gives way when the limit is reached.
  DWORD max;      // simultaneous playbacks
  DWORD origres;  // original resolution in bits
  DWORD chans;
  // A time in milliseconds, unlike the byte count in length.
  DWORD mingap;
};

// Describes one channel, whether it came from a sample or a stream. It holds no length or
// position; those have their own calls and are 64-bit there.
struct BASS_CHANNELINFO {
  DWORD freq;
  DWORD chans;
  DWORD flags;
  // One of the BASS_CTYPE values below.
  DWORD ctype;
  DWORD origres;
};

// The flags are single bits to be combined with |, for example mono and looping as 0x2 | 0x4 =
// 0x6. Leaving out the 8-bit flag asks for 16-bit data, and leaving out the mono flag keeps the
// source's channels.
constexpr DWORD BASS_SAMPLE_8BITS = 0x1;
constexpr DWORD BASS_SAMPLE_MONO = 0x2;
constexpr DWORD BASS_SAMPLE_LOOP = 0x4;
// Override the quietest channel, or with the next flag the one that has played longest. In BASS
// these two bits form one field, where both together (0x30000) name a third rule, by distance, so
// pass just one of them.
constexpr DWORD BASS_SAMPLE_OVER_VOL = 0x10000;
constexpr DWORD BASS_SAMPLE_OVER_POS = 0x20000;
// Such a stream is never heard by itself: the caller pulls its samples with BASS_ChannelGetData.
constexpr DWORD BASS_STREAM_DECODE = 0x200000;

// Results of BASS_ChannelIsActive. They are plain values, not bits: paused is 3, which equals
// playing | stalled, so compare with == and do not mask. A nonzero result does not mean that sound
// is coming out, since a paused channel gives one too.
constexpr DWORD BASS_ACTIVE_STOPPED = 0;
constexpr DWORD BASS_ACTIVE_PLAYING = 1;
constexpr DWORD BASS_ACTIVE_STALLED = 2;
constexpr DWORD BASS_ACTIVE_PAUSED = 3;

// Stream types share the bit 0x10000, so ctype & 0x10000 tells a stream from a sample channel. The
// low bit does not: it is set in the sample's 1 as well as in 0x10001 and 0x10005.
constexpr DWORD BASS_CTYPE_STREAM_WAV = 0x10001;
constexpr DWORD BASS_CTYPE_STREAM_MP3 = 0x10005;
constexpr DWORD BASS_CTYPE_SAMPLE = 1;

// Major and minor version sit in the high word, 0x0203 for 2.3, and the low word is zero; a check
// for 2.3 has to look at the high word.
constexpr DWORD kBassVersion = 0x02030000;

// The entry points with their signatures; the wrapper fetches them by name.
#define TC_BASS_FUNCTIONS(X)                                                                   \
  X(DWORD, BASS_GetVersion, ())                                                                \
  X(char*, BASS_GetDeviceDescription, (DWORD device))                                          \
  X(BOOL, BASS_Init, (int device, DWORD freq, DWORD flags, HWND win, const void* clsid))       \
  X(BOOL, BASS_Free, ())                                                                       \
  X(BOOL, BASS_Start, ())                                                                      \
  X(BOOL, BASS_Pause, ())                                                                      \
  X(BOOL, BASS_Stop, ())                                                                       \
  X(DWORD, BASS_SetConfig, (DWORD option, DWORD value))                                        \
  X(HSAMPLE, BASS_SampleLoad, (BOOL mem, const void* file, DWORD offset, DWORD length, DWORD max, DWORD flags)) \
  X(void*, BASS_SampleCreate, (DWORD length, DWORD freq, DWORD chans, DWORD max, DWORD flags)) \
  X(HSAMPLE, BASS_SampleCreateDone, ())                                                        \
  X(BOOL, BASS_SampleGetInfo, (HSAMPLE handle, BASS_SAMPLE* info))                             \
  X(HCHANNEL, BASS_SampleGetChannel, (HSAMPLE handle, BOOL onlynew))                           \
  X(BOOL, BASS_SampleFree, (HSAMPLE handle))                                                   \
  X(HMUSIC, BASS_MusicLoad, (BOOL mem, const void* file, DWORD offset, DWORD length, DWORD flags, DWORD freq)) \
  X(BOOL, BASS_MusicFree, (HMUSIC handle))                                                     \
  X(DWORD, BASS_MusicGetOrders, (HMUSIC handle))                                               \
  X(DWORD, BASS_MusicGetOrderPosition, (HMUSIC handle))                                        \
  X(DWORD, BASS_MusicSetAttribute, (HMUSIC handle, DWORD attrib, DWORD value))                 \
  X(DWORD, BASS_MusicGetAttribute, (HMUSIC handle, DWORD attrib))                              \
  X(HSTREAM, BASS_StreamCreateFile, (BOOL mem, const void* file, DWORD offset, DWORD length, DWORD flags)) \
  X(BOOL, BASS_StreamFree, (HSTREAM handle))                                                   \
  X(BOOL, BASS_ChannelGetInfo, (DWORD handle, BASS_CHANNELINFO* info))                         \
  X(BOOL, BASS_ChannelGetAttributes, (DWORD handle, DWORD* freq, DWORD* volume, int* pan))     \
  X(BOOL, BASS_ChannelSetAttributes, (DWORD handle, int freq, int volume, int pan))            \
  X(BOOL, BASS_ChannelSlideAttributes, (DWORD handle, int freq, int volume, int pan, DWORD time)) \
  X(DWORD, BASS_ChannelIsSliding, (DWORD handle))                                              \
  X(BOOL, BASS_ChannelSetFlags, (DWORD handle, DWORD flags))                                   \
  X(DWORD, BASS_ChannelGetData, (DWORD handle, void* buffer, DWORD length))                    \
  X(BOOL, BASS_ChannelPlay, (DWORD handle, BOOL restart))                                      \
  X(BOOL, BASS_ChannelPause, (DWORD handle))                                                   \
  X(BOOL, BASS_ChannelStop, (DWORD handle))                                                    \
  X(DWORD, BASS_ChannelIsActive, (DWORD handle))                                               \
  X(QWORD, BASS_ChannelGetLength, (DWORD handle))                                              \
  X(QWORD, BASS_ChannelGetPosition, (DWORD handle))                                            \
  X(BOOL, BASS_ChannelSetPosition, (DWORD handle, QWORD pos))                                  \
  X(QWORD, BASS_ChannelSeconds2Bytes, (DWORD handle, float pos))                               \
  X(float, BASS_ChannelBytes2Seconds, (DWORD handle, QWORD pos))
