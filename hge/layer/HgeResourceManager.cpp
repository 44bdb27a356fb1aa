// Resource records, their creation on first use and the manager's look-ups.

#include "hge/layer/HgeResourceManager.h"

#include "hge/layer/HgeEffects.h"
#include "hge/layer/HgeGlyphFont.h"
#include "hge/layer/HgeGui.h"
#include "hge/layer/HgeText.h"
#include "win/resourcecheck.h"

namespace hge {

namespace {
// A record has one integer for its handle, whatever its type. Objects made here are stored as
// their address, next to plain engine handles for textures and sounds.
template <typename T>
std::uintptr_t Keep(T* object) {
  return reinterpret_cast<std::uintptr_t>(object);
}
// The caller must name the type that was stored, as nothing checks it. Handle 0 comes back as a
// null pointer.
template <typename T>
T* As(std::uintptr_t h) {
  return reinterpret_cast<T*>(h);
}
// A picture the table asked for: without it the table cannot be drawn.
void NoteMissingPicture(const char* file) {
  // A null or empty file name is reported as "(no name)".
  wnd::NoteResourceFailure(std::string("picture ") + (file && *file ? file : "(no name)") + ": missing or damaged");
}
}  // namespace

// Makes the resource on the first call and returns the same handle afterwards. When loading fails
// the handle stays 0, so the next call tries again.
std::uintptr_t CHgeResource::Get(CHgeResourceManager* rm) {
  if (handle_) return handle_;
  HGE* hge = hgeCreate(HGE_VERSION);
  if (!hge) return 0;
  const ResourceDesc& d = desc_;
  const char* file = d.filename.c_str();
  switch (d.type) {
    case RES_RESOURCE: handle_ = reinterpret_cast<std::uintptr_t>(hge->Resource_Load(file, nullptr)); break;
    case RES_TEXTURE:
      handle_ = hge->Texture_Load(file, 0, d.mipmap);
      if (!handle_) NoteMissingPicture(file);
      break;
    case RES_SOUND: handle_ = hge->Effect_Load(file, 0); break;
    case RES_MUSIC:
      handle_ = hge->Music_Load(file, 0);
      // The amplification is set on the loaded music, so it is skipped when loading failed.
      if (handle_) hge->Music_SetAmplification(handle_, d.amplify);
      break;
    case RES_STREAM: handle_ = hge->Stream_Load(file, 0); break;
    case RES_TARGET: handle_ = hge->Target_Create(d.width, d.height, d.zbuffer); break;
    case RES_SPRITE:
    case RES_ANIMATION: {
      // Goes through the manager, which may load the texture now. The texture stays with its own
      // record; the sprite only uses it and does not free it through this one.
      HTEXTURE tex = rm->GetTexture(d.texture.c_str(), d.group);
      CHgeSprite* s;
      if (d.type == RES_ANIMATION) {
        auto* a = new CHgeAnimation(tex, d.frames, d.fps, d.rectX, d.rectY, d.rectW, d.rectH);
        // An animation is a sprite as well, so the settings below are written once for both
        // through the base pointer; only the play mode needs the cast back.
        s = a;
      } else {
        s = new CHgeSprite(tex, d.rectX, d.rectY, d.rectW, d.rectH);
      }
      s->SetColor(d.color);
      s->SetZ(d.z);
      s->SetBlendMode(d.blend);
      s->SetHotSpot(d.hotX, d.hotY);
      s->SetFlip(d.flipX, d.flipY, false);
      if (d.type == RES_ANIMATION) static_cast<CHgeAnimation*>(s)->SetMode(d.mode);
      // The address is stored as that of a CHgeSprite, but GetAnimation and Free read it as a
      // CHgeAnimation. That holds only while both share one address, so CHgeSprite must stay the
      // first base of CHgeAnimation.
      handle_ = Keep(s);
      break;
    }
    case RES_FONT: {
      auto* f = new CHgeBitmapFont(file, d.mipmap);
      f->SetColor(d.color);
      f->SetZ(d.z);
      f->SetBlendMode(d.blend);
      f->SetScale(d.scale);
      f->SetProportion(d.proportion);
      f->SetTracking(d.tracking);
      f->SetSpacing(d.spacing);
      f->SetRotation(d.rotation);
      handle_ = Keep(f);
      break;
    }
    // The sprite has to be declared under this name; if it is not, GetSprite returns null and the
    // particle system is made with that.
    case RES_PARTICLE: handle_ = Keep(new CHgeParticleSystem(file, rm->GetSprite(d.sprite.c_str()))); break;
    case RES_DISTORT: {
      auto* m = new CHgeDistortionMesh(d.cols, d.rows);
      m->SetTexture(rm->GetTexture(d.texture.c_str(), d.group));
      m->SetTextureRect(d.rectX, d.rectY, d.rectW, d.rectH);
      m->SetBlendMode(d.blend);
      m->Clear(d.color, d.z);
      handle_ = Keep(m);
      break;
    }
    case RES_STRTABLE: handle_ = Keep(new CHgeStringTable(file)); break;
    case RES_BUTTON: {
      // The values are matched to the fields by position, so this list must follow the order of
      // tagHgeButtonDesc. The description is what is kept; CreateGuiButton makes a new control
      // from it each time.
      auto* b = new tagHgeButtonDesc{d.id, d.rectX, d.rectY, d.rectW, d.rectH, rm->GetTexture(d.texture.c_str(), d.group),
                                     d.pointX, d.pointY};
      handle_ = Keep(b);
      break;
    }
    case RES_CNFONT:
      handle_ = Keep(new CHgeGlyphFont(d.fontname.c_str(), d.facesize, d.bold, d.italic, d.antialias));
      break;
    case RES_RECT: {
      // The script gives a corner and a size, the rectangle wants two corners: x 10 with width 50
      // gives x2 = 60.
      auto* r = new CHgeRect(d.rectX, d.rectY, d.rectX + d.rectW, d.rectY + d.rectH);
      r->clean = true;  // the resource's rectangle carries its flag byte set
      handle_ = Keep(r);
      break;
    }
    default: break;
  }
  // Gives back only the reference taken above; the engine handles made here stay in use.
  hge->Release();
  return handle_;
}

// Releases what Get made or what was adopted; the record itself stays, so a later Get makes the
// resource anew.
void CHgeResource::Free() {
  if (!handle_) return;
  std::uintptr_t h = handle_;
  // Cleared before the release, so a second Free does nothing.
  handle_ = 0;
  HGE* hge = hgeCreate(HGE_VERSION);
  // Each case must undo its counterpart in Get, so a new type needs a case in both. Engine handles
  // need the engine; the objects are deleted even without it.
  switch (desc_.type) {
    case RES_RESOURCE: if (hge) hge->Resource_Free(reinterpret_cast<void*>(h)); break;
    case RES_TEXTURE: if (hge) hge->Texture_Free(h); break;
    case RES_SOUND: if (hge) hge->Effect_Free(h); break;
    case RES_MUSIC: if (hge) hge->Music_Free(h); break;
    case RES_STREAM: if (hge) hge->Stream_Free(h); break;
    case RES_TARGET: if (hge) hge->Target_Free(h); break;
    case RES_SPRITE: delete As<CHgeSprite>(h); break;
    case RES_ANIMATION: delete As<CHgeAnimation>(h); break;
    case RES_FONT: delete As<CHgeBitmapFont>(h); break;
    case RES_PARTICLE: delete As<CHgeParticleSystem>(h); break;
    case RES_DISTORT: delete As<CHgeDistortionMesh>(h); break;
    case RES_STRTABLE: delete As<CHgeStringTable>(h); break;
    case RES_BUTTON: delete As<tagHgeButtonDesc>(h); break;
    case RES_CNFONT: delete As<CHgeGlyphFont>(h); break;
    case RES_RECT: delete As<CHgeRect>(h); break;
    default: break;
  }
  if (hge) hge->Release();
}

// ---- manager ---------------------------------------------------------------------------------
CHgeResourceManager::CHgeResourceManager(const char* scriptName) : hge_(hgeCreate(HGE_VERSION)), parser_(this) {
  // The engine is fetched before this, as LoadScript cannot read the file without it. A null name
  // leaves the manager empty.
  ChangeScript(scriptName);
}

CHgeResourceManager::~CHgeResourceManager() {
  // Has to precede the release below, so that the resources are freed while the manager still
  // holds its engine reference.
  RemoveAllResources();
  if (hge_) hge_->Release();
}

// Nothing is removed first: the new script's records join those already here and hide older ones
// of the same type and name.
void CHgeResourceManager::ChangeScript(const char* scriptName) {
  if (!scriptName) return;
  parser_.ParseScript(nullptr, scriptName);
  parser_.ForgetParsedScripts();
}

// Pointers and handles handed out earlier are dead after this, including those still held by
// wrappers.
void CHgeResourceManager::RemoveAllResources() {
  // Objects may use others of earlier types (sprites on textures): free the
  // later types first.
  for (int t = RES_TYPE_COUNT - 1; t >= 0; --t) {
    for (auto& r : lists_[t]) r->Free();
  }
  for (auto& list : lists_) list.clear();
}

bool CHgeResourceManager::LoadScript(const std::string& name, std::string* text) {
  if (!hge_) return false;
  DWORD size = 0;
  void* data = hge_->Resource_Load(name.c_str(), &size);
  if (!data) {
    // The name is remembered, so a missing script can be told from an empty one.
    missingScripts_.push_back(name);
    return false;
  }
  // The length comes from the loader, so the data need not end in a null. The text is a copy,
  // which is why the data can be freed at once.
  text->assign(static_cast<const char*>(data), size);
  hge_->Resource_Free(data);
  return true;
}

void CHgeResourceManager::Log(const std::string& line) {
  // Passed through "%s" so that a percent sign in the line is not taken for a format.
  if (hge_) hge_->System_Log("%s", line.c_str());
}

CHgeResource* CHgeResourceManager::FindResource(int type, const char* name) const {
  if (type < 0 || type >= RES_TYPE_COUNT || !name) return nullptr;
  // Searches from the front, where Add puts new records, so the newest of equal names wins. Upper
  // and lower case differ.
  for (const auto& r : lists_[type])
    if (r->Desc().name == name) return r.get();
  return nullptr;
}

// Returns the description without creating the resource. The pointer is valid until
// RemoveAllResources; adding records does not move it, since the list holds only pointers to them.
const ResourceDesc* CHgeResourceManager::Find(int type, const std::string& name) const {
  CHgeResource* r = FindResource(type, name.c_str());
  return r ? &r->Desc() : nullptr;
}

void CHgeResourceManager::Add(const ResourceDesc& desc) {
  // Type 0 is refused here, although the look-ups accept it and just find nothing added this way.
  if (desc.type <= 0 || desc.type >= RES_TYPE_COUNT) return;
  auto& list = lists_[desc.type];
  // Inserting at the front lets a later declaration hide an earlier one, and GetTexture and
  // GetEffect rely on finding their new record there.
  list.insert(list.begin(), std::make_unique<CHgeResource>(desc));
}

// The newest name comes first; an unknown type gives an empty list.
std::vector<std::string> CHgeResourceManager::Names(int type) const {
  std::vector<std::string> out;
  if (type >= 0 && type < RES_TYPE_COUNT)
    for (const auto& r : lists_[type]) out.push_back(r->Desc().name);
  return out;
}

HTEXTURE CHgeResourceManager::GetTexture(const char* name, int group) {
  if (!name || !*name) return 0;
  // A declared texture keeps its own group; the argument counts only for one loaded by file name
  // below.
  if (CHgeResource* r = FindResource(RES_TEXTURE, name)) return r->Get(this);
  // Not declared: the name is a file, kept as a texture of that name.
  HTEXTURE tex = hge_ ? hge_->Texture_Load(name, 0, false) : 0;
  if (!tex) {
    NoteMissingPicture(name);
    return 0;
  }
  ResourceDesc d;
  d.type = RES_TEXTURE;
  d.name = d.filename = name;
  d.group = group;
  Add(d);
  // The record just added is at the front. It takes over the loaded texture, so the next request
  // finds it by name and RemoveAllResources frees it.
  lists_[RES_TEXTURE].front()->Adopt(tex);
  return tex;
}

// Works like GetTexture, down to the fallback on a file name, but a sound that cannot be loaded
// just gives 0 and is not reported as a failure.
HEFFECT CHgeResourceManager::GetEffect(const char* name, int group) {
  if (!name || !*name) return 0;
  if (CHgeResource* r = FindResource(RES_SOUND, name)) return r->Get(this);
  HEFFECT eff = hge_ ? hge_->Effect_Load(name, 0) : 0;
  if (!eff) return 0;
  ResourceDesc d;
  d.type = RES_SOUND;
  d.name = d.filename = name;
  d.group = group;
  Add(d);
  lists_[RES_SOUND].front()->Adopt(eff);
  return eff;
}

// Unlike textures and sounds, these types have no fallback on a file: a name that is not declared
// gives 0. A declared one is created here on its first use.
std::uintptr_t CHgeResourceManager::GetObject(int type, const char* name) {
  CHgeResource* r = FindResource(type, name);
  return r ? r->Get(this) : 0;
}

// In this and the getters below, the type constant and the class must match what CHgeResource::Get
// stored for that type. The manager keeps ownership, so callers must not delete the result, and
// they get null for an undeclared name.
CHgeSprite* CHgeResourceManager::GetSprite(const char* name) { return As<CHgeSprite>(GetObject(RES_SPRITE, name)); }
CHgeAnimation* CHgeResourceManager::GetAnimation(const char* name) {
  return As<CHgeAnimation>(GetObject(RES_ANIMATION, name));
}
CHgeBitmapFont* CHgeResourceManager::GetFont(const char* name) { return As<CHgeBitmapFont>(GetObject(RES_FONT, name)); }
// Gives the description of a button, not a control that can be added to a GUI.
tagHgeButtonDesc* CHgeResourceManager::GetButton(const char* name) {
  return As<tagHgeButtonDesc>(GetObject(RES_BUTTON, name));
}
// The same font object is returned each time, so a colour set by one user stays for the next.
CHgeGlyphFont* CHgeResourceManager::GetCnfont(const char* name) {
  return As<CHgeGlyphFont>(GetObject(RES_CNFONT, name));
}
CHgeStringTable* CHgeResourceManager::GetStringTable(const char* name) {
  return As<CHgeStringTable>(GetObject(RES_STRTABLE, name));
}
CHgeParticleSystem* CHgeResourceManager::GetParticleSystem(const char* name) {
  return As<CHgeParticleSystem>(GetObject(RES_PARTICLE, name));
}
CHgeDistortionMesh* CHgeResourceManager::GetDistortionMesh(const char* name) {
  return As<CHgeDistortionMesh>(GetObject(RES_DISTORT, name));
}
CHgeRect* CHgeResourceManager::GetRect(const char* name) { return As<CHgeRect>(GetObject(RES_RECT, name)); }

}  // namespace hge
