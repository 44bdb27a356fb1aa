// The KERNEL part of the Win32 subset: the project clock, threads and
// events, files and folders, modules loaded by absolute path, resources from
// the program's res/ folder, and the shell's link opener. Leaves out
// processes, pipes, the registry, security and overlapped I/O.
#pragma once

#include <string>

#include "win/windef.h"

// ---- Time ------------------------------------------------------------------------
// Milliseconds on the project clock (virtual in tests).
DWORD GetTickCount();
ULONGLONG GetTickCount64();
// On the UI thread under virtual time the clock moves on by `ms`; elsewhere
// the calling thread waits for the clock to pass.
void Sleep(DWORD ms);
struct SYSTEMTIME {
  WORD wYear;
  WORD wMonth;
  WORD wDayOfWeek;
  WORD wDay;
  WORD wHour;
  WORD wMinute;
  WORD wSecond;
  WORD wMilliseconds;
};
using LPSYSTEMTIME = SYSTEMTIME*;
void GetLocalTime(LPSYSTEMTIME time);
void GetSystemTime(LPSYSTEMTIME time);

// ---- Threads and events -------------------------------------------------------------
constexpr DWORD INFINITE = 0xFFFFFFFF;
constexpr DWORD WAIT_OBJECT_0 = 0x00000000;
constexpr DWORD WAIT_ABANDONED = 0x00000080;
constexpr DWORD WAIT_TIMEOUT = 0x00000102;
constexpr DWORD WAIT_FAILED = 0xFFFFFFFF;
constexpr DWORD STILL_ACTIVE = 0x00000103;
constexpr DWORD CREATE_SUSPENDED = 0x00000004;
using LPTHREAD_START_ROUTINE = DWORD (*)(LPVOID);
struct SECURITY_ATTRIBUTES {
  DWORD nLength;
  LPVOID lpSecurityDescriptor;
  BOOL bInheritHandle;
};
using LPSECURITY_ATTRIBUTES = SECURITY_ATTRIBUTES*;

HANDLE CreateThread(LPSECURITY_ATTRIBUTES attributes, std::size_t stackSize, LPTHREAD_START_ROUTINE start,
                    LPVOID param, DWORD flags, LPDWORD threadId);
std::uintptr_t _beginthreadex(void* security, unsigned stackSize, unsigned (*start)(void*), void* param,
                              unsigned flags, unsigned* threadId);
void _endthreadex(unsigned exitCode);
void ExitThread(DWORD exitCode);
DWORD ResumeThread(HANDLE thread);
BOOL GetExitCodeThread(HANDLE thread, LPDWORD exitCode);
// No thread is killed: the thread is asked to stop (its next wait, Sleep,
// SendMessage, PostMessage or PeekMessage ends it) and is joined.
BOOL TerminateThread(HANDLE thread, DWORD exitCode);
DWORD GetCurrentThreadId();
HANDLE GetCurrentThread();
BOOL SetThreadPriority(HANDLE thread, int priority);
constexpr int THREAD_PRIORITY_NORMAL = 0;
constexpr int THREAD_PRIORITY_HIGHEST = 2;
// Events: manual reset or auto reset (one waiter released per SetEvent).
HANDLE CreateEvent(LPSECURITY_ATTRIBUTES attributes, BOOL manualReset, BOOL initialState, LPCTSTR name);
BOOL SetEvent(HANDLE event);
BOOL ResetEvent(HANDLE event);
// Threads (signalled when ended) and events. Timeouts run on the project clock.
DWORD WaitForSingleObject(HANDLE object, DWORD timeoutMs);
BOOL CloseHandle(HANDLE object);

// A section for several threads.
struct CRITICAL_SECTION {
  void* impl;
};
using LPCRITICAL_SECTION = CRITICAL_SECTION*;
void InitializeCriticalSection(LPCRITICAL_SECTION cs);
void DeleteCriticalSection(LPCRITICAL_SECTION cs);
void EnterCriticalSection(LPCRITICAL_SECTION cs);
void LeaveCriticalSection(LPCRITICAL_SECTION cs);
LONG InterlockedIncrement(LONG volatile* value);
LONG InterlockedDecrement(LONG volatile* value);
LONG InterlockedExchange(LONG volatile* target, LONG value);

// ---- Files and folders -----------------------------------------------------------------
// Paths written with '\' and GBK folder names (as the clients write them) become
// '/' and UTF-8; relative ones are taken from the program's folder; when the
// exact name is missing a case-insensitive match is looked for.
std::string ResolveProgramPath(const char* path);
// The program's folder (from /proc/self/exe, or what a test set), no trailing '/'.
std::string ProgramFolder();
void SetProgramFolder(const std::string& folder);

constexpr DWORD GENERIC_READ = 0x80000000;
constexpr DWORD GENERIC_WRITE = 0x40000000;
constexpr DWORD FILE_SHARE_READ = 0x00000001;
constexpr DWORD FILE_SHARE_WRITE = 0x00000002;
constexpr DWORD CREATE_NEW = 1;
constexpr DWORD CREATE_ALWAYS = 2;
constexpr DWORD OPEN_EXISTING = 3;
constexpr DWORD OPEN_ALWAYS = 4;
constexpr DWORD TRUNCATE_EXISTING = 5;
constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x00000080;
constexpr DWORD FILE_FLAG_RANDOM_ACCESS = 0x10000000;
constexpr DWORD FILE_FLAG_SEQUENTIAL_SCAN = 0x08000000;
constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x00000010;
constexpr DWORD INVALID_FILE_SIZE = 0xFFFFFFFF;
constexpr DWORD INVALID_FILE_ATTRIBUTES = 0xFFFFFFFF;
constexpr DWORD FILE_BEGIN = 0;
constexpr DWORD FILE_CURRENT = 1;
constexpr DWORD FILE_END = 2;
HANDLE CreateFile(LPCTSTR path, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security, DWORD disposition,
                  DWORD flags, HANDLE templateFile);
BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD toRead, LPDWORD read, void* overlapped);
BOOL WriteFile(HANDLE file, LPCVOID buffer, DWORD toWrite, LPDWORD written, void* overlapped);
DWORD GetFileSize(HANDLE file, LPDWORD high);
DWORD SetFilePointer(HANDLE file, LONG distance, LONG* high, DWORD method);
DWORD GetFileAttributes(LPCTSTR path);
BOOL DeleteFile(LPCTSTR path);
BOOL CreateDirectory(LPCTSTR path, LPSECURITY_ATTRIBUTES security);
DWORD GetCurrentDirectory(DWORD size, LPTSTR buffer);
BOOL SetCurrentDirectory(LPCTSTR path);
DWORD GetModuleFileName(HMODULE module, LPTSTR buffer, DWORD size);
DWORD GetLastError();
void SetLastError(DWORD error);
LPTSTR GetCommandLine();
// The command line the program was started with (RunApplication sets it).
void SetCommandLine(const char* line);

// ---- Modules ----------------------------------------------------------------------------
// Only our own shared libraries, by absolute path from the program's folder: a
// bare name ("bass.dll", "libbass.so") is looked for there as given, then as
// lib<name>.so; never on the search path. A library exporting
// `extern "C" void TcModuleLoaded(HMODULE)` is handed its own handle once
// loaded (the instance its resources, res/<stem>/ beside it, are loaded by).
HMODULE LoadLibrary(LPCTSTR name);
BOOL FreeLibrary(HMODULE module);
using FARPROC = void (*)();
FARPROC GetProcAddress(HMODULE module, LPCSTR name);
HMODULE GetModuleHandle(LPCTSTR name);
// A library name that stands for code linked into the program (the table
// frame's "Tableframe.dll"): GetModuleHandle of it, in any case, answers
// `module` when no loaded library has that name. A null module forgets it.
void SetModuleAlias(LPCTSTR name, HMODULE module);

// ---- Resources ---------------------------------------------------------------------------
// A program's resources are files under res/ beside it (see README):
// res/<type>/<id>.<ext> or res/<type>/<NAME>.<ext>, names matched without case.
#define RT_CURSOR MAKEINTRESOURCE(1)
#define RT_BITMAP MAKEINTRESOURCE(2)
#define RT_ICON MAKEINTRESOURCE(3)
#define RT_MENU MAKEINTRESOURCE(4)
#define RT_DIALOG MAKEINTRESOURCE(5)
#define RT_STRING MAKEINTRESOURCE(6)
#define RT_RCDATA MAKEINTRESOURCE(10)
#define RT_GROUP_CURSOR MAKEINTRESOURCE(12)
#define RT_GROUP_ICON MAKEINTRESOURCE(14)
#ifndef MAKEINTRESOURCE
#define MAKEINTRESOURCE(i) (reinterpret_cast<LPCTSTR>(static_cast<std::uintptr_t>(static_cast<WORD>(i))))
#define IS_INTRESOURCE(p) ((reinterpret_cast<std::uintptr_t>(p) >> 16) == 0)
#endif
HRSRC FindResource(HMODULE module, LPCTSTR name, LPCTSTR type);
HGLOBAL LoadResource(HMODULE module, HRSRC resource);
LPVOID LockResource(HGLOBAL data);
DWORD SizeofResource(HMODULE module, HRSRC resource);
BOOL FreeResource(HGLOBAL data);
// The file a resource comes from; empty when there is none.
std::string FindResourceFile(LPCTSTR name, LPCTSTR type);
// The res/ folder of the program (default <program folder>/res).
void SetResourceRoot(const std::string& folder);
std::string ResourceRoot();

constexpr UINT IMAGE_BITMAP = 0;
constexpr UINT IMAGE_ICON = 1;
constexpr UINT IMAGE_CURSOR = 2;
constexpr UINT LR_DEFAULTCOLOR = 0x0000;
constexpr UINT LR_LOADFROMFILE = 0x0010;
constexpr UINT LR_CREATEDIBSECTION = 0x2000;
constexpr UINT LR_DEFAULTSIZE = 0x0040;
constexpr UINT LR_SHARED = 0x8000;
HANDLE LoadImage(HINSTANCE instance, LPCTSTR name, UINT type, int cx, int cy, UINT flags);
HBITMAP LoadBitmap(HINSTANCE instance, LPCTSTR name);
int LoadString(HINSTANCE instance, UINT id, LPTSTR buffer, int size);

// ---- Shell -----------------------------------------------------------------------------
// "open" of a http or https link with the desktop's opener, started with an
// argument list (never a shell); anything else is refused. A headless host
// records the link instead. Returns a value above 32 on success, as Windows.
HINSTANCE ShellExecute(HWND owner, LPCTSTR operation, LPCTSTR file, LPCTSTR parameters, LPCTSTR directory,
                       INT showCmd);

// ---- Random numbers -----------------------------------------------------------------------
// srand/rand of the C library are used as they are; tests seed them.
