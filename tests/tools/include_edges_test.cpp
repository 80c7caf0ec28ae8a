/*
 * Checks the include rules in two stages: first on a small inline document whose answers are
 * written out by hand, then on the real source tree against docs/architecture.md. In both, the
 * document text goes through Parse to become rules, and a file's path and text go through Check,
 * which returns one line per forbidden include. The tree test also collects the exceptions that
 * Check reports as used, so that stale entries in the list of known exceptions fail.
 */
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/tools/include_rules.h"

namespace tools {
namespace {

namespace fs = std::filesystem;

// Module edges the code still has although the table forbids them. Each is being removed; delete
// its line here when it is gone (the check below fails while a listed edge is no longer used).
// None are left.
const std::array<IncludeRules::Exception, 0> kKnownExceptions = {};

// A file that cannot be opened gives an empty string, which Parse refuses because it finds no
// diagram in it.
std::string ReadFile(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// The layer pattern needs a name and a slash at the start of a line, so the arrows and the core/,
// scene/, loop/ list add no layers. In the table only backticked names count, so "(routines)" adds
// nothing, and the blank line after the last row ends the table.
const char* kDoc = R"(# Map
## Layers

```
app/         the program
  ↓
game/        the game
  ↓
platform/    the engine: core/, scene/, loop/
```

| module | includes |
|---|---|
| `core` | nothing else of ours |
| `scene` | `core`, `loop` (routines) |
| `loop` | `core`, `scene` |

After the table.
)";

IncludeRules SmallRules() {
  std::string error;
  std::optional<IncludeRules> rules = IncludeRules::Parse(kDoc, error);
  EXPECT_TRUE(rules.has_value()) << error;
  // ASSERT_TRUE cannot be used in a function that returns a value, so a failed parse is recorded
  // above and empty rules go back to the caller.
  return rules.value_or(IncludeRules{});
}

TEST(IncludeRulesTest, ReadsTheLayersBottomUpAndTheModuleTable) {
  const IncludeRules rules = SmallRules();
  // The diagram runs from the top layer down, but each parsed line is inserted at the front, so
  // the list starts with platform.
  EXPECT_EQ(rules.Layers(), (std::vector<std::string>{"platform", "game", "app"}));
  EXPECT_TRUE(rules.HasModule("core"));
  EXPECT_TRUE(rules.HasModule("loop"));
  EXPECT_FALSE(rules.HasModule("routines"));
}

TEST(IncludeRulesTest, RefusesADocumentWithoutTheDiagramOrTheTable) {
  const std::string doc = kDoc;
  // The first text keeps the diagram and fails at the table; the second starts at the table header
  // and has lost the "## Layers" heading.
  const std::string noTable = doc.substr(0, doc.find("| module"));
  const std::string noDiagram = doc.substr(doc.find("| module"));
  for (const std::string& text : {noTable, noDiagram}) {
    std::string error;
    EXPECT_FALSE(IncludeRules::Parse(text, error).has_value());
    EXPECT_FALSE(error.empty());
  }
}

TEST(IncludeRulesTest, JudgesEachIncludeByLayerAndModule) {
  struct Case {
    const char* file;
    const char* include;
    const char* problem;  // empty when allowed
  };
  // The second path part names the module at any depth, so platform/loop/deep/loader.cpp is judged
  // as loop. platform/wiring.cpp has only two parts and skips the module table, while a module
  // that includes platform/wiring.h is refused.
  const Case cases[] = {
      {"game/match/board.cpp", "platform/scene/scene.h", ""},
      {"app/main.cpp", "game/match/board.h", ""},
      {"game/match/board.cpp", "game/characters/jet.h", ""},
      {"platform/scene/scene.cpp", "game/match/board.h", "platform includes game"},
      {"game/match/board.cpp", "app/setup.h", "game includes app"},
      {"platform/scene/scene.cpp", "platform/loop/routine.h", ""},
      {"platform/scene/scene.cpp", "platform/scene/object.h", ""},
      {"platform/core/math.h", "platform/scene/scene.h", "core includes scene"},
      {"platform/loop/deep/loader.cpp", "platform/render/mesh.h", "loop includes render"},
      {"platform/wiring.cpp", "platform/render/mesh.h", ""},
      {"platform/loop/loop.cpp", "platform/wiring.h", "the platform's top level"},
      {"platform/render/mesh.cpp", "platform/core/math.h", "module render has no row"},
      {"game/match/board.cpp", "third_party/lib.h", "outside every layer"},
  };
  const IncludeRules rules = SmallRules();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " -> " + c.include);
    // The include sits on the third line, so the ":3: " expected below proves that comment and
    // blank lines are counted.
    const std::string contents = "// a file\n\n#include \"" + std::string(c.include) + "\"\n";
    const std::vector<std::string> problems = rules.Check(c.file, contents);
    if (*c.problem == '\0') {
      EXPECT_TRUE(problems.empty()) << problems.front();
    } else {
      ASSERT_EQ(problems.size(), 1u);
      // rfind with position 0 can match only at the start, which makes this a prefix test.
      EXPECT_EQ(problems[0].rfind(std::string(c.file) + ":3: ", 0), 0u) << problems[0];
      EXPECT_NE(problems[0].find(c.problem), std::string::npos) << problems[0];
    }
  }
}

