/*
 * Reads CHEMKIN thermo data into four-line entries keyed by species name, then turns one entry
 * into a Species with its element composition and a two-range NASA polynomial. read() scans from a
 * given line, takes an optional global temperature range line first, and collects entries until
 * END. The first entry of a name is kept and later ones are only remembered, so that find() can
 * warn about them when that name is looked up. toSpecies() falls back on the global temperatures
 * set by read(), so read() should run first.
 */
#include "velkora/platform/input/ChemkinThermo.h"

#include <cctype>

#include <fmt/format.h>

#include "velkora/platform/app/stringUtils.h"

namespace Velkora
{

namespace
{

// True for an empty string too.
bool blankText(const std::string& s)
{
    for (char c : s) {
        if (!std::isspace(static_cast<unsigned char>(c))) {
            return false;
        }
    }
    return true;
}

// True only when the first non-blank character is '!', so an empty or all-blank line gives false.
bool isComment(const std::string& s)
{
    for (char c : s) {
        if (!std::isspace(static_cast<unsigned char>(c))) {
            return c == '!';
        }
    }
    return false;
}

// Columns [begin, end) clipped to the string's length; empty when the line ends before `begin`.
std::string field(const std::string& s, size_t begin, size_t end)
{
    if (begin >= s.size()) {
        return std::string();
    }
    return s.substr(begin, std::min(end, s.size()) - begin);
}

// The number of columns [begin, end) of `line`, or `fallback` where they are
// blank; throws for anything else.
double number(const InputLine& line, size_t begin, size_t end, double fallback, const char* what)
{
    std::string text = trim(field(line.text, begin, end));
    if (text.empty()) {
        return fallback;
    }
    double v = 0.0;
    if (!parseNumber(text, v)) {
        // Columns in messages are 1-based, hence begin + 1.
        inputError(line, begin + 1, fmt::format("malformed {} '{}'", what, text));
    }
    return v;
}

} // namespace

// Returns the index just past END, or lines.size() when no END follows.
size_t ChemkinThermo::read(const std::vector<InputLine>& lines, size_t begin)
{
    size_t i = begin;
    // Only the first line that is neither blank nor a comment may be the range line.
    bool first = true;
    while (i < lines.size()) {
        const InputLine& line = lines[i];
        if (blankText(line.text) || isComment(line.text)) {
            i++;
            continue;
        }
        std::vector<Token> words = tokens(withoutComment(line.text));
        if (!words.empty() && upperCase(words[0].text) == "END") {
            return i + 1;
        }
        if (first) {
            first = false;
            // The global range line: "low mid high", no entry.
            double t[3];
            // A range line has exactly three words and fewer than 80 columns, and all three must
            // be numbers; otherwise the line is read as the first line of an entry. For example,
            // "300.0 1000.0 5000.0" sets the global range.
            bool range = words.size() == 3 && line.text.size() < 80;
            for (size_t j = 0; range && j < 3; j++) {
                range = parseNumber(words[j].text, t[j]);
            }
            if (range) {
                // The negated test also refuses NaN.
                if (!(t[0] > 0.0 && t[0] < t[1] && t[1] < t[2])) {
                    inputError(line, 0, fmt::format("the global temperatures must rise, low < mid < high, not {} {} {}",
                                                    t[0], t[1], t[2]));
                }
                m_tLow = t[0];
                m_tMid = t[1];
                m_tHigh = t[2];
                i++;
                continue;
            }
        }
        Entry entry;
        // The name is the first word of columns 1-18, so "CH4   L 8/88" gives "CH4".
        std::string name = trim(field(line.text, 0, 18));
        size_t blank = name.find_first_of(" \t");
        entry.name = name.substr(0, blank);
        if (entry.name.empty()) {
            inputError(line, 1, "a thermo entry without a species name in columns 1-18");
        }
        entry.lines[0] = line;
        // The next three lines are taken as the entry as they are, even when blank.
        for (int j = 1; j < 4; j++) {
            if (i + j >= lines.size()) {
                inputError(line, 0, fmt::format("the thermo entry of '{}' ends before its 4 lines", entry.name));
            }
            const InputLine& next = lines[i + j];
            // A digit in column 80 must be the line's number, '2' to '4'; a blank or any other
            // character there passes.
            if (next.text.size() >= 80 && std::isdigit(static_cast<unsigned char>(next.text[79])) &&
                next.text[79] != static_cast<char>('1' + j)) {
                inputError(next, 80, fmt::format("line {} of the thermo entry of '{}' expected", j + 1, entry.name));
            }
            entry.lines[j] = next;
        }
        // A repeat still takes its four lines, but only its first line is kept, for the warning.
        auto found = m_entries.find(entry.name);
        if (found == m_entries.end()) {
            m_entries.emplace(entry.name, std::move(entry));
        } else {
            m_repeats[entry.name].push_back(line);
        }
        i += 4;
    }
    return i;
}

// Warns on every call for a repeated name. The pointer stays valid while m_entries is unchanged.
const ChemkinThermo::Entry* ChemkinThermo::find(const std::string& name) const
{
    auto it = m_entries.find(name);
    if (it == m_entries.end()) {
        return nullptr;
    }
    auto repeated = m_repeats.find(name);
    if (repeated != m_repeats.end()) {
        warnRepeated("thermo", name, it->second.lines[0].number, repeated->second);
    }
    return &it->second;
}

Species ChemkinThermo::toSpecies(const Entry& entry, const SpeciesSet& elements) const
{
    const InputLine& head = entry.lines[0];
    const std::string& text = head.text;
    Species s;
    s.name = entry.name;

    // The middle temperature may run past column 73 into the fifth element
    // field: it is the number that starts from column 66.
    size_t p = 65;
    // Skips blanks from column 66 and stops at the next blank or at column 78.
    while (p < text.size() && p < 78 && std::isspace(static_cast<unsigned char>(text[p]))) {
        p++;
    }
    size_t q = p;
    while (q < text.size() && q < 78 && !std::isspace(static_cast<unsigned char>(text[q]))) {
        q++;
    }
    // A blank field keeps the global middle temperature.
    double tMid = m_tMid;
    if (q > p) {
        std::string mid = text.substr(p, q - p);
        if (!parseNumber(mid, tMid)) {
            inputError(head, p + 1, fmt::format("malformed middle temperature '{}' of '{}'", mid, s.name));
        }
    }
    // Each element field is a 2-column symbol and a 3-column count at columns 25, 30, 35 and 40.
    // The fifth field, at column 74, is read only when the middle temperature ends by column 73.
    // For example, "1000.00" from column 66 ends at 72 and allows it, but "1000.000000" ends at 76
    // and does not.
    std::vector<size_t> fields = {24, 29, 34, 39};
    if (q <= 73) {
        fields.push_back(73);
    }
    for (size_t f : fields) {
        std::string symbol = trim(field(text, f, f + 2));
        std::string count = trim(field(text, f + 2, f + 5));
        double n = 0.0;
        // Blank counts and zero counts are skipped, whatever symbol they carry.
        if (count.empty()) {
            continue;
        }
        if (!parseNumber(count, n)) {
            inputError(head, f + 3, fmt::format("malformed element count '{}' of '{}'", count, s.name));
        }
        if (n == 0.0) {
            continue;
        }
        // A symbol that starts with a digit means the count has no symbol of its own.
        if (symbol.empty() || std::isdigit(static_cast<unsigned char>(symbol[0]))) {
            inputError(head, f + 1, fmt::format("no element symbol for the count '{}' of '{}'", count, s.name));
        }
        size_t m = elements.elementIndex(symbol);
        if (m == SpeciesSet::npos) {
            inputError(head, f + 1, fmt::format("species '{}' contains element '{}', which ELEMENTS does not declare",
                                                s.name, symbol));
        }
        // The same symbol in two fields adds up its counts.
        s.composition[m] += n;
    }
    // Empty when every count was blank or zero.
    if (s.composition.empty()) {
        inputError(head, 25, fmt::format("species '{}' has no elements", s.name));
    }
    // Columns 46-55 and 56-65; where they are blank, the global values apply.
    double tLow = number(head, 45, 55, m_tLow, "low temperature");
    double tHigh = number(head, 55, 65, m_tHigh, "high temperature");
    if (!(tLow > 0.0 && tLow < tMid && tMid < tHigh)) {
        inputError(head, 46, fmt::format("the temperatures of '{}' must rise, low < mid < high, not {} {} {}", s.name,
                                         tLow, tMid, tHigh));
    }
    double a[15];
    int n = 0;
    for (int j = 1; j < 4; j++) {
        for (int f = 0; f < (j < 3 ? 5 : 4); f++) {
            a[n++] = number(entry.lines[j], 15 * f, 15 * f + 15, 0.0, "coefficient");
        }
    }
    // The first seven belong to the upper range and the next seven to the lower. They are passed
    // low first.
    NasaPolynomial::Coefficients high{a[0], a[1], a[2], a[3], a[4], a[5], a[6]};
    NasaPolynomial::Coefficients low{a[7], a[8], a[9], a[10], a[11], a[12], a[13]};
    s.thermo = NasaPolynomial(tLow, tMid, tHigh, low, high);
    return s;
}

} // namespace Velkora
