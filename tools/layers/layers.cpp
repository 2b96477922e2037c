// The layers of the game's code, and the check that keeps them: every file under src/ belongs to the
// layer its folder names, and may include headers of its own layer and of the layers below only.
//   layers --check SRC        every include of a higher layer, as "file:line: ...", exit 1 if any
//   layers --figures SRC      the include graph: its cycles and the upward includes per layer
//   ... --map FILE            either, with the layer of each module named in FILE ("world/board
//                             world" per line), for a tree whose folders are not yet the layers
// A module is a header with its source (world/board.h and world/board.cpp); the graph joins modules.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Lowest first. The program's entry (src/main.cpp) stands above them all.
const std::vector<std::string> layer_names = {"platform", "services", "widgets", "world", "flow", "screens"};
const int program_layer = static_cast<int>(layer_names.size());

struct Include {
    std::string file;     // relative to SRC, e.g. "world/board.cpp"
    int line = 0;
    std::string target;   // the included module, e.g. "flow/play_frame"
};

std::string module_of(const std::string& path) {
    const size_t dot = path.rfind('.');
    return dot == std::string::npos ? path : path.substr(0, dot);
}

int layer_by_name(const std::string& name) {
    for (size_t i = 0; i < layer_names.size(); ++i)
        if (layer_names[i] == name) return static_cast<int>(i);
    return -1;
}

std::string layer_name(int layer) {
    return layer == program_layer ? "program" : layer >= 0 ? layer_names[size_t(layer)] : "no layer";
}

// Every #include "..." of the game's own headers in the files under src.
std::vector<Include> read_includes(const fs::path& src, std::set<std::string>& modules) {
    std::vector<Include> includes;
    std::set<std::string> headers;
    std::vector<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(src)) {
        const std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
        const std::string rel = fs::relative(entry.path(), src).generic_string();
        files.push_back(rel);
        modules.insert(module_of(rel));
        if (ext == ".h") headers.insert(rel);
    }
    std::sort(files.begin(), files.end());
    const std::regex include_line(R"(^\s*#\s*include\s*"([^"]+)\")");
    for (const std::string& rel : files) {
        std::ifstream in(src / rel);
        std::string text;
        for (int n = 1; std::getline(in, text); ++n) {
            std::smatch m;
            if (!std::regex_search(text, m, include_line)) continue;
            if (!headers.count(m[1].str())) continue;   // generated files and the like
            includes.push_back({rel, n, module_of(m[1].str())});
        }
    }
    return includes;
}

struct Layers {
    std::map<std::string, int> by_module;   // from --map
    int of(const std::string& module) const {
        if (auto it = by_module.find(module); it != by_module.end()) return it->second;
        const size_t slash = module.find('/');
        if (slash == std::string::npos) return program_layer;
        return layer_by_name(module.substr(0, slash));
    }
};

int check(const fs::path& src, const Layers& layers) {
    std::set<std::string> modules;
    const std::vector<Include> includes = read_includes(src, modules);
    int faults = 0;
    for (const std::string& m : modules)
        if (layers.of(m) < 0) {
            std::cout << "src/" << m << ": the folder is no layer (layers, lowest first: platform services widgets "
                         "world flow screens)\n";
            ++faults;
        }
    for (const Include& inc : includes) {
        const int from = layers.of(module_of(inc.file)), to = layers.of(inc.target);
        if (from < 0 || to <= from) continue;
        std::cout << "src/" << inc.file << ":" << inc.line << ": includes " << inc.target << ".h of the "
                  << layer_name(to) << " layer, above " << layer_name(from) << "\n";
        ++faults;
    }
    std::cout << includes.size() << " includes read in " << modules.size() << " modules, " << faults
              << (faults == 1 ? " fault\n" : " faults\n");
    return faults == 0 ? 0 : 1;
}

// The strongly connected components of more than one module (Tarjan's algorithm).
std::vector<std::vector<std::string>> cycles(const std::set<std::string>& modules,
                                             const std::map<std::string, std::set<std::string>>& edges) {
    std::map<std::string, int> index, low;
    std::set<std::string> on_stack;
    std::vector<std::string> stack;
    std::vector<std::vector<std::string>> found;
    int next = 0;
    std::function<void(const std::string&)> visit = [&](const std::string& v) {
        index[v] = low[v] = next++;
        stack.push_back(v);
        on_stack.insert(v);
        if (auto it = edges.find(v); it != edges.end())
            for (const std::string& w : it->second) {
                if (!index.count(w)) {
                    visit(w);
                    low[v] = std::min(low[v], low[w]);
                } else if (on_stack.count(w)) {
                    low[v] = std::min(low[v], index[w]);
                }
            }
        if (low[v] != index[v]) return;
        std::vector<std::string> component;
        std::string w;
        do {
            w = stack.back();
            stack.pop_back();
            on_stack.erase(w);
            component.push_back(w);
        } while (w != v);
        if (component.size() > 1) found.push_back(component);
    };
    for (const std::string& m : modules)
        if (!index.count(m)) visit(m);
    return found;
}

int figures(const fs::path& src, const Layers& layers) {
    std::set<std::string> modules;
    const std::vector<Include> includes = read_includes(src, modules);
    std::map<std::string, std::set<std::string>> edges;
    for (const Include& inc : includes)
        if (module_of(inc.file) != inc.target) edges[module_of(inc.file)].insert(inc.target);
    auto found = cycles(modules, edges);
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.size() > b.size(); });
    size_t files_in_largest = 0;
    if (!found.empty())
        for (const std::string& m : found[0])
            for (const char* ext : {".h", ".cpp"}) files_in_largest += fs::exists(src / (m + ext));
    std::cout << modules.size() << " modules, " << includes.size() << " includes\n";
    std::cout << "cycles: " << found.size() << "; modules in the largest: " << (found.empty() ? 0 : found[0].size())
              << " (" << files_in_largest << " files)\n";
    for (const auto& c : found) {
        std::vector<std::string> sorted = c;
        std::sort(sorted.begin(), sorted.end());
        std::cout << "  cycle of " << c.size() << ":";
        for (const std::string& m : sorted) std::cout << ' ' << m;
        std::cout << "\n";
    }
    std::map<int, int> upward;
    for (const Include& inc : includes) {
        const int from = layers.of(module_of(inc.file)), to = layers.of(inc.target);
        if (from >= 0 && to > from) ++upward[from];
    }
    std::cout << "upward includes per layer:";
    int total = 0;
    for (int layer = 0; layer <= program_layer; ++layer) {
        std::cout << ' ' << layer_name(layer) << ' ' << upward[layer];
        total += upward[layer];
    }
    std::cout << "; " << total << " in all\n";
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    const bool mode_ok = !args.empty() && (args[0] == "--check" || args[0] == "--figures");
    if (!mode_ok || !(args.size() == 2 || (args.size() == 4 && args[2] == "--map"))) {
        std::cerr << "usage: layers --check|--figures SRC [--map FILE]\n";
        return 2;
    }
    Layers layers;
    if (args.size() == 4) {
        std::ifstream in(args[3]);
        std::string module, layer;
        while (in >> module >> layer) layers.by_module[module] = layer_by_name(layer);
    }
    return args[0] == "--check" ? check(args[1], layers) : figures(args[1], layers);
}
