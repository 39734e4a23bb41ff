// Lists the constexpr names that two files of a source tree define with the
// same value, and fails when there is one: a code the game names belongs in
// one header that every user includes, so that a change to it cannot miss a
// copy. A leading "k" before a capital letter is not part of the name
// (kLeftButton and LeftButton are one name); integer literals compare by value
// (0x20 and 32 are one value). The same name with different values in
// different files (a local kRows) is fine, and so is a repeat in one file.
//
//   orv_duplicate_constants <folder>
#include <cctype>
#include <cstring>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

bool IsIdentChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// The text with comments blanked and, when `literals` is set, the insides of
// string and character literals too, so that neither can start or end a
// declaration. Both keep every character where it was.
std::string Blanked(const std::string& text, bool literals) {
    std::string out = text;
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (out[i] == '/' && i + 1 < out.size() && out[i + 1] == '/') {
            while (i < out.size() && out[i] != '\n') out[i++] = ' ';
        } else if (out[i] == '/' && i + 1 < out.size() && out[i + 1] == '*') {
            while (i < out.size() && !(out[i] == '*' && i + 1 < out.size() && out[i + 1] == '/')) {
                if (out[i] != '\n') out[i] = ' ';
                ++i;
            }
            if (i + 1 < out.size()) out[i] = out[i + 1] = ' ', ++i;
        } else if (out[i] == '"' || (out[i] == '\'' && !(i > 0 && std::isxdigit(static_cast<unsigned char>(out[i - 1]))))) {
            // A quote after a hex digit is a digit separator (1'000), not a literal.
            const char quote = out[i];
            for (++i; i < out.size() && out[i] != quote && out[i] != '\n'; ++i) {
                if (out[i] == '\\' && i + 1 < out.size()) {
                    if (literals) out[i] = '@';
                    ++i;
                }
                if (literals) out[i] = '@';
            }
        }
    }
    return out;
}

std::string WithoutSpaces(const std::string& text) {
    std::string out;
    for (char c : text)
        if (!std::isspace(static_cast<unsigned char>(c))) out += c;
    return out;
}

// A plain integer literal (decimal or hex, any suffix) as its decimal value.
std::string NormalValue(const std::string& value) {
    std::size_t end = value.size();
    while (end > 0 && std::strchr("uUlL", value[end - 1]) != nullptr) --end;
    const std::string digits = value.substr(0, end);
    if (digits.empty()) return value;
    const bool hex = digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X');
    for (std::size_t i = hex ? 2 : 0; i < digits.size(); ++i)
        if (!(hex ? std::isxdigit(static_cast<unsigned char>(digits[i])) : std::isdigit(static_cast<unsigned char>(digits[i]))))
            return value;
    return std::to_string(std::stoull(digits, nullptr, hex ? 16 : 10));
}

struct Definition {
    std::string name;
    std::string value;
};

// Splits a declaration "Type A = 1, B{2}" into its declarators; nothing when it
// declares a function or is not a variable at all. `shape` is the declaration
// with its literals blanked, `text` the same one with them.
std::vector<Definition> Declarators(const std::string& shape, const std::string& text) {
    std::vector<std::pair<std::size_t, std::size_t>> parts;  // [begin, end) of each
    int depth = 0;
    std::size_t begin = 0;
    for (std::size_t i = 0; i < shape.size(); ++i) {
        const char c = shape[i];
        if (c == '(' || c == '[' || c == '{') ++depth;
        if (c == ')' || c == ']' || c == '}') --depth;
        if (c == ',' && depth == 0) {
            parts.emplace_back(begin, i);
            begin = i + 1;
        }
    }
    parts.emplace_back(begin, shape.size());

    std::vector<Definition> out;
    for (const auto& [from, to] : parts) {
        const std::string p = shape.substr(from, to - from);
        // The name is the identifier just before the first '=', '{' or '['.
        const std::size_t stop = p.find_first_of("={[(");
        if (stop == std::string::npos || p[stop] == '(') break;  // a function, or no value
        std::size_t end = stop;
        while (end > 0 && std::isspace(static_cast<unsigned char>(p[end - 1]))) --end;
        std::size_t start = end;
        while (start > 0 && IsIdentChar(p[start - 1])) --start;
        if (start == end || std::isdigit(static_cast<unsigned char>(p[start]))) break;
        std::string name = p.substr(start, end - start);
        if (name.size() > 1 && name[0] == 'k' && std::isupper(static_cast<unsigned char>(name[1])))
            name.erase(0, 1);
        const std::size_t valueAt = p[stop] == '=' ? stop + 1 : p[stop] == '[' ? end : stop;
        const std::string value = WithoutSpaces(text.substr(from + valueAt, to - from - valueAt));
        if (value.empty()) continue;
        out.push_back({name, NormalValue(value)});
    }
    return out;
}

std::vector<Definition> Definitions(const std::string& raw) {
    const std::string text = Blanked(raw, false);
    const std::string shape = Blanked(raw, true);
    std::vector<Definition> out;
    const std::string word = "constexpr";
    for (std::size_t at = shape.find(word); at != std::string::npos; at = shape.find(word, at + 1)) {
        const bool whole = (at == 0 || !IsIdentChar(shape[at - 1])) &&
                           (at + word.size() >= shape.size() || !IsIdentChar(shape[at + word.size()]));
        if (!whole) continue;
        // The declaration runs to the ';' outside brackets.
        int depth = 0;
        std::size_t end = at + word.size();
        for (; end < shape.size(); ++end) {
            const char c = shape[end];
            if (c == '(' || c == '[' || c == '{') ++depth;
            if (c == ')' || c == ']' || c == '}') {
                if (--depth < 0) break;
            }
            if (c == ';' && depth == 0) break;
        }
        if (end >= shape.size() || shape[end] != ';') continue;
        const std::size_t from = at + word.size();
        for (Definition& d : Declarators(shape.substr(from, end - from), text.substr(from, end - from)))
            out.push_back(std::move(d));
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: orv_duplicate_constants <folder>\n");
        return 2;
    }
    const fs::path root = argv[1];
    std::vector<fs::path> files;
    std::error_code error;
    for (fs::recursive_directory_iterator it(root, error), end; !error && it != end; it.increment(error)) {
        const fs::path& path = it->path();
        if (it->is_regular_file() && (path.extension() == ".h" || path.extension() == ".cpp")) files.push_back(path);
    }
    if (error || files.empty()) {
        std::fprintf(stderr, "orv_duplicate_constants: no sources under %s\n", argv[1]);
        return 2;
    }

    std::map<std::pair<std::string, std::string>, std::set<std::string>> where;
    for (const fs::path& path : files) {
        std::ifstream in(path, std::ios::binary);
        const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        const std::string relative = path.lexically_relative(root).generic_string();
        for (const Definition& d : Definitions(text)) where[{d.name, d.value}].insert(relative);
    }

    int count = 0;
    for (const auto& [definition, names] : where) {
        if (names.size() < 2) continue;
        ++count;
        std::printf("  %s = %s:", definition.first.c_str(), definition.second.c_str());
        const char* separator = " ";
        for (const std::string& file : names) {
            std::printf("%s%s", separator, file.c_str());
            separator = ", ";
        }
        std::printf("\n");
    }
    if (count > 0) {
        std::printf("%d constants are defined with the same value in more than one file; define each once "
                    "in the header of the family it belongs to\n",
                    count);
        return 1;
    }
    return 0;
}
