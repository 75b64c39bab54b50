// The rooms of src/ and the arrows between them: no two modules (a header and its source file)
// include each other, and no folder reaches itself again through the folders it includes, so
// that each room can be read knowing only the rooms below it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "support/program_run.h"

using namespace purple;

namespace fs = std::filesystem;

namespace {

using Graph = std::map<std::string, std::set<std::string>>;

struct Includes {
    Graph modules;  // "solve/message/work_plan" -> the modules its two files include
    Graph folders;  // "solve/message" -> the folders of those
};

// A path under src/ without its extension, and its folder.
std::string module_of(const std::string& path) { return path.substr(0, path.rfind('.')); }
std::string folder_of(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? "" : path.substr(0, slash);
}

Includes project_includes(const fs::path& root) {
    Includes includes;
    const std::regex quoted("^\\s*#\\s*include\\s+\"([^\"]+)\"");
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
        const std::string extension = entry.path().extension().string();
        if (!entry.is_regular_file() || (extension != ".h" && extension != ".cpp")) continue;
        const std::string path = fs::relative(entry.path(), root).generic_string();
        std::ifstream in(entry.path());
        for (std::string line; std::getline(in, line);) {
            std::smatch match;
            if (!std::regex_search(line, match, quoted) || !fs::exists(root / match[1].str())) continue;
            const std::string included = match[1].str();
            if (module_of(included) != module_of(path)) includes.modules[module_of(path)].insert(module_of(included));
            if (folder_of(included) != folder_of(path)) includes.folders[folder_of(path)].insert(folder_of(included));
        }
    }
    return includes;
}

// A cycle of the graph as "a -> b -> a", or "" when it has none.
std::string find_cycle(const Graph& graph) {
    std::map<std::string, int> state;  // 1: on the path walked, 2: done
    std::vector<std::string> path;
    std::string cycle;
    const std::function<void(const std::string&)> walk = [&](const std::string& node) {
        state[node] = 1;
        path.push_back(node);
        const auto edges = graph.find(node);
        if (edges != graph.end())
            for (const std::string& next : edges->second) {
                if (!cycle.empty()) break;
                if (state[next] == 1) {
                    for (auto at = std::find(path.begin(), path.end(), next); at != path.end(); ++at) cycle += *at + " -> ";
                    cycle += next;
                } else if (state[next] == 0) {
                    walk(next);
                }
            }
        path.pop_back();
        state[node] = 2;
    };
    for (const auto& [node, edges] : graph)
        if (cycle.empty() && state[node] == 0) walk(node);
    return cycle;
}

TEST(CodeLayoutTest, NoModulesIncludeEachOtherAndNoFolderReachesItself) {
    const Includes includes = project_includes(fixture_path("../src"));
    ASSERT_GT(includes.modules.size(), 50u) << "the sources were not found";
    for (const auto& [module, included] : includes.modules)
        for (const std::string& other : included) {
            const auto back = includes.modules.find(other);
            EXPECT_FALSE(module < other && back != includes.modules.end() && back->second.count(module))
                << module << " and " << other << " include each other";
        }
    EXPECT_EQ(find_cycle(includes.folders), "");
}

// The check itself, on graphs whose answer is known.
TEST(CodeLayoutTest, FindsACycleOnlyWhereThereIsOne) {
    EXPECT_EQ(find_cycle({{"app", {"solve/message", "engine"}}, {"solve/message", {"engine"}}, {"engine", {}}}), "");
    EXPECT_EQ(find_cycle({{"app", {"solve/message"}}, {"solve/message", {"solve/work"}}, {"solve/work", {"solve/message"}}}),
              "solve/message -> solve/work -> solve/message");
}

}  // namespace
