/*
 * Reads a CHEMKIN mechanism, with an optional separate thermo file, into a `Mechanism`.
 * `Reader::read` first walks the mechanism lines section by section. It collects elements,
 * declared species, local THERMO and TRANS data, and each reaction as a `Pending` record;
 * auxiliary lines add to the latest of these. Next it reads the thermo file. `buildSpecies` then
 * joins the declarations with their thermo and transport data, and `finish` turns each `Pending`
 * into a `Reaction` with SI-scaled rates and checks its element balance. `checkDuplicates` runs
 * last. `EquationParser` splits equations against the known species, backtracking because species
 * names may contain '+'; `parseChemkinEquation` uses it for a single equation.
 */
#include "velkora/platform/input/ChemkinReader.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <unordered_map>

#include <fmt/format.h>

#include "velkora/interface/VelkoraError.h"
#include "velkora/platform/app/Logger.h"
#include "velkora/platform/input/ChemkinInput.h"
#include "velkora/platform/input/ChemkinThermo.h"
#include "velkora/platform/input/ChemkinTransport.h"
#include "velkora/platform/kinetics/EquationArrow.h"
#include "velkora/platform/kinetics/GasRate.h"
#include "velkora/platform/thermo/PhysicalConstants.h"

namespace Velkora
{

namespace
{

// `None` means no section is open; lines seen then are errors unless they start a section.
enum class Section { None, Elements, Species, Thermo, Transport, Reactions };

// Matches case-insensitively and accepts CHEMKIN's short forms, so "reac" and "Reactions" both
// give `Reactions`; any other word, "END" included, gives `None`.
Section sectionOf(const std::string& word)
{
    const std::string w = upperCase(word);
    if (w == "ELEM" || w == "ELEMENT" || w == "ELEMENTS") {
        return Section::Elements;
    }
    if (w == "SPEC" || w == "SPECIE" || w == "SPECIES") {
        return Section::Species;
    }
    if (w == "THER" || w == "THERMO") {
        return Section::Thermo;
    }
    if (w == "TRAN" || w == "TRANS" || w == "TRANSPORT") {
        return Section::Transport;
    }
    if (w == "REAC" || w == "REACTION" || w == "REACTIONS") {
        return Section::Reactions;
    }
    return Section::None;
}

//! One term of an equation.
struct Term
{
    std::string species;
    double coefficient;
};

//! A parsed equation.
struct Equation
{
    std::vector<Term> left, right;
    bool reversible = true;
    bool plusM = false;         //!< "+ M" on both sides
    std::string falloff;        //!< "M" or the collider of "(+...)", empty if none
};

//! An item of an auxiliary line: a word and, between slashes, its values.
struct Item
{
    std::string word;
    std::vector<Token> values;
    // True whenever a "/.../" follows the word, even an empty one. This tells "DUP" apart from
    // "DUP //".
    bool slashes = false;
    size_t column = 0;
};

//! A reaction as read, before its units are applied.
struct Pending
{
    // The reaction's own line; the messages for the equation and for balance and duplicate errors
    // point here.
    InputLine line;
    std::string written; //!< the equation as written, blanks dropped
    Equation eq;
    // Values exactly as written; `finish` applies the REACTIONS units and the concentration
    // scaling.
    double A = 0, b = 0, E = 0;
    bool low = false, high = false, troe = false, sri = false, rev = false, dup = false;
    double lowABE[3] = {0, 0, 0}, highABE[3] = {0, 0, 0}, revABE[3] = {0, 0, 0};
    // TROE has 3 or 4 values, SRI 3 or 5; only one of the two may be given, so they share this
    // vector.
    std::vector<double> blending;
    std::vector<std::array<double, 4>> plog; //!< P (atm), A, b, E
    // Keyed by species name; a later entry for the same species overwrites the earlier one.
    std::map<std::string, double> efficiencies, ford, rord;
    InputLine lastAux; //!< where errors of the auxiliary data point
};

bool isBlankChar(char c)
{
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

//! CHEMKIN's equations, read with the species a mechanism declares.
class EquationParser
{
public:
    // `known` decides what counts as a species: the reader passes its declared names,
    // `parseChemkinEquation` a `SpeciesSet` lookup.
    explicit EquationParser(std::function<bool(const std::string&)> known) : m_known(std::move(known)) {}


    // `eq` holds the equation with blanks removed, and `col[i]` is the 1-based source column of
    // `eq[i]`. Positions past the end map to one after the last column, so messages still point
    // into the line.
    Equation parse(const InputLine& line, const std::string& eq, const std::vector<size_t>& col)
    {
        auto at = [&](size_t i) { return i < col.size() ? col[i] : (col.empty() ? 1 : col.back() + 1); };
        const EquationArrow found = findEquationArrow(eq);
        if (found.second != EquationArrow::none) {
            inputError(line, at(found.second), fmt::format("a second arrow in '{}'", eq));
        }
        if (found.start == EquationArrow::none) {
            inputError(line, at(0), fmt::format("no arrow ('=', '<=>' or '=>') in '{}'", eq));
        }
        const size_t arrow = found.start, arrowLen = found.length;
        Equation result;
        result.reversible = found.reversible;
        std::string leftFalloff, rightFalloff;
        // Each side is parsed on its own. The third-body forms found on the two sides must then
        // agree.
        bool leftM = parseSide(line, eq, col, 0, arrow, result.left, leftFalloff, "reactants");
        bool rightM = parseSide(line, eq, col, arrow + arrowLen, eq.size(), result.right, rightFalloff, "products");
        // For example "H+O2+M=HO2" fails here, because 'M' appears only among the reactants.
        if (leftM != rightM) {
            inputError(line, at(0), fmt::format("the third body 'M' of '{}' must be on both sides", eq));
        }
        if (leftFalloff != rightFalloff) {
            inputError(line, at(0), fmt::format("the falloff third body of '{}' must be the same on both sides", eq));
        }
        // A plain "+M" and a falloff "(+...)" cannot both appear in one equation.
        if (leftM && !leftFalloff.empty()) {
            inputError(line, at(0), fmt::format("'{}' has both '+M' and a falloff third body", eq));
        }
        result.plusM = leftM;
        result.falloff = leftFalloff;
        return result;
    }

    // Parses eq[begin, end) into `terms`; returns whether "+M" was a term.
    bool parseSide(const InputLine& line, const std::string& eq, const std::vector<size_t>& col, size_t begin,
                   size_t end, std::vector<Term>& terms, std::string& falloff, const char* which)
    {
        auto at = [&](size_t i) { return i < col.size() ? col[i] : (col.empty() ? 1 : col.back() + 1); };
        std::string s = eq.substr(begin, end - begin);
        if (s.empty()) {
            inputError(line, at(begin), fmt::format("no {} in '{}'", which, eq));
        }
        // A falloff third body closes the side: "(+M)" or "(+SPECIES)".
        if (s.back() == ')') {
            // The `p > 0` test ends the search at the start of the string instead of calling
            // `rfind` with a wrapped position.
            for (size_t p = s.rfind("(+"); p != std::string::npos; p = p > 0 ? s.rfind("(+", p - 1) : std::string::npos) {
                std::string inner = s.substr(p + 2, s.size() - p - 3);
                if (inner == "M" || known(inner)) {
                    falloff = inner;
                    s.resize(p);
                    break;
                }
            }
        }
        if (s.empty()) {
            inputError(line, at(begin), fmt::format("no {} besides the third body in '{}'", which, eq));
        }
        // One flag per start position that has already failed to split, so the backtracking in
        // `terms_` never repeats that work.
        std::vector<char> failed(s.size() + 1, 0);
        bool plusM = false;
        std::vector<Term> found;
        // On failure, the code below looks for the most specific message before falling back to a
        // general one.
        if (!terms_(s, 0, found, plusM, failed)) {
            size_t open = s.rfind("(+");
            // Reached when "(+X)" closes the side but X was not taken as a collider, for example
            // an undeclared "(+AR)".
            if (falloff.empty() && open != std::string::npos && s.back() == ')') {
                inputError(line, at(begin + open + 2), fmt::format("undeclared falloff collider '{}' in '{}'",
                                                                   s.substr(open + 2, s.size() - open - 3), eq));
            }
            // Point at the first term that is no species.
            size_t start = 0;
            // Splits at each '+' to find the first term that is no species. Example: in "H+2XX"
            // the term "2XX" has coefficient digits `n = 1`, so the error points at "XX".
            while (true) {
                size_t plus = s.find('+', start);
                std::string term = s.substr(start, plus == std::string::npos ? std::string::npos : plus - start);
                if (term.empty()) {
                    inputError(line, at(begin + start), fmt::format("an empty term in '{}'", eq));
                }
                size_t n = 0;
                while (n < term.size() && (std::isdigit(static_cast<unsigned char>(term[n])) || term[n] == '.')) {
                    n++;
                }
                const std::string name = term.substr(n);
                if (name == "M" && n > 0) {
                    inputError(line, at(begin + start), fmt::format("the third body 'M' takes no coefficient in '{}'", eq));
                }
                // A term may be known as written (a name starting with digits) or after its
                // leading coefficient is stripped.
                if (!known(term) && !known(name) && name != "M") {
                    inputError(line, at(begin + start + (name.empty() ? 0 : n)),
                               fmt::format("undeclared species '{}' in '{}'", name.empty() ? term : name, eq));
                }
                if (plus == std::string::npos) {
                    break;
                }
                start = plus + 1;
            }
            // Every term looked valid, yet no split works; "M+M" is one case.
            inputError(line, at(begin), fmt::format("cannot read the {} of '{}'", which, eq));
        }
        // Repeated species on one side are merged: "H+H" gives one term H with coefficient 2.
        for (const Term& t : found) {
            auto same = std::find_if(terms.begin(), terms.end(), [&](const Term& u) { return u.species == t.species; });
            if (same != terms.end()) {
                same->coefficient += t.coefficient;
            } else {
                terms.push_back(t);
            }
        }
        return plusM;
    }

    // Splits s[start...] into terms: the longest species name (or "M") that
    // a '+' or the end follows, with an optional number before it, then the
    // rest in the same way; names may hold '+' themselves ("HCO+").
    bool terms_(const std::string& s, size_t start, std::vector<Term>& out, bool& plusM, std::vector<char>& failed)
    {
        if (start >= s.size() || failed[start]) {
            return false;
        }
        // Tries term ends from the longest first: the whole rest, then each '+' from the right. In
        // "HCO++O2" the end after "HCO+" matches a declared "HCO+", and "O2" is parsed as the
        // rest.
        for (size_t q = s.size(); q > start; q--) {
            if (q != s.size() && s[q] != '+') {
                continue;
            }
            std::string term = s.substr(start, q - start);
            size_t n = 0;
            while (n < term.size() && (std::isdigit(static_cast<unsigned char>(term[n])) || term[n] == '.')) {
                n++;
            }
            struct Option
            {
                std::string name;
                double coefficient;
                bool ok;
            };
            // There are two readings of a term: the whole text as a name, which covers names that
            // start with digits, or leading digits and dots as a coefficient, such as "2H2O" read
            // as 2 × "H2O".
            Option options[2] = {{term, 1.0, true}, {term.substr(n), 1.0, n > 0 && n < term.size()}};
            if (options[1].ok) {
                // The coefficient must parse and be positive, so "0H" and "1..2H" are not read as
                // coefficient plus name.
                options[1].ok = parseNumber(term.substr(0, n), options[1].coefficient) && options[1].coefficient > 0.0;
            }
            for (const Option& o : options) {
                if (!o.ok) {
                    continue;
                }
                // 'M' counts only as the whole term, so "2M" is never a third body.
                bool isM = o.name == "M" && &o == &options[0];
                if (!isM && !known(o.name)) {
                    continue;
                }
                std::vector<Term> rest;
                bool restM = false;
                // A candidate counts only if the rest also splits; otherwise the loop moves on to
                // a shorter term.
                if (q != s.size() && !terms_(s, q + 1, rest, restM, failed)) {
                    continue;
                }
                // This rejects 'M' twice on one side.
                if (isM && restM) {
                    continue; // "M" twice on one side
                }
                out.clear();
                if (!isM) {
                    out.push_back({o.name, o.coefficient});
                }
                out.insert(out.end(), rest.begin(), rest.end());
                plusM = isM || restM;
                return true;
            }
        }
        // No candidate worked from `start`; the flag stops other paths from trying it again.
        failed[start] = 1;
        return false;
    }

private:
    bool known(const std::string& name) const { return m_known(name); }

    std::function<bool(const std::string&)> m_known;
};

class Reader
{
public:
    // A null `thermoText` means there is no separate thermo file.
    Reader(std::string mechanismName, std::string mechanismText, std::string thermoName, const std::string* thermoText)
        : m_mechName(std::move(mechanismName)), m_thermoName(std::move(thermoName))
    {
        // The lines keep a pointer to the member `m_mechName`, not to the moved-from parameter, so
        // they stay valid as long as the Reader lives.
        m_mechLines = splitLines(m_mechName, mechanismText);
        if (thermoText) {
            m_thermoLines = splitLines(m_thermoName, *thermoText);
            m_haveThermoFile = true;
        }
    }

    // The order matters. Species need both thermo sources, `finish` needs the species for its
    // balance check, and `checkDuplicates` relies on `reactions[i]` matching `m_pending[i]`.
    std::shared_ptr<Mechanism> read()
    {
        readMechanism();
        if (m_haveThermoFile) {
            readThermoFile();
        }
        auto species = buildSpecies();
        std::vector<std::shared_ptr<Reaction>> reactions;
        reactions.reserve(m_pending.size());
        for (const Pending& p : m_pending) {
            reactions.push_back(finish(p, *species));
        }
        checkDuplicates(reactions);
        std::string source = m_haveThermoFile ? m_mechName + " with " + m_thermoName : m_mechName;
        return std::make_shared<Mechanism>(species, std::move(reactions), source);
    }

private:
    // ---- sections -------------------------------------------------------

    void readMechanism()
    {
        Section section = Section::None;
        // A SPECIES keyword must come before REACTIONS, even if it declares nothing.
        bool sawSpecies = false;
        for (size_t i = 0; i < m_mechLines.size(); i++) {
            const InputLine& line = m_mechLines[i];
            const std::string code = withoutComment(line.text);
            std::vector<Token> words = tokens(code);
            if (words.empty()) {
                continue;
            }
            // Section keywords are recognised only as the first word of a line.
            Section keyword = sectionOf(words[0].text);
            if (keyword != Section::None) {
                section = keyword;
                if (section == Section::Species) {
                    sawSpecies = true;
                }
                if (section == Section::Thermo) {
                    for (size_t w = 1; w < words.size(); w++) {
                        if (upperCase(words[w].text) != "ALL") {
                            inputError(line, words[w].column, fmt::format("unknown word '{}' after THERMO", words[w].text));
                        }
                    }
                    // The section reader returns the index of the first line it did not consume.
                    // Setting `i` to one less makes the loop's `i++` resume exactly there.
                    i = m_localThermo.read(m_mechLines, i + 1) - 1;
                    // After THERMO or TRANS no section is open, so the next content needs its own
                    // keyword.
                    section = Section::None;
                    continue;
                }
                if (section == Section::Transport) {
                    for (size_t w = 1; w < words.size(); w++) {
                        if (upperCase(words[w].text) != "ALL") {
                            inputError(line, words[w].column,
                                       fmt::format("unknown word '{}' after {}", words[w].text, words[0].text));
                        }
                    }
                    i = m_transport.read(m_mechLines, i + 1) - 1;
                    section = Section::None;
                    continue;
                }
                if (section == Section::Reactions) {
                    if (!sawSpecies) {
                        inputError(line, words[0].column, "REACTIONS before SPECIES");
                    }
                    // The rest of the REACTIONS line holds units, not a reaction.
                    readUnits(line, words);
                    continue;
                }
                // The remaining words are content of the new section, as in "SPECIES H2 O2".
                words.erase(words.begin());
            } else if (upperCase(words[0].text) == "END" && section != Section::Reactions) {
                section = Section::None;
                continue;
            }
            switch (section) {
            case Section::Elements:
                // An element line may end its section with END partway through.
                if (readElements(line, code, words)) {
                    section = Section::None;
                }
                break;
            case Section::Species:
                for (const Token& t : words) {
                    // END ends the species list; any words after it on the line are ignored.
                    if (upperCase(t.text) == "END") {
                        section = Section::None;
                        break;
                    }
                    declareSpecies(line, t);
                }
                break;
            case Section::Reactions:
                if (upperCase(words[0].text) == "END") {
                    section = Section::None;
                } else {
                    readReactionLine(line, code, words);
                }
                break;
            // Only `None` reaches here, because THERMO and TRANS lines `continue` above.
            default:
                inputError(line, words[0].column,
                           fmt::format("'{}' outside a section (ELEMENTS, SPECIES, THERMO, TRANS, REACTIONS)", words[0].text));
            }
        }
    }

    // Returns whether END closed the section.
    bool readElements(const InputLine& line, const std::string& code, const std::vector<Token>& words)
    {
        if (words.empty()) {
            return false;
        }
        // Scans the raw code from the first word's column so that weights written with blanks,
        // such as "C / 12.011 /", are found between the slashes.
        size_t pos = words[0].column - 1;
        while (pos < code.size()) {
            while (pos < code.size() && isBlankChar(code[pos])) {
                pos++;
            }
            if (pos >= code.size()) {
                break;
            }
            size_t start = pos;
            // A symbol stops at a blank or a '/', so "C/12.011/" gives "C".
            while (pos < code.size() && !isBlankChar(code[pos]) && code[pos] != '/') {
                pos++;
            }
            std::string symbol = code.substr(start, pos - start);
            while (pos < code.size() && isBlankChar(code[pos])) {
                pos++;
            }
            double weight = -1.0;
            if (pos < code.size() && code[pos] == '/') {
                size_t close = code.find('/', pos + 1);
                if (close == std::string::npos) {
                    inputError(line, pos + 1, fmt::format("the atomic weight of '{}' lacks its closing '/'", symbol));
                }
                std::vector<Token> inside = tokens(code.substr(pos + 1, close - pos - 1));
                if (inside.size() != 1 || !parseNumber(inside[0].text, weight) || !(weight > 0.0)) {
                    inputError(line, pos + 2, fmt::format("malformed atomic weight of '{}'", symbol));
                }
                // The weight as written is scaled by 1e-3, so "/2.014/" becomes 0.002014.
                weight *= 1e-3;
                pos = close + 1;
            }
            if (symbol.empty()) {
                inputError(line, start + 1, "an atomic weight without an element");
            }
            if (upperCase(symbol) == "END") {
                return true;
            }
            // -1 marks "no weight given". The standard table is then asked, and a negative answer
            // means the symbol is unknown.
            if (weight < 0.0) {
                weight = standardAtomicWeight(symbol);
                if (weight < 0.0) {
                    inputError(line, start + 1,
                               fmt::format("unknown element '{}': give its atomic weight as {}/weight/", symbol, symbol));
                }
            }
            // The first declaration wins; a repeat still has to carry a well-formed weight,
            // because the check comes after parsing it.
            if (m_elements.elementIndex(symbol) != SpeciesSet::npos) {
                logWarning(fmt::format("{}, line {}: element '{}' is declared again; ignored.",
                                            *line.file, line.number, symbol));
                continue;
            }
            m_elements.addElement({symbol, weight});
        }
        return false;
    }

    void declareSpecies(const InputLine& line, const Token& t)
    {
        // Names are compared exactly, without changing case; the first declaration wins.
        if (m_declaredIndex.count(t.text)) {
            logWarning(fmt::format("{}, line {}: species '{}' is declared again; ignored.", *line.file,
                                        line.number, t.text));
            return;
        }
        // Declaration order becomes the species order in `buildSpecies`.
        m_declaredIndex.emplace(t.text, m_declared.size());
        m_declared.push_back({t.text, line, t.column});
    }

    void readUnits(const InputLine& line, const std::vector<Token>& words)
    {
        // `m_energy` turns E into Ea/R in kelvins, and `m_molecules` decides how A is scaled. Both
        // are read only in `finish`, after every line, so the last REACTIONS line's units apply to
        // all reactions.
        for (size_t w = 1; w < words.size(); w++) {
            const std::string u = upperCase(words[w].text);
            if (u == "CAL/MOLE") {
                m_energy = Calorie / GasConstant;
            } else if (u == "KCAL/MOLE") {
                m_energy = 1e3 * Calorie / GasConstant;
            } else if (u == "JOULES/MOLE") {
                m_energy = 1.0 / GasConstant;
            } else if (u == "KJOULES/MOLE") {
                m_energy = 1e3 / GasConstant;
            } else if (u == "KELVINS") {
                m_energy = 1.0;
            } else if (u == "EVOLTS") {
                m_energy = ElementaryCharge / Boltzmann;
            } else if (u == "MOLES") {
                m_molecules = false;
            } else if (u == "MOLECULES") {
                m_molecules = true;
            } else {
                inputError(line, words[w].column, fmt::format("unknown units '{}' on the REACTIONS line", words[w].text));
            }
        }
    }

    void readThermoFile()
    {
        size_t i = 0;
        // The file may begin with THERMO or THERMO ALL, and comments.
        for (; i < m_thermoLines.size(); i++) {
            std::vector<Token> words = tokens(withoutComment(m_thermoLines[i].text));
            if (words.empty()) {
                continue;
            }
            // Only the first nonblank line is checked for a THERMO keyword; otherwise the data
            // starts there.
            if (sectionOf(words[0].text) == Section::Thermo) {
                i++;
            }
            break;
        }
        m_fileThermo.read(m_thermoLines, i);
    }

    // ---- reactions --------------------------------------------------------

    void readReactionLine(const InputLine& line, const std::string& code, const std::vector<Token>& words)
    {
        // Any '=' outside a comment marks an equation, since every CHEMKIN arrow contains one;
        // other lines carry auxiliary data.
        if (code.find('=') != std::string::npos) {
            readReaction(line, words);
        } else {
            readAuxiliary(line, code);
        }
    }

    void readReaction(const InputLine& line, const std::vector<Token>& words)
    {
        // An equation plus A, b and E. The column given is the one just after the last token.
        if (words.size() < 4) {
            inputError(line, words.back().column + words.back().text.size(),
                       "a reaction needs its equation and three numbers, A, b and E");
        }
        Pending p;
        p.line = line;
        p.lastAux = line;
        // A, b and E are always the last three tokens; the equation may be spread over any number
        // of tokens before them.
        double* abe[3] = {&p.A, &p.b, &p.E};
        for (size_t k = 0; k < 3; k++) {
            const Token& t = words[words.size() - 3 + k];
            if (!parseNumber(t.text, *abe[k])) {
                inputError(line, t.column, fmt::format("malformed number '{}'", t.text));
            }
        }
        std::string equation;
        std::vector<size_t> columns;
        // The equation tokens are joined without blanks, and each character's source column is
        // kept. For example "H + O2" becomes "H+O2" with columns 1, 3, 5, 6.
        for (size_t w = 0; w + 3 < words.size(); w++) {
            for (size_t c = 0; c < words[w].text.size(); c++) {
                equation += words[w].text[c];
                columns.push_back(words[w].column + c);
            }
        }
        p.written = equation;
        // Only species declared by the lines read so far count as known.
        p.eq = EquationParser([this](const std::string& name) { return m_declaredIndex.count(name) != 0; })
                   .parse(line, equation, columns);
        m_pending.push_back(std::move(p));
    }

    std::vector<Item> items(const InputLine& line, const std::string& code)
    {
        std::vector<Item> list;
        size_t pos = 0;
        while (true) {
            while (pos < code.size() && isBlankChar(code[pos])) {
                pos++;
            }
            if (pos >= code.size()) {
                break;
            }
            Item item;
            item.column = pos + 1;
            size_t start = pos;
            while (pos < code.size() && !isBlankChar(code[pos]) && code[pos] != '/') {
                pos++;
            }
            item.word = code.substr(start, pos - start);
            size_t after = pos;
            while (after < code.size() && isBlankChar(code[after])) {
                after++;
            }
            if (after < code.size() && code[after] == '/') {
                size_t close = code.find('/', after + 1);
                if (close == std::string::npos) {
                    inputError(line, after + 1, fmt::format("the values of '{}' lack their closing '/'", item.word));
                }
                // Token columns are relative to the text inside the slashes. Adding `after + 1`
                // makes them columns of the whole line.
                for (Token t : tokens(code.substr(after + 1, close - after - 1))) {
                    t.column += after + 1;
                    item.values.push_back(t);
                }
                item.slashes = true;
                pos = close + 1;
            }
            // A line that starts with '/' leaves the word empty.
            if (item.word.empty()) {
                inputError(line, item.column, "values between slashes without a keyword or species before them");
            }
            list.push_back(std::move(item));
        }
        return list;
    }

    // `counts` lists the numbers of values allowed, for example {3, 4} for TROE; the message joins
    // them as "3 or 4".
    std::vector<double> numbers(const InputLine& line, const Item& item, std::initializer_list<size_t> counts)
    {
        if (std::find(counts.begin(), counts.end(), item.values.size()) == counts.end()) {
            std::string expected;
            for (size_t c : counts) {
                expected += (expected.empty() ? "" : " or ") + std::to_string(c);
            }
            inputError(line, item.column,
                       fmt::format("{} takes {} values, not {}", upperCase(item.word), expected, item.values.size()));
        }
        std::vector<double> v(item.values.size());
        for (size_t k = 0; k < v.size(); k++) {
            if (!parseNumber(item.values[k].text, v[k])) {
                inputError(line, item.values[k].column, fmt::format("malformed number '{}'", item.values[k].text));
            }
        }
        return v;
    }

    void readAuxiliary(const InputLine& line, const std::string& code)
    {
        for (const Item& item : items(line, code)) {
            const std::string key = upperCase(item.word);
            if (m_pending.empty()) {
                inputError(line, item.column, fmt::format("'{}' before the first reaction", item.word));
            }
            Pending& p = m_pending.back();
            // Errors found later in `finish` point at the last auxiliary line of the reaction.
            p.lastAux = line;
            // These keywords are recognised so that they give "not supported" rather than "unknown
            // keyword".
            static const std::set<std::string> unsupported = {"LT",   "RLT",  "TDEP", "XSMI", "MOME",  "EXCI",
                                                              "JAN",  "FIT1", "HV",   "CHEB", "TCHEB", "PCHEB",
                                                              "UNITS", "USRPROG", "EIGEN"};
            if (key == "DUP" || key == "DUPLICATE") {
                if (item.slashes) {
                    inputError(line, item.column, "DUPLICATE takes no values");
                }
                p.dup = true;
            } else if (!item.slashes && !unsupported.count(key)) {
                inputError(line, item.column, fmt::format("unknown keyword '{}'", item.word));
            } else if (key == "LOW" || key == "HIGH" || key == "REV") {
                bool& flag = key == "LOW" ? p.low : key == "HIGH" ? p.high : p.rev;
                double* abe = key == "LOW" ? p.lowABE : key == "HIGH" ? p.highABE : p.revABE;
                if (flag) {
                    inputError(line, item.column, fmt::format("{} given twice for one reaction", key));
                }
                std::vector<double> v = numbers(line, item, {3});
                std::copy(v.begin(), v.end(), abe);
                flag = true;
            } else if (key == "TROE" || key == "SRI") {
                if (p.troe || p.sri) {
                    inputError(line, item.column, "TROE or SRI given twice for one reaction");
                }
                // TROE and SRI share `blending`, so only one of them is allowed per reaction.
                p.blending = key == "TROE" ? numbers(line, item, {3, 4}) : numbers(line, item, {3, 5});
                (key == "TROE" ? p.troe : p.sri) = true;
            } else if (key == "PLOG") {
                std::vector<double> v = numbers(line, item, {4});
                if (!(v[0] > 0.0)) {
                    inputError(line, item.values[0].column, fmt::format("the PLOG pressure must be positive, not {}", v[0]));
                }
                // Each PLOG item adds one pressure; `finish` sorts them.
                p.plog.push_back({v[0], v[1], v[2], v[3]});
            } else if (key == "FORD" || key == "RORD") {
                if (item.values.size() != 2) {
                    inputError(line, item.column, fmt::format("{} takes a species and an order", key));
                }
                requireDeclared(line, item.values[0]);
                double order = 0.0;
                // An order of 0 is accepted. For FORD it later removes the species from the rate
                // law.
                if (!parseNumber(item.values[1].text, order) || order < 0.0) {
                    inputError(line, item.values[1].column, fmt::format("malformed order '{}'", item.values[1].text));
                }
                (key == "FORD" ? p.ford : p.rord)[item.values[0].text] = order;
            } else if (unsupported.count(key)) {
                inputError(line, item.column, fmt::format("keyword '{}' is not supported", item.word));
            } else {
                // An efficiency: SPECIES/value/.
                if (!m_declaredIndex.count(item.word)) {
                    inputError(line, item.column, fmt::format("unknown keyword or undeclared species '{}'", item.word));
                }
                if (item.values.size() != 1) {
                    inputError(line, item.column, fmt::format("the efficiency of '{}' takes one value", item.word));
                }
                double e = 0.0;
                // An efficiency of 0 is allowed and drops that species as a collider.
                if (!parseNumber(item.values[0].text, e) || e < 0.0) {
                    inputError(line, item.values[0].column,
                               fmt::format("malformed efficiency '{}'", item.values[0].text));
                }
                p.efficiencies[item.word] = e;
            }
        }
    }

    void requireDeclared(const InputLine& line, const Token& t)
    {
        if (!m_declaredIndex.count(t.text)) {
            inputError(line, t.column, fmt::format("undeclared species '{}'", t.text));
        }
    }

    // ---- equations --------------------------------------------------------

    // ---- species ----------------------------------------------------------

    std::shared_ptr<SpeciesSet> buildSpecies()
    {
        auto set = std::make_shared<SpeciesSet>(m_elements);
        for (const Declared& d : m_declared) {
            // Thermo data given in the mechanism takes precedence over the thermo file.
            const ChemkinThermo::Entry* entry = m_localThermo.find(d.name);
            const ChemkinThermo* source = &m_localThermo;
            if (!entry) {
                entry = m_fileThermo.find(d.name);
                source = &m_fileThermo;
            }
            if (!entry) {
                inputError(d.line, d.column, fmt::format("species '{}' has no thermo data{}", d.name,
                                                         m_haveThermoFile ? " in " + m_thermoName + " or the mechanism"
                                                                          : " (no thermo file was given)"));
            }
            Species species = source->toSpecies(*entry, m_elements);
            if (const InputLine* transport = m_transport.find(d.name)) {
                // Transport data is optional; a species without it is built without any.
                species.transport = ChemkinTransport::parse(*transport);
            }
            set->addSpecies(std::move(species));
        }
        if (set->nSpecies() == 0) {
            throw VelkoraError("ChemkinReader::read", "{}: the mechanism declares no species.", m_mechName);
        }
        return set;
    }

    // ---- reactions, finished ----------------------------------------------

    double aFactor(double order) const
    {
        // cm^3 (or cm^3/molecule) to m^3/mol, per power of concentration.
        const double perConcentration = m_molecules ? 1e-6 * Avogadro : 1e-6;
        // Scales A by one factor per power of concentration beyond the first. For order 2 in moles
        // the factor is 1e-6 (cm^3 to m^3); for order 3 it is 1e-12; first-order rates are
        // unchanged.
        return std::pow(perConcentration, order - 1.0);
    }

    std::shared_ptr<Reaction> finish(const Pending& p, const SpeciesSet& species)
    {
        const InputLine& aux = p.lastAux;
        auto rxn = std::make_shared<Reaction>();
        auto rate = std::make_shared<GasRate>();
        rxn->m_reversible = p.eq.reversible;
        for (const Term& t : p.eq.left) {
            rxn->m_reactants[t.species] += t.coefficient;
        }
        for (const Term& t : p.eq.right) {
            rxn->m_products[t.species] += t.coefficient;
        }
        // Orders default to the reactant coefficients. FORD overrides them, and a FORD for a
        // species that is not a reactant sets the allow flag.
        rxn->m_orders = rxn->m_reactants;
        for (const auto& [name, order] : p.ford) {
            if (!rxn->m_reactants.count(name)) {
                rxn->m_allowNonreactantOrders = true;
            }
            rxn->m_orders[name] = order;
        }
        // Orders of 0 are dropped, so FORD /X 0/ removes X from the rate law.
        for (auto it = rxn->m_orders.begin(); it != rxn->m_orders.end();) {
            it = it->second == 0.0 ? rxn->m_orders.erase(it) : std::next(it);
        }
        const bool falloff = !p.eq.falloff.empty();
        if (p.eq.plusM || falloff) {
            auto tb = std::make_shared<ThirdBody>();
            tb->m_inParentheses = falloff;
            // A named collider, as in "(+N2)", means only that species collides, with efficiency 1
            // and all others 0; explicit efficiencies then conflict.
            if (falloff && p.eq.falloff != "M") {
                tb->m_name = p.eq.falloff;
                tb->m_defaultEfficiency = 0.0;
                tb->m_efficiencies[p.eq.falloff] = 1.0;
                if (!p.efficiencies.empty()) {
                    inputError(aux, 0, fmt::format("efficiencies given for '{}', whose collider is {}", p.written,
                                                   p.eq.falloff));
                }
            } else {
                tb->m_efficiencies = p.efficiencies;
            }
            rxn->m_thirdBody = tb;
        } else if (!p.efficiencies.empty()) {
            inputError(aux, 0, fmt::format("efficiencies given for '{}', which has no third body", p.written));
        }

        // The overall order, FORD included, sets how A is scaled below.
        double order = 0.0;
        for (const auto& [name, o] : rxn->m_orders) {
            order += o;
        }
        if (p.low && p.high) {
            inputError(aux, 0, fmt::format("'{}' has both LOW and HIGH", p.written));
        }
        if ((p.low || p.high) && !falloff) {
            inputError(aux, 0, fmt::format("{} given for '{}', which has no falloff third body '(+M)'",
                                           p.low ? "LOW" : "HIGH", p.written));
        }
        if (falloff && !p.low && !p.high) {
            inputError(p.line, 0, fmt::format("the falloff reaction '{}' needs LOW or HIGH", p.written));
        }
        if ((p.troe || p.sri) && !falloff) {
            inputError(aux, 0, fmt::format("{} given for '{}', which is not a falloff reaction",
                                           p.troe ? "TROE" : "SRI", p.written));
        }
        if (!p.plog.empty() && (falloff || p.eq.plusM)) {
            inputError(aux, 0, fmt::format("PLOG given for '{}', which has a third body", p.written));
        }
        if (p.rev && !p.eq.reversible) {
            inputError(aux, 0, fmt::format("REV given for the irreversible reaction '{}'", p.written));
        }
        if (p.rev && (falloff || !p.plog.empty())) {
            inputError(aux, 0, fmt::format("REV is not supported for the pressure-dependent reaction '{}'", p.written));
        }
        if (!p.rord.empty() && !p.eq.reversible) {
            inputError(aux, 0, fmt::format("RORD given for the irreversible reaction '{}'", p.written));
        }
        // A is scaled for `n` powers of concentration, b is kept, and E is converted with
        // `m_energy`.
        auto arrhenius = [&](const double* abe, double n) {
            return Arrhenius{abe[0] * aFactor(n), abe[1], abe[2] * m_energy};
        };
        const double mainABE[3] = {p.A, p.b, p.E};
        // In a falloff reaction the main rate is the high-pressure limit, and LOW carries one more
        // concentration, [M]. For H+O2(+M) the main A scales by 1e-6 and LOW's by 1e-12; HIGH
        // below is the mirror case.
        if (p.low) {
            rate->kind = GasRate::Falloff;
            rate->rate = arrhenius(mainABE, order);
            rate->low = arrhenius(p.lowABE, order + 1.0);
        } else if (p.high) {
            rate->kind = GasRate::ChemicallyActivated;
            rate->rate = arrhenius(mainABE, order + 1.0);
            rate->high = arrhenius(p.highABE, order);
        } else if (!p.plog.empty()) {
            rate->kind = GasRate::Plog;
            rate->rate = arrhenius(mainABE, order);
            // Sorted by rising pressure; the stable sort keeps equal pressures in input order.
            // `&e[1]` points at that entry's A, b and E.
            std::vector<std::array<double, 4>> sorted = p.plog;
            std::stable_sort(sorted.begin(), sorted.end(),
                             [](const std::array<double, 4>& a, const std::array<double, 4>& b) { return a[0] < b[0]; });
            for (const auto& e : sorted) {
                rate->plog.push_back({e[0] * OneAtm, arrhenius(&e[1], order)});
            }
        } else {
            rate->kind = GasRate::Elementary;
            // "+M" adds the third-body concentration to the order.
            rate->rate = arrhenius(mainABE, order + (p.eq.plusM ? 1.0 : 0.0));
        }
        if (p.troe) {
            rate->blending = GasRate::Troe;
        } else if (p.sri) {
            rate->blending = GasRate::Sri;
        }
        rate->parameters = p.blending;
        // TROE and SRI always have at least three values, so indices 1 and 2 exist.
        if (p.troe && (p.blending[1] == 0.0 || p.blending[2] == 0.0)) {
            inputError(aux, 0, fmt::format("TROE's T*** and T* of '{}' must not be 0", p.written));
        }
        if (p.sri && p.blending[2] == 0.0) {
            inputError(aux, 0, fmt::format("SRI's c of '{}' must not be 0", p.written));
        }
        // The reverse orders are the product coefficients with RORD applied; unlike FORD, an RORD
        // of 0 stays in the map.
        if (p.rev) {
            double reverseOrder = 0.0;
            Composition reverse = rxn->m_products;
            for (const auto& [name, o] : p.rord) {
                reverse[name] = o;
            }
            for (const auto& [name, o] : reverse) {
                reverseOrder += o;
            }
            rate->hasReverse = true;
            rate->reverse = arrhenius(p.revABE, reverseOrder + (p.eq.plusM ? 1.0 : 0.0));
        }
        rate->reverseOrders = p.rord;
        rate->duplicate = p.dup;
        rxn->m_rate = rate;
        // The rate units follow the overall order including "+M"; order 2 gives exponents 3, -1
        // and -1 in the slots set here.
        const double unitOrder = order + (p.eq.plusM ? 1.0 : 0.0);
        rxn->m_rateUnits = Units(0.0, 3.0 * (unitOrder - 1.0), -1.0, 0.0, 0.0, 1.0 - unitOrder, 0.0);
        rxn->m_input["equation"] = p.written;
        rxn->m_input["file"] = *p.line.file;
        rxn->m_input["line"] = p.line.number;
        rxn->m_input.m_line = p.line.number;
        checkBalance(p, *rxn, species);
        return rxn;
    }

    void checkBalance(const Pending& p, const Reaction& rxn, const SpeciesSet& species)
    {
        // Each element is checked separately, with a tolerance of 1e-9 of the larger side but
        // never below 1e-9 atoms.
        for (size_t m = 0; m < species.nElements(); m++) {
            double left = 0.0, right = 0.0;
            for (const auto& [name, nu] : rxn.m_reactants) {
                left += nu * species.atoms(species.speciesIndex(name), m);
            }
            for (const auto& [name, nu] : rxn.m_products) {
                right += nu * species.atoms(species.speciesIndex(name), m);
            }
            if (std::abs(left - right) > 1e-9 * std::max({1.0, left, right})) {
                inputError(p.line, 0,
                           fmt::format("the reaction '{}' does not balance: element {} has {} atoms among the "
                                       "reactants and {} among the products",
                                       p.written, species.element(m).symbol, left, right));
            }
        }
    }

    static std::string sideKey(const Composition& side)
    {
        std::string key;
        for (const auto& [name, nu] : side) {
            key += fmt::format("{}*{};", nu, name);
        }
        return key;
    }

    // Keys are built from the reactants, the products and the third-body form, so "+M", "(+M)" and
    // "(+N2)" differ. Each reaction is compared with all earlier ones.
    void checkDuplicates(const std::vector<std::shared_ptr<Reaction>>& reactions)
    {
        // The same reactants, products and third body: CHEMKIN's duplicates.
        std::unordered_map<std::string, size_t> seen;
        std::vector<bool> hasTwin(reactions.size(), false);
        for (size_t i = 0; i < reactions.size(); i++) {
            const Reaction& r = *reactions[i];
            std::string body = r.m_thirdBody ? (r.m_thirdBody->m_inParentheses ? "(+" : "+") + r.m_thirdBody->m_name : "";
            std::string forward = sideKey(r.m_reactants) + ">" + sideKey(r.m_products) + body;
            std::string backward = sideKey(r.m_products) + ">" + sideKey(r.m_reactants) + body;
            // A reversible reaction also matches its reverse. An irreversible one checks only its
            // forward key, but that key can still match the reversed key of an earlier reversible
            // reaction.
            for (const std::string* key : {&forward, &backward}) {
                if (key == &backward && !r.m_reversible) {
                    continue;
                }
                auto it = seen.find(*key);
                if (it == seen.end()) {
                    continue;
                }
                const size_t j = it->second;
                hasTwin[i] = hasTwin[j] = true;
                const bool dupI = static_cast<const GasRate&>(*r.m_rate).duplicate;
                const bool dupJ = static_cast<const GasRate&>(*reactions[j]->m_rate).duplicate;
                if (!dupI || !dupJ) {
                    // `reactions` is built in `m_pending` order, so index `i` names the same
                    // reaction in both.
                    const Pending& p = m_pending[i];
                    inputError(p.line, 0, fmt::format("the reaction '{}' repeats the one of line {}; mark both DUPLICATE",
                                                      p.written, m_pending[j].line.number));
                }
            }
            // `emplace` keeps the first index for a key, so later repeats are reported against the
            // earliest reaction.
            seen.emplace(forward, i);
            if (r.m_reversible) {
                seen.emplace(backward, i);
            }
        }
        for (size_t i = 0; i < reactions.size(); i++) {
            // A DUPLICATE mark without a matching reaction only warns.
            if (static_cast<const GasRate&>(*reactions[i]->m_rate).duplicate && !hasTwin[i]) {
                const Pending& p = m_pending[i];
                logWarning(fmt::format("{}, line {}: the reaction '{}' is marked DUPLICATE but has no "
                                            "duplicate.",
                                            *p.line.file, p.line.number, p.written));
            }
        }
    }

    // Where a species was declared, for the error when it has no thermo data.
    struct Declared
    {
        std::string name;
        InputLine line;
        size_t column;
    };

    std::string m_mechName, m_thermoName;
    std::vector<InputLine> m_mechLines, m_thermoLines;
    bool m_haveThermoFile = false;
    // Holds only the declared elements; `buildSpecies` starts each species set from it.
    SpeciesSet m_elements;
    std::vector<Declared> m_declared;
    std::unordered_map<std::string, size_t> m_declaredIndex;
    ChemkinThermo m_localThermo, m_fileThermo;
    ChemkinTransport m_transport; //!< the mechanism's TRANS section
    double m_energy = Calorie / GasConstant; //!< to Ea/R, K
    // True after MOLECULES: A is per molecule and gets Avogadro's number in `aFactor`.
    bool m_molecules = false;
    // Reactions in input order; `finish` and `checkDuplicates` both rely on that order.
    std::vector<Pending> m_pending;
};

} // namespace

// Parses one equation against an existing species set and returns its stoichiometry and third body
// only; no rate is set, and a named falloff collider keeps its name.
std::shared_ptr<Reaction> parseChemkinEquation(const std::string& equation, const SpeciesSet& species)
{
    // Static so that the line's file pointer stays valid for any error it raises.
    static const std::string name = "equation";
    InputLine line{&name, 1, equation};
    std::string text;
    std::vector<size_t> columns;
    // Blanks are dropped and each kept character's column is recorded, as in `readReaction`.
    for (size_t c = 0; c < equation.size(); c++) {
        if (!isBlankChar(equation[c])) {
            text += equation[c];
            columns.push_back(c + 1);
        }
    }
    Equation eq = EquationParser([&](const std::string& s) { return species.speciesIndex(s) != SpeciesSet::npos; })
                      .parse(line, text, columns);
    auto rxn = std::make_shared<Reaction>();
    rxn->m_reversible = eq.reversible;
    for (const Term& t : eq.left) {
        rxn->m_reactants[t.species] += t.coefficient;
    }
    for (const Term& t : eq.right) {
        rxn->m_products[t.species] += t.coefficient;
    }
    rxn->m_orders = rxn->m_reactants;
    if (eq.plusM || !eq.falloff.empty()) {
        rxn->m_thirdBody = std::make_shared<ThirdBody>();
        rxn->m_thirdBody->m_inParentheses = !eq.falloff.empty();
        if (!eq.falloff.empty()) {
            rxn->m_thirdBody->m_name = eq.falloff;
        }
    }
    return rxn;
}

std::shared_ptr<Mechanism> parseChemkin(const std::string& mechanismName, const std::string& mechanismText,
                                        const std::string& thermoName, const std::string* thermoText)
{
    Reader reader(mechanismName, mechanismText, thermoName, thermoText);
    return reader.read();
}

std::shared_ptr<Mechanism> readChemkin(const std::string& mechanismFile, const std::string& thermoFile)
{
    std::string mechanism = readFile(mechanismFile, "mechanism file");
    // An empty thermo file name means no thermo file; every species then needs THERMO data in the
    // mechanism.
    if (thermoFile.empty()) {
        return parseChemkin(mechanismFile, mechanism, "", nullptr);
    }
    std::string thermo = readFile(thermoFile, "thermo file");
    return parseChemkin(mechanismFile, mechanism, thermoFile, &thermo);
}

} // namespace Velkora
