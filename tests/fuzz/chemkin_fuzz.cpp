// A libFuzzer target over the CHEMKIN readers. Each input is a mechanism file
// and, after the first NUL byte if there is one, a thermo file; both are
// written to files of this process and loaded with mech_load, then the
// mechanism's transport data with gastrans_newFromMechanism (its own TRANS
// section). The invariants, beyond crashes and hangs:
//
// - a load either succeeds, with a new handle equal to the previous slot
//   count, at least one species, and every species name and reaction
//   equation readable, or fails with -1 and exactly one new entry on the
//   error stack and no new handle;
// - an evaluator of its transport data is likewise made, with the
//   mechanism's species count, or refused with one message and no handle.
//
// Seeds are the reference mechanisms, which make fuzz copies from the cache
// of scripts/fetch-chemistry.sh at run time (they are GPL: never committed),
// and the shipped Burke mechanism.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <unistd.h>

#include "velkora/velkora.h"

namespace
{

[[noreturn]] void finding(const char* what, const char* call, int value)
{
    char text[512];
    app_lastError(sizeof(text), text);
    std::fprintf(stderr, "chemkin_fuzz: %s in %s (result %d; error stack: '%s')\n", what, call, value, text);
    std::abort();
}

std::string pathOf(const char* suffix)
{
    return "/tmp/chemkin_fuzz_" + std::to_string(getpid()) + suffix;
}

void writeFile(const std::string& path, const char* data, size_t size)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr || std::fwrite(data, 1, size, f) != size || std::fclose(f) != 0) {
        std::fprintf(stderr, "chemkin_fuzz: cannot write %s\n", path.c_str());
        std::abort();
    }
}

// A call that either succeeds with a new handle (the previous slot count)
// or fails with -1 and one message; returns the handle or -1.
int checkCreation(const char* call, int result, int slotsBefore, int slotsAfter, int errorsBefore)
{
    const int errors = app_errorCount() - errorsBefore;
    if (result >= 0) {
        if (result != slotsBefore || slotsAfter != slotsBefore + 1 || errors != 0) {
            finding("a success with the wrong handle, slot count or messages", call, result);
        }
        return result;
    }
    if (result != -1 || slotsAfter != slotsBefore || errors != 1) {
        finding("a failure that is not -1 with one message and no new handle", call, result);
    }
    return -1;
}

// Reads a string result through the size-query convention.
void readString(const char* call, int size, const std::vector<char>& buffer)
{
    if (size < 1 || static_cast<size_t>(size) > buffer.size() || std::strlen(buffer.data()) + 1 != static_cast<size_t>(size)) {
        finding("an unreadable string", call, size);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string mechanism = pathOf(".inp"), thermo = pathOf(".dat");
    const char* text = reinterpret_cast<const char*>(data);
    const void* nul = std::memchr(data, 0, size);
    const size_t mechSize = nul ? static_cast<size_t>(static_cast<const uint8_t*>(nul) - data) : size;
    writeFile(mechanism, text, mechSize);
    if (nul) {
        writeFile(thermo, text + mechSize + 1, size - mechSize - 1);
    }

    app_clearErrors();
    const int slots = mech_cabinetSize(), errors = app_errorCount();
    const int mech = checkCreation("mech_load", mech_load(mechanism.c_str(), nul ? thermo.c_str() : nullptr), slots,
                                   mech_cabinetSize(), errors);
    if (mech < 0) {
        app_clearErrors();
        return 0;
    }
    const int nSpecies = mech_nSpecies(mech), nReactions = mech_nReactions(mech);
    if (nSpecies < 1 || nReactions < 0) {
        finding("a loaded mechanism without species", "mech_load", nSpecies);
    }
    std::vector<char> buffer(4096);
    for (int k = 0; k < nSpecies; k++) {
        buffer[0] = '\0';
        readString("mech_speciesName", mech_speciesName(mech, k, static_cast<int>(buffer.size()), buffer.data()),
                   buffer);
    }
    for (int i = 0; i < nReactions; i++) {
        const int rxn = mech_reaction(mech, i);
        if (rxn < 0) {
            finding("a reaction of a loaded mechanism is not there", "mech_reaction", rxn);
        }
        const int needed = rxn_equation(rxn, 0, nullptr);
        buffer.assign(static_cast<size_t>(needed > 0 ? needed : 1), '\0');
        readString("rxn_equation", rxn_equation(rxn, needed, buffer.data()), buffer);
        rxn_del(rxn);
    }

    const int transSlots = trans_cabinetSize(), transErrors = app_errorCount();
    const int trans = checkCreation("gastrans_newFromMechanism",
                                    gastrans_newFromMechanism(mech, nullptr, "mixture-averaged"), transSlots,
                                    trans_cabinetSize(), transErrors);
    if (trans >= 0) {
        if (gastrans_nSpecies(trans) != nSpecies) {
            finding("an evaluator with another species count", "gastrans_nSpecies", gastrans_nSpecies(trans));
        }
        trans_del(trans);
    }
    mech_del(mech);
    app_clearErrors();
    return 0;
}
