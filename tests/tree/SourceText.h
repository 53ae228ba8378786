#pragma once

// Reading the sources as text for the checks of the tree: the code with its
// comments, literals and preprocessor lines blanked, cut into tokens.

#include <cctype>
#include <string>
#include <vector>

namespace sourcetext {

struct Token
{
    std::string text;
    int line = 0;
};

// The code with comments, string and character literals and preprocessor
// lines replaced by spaces (line breaks kept, so lines still count).
inline std::string BlankNonCode(const std::string& text)
{
    std::string out = text;
    size_t i = 0;
    bool lineStart = true;
    auto blank = [&](size_t from, size_t to) {
        for (size_t k = from; k < to && k < out.size(); ++k)
            if (out[k] != '\n')
                out[k] = ' ';
    };
    while (i < out.size()) {
        const char c = out[i];
        if (c == '\n') {
            lineStart = true;
            ++i;
            continue;
        }
        if (lineStart && c == '#') {
            size_t end = i;
            while (end < out.size() && !(out[end] == '\n' && out[end - 1] != '\\'))
                ++end;
            blank(i, end);
            i = end;
            continue;
        }
        if (!std::isspace(static_cast<unsigned char>(c)))
            lineStart = false;
        if (c == '/' && i + 1 < out.size() && out[i + 1] == '/') {
            size_t end = out.find('\n', i);
            end = end == std::string::npos ? out.size() : end;
            blank(i, end);
            i = end;
        } else if (c == '/' && i + 1 < out.size() && out[i + 1] == '*') {
            size_t end = out.find("*/", i + 2);
            end = end == std::string::npos ? out.size() : end + 2;
            blank(i, end);
            i = end;
        } else if (c == '"' || (c == '\'' && !(i > 0 && std::isxdigit(static_cast<unsigned char>(out[i - 1]))))) {
            // A quote after a digit is a digit separator (1'000), not a literal.
            size_t end = i + 1;
            while (end < out.size() && out[end] != c && out[end] != '\n')
                end += out[end] == '\\' ? 2 : 1;
            blank(i, end + 1);
            i = end + 1;
        } else {
            ++i;
        }
    }
    return out;
}

inline std::vector<Token> Tokenize(const std::string& code)
{
    std::vector<Token> tokens;
    int line = 1;
    for (size_t i = 0; i < code.size();) {
        const unsigned char c = static_cast<unsigned char>(code[i]);
        if (c == '\n') {
            ++line;
            ++i;
        } else if (std::isspace(c)) {
            ++i;
        } else if (std::isalnum(c) || c == '_') {
            size_t end = i;
            while (end < code.size() && (std::isalnum(static_cast<unsigned char>(code[end])) || code[end] == '_'))
                ++end;
            tokens.push_back({code.substr(i, end - i), line});
            i = end;
        } else if (c == ':' && i + 1 < code.size() && code[i + 1] == ':') {
            tokens.push_back({"::", line});
            i += 2;
        } else {
            tokens.push_back({std::string(1, static_cast<char>(c)), line});
            ++i;
        }
    }
    return tokens;
}

inline bool IsIdentifier(const std::string& text)
{
    return !text.empty() && (std::isalpha(static_cast<unsigned char>(text[0])) || text[0] == '_');
}

}  // namespace sourcetext
