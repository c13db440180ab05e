/*
 * Helpers that the CHEMKIN readers share. `readFile` loads a whole file and `splitLines` cuts it
 * into numbered lines that point back at the file name. `tokens` and `withoutComment` break a line
 * into words with 1-based columns, and `parseNumber` reads Fortran-style numbers. `inputError` and
 * `warnRepeated` report problems as "file, line, column".
 */
#include "velkora/platform/input/ChemkinInput.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include <fmt/format.h>

#include "velkora/interface/VelkoraError.h"
#include "velkora/platform/app/Logger.h"

namespace Velkora
{

std::vector<InputLine> splitLines(const std::string& file, const std::string& text)
{
    std::vector<InputLine> lines;
    size_t start = 0;
    int number = 1;
    // `<=` lets the last piece be handled. Text ending in a line break reaches `start == size` and
    // adds no empty final line: "a\nb" gives two lines, "a\n" gives one.
    while (start <= text.size()) {
        size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos) {
            if (start < text.size()) {
                lines.push_back({&file, number, text.substr(start)});
            }
            break;
        }
        lines.push_back({&file, number++, text.substr(start, end - start)});
        // "\r\n" is skipped as one line end so it does not yield an extra empty line; a lone '\r'
        // or '\n' counts once.
        start = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
    }
    return lines;
}

std::string readFile(const std::string& path, const char* what)
{
    // Binary mode keeps every '\r', so `splitLines` alone decides where lines end.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw VelkoraError("ChemkinReader::read", "Cannot open the {} '{}': {}.", what, path, std::strerror(errno));
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    if (in.bad()) {
        throw VelkoraError("ChemkinReader::read", "Cannot read the {} '{}'.", what, path);
    }
    return buffer.str();
}

void inputError(const InputLine& line, size_t column, const std::string& what)
{
    // A line without a file pointer is reported with an empty file name.
    const std::string& file = line.file ? *line.file : std::string();
    if (column > 0) {
        throw VelkoraError("ChemkinReader::read", "{}, line {}, column {}: {}.", file, line.number, column, what);
    }
    throw VelkoraError("ChemkinReader::read", "{}, line {}: {}.", file, line.number, what);
}

void warnRepeated(const char* what, const std::string& name, int used, const std::vector<InputLine>& repeats)
{
    for (const InputLine& again : repeats) {
        logWarning(fmt::format("{}, line {}: {} data for species '{}' given again; the entry of line {} is used.",
                               *again.file, again.number, what, name, used));
    }
}

bool parseNumber(const std::string& token, double& value)
{
    // Longer tokens are rejected outright; no number in an input file needs 64 characters.
    if (token.empty() || token.size() > 64) {
        return false;
    }
    std::string t = token;
    bool digits = false;
    for (char& c : t) {
        // The Fortran exponent letter becomes 'E' so `strtod` accepts it: "1.0D-3" is read as
        // "1.0E-3".
        if (c == 'd' || c == 'D') {
            c = 'E';
        }
        digits = digits || std::isdigit(static_cast<unsigned char>(c));
        // strtod also reads hexadecimal, "inf" and "nan": Fortran does not.
        if (!std::isdigit(static_cast<unsigned char>(c)) && c != '.' && c != 'e' && c != 'E' && c != '+' && c != '-') {
            return false;
        }
    }
    // Rejects tokens made only of signs, dots or exponent letters, such as "+", "." or "E".
    if (!digits) {
        return false;
    }
    char* end = nullptr;
    errno = 0;
    double v = std::strtod(t.c_str(), &end);
    // The whole token must be used and the value finite. "1.5.2" stops early at the second '.',
    // and "1E999" overflows, so both return false.
    if (end != t.c_str() + t.size() || !std::isfinite(v) || errno == ERANGE) {
        return false;
    }
    // `value` is written only on success; on any failure the caller's variable keeps its old
    // value.
    value = v;
    return true;
}

std::string upperCase(const std::string& text)
{
    std::string u = text;
    for (char& c : u) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return u;
}

std::vector<Token> tokens(const std::string& text)
{
    std::vector<Token> list;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) {
            i++;
        }
        size_t start = i;
        while (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i]))) {
            i++;
        }
        if (i > start) {
            // `start + 1` turns the 0-based index into the 1-based column that error messages use.
            list.push_back({text.substr(start, i - start), start + 1});
        }
    }
    return list;
}

std::string withoutComment(const std::string& text)
{
    // Everything from the first '!' on is dropped; there is no quoting, so a '!' can never be part
    // of data.
    size_t bang = text.find('!');
    return bang == std::string::npos ? text : text.substr(0, bang);
}

} // namespace Velkora
