// Checks the order of the layers, from the program down to the engine: a file
// may include its own layer, the layers below it, and the other side of a
// named sideways pair. Every other include that goes up must be listed in the
// allowance file (one "file header" pair a line, paths relative to the source
// folder, '#' starts a comment); the list may only shrink, so an include that
// goes up and is not listed fails, and so does a listed one that is gone.
//
//   orv_layer_order <source folder> <allowance file>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>

namespace {

namespace fs = std::filesystem;

// The layers from the top down; a layer includes only layers further down
// this table (or its own).
struct Layer {
    const char* prefix;  // the folder under the source root
    int rank;
};
constexpr Layer kLayers[] = {
    {"program/", 9}, {"shell/", 8},       {"town/", 7},  {"camp/", 6},   {"field/", 5},
    {"battle/", 4},  {"event/story/", 3}, {"event/", 2}, {"world/", 1},  {"ui/", 1},
    {"engine/", 0},  {"edition/", -1},    {"platform/", -1},
};

// The stories and the events are played on the field: their scenes show and
// hide the field's view, set its markers and move the party, while the field
// starts them. Includes between these layers go either way.
const std::set<std::pair<std::string, std::string>> kSideways = {
    {"field/", "event/"}, {"event/", "field/"}, {"field/", "event/story/"}, {"event/story/", "field/"},
};

const Layer* LayerOf(const std::string& path) {
    for (const Layer& layer : kLayers)
        if (path.rfind(layer.prefix, 0) == 0) return &layer;
    return nullptr;
}

// The quoted header of an #include line, or "" for any other line.
std::string IncludedHeader(const std::string& line) {
    std::size_t i = line.find_first_not_of(" \t");
    if (i == std::string::npos || line[i] != '#') return std::string();
    i = line.find_first_not_of(" \t", i + 1);
    if (i == std::string::npos || line.compare(i, 7, "include") != 0) return std::string();
    i = line.find_first_not_of(" \t", i + 7);
    if (i == std::string::npos || line[i] != '"') return std::string();
    const std::size_t end = line.find('"', i + 1);
    return end == std::string::npos ? std::string() : line.substr(i + 1, end - i - 1);
}

std::set<std::pair<std::string, std::string>> ReadAllowance(const fs::path& file, bool& ok) {
    std::set<std::pair<std::string, std::string>> allowed;
    std::ifstream in(file);
    ok = static_cast<bool>(in);
    std::string line;
    while (std::getline(in, line)) {
        line = line.substr(0, line.find('#'));
        std::istringstream words(line);
        std::string from, to;
        if (words >> from >> to) allowed.insert({from, to});
    }
    return allowed;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: orv_layer_order <source folder> <allowance file>\n");
        return 2;
    }
    const fs::path root = argv[1];
    bool read = false;
    const auto allowed = ReadAllowance(argv[2], read);
    if (!read) {
        std::fprintf(stderr, "cannot read %s\n", argv[2]);
        return 2;
    }
    std::map<std::string, std::set<std::string>> upward;  // file -> headers
    std::set<std::pair<std::string, std::string>> seen;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
        const std::string file = fs::relative(entry.path(), root).generic_string();
        const Layer* from = LayerOf(file);
        if (from == nullptr) continue;
        std::ifstream in(entry.path());
        std::string line;
        while (std::getline(in, line)) {
            const std::string header = IncludedHeader(line);
            const Layer* to = header.empty() ? nullptr : LayerOf(header);
            if (to == nullptr || !fs::exists(root / header) || to->rank <= from->rank) continue;
            if (kSideways.count({from->prefix, to->prefix}) != 0) continue;
            if (allowed.count({file, header}) != 0) {
                seen.insert({file, header});
                continue;
            }
            upward[file].insert(header);
        }
    }
    int failures = 0;
    for (const auto& [file, headers] : upward)
        for (const std::string& header : headers) {
            std::printf("  up: %s includes %s\n", file.c_str(), header.c_str());
            ++failures;
        }
    for (const auto& pair : allowed)
        if (seen.count(pair) == 0) {
            std::printf("  gone: %s %s (take it off the allowance)\n", pair.first.c_str(), pair.second.c_str());
            ++failures;
        }
    std::printf("%d includes break the layer order\n", failures);
    return failures == 0 ? 0 : 1;
}
