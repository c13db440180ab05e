//! @file ChemkinTransport.h
//! CHEMKIN transport data: the lines of a transport data base, as a file of
//! its own or a mechanism's TRANS section.
#ifndef VELKORA_PLATFORM_INPUT_CHEMKINTRANSPORT_H
#define VELKORA_PLATFORM_INPUT_CHEMKINTRANSPORT_H

#include <string>
#include <unordered_map>
#include <vector>

#include "velkora/platform/input/ChemkinInput.h"
#include "velkora/platform/thermo/Species.h"

namespace Velkora
{

//! The entries of one source of transport data, kept as lines until a
//! species asks for its own, so that the entries of the hundreds of species
//! a data base holds beyond a mechanism's are never converted (nor can fail
//! the load).
//!
//! The format of the CHEMKIN transport data base (R. J. Kee, G. Dixon-Lewis,
//! J. Warnatz, M. E. Coltrin and J. A. Miller, SAND86-8246, 1986), one line
//! per species, blank-separated: the name, the geometry (0 atom, 1 linear,
//! 2 nonlinear), the Lennard-Jones well depth over Boltzmann's constant (K),
//! the collision diameter (Angstrom), the dipole moment (Debye), the
//! polarizability (cubic Angstrom) and the rotational relaxation number at
//! 298 K; anything after '!' is a comment. A line is an entry when its first
//! word is a species asked for: data bases carry free text and species of
//! other mechanisms, both skipped. A species given twice keeps its first
//! entry; using it writes a warning to the log naming both lines.
class ChemkinTransport
{
public:
    //! Keeps the lines from `lines[begin]` on, up to a line "END" or the end.
    //! Returns the index after the END line (or the size).
    size_t read(const std::vector<InputLine>& lines, size_t begin);

    //! The entry (first line) of `name`, or null.
    const InputLine* find(const std::string& name) const;
    size_t size() const { return m_entries.size(); }

    //! The parameters of `line`, in SI units. Throws, pointing into the
    //! line, for a missing or malformed number, a geometry other than 0, 1
    //! or 2, a well depth or diameter that is not positive, or a dipole,
    //! polarizability or relaxation number that is negative.
    static TransportParameters parse(const InputLine& line);

private:
    std::unordered_map<std::string, InputLine> m_entries;
    std::unordered_map<std::string, std::vector<InputLine>> m_repeats;
};

//! The transport parameters of every species of `species` from the data
//! base at `path`, in species order. Throws VelkoraError for a file that
//! cannot be read, a faulty entry (file, line, column) and, naming the file
//! and listing them, species that have no entry.
std::vector<TransportParameters> readTransportData(const std::string& path, const SpeciesSet& species);

//! readTransportData() from a text in memory, named `name` in messages.
std::vector<TransportParameters> parseTransportData(const std::string& name, const std::string& text,
                                                    const SpeciesSet& species);

//! The parameters the species of `species` carry from their mechanism's
//! TRANS section, in species order. Throws VelkoraError naming `source` (the
//! mechanism's file) and listing the species that carry none.
std::vector<TransportParameters> transportDataOf(const SpeciesSet& species, const std::string& source);

} // namespace Velkora

#endif
