// Checks the order of the layers, from the program down to the engine: a file
// may include its own layer, the layers below it, and the other side of a
// named sideways pair. Every other include that goes up must be listed in the
// allowance file (one "file header" pair a line, paths relative to the source
// folder, '#' starts a comment); the list may only shrink, so an include that
// goes up and is not listed fails, and so does a listed one that is gone.
//
// Calls go up without an include too: a function declared in a header of
// one layer and defined only in layers above it binds the lower layer to the
// higher one at link time. Each such function must be listed in the calls
// file ("header function" a line, the function with its namespaces, as
// gen::Draw); the list may only shrink, as the includes' does. The check
// reads the source, not the objects: it knows free functions declared at
// namespace scope and the bodies that define them (a body in an anonymous
// namespace or a static one defines nothing another file can call).
//
//   orv_layer_order <source folder> <includes allowance> <calls allowance>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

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

// --- calls that go up --------------------------------------------------------

bool IsWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// The file's tokens: words (names, keywords, numbers), "::" and single
// punctuation characters. Comments, string and character literals (raw ones
// too) and preprocessor lines are left out.
std::vector<std::string> Tokens(const std::string& text) {
    std::vector<std::string> tokens;
    bool lineStart = true;
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (c == '\n') {
            lineStart = true;
            ++i;
        } else if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
        } else if (c == '#' && lineStart) {
            while (i < text.size() && text[i] != '\n') i += text[i] == '\\' ? 2 : 1;
        } else if (text.compare(i, 2, "//") == 0) {
            while (i < text.size() && text[i] != '\n') ++i;
        } else if (text.compare(i, 2, "/*") == 0) {
            const std::size_t end = text.find("*/", i + 2);
            i = end == std::string::npos ? text.size() : end + 2;
        } else if (c == 'R' && i + 1 < text.size() && text[i + 1] == '"' && (i == 0 || !IsWordChar(text[i - 1]))) {
            const std::size_t open = text.find('(', i + 2);
            if (open == std::string::npos) break;
            const std::string close = ")" + text.substr(i + 2, open - i - 2) + '"';
            const std::size_t end = text.find(close, open);
            i = end == std::string::npos ? text.size() : end + close.size();
        } else if (c == '"' || c == '\'') {
            for (++i; i < text.size() && text[i] != c && text[i] != '\n'; ++i)
                if (text[i] == '\\') ++i;
            ++i;
        } else if (IsWordChar(c)) {
            std::size_t end = i;
            // A quote inside a number is a digit separator (1'000).
            while (end < text.size() && (IsWordChar(text[end]) || (text[end] == '\'' && std::isdigit(static_cast<unsigned char>(c)))))
                ++end;
            tokens.push_back(text.substr(i, end - i));
            i = end;
            lineStart = false;
            continue;
        } else if (text.compare(i, 2, "::") == 0) {
            tokens.emplace_back("::");
            i += 2;
        } else {
            tokens.emplace_back(1, c);
            ++i;
        }
        if (c != '\n' && !std::isspace(static_cast<unsigned char>(c))) lineStart = false;
    }
    return tokens;
}

// The function a statement at namespace scope declares or, ended by a body,
// defines: its name with the qualifiers written before it ("gen::Draw"), or
// "" when the statement is none (a type, a variable, an alias). `local` is
// set for a static function.
std::string FunctionOf(const std::vector<std::string>& statement, bool& local) {
    std::size_t i = 0;
    while (i < statement.size() && statement[i] == "template") {
        int depth = 0;
        for (++i; i < statement.size(); ++i) {
            if (statement[i] == "<") ++depth;
            else if (statement[i] == ">" && --depth == 0) break;
        }
        ++i;
    }
    if (i >= statement.size()) return std::string();
    static const std::set<std::string> kNotFunctions = {"class", "struct", "union",         "enum",
                                                         "typedef", "using", "friend", "static_assert", "concept"};
    if (kNotFunctions.count(statement[i]) != 0) return std::string();
    local = false;
    std::size_t open = i;
    for (; open < statement.size() && statement[open] != "("; ++open) {
        if (statement[open] == "=") return std::string();  // a variable, maybe of a lambda
        if (statement[open] == "static") local = true;
    }
    if (open >= statement.size() || open == i) return std::string();
    static const std::set<std::string> kKeywords = {"void",   "bool",     "char",     "int",      "short",
                                                     "long",   "unsigned", "signed",   "float",    "double",
                                                     "auto",   "decltype", "alignas",  "sizeof",   "noexcept",
                                                     "operator", "__attribute__"};
    std::string name = statement[open - 1];
    if (!IsWordChar(name[0]) || std::isdigit(static_cast<unsigned char>(name[0])) || kKeywords.count(name) != 0 ||
        (open >= 2 && statement[open - 2] == "operator"))
        return std::string();
    for (std::size_t q = open - 1; q >= i + 2 && statement[q - 1] == "::" && IsWordChar(statement[q - 2][0]); q -= 2)
        name = statement[q - 2] + "::" + name;
    return name;
}

// An extern "C" block on the namespace stack: it names no namespace.
const std::string kLinkageBlock = "extern";

struct Functions {
    std::map<std::string, std::set<std::string>> declared;  // function -> headers
    std::map<std::string, std::set<std::string>> defined;   // function -> files
};

