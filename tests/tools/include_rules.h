#pragma once

#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace tools {

// Which "..." includes the source tree allows, read from docs/architecture.md: the layer diagram
// (a layer may include itself and the layers below it) and the table of platform sub-modules
// (a module may include itself and the modules its row names). Files directly in platform/ wire
// the sub-modules together and may include any of them.
class IncludeRules {
 public:
  // A module edge the table forbids but the code still has, allowed until it is removed.
  struct Exception {
    std::string from;
    std::string to;
  };

  // Reads the rules from the text of the architecture document; nullopt (with `error` set) when
  // the diagram or the table cannot be found.
  static std::optional<IncludeRules> Parse(const std::string& doc, std::string& error) {
    IncludeRules rules;
    if (!rules.ParseLayers(doc) || rules.layers_.empty()) {
      error = "no layer diagram (lines \"name/ ...\" in the code block under \"## Layers\")";
      return std::nullopt;
    }
    if (!rules.ParseModules(doc) || rules.modules_.empty()) {
      error = "no \"| module | includes |\" table of platform sub-modules";
      return std::nullopt;
    }
    return rules;
  }

  void AllowException(Exception exception) { exceptions_.push_back(std::move(exception)); }

  const std::vector<std::string>& Layers() const { return layers_; }
  bool HasModule(const std::string& module) const { return modules_.contains(module); }

  // Every forbidden include in `contents` (the text of `file`, a path from the source root), one
  // line each: "file:line: what includes what". Exceptions that were used are added to `used`.
  std::vector<std::string> Check(const std::string& file, const std::string& contents,
                                 std::set<std::string>* used = nullptr) const {
    static const std::regex kInclude(R"(^\s*#\s*include\s*"([^"]+)\")");
    std::vector<std::string> violations;
    std::istringstream lines(contents);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
      std::smatch match;
      if (!std::regex_search(line, match, kInclude)) continue;
      const std::string problem = Judge(file, match[1].str(), used);
      if (!problem.empty()) violations.push_back(file + ":" + std::to_string(number) + ": " + problem);
    }
    return violations;
  }

  static std::string ExceptionKey(const Exception& exception) { return exception.from + " -> " + exception.to; }
  const std::vector<Exception>& Exceptions() const { return exceptions_; }

 private:
  static std::vector<std::string> Split(const std::string& path) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream stream(path);
    while (std::getline(stream, part, '/')) parts.push_back(part);
    return parts;
  }

  static std::vector<std::string> Backticked(const std::string& text) {
    static const std::regex kName("`([a-z_]+)`");
    std::vector<std::string> names;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), kName); it != std::sregex_iterator(); ++it) {
      names.push_back((*it)[1].str());
    }
    return names;
  }

  // Lowest layer first.
  bool ParseLayers(const std::string& doc) {
    const size_t section = doc.find("## Layers");
    if (section == std::string::npos) return false;
    const size_t open = doc.find("```", section);
    if (open == std::string::npos) return false;
    const size_t close = doc.find("```", open + 3);
    if (close == std::string::npos) return false;
    static const std::regex kLayerLine(R"(^([a-z_]+)/\s)");
    std::istringstream block(doc.substr(open + 3, close - open - 3));
    std::string line;
    while (std::getline(block, line)) {
      std::smatch match;
      if (std::regex_search(line, match, kLayerLine)) layers_.insert(layers_.begin(), match[1].str());
    }
    return true;
  }

  bool ParseModules(const std::string& doc) {
    const size_t header = doc.find("| module | includes |");
    if (header == std::string::npos) return false;
    std::istringstream rows(doc.substr(header));
    std::string row;
    std::getline(rows, row);  // the header
    std::getline(rows, row);  // the |---| line
    while (std::getline(rows, row) && row.starts_with("|")) {
      const size_t split = row.find('|', 1);
      if (split == std::string::npos) return false;
      const std::vector<std::string> module = Backticked(row.substr(1, split - 1));
      if (module.size() != 1) return false;
      const std::vector<std::string> allowed = Backticked(row.substr(split + 1));
      modules_[module.front()] = std::set<std::string>(allowed.begin(), allowed.end());
    }
    return true;
  }

  int Rank(const std::string& layer) const {
    for (size_t i = 0; i < layers_.size(); ++i) {
      if (layers_[i] == layer) return static_cast<int>(i);
    }
    return -1;
  }

  // Empty when the include is allowed; otherwise what is wrong with it.
  std::string Judge(const std::string& file, const std::string& target, std::set<std::string>* used) const {
    const std::vector<std::string> from = Split(file);
    const std::vector<std::string> to = Split(target);
    const int fromRank = Rank(from.front());
    const int toRank = Rank(to.front());
    if (toRank < 0) return "includes \"" + target + "\", outside every layer";
    if (toRank > fromRank) return from.front() + " includes " + to.front() + " (\"" + target + "\")";
    if (from.front() != "platform" || to.front() != "platform" || from.size() < 3) return "";
    const std::string& module = from[1];
    const std::string wanted = to.size() >= 3 ? to[1] : "";
    if (wanted == module) return "";
    const auto row = modules_.find(module);
    if (row == modules_.end()) return "platform module " + module + " has no row in the module table";
    if (wanted.empty()) return module + " includes the platform's top level (\"" + target + "\")";
    if (row->second.contains(wanted)) return "";
    for (const Exception& exception : exceptions_) {
      if (exception.from == module && exception.to == wanted) {
        if (used) used->insert(ExceptionKey(exception));
        return "";
      }
    }
    return module + " includes " + wanted + " (\"" + target + "\")";
  }

  std::vector<std::string> layers_;
  std::map<std::string, std::set<std::string>> modules_;
  std::vector<Exception> exceptions_;
};

}  // namespace tools
