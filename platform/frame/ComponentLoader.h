// Outside components loaded by name: CComponentLoader loads a library from
// the program's folder, finds its factory and asks it for an interface of an
// identifier and version, keeping a readable error text when a step fails.
// A module linked into the program is registered by name and found before
// any library file. Leaves out what a component does: callers cast the
// interface they asked for.
#pragma once

#include <cstdint>

#include "platform/frame/OutsideComponent.h"
#include "win/afxwin.h"

namespace tableframe {


// Makes `factory` the export `factoryName` of a module linked into the
// program, found by `module` (any case) before any library of that name;
// a null factory takes the module away.
void RegisterLinkedModule(const char* module, const char* factoryName, ComponentFactory factory);

class CComponentLoader {
 public:
  static constexpr std::size_t kErrorSize = 128;

  CComponentLoader(const ComponentId& id, uint32_t version, const char* factory, const char* library);
  virtual ~CComponentLoader();
  CComponentLoader(const CComponentLoader&) = delete;
  CComponentLoader& operator=(const CComponentLoader&) = delete;

  // Releases what was created before, then loads, finds and calls the
  // factory; false with the error text set when a step fails.
  bool CreateInstance();
  // Releases the interface, frees the library and clears the error text.
  void CloseInstance();

  IOutsideComponent* GetInterface() const { return m_pInterface; }
  template <class Interface>
  Interface* Get() const {
    return static_cast<Interface*>(m_pInterface);
  }
  const char* GetErrorText() const { return m_szError; }
  const char* GetLibraryName() const { return m_szLibrary; }
  const char* GetFactoryName() const { return m_szFactory; }

 private:
  void Release();
  template <class... Args>
  void SetError(const char* format, Args... args);

  const ComponentId* m_pId;
  uint32_t m_dwVersion;
  char m_szFactory[32] = {};
  char m_szLibrary[260] = {};
  HINSTANCE m_hLibrary = nullptr;  // null for a linked module
  IOutsideComponent* m_pInterface = nullptr;
  char m_szError[kErrorSize] = {};
};

}  // namespace tableframe
