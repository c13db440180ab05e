/*
 * Reads CHEMKIN transport data lines keyed by the first word of each line, parses one line into
 * TransportParameters in internal units, and gathers the parameters of every species in a
 * SpeciesSet. read() only stores raw lines; parse() runs when a species needs its line, so lines
 * of species that are not asked for are never checked. A species without data fails the whole call
 * with one error that lists all such species.
 */
#include "velkora/platform/input/ChemkinTransport.h"

#include <cmath>

#include <fmt/format.h>

#include "velkora/interface/VelkoraError.h"

namespace Velkora
{

// Blank and comment lines are skipped. The first line of a name is kept, and later lines of that
// name are remembered for find()'s warning.
size_t ChemkinTransport::read(const std::vector<InputLine>& lines, size_t begin)
{
    for (size_t i = begin; i < lines.size(); i++) {
        std::vector<Token> words = tokens(withoutComment(lines[i].text));
        if (words.empty()) {
            continue;
        }
        if (upperCase(words[0].text) == "END") {
            return i + 1;
        }
        const std::string& name = words[0].text;
        if (!m_entries.emplace(name, lines[i]).second) {
            m_repeats[name].push_back(lines[i]);
        }
    }
    return lines.size();
}

const InputLine* ChemkinTransport::find(const std::string& name) const
{
    auto it = m_entries.find(name);
    if (it == m_entries.end()) {
        return nullptr;
    }
    auto repeated = m_repeats.find(name);
    if (repeated != m_repeats.end()) {
        warnRepeated("transport", name, it->second.number, repeated->second);
    }
    return &it->second;
}

// Expects a line that holds at least its name, as read() stores it, followed by exactly six
// numbers.
TransportParameters ChemkinTransport::parse(const InputLine& line)
{
    std::vector<Token> words = tokens(withoutComment(line.text));
    static const char* const fields[] = {"geometry", "well depth", "collision diameter", "dipole moment",
                                         "polarizability", "rotational relaxation number"};
    double v[6];
    for (size_t f = 0; f < 6; f++) {
        // The reported column is the end of the last word.
        if (f + 1 >= words.size()) {
            const size_t end = words.back().column + words.back().text.size();
            inputError(line, end, fmt::format("the transport data of '{}' end before its {}", words[0].text,
                                              fields[f]));
        }
        const Token& t = words[f + 1];
        if (!parseNumber(t.text, v[f])) {
            inputError(line, t.column, fmt::format("malformed {} '{}' of '{}'", fields[f], t.text, words[0].text));
        }
        // Geometry must be 0, 1 or 2. Well depth and diameter must be positive; the last three may
        // be zero.
        const bool ok = f == 0   ? (v[f] == 0.0 || v[f] == 1.0 || v[f] == 2.0)
                        : f < 3 ? v[f] > 0.0
                                 : v[f] >= 0.0;
        if (!ok) {
            inputError(line, t.column,
                       fmt::format("the {} of '{}' must be {}, not {}", fields[f], words[0].text,
                                   f == 0 ? "0 (atom), 1 (linear) or 2 (nonlinear)"
                                   : f < 3 ? "positive"
                                           : "zero or positive",
                                   t.text));
        }
    }
    if (words.size() > 7) {
        inputError(line, words[7].column,
                   fmt::format("unexpected '{}' after the transport data of '{}'", words[7].text, words[0].text));
    }
    TransportParameters p;
    // Well depth is kept as given. Diameter, dipole and polarizability are scaled by the Angstrom,
    // Debye and CubicAngstrom constants.
    p.geometry = static_cast<int>(v[0]);
    p.wellDepth = v[1];
    p.diameter = v[2] * Angstrom;
    p.dipole = v[3] * Debye;
    p.polarizability = v[4] * CubicAngstrom;
    p.rotationalRelaxation = v[5];
    return p;
}

namespace
{
// Joins the names with ", ", as in "AR, HE".
[[noreturn]] void missing(const std::string& source, const std::vector<std::string>& names, size_t total)
{
    std::string list;
    for (const std::string& n : names) {
        list += (list.empty() ? "" : ", ") + n;
    }
    throw VelkoraError("ChemkinReader::read", "{}: no transport data for {} of the {} species: {}.", source,
                       names.size(), total, list);
}
} // namespace

std::vector<TransportParameters> parseTransportData(const std::string& name, const std::string& text,
                                                    const SpeciesSet& species)
{
    std::vector<InputLine> lines = splitLines(name, text);
    size_t begin = 0;
    // The file may begin with TRANS or TRANS ALL, and comments.
    for (; begin < lines.size(); begin++) {
        std::vector<Token> words = tokens(withoutComment(lines[begin].text));
        if (words.empty()) {
            continue;
        }
        const std::string w = upperCase(words[0].text);
        if (w == "TRAN" || w == "TRANS" || w == "TRANSPORT") {
            begin++;
        }
        break;
    }
    ChemkinTransport data;
    data.read(lines, begin);
    std::vector<TransportParameters> out;
    std::vector<std::string> absent;
    // The output follows the order of allSpecies(). Once any species lacks data, parsing stops and
    // only the missing names are collected, so the error lists every one of them.
    for (const Species& s : species.allSpecies()) {
        const InputLine* line = data.find(s.name);
        if (line == nullptr) {
            absent.push_back(s.name);
        } else if (absent.empty()) {
            out.push_back(ChemkinTransport::parse(*line));
        }
    }
    if (!absent.empty()) {
        missing(name, absent, species.nSpecies());
    }
    return out;
}

std::vector<TransportParameters> readTransportData(const std::string& path, const SpeciesSet& species)
{
    // The path names the data in messages.
    return parseTransportData(path, readFile(path, "transport data file"), species);
}

// Uses Species::transport as filled in by the mechanism reader, and fails in the same way for
// species without it.
std::vector<TransportParameters> transportDataOf(const SpeciesSet& species, const std::string& source)
{
    std::vector<TransportParameters> out;
    std::vector<std::string> absent;
    for (const Species& s : species.allSpecies()) {
        if (s.transport) {
            out.push_back(*s.transport);
        } else {
            absent.push_back(s.name);
        }
    }
    if (!absent.empty()) {
        missing(source, absent, species.nSpecies());
    }
    return out;
}

} // namespace Velkora
