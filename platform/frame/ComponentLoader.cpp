#include "platform/frame/ComponentLoader.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <strings.h>

namespace tableframe {

namespace {

// Copies `text` into `out` of `size` bytes, cut before a character that would
// not fit whole, always terminated.
void CopyCut(char* out, std::size_t size, const char* text) {
  std::size_t n = std::strlen(text);
  if (n >= size) {
    n = size - 1;
    // Back up over continuation bytes so that no character is split.
    while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
  }
  std::memcpy(out, text, n);
  out[n] = '\0';
}

struct NoCase {
  bool operator()(const std::string& a, const std::string& b) const { return strcasecmp(a.c_str(), b.c_str()) < 0; }
};

struct LinkedModule {
  std::string factoryName;
  ComponentFactory factory = nullptr;
};

std::mutex& LinkedMutex() {
  static std::mutex m;
  return m;
}

std::map<std::string, LinkedModule, NoCase>& LinkedModules() {
  static std::map<std::string, LinkedModule, NoCase> modules;
  return modules;
}

// The linked module of that name: whether there is one, and its export of
// `factoryName` (null when it has none by that name).
bool FindLinked(const char* module, const char* factoryName, ComponentFactory* factory) {
  std::lock_guard<std::mutex> lock(LinkedMutex());
  const auto it = LinkedModules().find(module);
  if (it == LinkedModules().end()) return false;
  *factory = it->second.factoryName == factoryName ? it->second.factory : nullptr;
  return true;
}

}  // namespace

void RegisterLinkedModule(const char* module, const char* factoryName, ComponentFactory factory) {
  if (!module) return;
  std::lock_guard<std::mutex> lock(LinkedMutex());
  if (factory)
    LinkedModules()[module] = LinkedModule{factoryName ? factoryName : "", factory};
  else
    LinkedModules().erase(module);
}

CComponentLoader::CComponentLoader(const ComponentId& id, uint32_t version, const char* factory,
                                   const char* library)
    : m_pId(&id), m_dwVersion(version) {
  // The toolkit keeps its list of loaded libraries in a function-local static;
  // asking it here makes that list older than a loader held in a static, so
  // that it still exists when such a loader frees its library at exit.
  ::GetModuleHandle("");
  CopyCut(m_szFactory, sizeof m_szFactory, factory ? factory : "");
  CopyCut(m_szLibrary, sizeof m_szLibrary, library ? library : "");
}

CComponentLoader::~CComponentLoader() { CloseInstance(); }

template <class... Args>
void CComponentLoader::SetError(const char* format, Args... args) {
  char text[1024];
  std::snprintf(text, sizeof text, format, args...);
  CopyCut(m_szError, sizeof m_szError, text);
}

void CComponentLoader::Release() {
  if (m_pInterface) {
    IOutsideComponent* object = m_pInterface;
    m_pInterface = nullptr;
    object->Release();
  }
  if (m_hLibrary) {
    AfxFreeLibrary(m_hLibrary);
    m_hLibrary = nullptr;
  }
}

void CComponentLoader::CloseInstance() {
  Release();
  m_szError[0] = '\0';
}

bool CComponentLoader::CreateInstance() {
  m_szError[0] = '\0';
  Release();
  try {
    ComponentFactory factory = nullptr;
    if (!FindLinked(m_szLibrary, m_szFactory, &factory)) {
      m_hLibrary = AfxLoadLibrary(m_szLibrary);
      if (!m_hLibrary) {
        SetError("“%s”模块加载失败", m_szLibrary);
        return false;
      }
      factory = reinterpret_cast<ComponentFactory>(::GetProcAddress(m_hLibrary, m_szFactory));
    }
    if (!factory) {
      SetError("找不到组件创建函数“%s”", m_szFactory);
      return false;
    }
    m_pInterface = factory(m_pId, m_dwVersion);
    if (!m_pInterface) {
      SetError("调用函数“%s”生成对象失败", m_szFactory);
      return false;
    }
  } catch (const char* text) {
    SetError("由于“%s”，组件创建失败", text ? text : "");
    return false;
  } catch (...) {
    SetError("组件创建函数“%s”产生未知异常错误，组件创建失败", m_szFactory);
    return false;
  }
  return true;
}

}  // namespace tableframe
