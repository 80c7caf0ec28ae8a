#include "platform/render/components/mesh_name.h"

#include <memory>
#include <mutex>
#include <vector>

namespace platform {
namespace {

// Few distinct names exist, so a scan beats hashing; each text sits in its own allocation so
// pointers to it stay valid while the list grows.
struct NameStore {
  std::mutex lock;
  std::vector<std::unique_ptr<const std::string>> texts;
};

NameStore& Store() {
  static NameStore* store = new NameStore();  // never destroyed: names outlive static teardown
  return *store;
}

}  // namespace

MeshName::MeshName() {
  static const std::string& empty = Intern({});
  text_ = &empty;
}

const std::string& MeshName::Intern(std::string_view name) {
  NameStore& store = Store();
  std::lock_guard<std::mutex> guard(store.lock);
  for (const auto& text : store.texts) {
    if (*text == name) return *text;
  }
  store.texts.push_back(std::make_unique<const std::string>(name));
  return *store.texts.back();
}

}  // namespace platform