// A parenthesis of the statement is still open.
bool Unclosed(const std::vector<std::string>& statement) {
    int depth = 0;
    for (const std::string& token : statement) depth += token == "(" ? 1 : token == ")" ? -1 : 0;
    return depth > 0;
}

// Reads the free functions a file declares (a header) and defines.
void ReadFunctions(const std::string& file, const std::string& text, Functions& functions) {
    const std::vector<std::string> tokens = Tokens(text);
    const bool header = file.size() > 2 && file.compare(file.size() - 2, 2, ".h") == 0;
    // The namespaces the scan is in; "" for an anonymous one.
    std::vector<std::string> namespaces;
    std::vector<std::string> statement;
    const auto qualified = [&](const std::string& name, bool& local) {
        std::string prefix;
        for (const std::string& space : namespaces) {
            if (space.empty()) local = true;
            else if (space != kLinkageBlock) prefix += space + "::";
        }
        return prefix + name;
    };
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const std::string& token = tokens[i];
        if (token == ";") {
            bool local = false;
            const std::string name = FunctionOf(statement, local);
            if (header && !name.empty()) {
                const std::string full = qualified(name, local);
                if (!local) functions.declared[full].insert(file);
            }
            statement.clear();
        } else if (token == "{" && Unclosed(statement)) {
            // A braced value inside parentheses (a default argument, an
            // argument): part of the statement.
            for (int depth = 1; depth > 0 && ++i < tokens.size();) {
                if (tokens[i] == "{") ++depth;
                else if (tokens[i] == "}") --depth;
            }
            statement.emplace_back("{}");
        } else if (token == "{") {
            std::size_t n = 0;
            while (n < statement.size() && (statement[n] == "inline" || statement[n] == "export")) ++n;
            if (n < statement.size() && statement[n] == "namespace") {
                std::string space;
                for (++n; n < statement.size(); ++n) space += statement[n];
                namespaces.push_back(space);
            } else if (statement.size() == 1 && statement[0] == "extern") {
                namespaces.emplace_back(kLinkageBlock);
            } else {
                bool local = false;
                const std::string name = FunctionOf(statement, local);
                if (!name.empty()) {
                    const std::string full = qualified(name, local);
                    if (!local) functions.defined[full].insert(file);
                }
                // The body (of a function, a type or an initialiser) is passed over.
                for (int depth = 1; depth > 0 && ++i < tokens.size();) {
                    if (tokens[i] == "{") ++depth;
                    else if (tokens[i] == "}") --depth;
                }
            }
            statement.clear();
        } else if (token == "}") {
            if (!namespaces.empty()) namespaces.pop_back();
            statement.clear();
        } else {
            statement.push_back(token);
        }
    }
}

// The functions declared in a layer's header and defined only in layers above
// it (not across a sideways pair): "header function" -> where defined.
std::map<std::pair<std::string, std::string>, std::set<std::string>> UpwardCalls(const Functions& functions) {
    std::map<std::pair<std::string, std::string>, std::set<std::string>> calls;
    for (const auto& [function, headers] : functions.declared) {
        const auto definitions = functions.defined.find(function);
        if (definitions == functions.defined.end()) continue;
        for (const std::string& header : headers) {
            const Layer* from = LayerOf(header);
            if (from == nullptr) continue;
            bool up = true;
            for (const std::string& file : definitions->second) {
                const Layer* to = LayerOf(file);
                up = up && to != nullptr && to->rank > from->rank && kSideways.count({from->prefix, to->prefix}) == 0;
            }
            if (up) calls[{header, function}] = definitions->second;
        }
    }
    return calls;
}

std::string Joined(const std::set<std::string>& files) {
    std::string text;
    for (const std::string& file : files) text += (text.empty() ? "" : ", ") + file;
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: orv_layer_order <source folder> <includes allowance> <calls allowance>\n");
        return 2;
    }
    const fs::path root = argv[1];
    bool read = false, readCalls = false;
    const auto allowed = ReadAllowance(argv[2], read);
    const auto allowedCalls = ReadAllowance(argv[3], readCalls);
    if (!read || !readCalls) {
        std::fprintf(stderr, "cannot read %s\n", read ? argv[3] : argv[2]);
        return 2;
    }
    std::map<std::string, std::set<std::string>> upward;  // file -> headers
    std::set<std::pair<std::string, std::string>> seen;
    Functions functions;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
        const std::string file = fs::relative(entry.path(), root).generic_string();
        const Layer* from = LayerOf(file);
        if (from == nullptr) continue;
        std::ifstream in(entry.path());
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ReadFunctions(file, text, functions);
        std::istringstream lines(text);
        std::string line;
        while (std::getline(lines, line)) {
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
    const auto calls = UpwardCalls(functions);
    int callFailures = 0;
    for (const auto& [call, files] : calls)
        if (allowedCalls.count(call) == 0) {
            std::printf("  up: %s declares %s, defined above it in %s\n", call.first.c_str(), call.second.c_str(),
                        Joined(files).c_str());
            ++callFailures;
        }
    for (const auto& call : allowedCalls)
        if (calls.count(call) == 0) {
            std::printf("  gone: %s %s (take it off the calls' list)\n", call.first.c_str(), call.second.c_str());
            ++callFailures;
        }
    std::printf("%d calls break the layer order (%zu go up)\n", callFailures, calls.size());
    return failures == 0 && callFailures == 0 ? 0 : 1;
}
