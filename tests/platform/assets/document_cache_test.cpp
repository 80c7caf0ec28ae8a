#include "platform/assets/json_document_cache.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/assets/asset_error.h"
#include "platform/assets/asset_library.h"
#include "platform/assets/caching_asset_source.h"
#include "platform/assets/memory_asset_source.h"
#include "platform/assets/scene_list.h"
#include "support/scene_fixture.h"
#include "tests/platform/assets/asset_test_types.h"

namespace platform {
namespace {

using asset_test::Probe;
using asset_test::TestRegistry;

std::string CountScene(int count) {
  return R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"count": )" +
         std::to_string(count) + "}}]}]}";
}

class DocumentReloadTest : public testing_support::SceneFixture {
 protected:
  int LoadedCount() {
    scenes_.LoadNow(0);
    return ActiveScene().Roots().front()->GetComponent<Probe>()->count;
  }

  std::shared_ptr<MemoryAssetSource> source_ = std::make_shared<MemoryAssetSource>();
};

// A file rewritten between loads must load its new values: documents are kept by text, not path.
TEST_F(DocumentReloadTest, ARewrittenFileLoadsItsNewValues) {
  SceneList list(source_, TestRegistry());
  list.Add(scenes_, "scenes/s.json");
  source_->Add("scenes/s.json", CountScene(1));
  EXPECT_EQ(LoadedCount(), 1);
  source_->Add("scenes/s.json", CountScene(2));
  EXPECT_EQ(LoadedCount(), 2);
  source_->Add("scenes/s.json", CountScene(1));
  EXPECT_EQ(LoadedCount(), 1);
}

// Two scene loads reading the same text share one document, whichever source or path it came
// from; reads within one load, or outside any, keep nothing.
TEST(JsonDocumentCacheTest, ATextIsKeptOnceASecondSceneLoadReadsIt) {
  JsonDocumentCache cache;
  StrictJsonParser::Failure failure;
  const std::string text = R"({"shared": [1, 2, 3]})";
  ASSERT_NE(cache.Parse(text, failure), nullptr);  // outside any load
  cache.BeginSceneLoad();
  cache.Parse(text, failure);
  cache.Parse(text, failure);
  cache.EndSceneLoad();
  EXPECT_EQ(cache.Entries(), 0u) << "one load reading a file twice keeps nothing";
  cache.BeginSceneLoad();
  const auto kept = cache.Parse(text, failure);
  cache.EndSceneLoad();
  EXPECT_EQ(cache.Entries(), 1u);
  EXPECT_EQ(cache.Parse(text, failure), kept);
  EXPECT_EQ((*kept)["shared"][2], 3);
}

TEST(JsonDocumentCacheTest, LaterLoadsShareTheDocumentWhateverSourceReadsIt) {
  MemoryAssetSource first;
  MemoryAssetSource second;
  const std::string text = R"({"shared": [1, 2, 3], "test": "scene list reloads"})";
  first.Add("a.json", text);
  second.Add("elsewhere/b.json", text);
  AssetLibrary one(first, TestRegistry());
  AssetLibrary two(second, TestRegistry());
  for (int load = 0; load < 2; ++load) {
    JsonDocumentCache::Shared().BeginSceneLoad();
    one.ReadDocument("a.json");
    JsonDocumentCache::Shared().EndSceneLoad();
  }
  EXPECT_EQ(two.ReadDocument("elsewhere/b.json"), one.ReadDocument("a.json"));
}

// A refused text is not kept: every read reports it again, at the same place.
TEST(JsonDocumentCacheTest, BadTextIsRefusedOnEveryRead) {
  MemoryAssetSource source;
  source.Add("bad.json", R"({"a": 1, "a": 2})");
  for (int attempt = 0; attempt < 2; ++attempt) {
    AssetLibrary library(source, TestRegistry());
    try {
      library.ReadDocument("bad.json");
      ADD_FAILURE() << "attempt " << attempt << " was accepted";
    } catch (const AssetError& error) {
      EXPECT_EQ(error.Location(), "/a") << attempt;
    }
  }
}

// Texts beyond the bound let the oldest go; what is kept stays within it.
TEST(JsonDocumentCacheTest, KeepsTextsWithinItsBoundDroppingTheOldest) {
  JsonDocumentCache cache;
  const size_t padding = JsonDocumentCache::kMaxTextBytes / 3;
  const auto text = [&](int n) { return "{\"n\": " + std::to_string(n) + "}" + std::string(padding, ' '); };
  StrictJsonParser::Failure failure;
  const auto read = [&](int n) {  // one scene load each: a text read twice is kept
    cache.BeginSceneLoad();
    auto document = cache.Parse(text(n), failure);
    cache.EndSceneLoad();
    return document;
  };
  read(0);
  const auto oldest = read(0);
  ASSERT_NE(oldest, nullptr);
  for (int n = 1; n < 4; ++n) {
    read(n);
    ASSERT_NE(read(n), nullptr);
  }
  EXPECT_LE(cache.TextBytes(), JsonDocumentCache::kMaxTextBytes);
  EXPECT_EQ(cache.Entries(), 2u);
  EXPECT_NE(read(0), oldest);  // let go, parsed anew
  const auto newest = read(0);
  EXPECT_EQ(read(0), newest);
  EXPECT_EQ((*oldest)["n"], 0);  // a document let go stays valid for those holding it
}

// Counts the reads that reach it.
class CountingSource : public AssetSource {
 public:
  bool Read(const std::string& path, std::string& contents, std::string& error) override {
    ++reads;
    return files.Read(path, contents, error);
  }
  MemoryAssetSource files;
  int reads = 0;
};

TEST(CachingAssetSourceTest, ReadsEachFileOnceAndRetriesFailures) {
  auto inner = std::make_shared<CountingSource>();
  CachingAssetSource source(inner);
  std::string contents;
  std::string error;
  EXPECT_FALSE(source.Read("a.json", contents, error));
  EXPECT_EQ(error, "file not found");
  inner->files.Add("a.json", "{}");
  ASSERT_TRUE(source.Read("a.json", contents, error));  // the failure was not kept
  ASSERT_TRUE(source.Read("a.json", contents, error));
  EXPECT_EQ(contents, "{}");
  EXPECT_EQ(inner->reads, 2);  // the miss and the first hit; the second came from the kept text
}

}  // namespace
}  // namespace platform
