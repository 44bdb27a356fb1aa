// The resource manager: parses the resource script once, keeps one record per
// declared resource and creates each resource's object on first request.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "hge/parse/ResourceScript.h"
#include "platform/hgecore/hge.h"

namespace hge {

class CHgeResourceManager;
class CHgeSprite;
class CHgeAnimation;
class CHgeBitmapFont;
class CHgeGlyphFont;
class CHgeStringTable;
class CHgeParticleSystem;
class CHgeDistortionMesh;
struct tagHgeButtonDesc;
struct CHgeRect;

// One declared resource: its values and, after the first Get, its handle or object.
class CHgeResource {
 public:
  explicit CHgeResource(const ResourceDesc& desc) : desc_(desc) {}
  virtual ~CHgeResource() { Free(); }
  CHgeResource(const CHgeResource&) = delete;
  CHgeResource& operator=(const CHgeResource&) = delete;

  virtual std::uintptr_t Get(CHgeResourceManager* manager);
  virtual void Free();
  const ResourceDesc& Desc() const { return desc_; }
  std::uintptr_t Handle() const { return handle_; }
  // A record for an engine handle made outside the script.
  void Adopt(std::uintptr_t handle) { handle_ = handle; }

 private:
  ResourceDesc desc_;
  std::uintptr_t handle_ = 0;
};

class CHgeResourceManager final : private ScriptSink {
 public:
  explicit CHgeResourceManager(const char* scriptName = nullptr);
  ~CHgeResourceManager();
  CHgeResourceManager(const CHgeResourceManager&) = delete;
  CHgeResourceManager& operator=(const CHgeResourceManager&) = delete;

  void ChangeScript(const char* scriptName);
  void RemoveAllResources();

  HTEXTURE GetTexture(const char* name, int group = 0);
  HEFFECT GetEffect(const char* name, int group = 0);
  CHgeSprite* GetSprite(const char* name);
  CHgeAnimation* GetAnimation(const char* name);
  CHgeBitmapFont* GetFont(const char* name);
  tagHgeButtonDesc* GetButton(const char* name);
  CHgeGlyphFont* GetCnfont(const char* name);
  CHgeStringTable* GetStringTable(const char* name);
  CHgeParticleSystem* GetParticleSystem(const char* name);
  CHgeDistortionMesh* GetDistortionMesh(const char* name);
  CHgeRect* GetRect(const char* name);

  CHgeResource* FindResource(int type, const char* name) const;
  // Names in a type's list, newest first.
  std::vector<std::string> Names(int type) const;
  // Scripts (the first or an included one) that could not be read.
  const std::vector<std::string>& MissingScripts() const { return missingScripts_; }

 private:
  // ScriptSink
  bool LoadScript(const std::string& name, std::string* text) override;
  void Log(const std::string& line) override;
  const ResourceDesc* Find(int type, const std::string& name) const override;
  void Add(const ResourceDesc& desc) override;

  std::uintptr_t GetObject(int type, const char* name);

  HGE* hge_;
  ScriptParser parser_;
  std::vector<std::unique_ptr<CHgeResource>> lists_[RES_TYPE_COUNT];  // newest first
  std::vector<std::string> missingScripts_;
};

}  // namespace hge