TEST(IncludeRulesTest, AnExceptionAllowsOneEdgeAndIsReportedAsUsed) {
  IncludeRules rules = SmallRules();
  rules.AllowException({"core", "scene"});
  std::set<std::string> used;
  const std::string contents = "#include \"platform/scene/scene.h\"\n#include \"platform/loop/loop.h\"\n";
  const std::vector<std::string> problems = rules.Check("platform/core/math.h", contents, &used);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0], "platform/core/math.h:2: core includes loop (\"platform/loop/loop.h\")");
  EXPECT_EQ(used, std::set<std::string>{"core -> scene"});
}

// The source tree keeps the edges docs/architecture.md allows.
TEST(IncludeEdgesTest, EveryIncludeOfTheSourceTreeFollowsTheArchitectureDocument) {
  const fs::path root = HEXGROVE_SOURCE_DIR;
  std::string error;
  std::optional<IncludeRules> rules = IncludeRules::Parse(ReadFile(root / "docs/architecture.md"), error);
  ASSERT_TRUE(rules.has_value()) << "docs/architecture.md: " << error;
  for (const IncludeRules::Exception& exception : kKnownExceptions) rules->AllowException(exception);

  // Check looks up a module's row only when one of its files includes platform code outside that
  // module, so a self-contained folder without a row is caught only here.
  for (const auto& entry : fs::directory_iterator(root / "platform")) {
    if (entry.is_directory()) {
      EXPECT_TRUE(rules->HasModule(entry.path().filename().string()))
          << "platform/" << entry.path().filename().string() << " has no row in docs/architecture.md";
    }
  }

  // Shared by all files, since one use anywhere in the tree keeps an exception alive.
  std::set<std::string> used;
  std::vector<std::string> problems;
  int files = 0;
  for (const std::string& layer : rules->Layers()) {
    ASSERT_TRUE(fs::is_directory(root / layer)) << layer;
    for (const auto& entry : fs::recursive_directory_iterator(root / layer)) {
      const std::string extension = entry.path().extension().string();
      if (!entry.is_regular_file() || (extension != ".h" && extension != ".cpp")) continue;
      ++files;
      // Check takes the layer from the first part of a path split at '/', so the path must be
      // relative to the root and use forward slashes, as in platform/core/log.h.
      const std::string relative = fs::relative(entry.path(), root).generic_string();
      for (std::string& problem : rules->Check(relative, ReadFile(entry.path()), &used)) {
        problems.push_back(std::move(problem));
      }
    }
  }
  // Without this, a walk that matched no files would pass with nothing checked.
  EXPECT_GT(files, 0);
  for (const std::string& problem : problems) ADD_FAILURE() << problem;
  for (const IncludeRules::Exception& exception : kKnownExceptions) {
    EXPECT_TRUE(used.contains(IncludeRules::ExceptionKey(exception)))
        << "the known exception " << IncludeRules::ExceptionKey(exception)
        << " is no longer used: delete it from kKnownExceptions";
  }
}

}  // namespace
}  // namespace tools
