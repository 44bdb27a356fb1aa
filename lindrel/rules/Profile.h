// The slice of the program profile the options need: integers and strings by
// section and key. The client backs it with the toolkit's profile; tests use
// the map-backed one.
#pragma once

#include <map>
#include <string>
#include <utility>

namespace lindrel {

class IProfile {
 public:
  virtual ~IProfile() = default;
  virtual int GetInt(const std::string& section, const std::string& key, int defaultValue) const = 0;
  virtual void SetInt(const std::string& section, const std::string& key, int value) = 0;
  virtual std::string GetString(const std::string& section, const std::string& key,
                                const std::string& defaultValue) const = 0;
  virtual void SetString(const std::string& section, const std::string& key, const std::string& value) = 0;
};

// Keeps every value as text, as an INI file would.
class CMapProfile : public IProfile {
 public:
  int GetInt(const std::string& section, const std::string& key, int defaultValue) const override;
  void SetInt(const std::string& section, const std::string& key, int value) override;
  std::string GetString(const std::string& section, const std::string& key,
                        const std::string& defaultValue) const override;
  void SetString(const std::string& section, const std::string& key, const std::string& value) override;

  bool Has(const std::string& section, const std::string& key) const;
  std::size_t Size() const { return m_Values.size(); }

 private:
  std::map<std::pair<std::string, std::string>, std::string> m_Values;
};

}  // namespace lindrel
