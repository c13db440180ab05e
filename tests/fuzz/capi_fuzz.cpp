// A libFuzzer target over the whole C interface. Each input is decoded into a
// sequence of calls (see FuzzInput for the encoding) that respects only what
// the headers document: counted arrays hold their count, buffers hold their
// stated length, strings end with NUL, output arrays hold what the evaluator
// writes. After every call it checks invariants, not just crashes:
//
// - a failure status leaves exactly one new entry on the error stack, and a
//   success none; no call ends in the catch-all of a non-library exception;
// - a success never returns a double that is not a finite number, nor writes
//   one into an output array;
// - registries never shrink, a new handle is the previous slot count, and
//   handles are never reused;
// - a network's time never decreases, and a step always moves it forward;
// - a string result is the size that holds the whole text, and what was
//   copied is NUL-terminated within the buffer.
//
// Every object an input creates is deleted at its end.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

#include "support/ToyMechanism.h"
#include "velkora/velkora.h"

namespace
{

// Reports a broken invariant and stops the process. It prints what failed, the call's name and the
// offending value to 17 significant digits, then aborts so that the fuzzer records the input as a
// crash. It never returns, so callers need no cleanup after it.
[[noreturn]] void finding(const char* what, const char* call, double value)
{
    char text[512];
    // The top entry of the error stack is copied into a fixed 512-byte buffer, so a long message
    // is cut there. The message only gives context for the report and is not checked.
    app_lastError(sizeof(text), text);
    std::fprintf(stderr, "capi_fuzz: %s in %s (result %.17g; error stack: '%s')\n", what, call, value, text);
    std::abort();
}

//! Reads the calls of one input from the front of the data.
//!
//! - op: one byte, taken modulo the number of operations;
//! - handle: one byte s; s < 240 picks a handle of the right type: one of
//!   those created so far (deleted ones included), the next slot, or -1;
//!   otherwise four raw bytes;
//! - small int: one byte as a signed char; 0x7f means four raw bytes follow;
//! - double: one byte s; s < 48 picks from a table of telling values,
//!   otherwise eight raw bytes follow;
//! - text: one byte n; n < 32 picks from a table of equations and names,
//!   otherwise n - 32 bytes follow (a NUL is appended);
//! - flag: one byte, its low bit.
//! Past the end every read gives zero bytes.
class FuzzInput
{
public:
    // Holds only a view of the fuzzer's bytes. These must stay alive while it reads, which holds
    // inside one LLVMFuzzerTestOneInput call.
    FuzzInput(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}

    // True once every byte is consumed. The driver loop uses it to stop issuing calls, while reads
    // past the end still succeed.
    bool done() const { return m_pos >= m_size; }

    // Every other read goes through here, so past the end each field decodes from zero bytes.
    // Those pick the first entry of each table, give 0 for numbers and lengths, and give false for
    // flags.
    uint8_t byte() { return m_pos < m_size ? m_data[m_pos++] : 0; }

    int raw32()
    {
        // Bytes are assembled most significant first: 01 02 03 04 gives 0x01020304. memcpy then
        // reuses the bits as an int, so 0xffffffff becomes -1 without an out-of-range conversion.
        uint32_t v = 0;
        for (int i = 0; i < 4; i++) {
            v = (v << 8) | byte();
        }
        int out;
        std::memcpy(&out, &v, sizeof(out));
        return out;
    }

    int smallInt()
    {
        // 0x7f is reserved as the escape, so 127 itself only comes through the raw form. Other
        // bytes sign-extend: 0x80 gives -128 and 0xff gives -1.
        uint8_t b = byte();
        return b == 0x7f ? raw32() : static_cast<int>(static_cast<int8_t>(b));
    }

    // Picks a handle of the type that `known` holds. Example with three known handles: choices is
    // 5, so s = 7 gives known[2], s = 8 gives `slots` (the handle the next creation would get, not
    // yet valid), and s = 9 gives -1. Bytes 240 to 255 read an arbitrary 32-bit value instead.
    int handle(const std::vector<int>& known, int slots)
    {
        uint8_t s = byte();
        if (s >= 240) {
            return raw32();
        }
        // The two extra choices keep the next slot and -1 reachable at all times. When nothing of
        // this type exists yet, every s picks one of them.
        size_t choices = known.size() + 2;
        size_t i = s % choices;
        if (i < known.size()) {
            return known[i];
        }
        return i == known.size() ? slots : -1;
    }

    double number()
    {
        // Exactly 48 entries so that every selector below 48 indexes the table. The static_assert
        // keeps the count and the bound in the test below in step.
        static const double table[] = {
            0.0, -0.0, 1.0, -1.0, 0.5, 2.0, 10.0, 50.0, 20.0, 0.01, 1e-12, 1e-300, 1e300, 5e-324,
            INFINITY, -INFINITY, NAN, 1.7976931348623157e308, 2.2250738585072014e-308, 1e-6, 1e-9, 1e-15,
            300.0, 1e5, 101325.0, 0.028, 3.7e-10, 1e-100, 2.220446049250313e-16, 1e6, 1e-2, 1e12, 1e-7,
            1e3, 1e-12, 1e-6, 2000.0, 0.2, 0.8, 3.0, 100.0, 1e4, 1e-3, 0.032, 3.6e-10, 4e-3, 2.6e-10, 1e-30};
        static_assert(sizeof(table) / sizeof(table[0]) == 48, "table of 48");
        uint8_t s = byte();
        if (s < 48) {
            return table[s];
        }
        // Like raw32, eight bytes are taken most significant first and their bits become the
        // double. Any bit pattern can therefore reach the library: NaN payloads, infinities,
        // subnormals.
        uint64_t v = 0;
        for (int i = 0; i < 8; i++) {
            v = (v << 8) | byte();
        }
        double out;
        std::memcpy(&out, &v, sizeof(out));
        return out;
    }

    std::string text()
    {
        // Selectors below 32 index this table; the static_assert ties its size to that bound.
        static const char* const table[] = {
            "A => B", "A <=> B", "A + B => C", "2 A <=> B", "B => C", "2 B <=> D", "2 H + M <=> H2 + M",
            "M <=> M", "0.0000001 A => B", "100000000000000000000 A => B", "1e+20 A => B", "A => A",
            "X + Y <=> Z", "0.5 O2 + H2 => H2O", "A", "B", "C", "D", "H", "M", "X", "Z", "", "e", "<=>",
            "A + M <=> M", "1e-07 A => B", "2e => B", "H2O", "O2", "1e400 A => B", " "};
        static_assert(sizeof(table) / sizeof(table[0]) == 32, "table of 32");
        uint8_t n = byte();
        if (n < 32) {
            return table[n];
        }
        // Otherwise n - 32 bytes follow, between 0 and 223. NUL bytes are consumed but dropped, so
        // the string may be shorter than its count and its c_str() never ends early.
        std::string s;
        for (int i = 0; i < n - 32; i++) {
            char c = static_cast<char>(byte());
            if (c != '\0') {
                s.push_back(c);
            }
        }
        return s;
    }

    // Only the low bit counts, so 0x02 is false and 0x03 true. In the callers' pattern flag() &&
    // flag(), a second byte is read only when the first is true. Choosing NULL therefore shifts
    // where the following fields start.
    bool flag() { return byte() & 1; }

    //! A species or model name: one byte n; n < 16 picks from a table,
    //! otherwise a text as text() reads it.
    std::string name()
    {
        // Sixteen entries, matching the bound n < 16. Otherwise text() reads its own length byte
        // after this one, so a fuzzed name costs at least two bytes.
        static const char* const table[] = {"N2", "O2", "H2O", "CO2", "H2", "Ar", "He", "CH4", "OH", "NH3",
                                            "XY", "", "mixture-averaged", "multicomponent", "N2 ", "AR"};
        uint8_t n = byte();
        return n < 16 ? table[n] : text();
    }

    //! A length the fuzzer then allocates: any negative value, at most `cap`.
    int length(int cap)
    {
        // Clamped only from above. With cap 4096, a raw 5000 becomes 4096, while -3 stays -3 and
        // reaches the library as a stated length with an empty buffer.
        int v = smallInt();
        return v > cap ? cap : v;
    }

private:
    // Not owned; points into the fuzzer's input for the duration of one input.
    const uint8_t* m_data;
    size_t m_size;
    // Read position. It advances only while below m_size, so it never passes the end.
    size_t m_pos = 0;
};

// Log writer that AppLogWriter installs. It ignores the text and only increments the long that
// `count` points to, which is the session's logPieces.
void discardLog(const char*, void* count)
{
    ++*static_cast<long*>(count);
}

//! What one input created, and what the checks remember between calls.
struct Session
{
    // Handles of each kind this input created, in creation order. Deleted handles stay listed so
    // that FuzzInput::handle can pick stale ones, and cleanUp walks these lists.
    std::vector<int> reactions, reactors, networks, evaluators;
    // Only reactions from mech_newReaction land here; RxnEquation parses their printed equation
    // again.
    std::vector<int> parsed;            // reactions made from an equation
    std::vector<int> mechanisms;
    std::vector<int> mixtures;          // gas_new
    std::vector<int> flames;            // flame_newFree, flame_newBurner
    // Counts read right after mech_load. Later MechNSpecies and MechNReactions calls must repeat
    // them.
    std::map<int, int> mechSpecies, mechReactions; // mechanism handle -> counts
    // Counts read at gas_new, used to size the arrays passed by MixSetState and MixArray.
    std::map<int, int> mixSpecies, mixReactions;   // gas handle -> counts
    // Species count recorded at creation, used to size transport inputs and outputs. Handles not
    // in the map are treated as having one species.
    std::map<int, size_t> species;      // evaluator handle -> species count
    // Set to 0.0 when a network is created and updated after each time-related call, so
    // monotonicity is judged against the latest time observed.
    std::map<int, double> lastTime;     // network handle -> latest time seen
    long logPieces = 0;
};

int errors()
{
    // run clears the stack right before each call, so this count is exactly what that one call
    // pushed.
    return app_errorCount();
}

//! Checks an int status: `failures` lists the failure values.
int checkStatus(const char* call, int result, std::initializer_list<int> failures)
{
    // The result is a failure only if it equals one of the listed values.
    bool failed = false;
    for (int f : failures) {
        failed = failed || (result == f);
    }
    int pushed = errors();
    // Example: rxn_del returning -1 must push exactly one entry. Returning 0 with an entry left is
    // a finding, and so is returning -5, which is not listed.
    if (failed && pushed != 1) {
        finding("failure status without exactly one new error", call, result);
    }
    if (!failed && pushed != 0) {
        finding("success that left an error", call, result);
    }
    if (!failed && result < 0) {
        finding("negative result that is no failure status", call, result);
    }
    // -999 is read as the catch-all for foreign exceptions. It is reported only where the list
    // also holds another failure value, so for calls whose sole failure value is -999 it counts as
    // an ordinary failure.
    if (result == -999 && failures.size() > 1) {
        finding("an exception that is not the library's own", call, result);
    }
    // Returned unchanged so that calls can be wrapped inline.
    return result;
}

//! Checks a double result: -999.999 with one new error is a failure; any
//! other result must be finite and leave no error.
bool checkDouble(const char* call, double result)
{
    // The -999.999 sentinel counts as a failure only with exactly one new entry. With none it
    // falls through and passes as a finite success; with two it is reported.
    int pushed = errors();
    if (result == -999.999 && pushed == 1) {
        return false;
    }
    if (pushed != 0) {
        finding("error entry without the failure value", call, result);
    }
    if (!std::isfinite(result)) {
        finding("non-finite double returned as a success", call, result);
    }
    // True tells callers that they may apply value checks such as positivity or a [0, 1] range.
    return true;
}

void checkString(const char* call, int result, int buflen, const char* buf)
{
    // Skipped when the call failed, returned 0, or had no buffer to copy into.
    if (result < 1 || buflen <= 0 || buf == nullptr) {
        return;
    }
    // buffer() filled the bytes with 'x', so a missing terminator is detected rather than masked
    // by leftover zeros.
    const void* nul = std::memchr(buf, '\0', static_cast<size_t>(buflen));
    if (nul == nullptr) {
        finding("copied text not NUL-terminated within the buffer", call, result);
    }
    size_t copied = static_cast<const char*>(nul) - buf;
    // The result counts the terminator. Example: "A => B" gives result 7. With buflen 4 the copy
    // must be "A =" (3 characters); with buflen 100 it must be all 6.
    size_t expected = std::min<size_t>(static_cast<size_t>(result - 1), static_cast<size_t>(buflen - 1));
    if (copied != expected) {
        finding("copied text of the wrong length", call, result);
    }
}

void checkFinite(const char* call, const std::vector<double>& values)
{
    // Callers zero-fill their output vectors, so entries the library leaves untouched pass. Only
    // written non-finite values fail.
    for (double v : values) {
        if (!std::isfinite(v)) {
            finding("non-finite value written as a success", call, v);
        }
    }
}

//! Checks that a creation gave the next slot and grew the registry by one.
void checkNew(const char* call, int result, int sizeBefore, int sizeAfter)
{
    // Handles are slot indices. With 5 slots before, a new object must get handle 5 and leave 6
    // slots, and a failed creation must leave 5.
    if (sizeAfter < sizeBefore) {
        finding("registry shrank", call, result);
    }
    if (result >= 0) {
        if (result != sizeBefore || sizeAfter != sizeBefore + 1) {
            finding("new handle is not the next slot", call, result);
        }
    } else if (sizeAfter != sizeBefore) {
        finding("failed creation changed the registry", call, result);
    }
}

//! An equation that the library printed parses to a reaction that prints
//! the same.
void checkReadsBack(const char* equation, Session& s)
{
    // This extra parse does not go through checkStatus, so the stack is cleared first. The handle
    // joins `reactions` so that cleanUp deletes it. It is not added to `parsed`, so it is not read
    // back again in turn.
    app_clearErrors();
    int again = mech_newReaction(equation, 0.0, 0.0);
    if (again < 0) {
        finding("a printed equation does not parse", equation, again);
    }
    s.reactions.push_back(again);
    // Room for exactly the text and its NUL. A correct round trip returns that size and fills all
    // of it.
    std::vector<char> text(std::strlen(equation) + 1);
    if (rxn_equation(again, static_cast<int>(text.size()), text.data()) != static_cast<int>(text.size()) ||
        std::strcmp(text.data(), equation) != 0) {
        finding("a printed equation reads back as another reaction", equation, again);
    }
}

//! A string buffer of exactly `buflen` bytes, empty for 0 or less.
std::vector<char> buffer(int buflen)
{
    // Filled with 'x' rather than zeros so that checkString can see whether a terminator was
    // written.
    return std::vector<char>(buflen > 0 ? static_cast<size_t>(buflen) : 0, 'x');
}

char* dataOrNull(std::vector<char>& b)
{
    // An empty buffer is passed as NULL, so zero and negative lengths always come with a null
    // pointer.
    return b.empty() ? nullptr : b.data();
}

// The files mech_load reads: a mechanism the fuzzer writes for each load, and
// the toy thermo data, written once. Per process, so that parallel fuzzing
// jobs do not share them.
const std::string& mechanismPath()
{
    // Keyed by process id so that parallel jobs write distinct files. The static local builds the
    // name once per process.
    static const std::string path = "/tmp/capi_fuzz_" + std::to_string(getpid()) + ".inp";
    return path;
}

const std::string& transportPath()
{
    static const std::string path = "/tmp/capi_fuzz_" + std::to_string(getpid()) + ".tran";
    return path;
}

const std::string& thermoPath()
{
    static const std::string path = "/tmp/capi_fuzz_" + std::to_string(getpid()) + ".dat";
    return path;
}

void writeFile(const std::string& path, const std::string& text)
{
    // A failed open, a short write or a failed close aborts the process. Otherwise the following
    // load would read a file other than the one the input describes.
    FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr || std::fwrite(text.data(), 1, text.size(), f) != text.size() || std::fclose(f) != 0) {
        std::fprintf(stderr, "capi_fuzz: cannot write %s\n", path.c_str());
        std::abort();
    }
}

// Set in LLVMFuzzerInitialize when CAPI_FUZZ_TRACE is present, whatever its value.
bool trace = false; // CAPI_FUZZ_TRACE=1 in the environment prints each call
// Number of run() calls in this process, printed at exit.
long long callCount = 0;

// Decodes one call, performs it, then checks its invariants. The order of the enumerators is the
// encoding: inserting one shifts every later op and changes what saved inputs do.
void run(FuzzInput& in, Session& s)
{
    enum Op {
        RxnNew, RxnEquation, RxnType, RxnId, RxnSetId, RxnUsesThirdBody, RxnValid, RxnAllow, RxnSetAllow,
        RxnDel, RxnSize, MechNew, ReactorNew, ReactorNSpecies, ReactorSpeciesName, ReactorSetConc, ReactorConc,
        ReactorDel, ReactorSize, NetNew, NetInitialTime, NetMaxStep, NetTolerances, NetSensTolerances,
        NetAdvance, NetStep, NetTime, NetRtol, NetAtol, NetSensitivity, NetDel, NetSize, TransModel, TransVisc,
        TransCond, TransElec, TransThermalDiff, TransMixDiff, TransBinaryDiff, TransMultiDiff, TransMolarFlux,
        TransMassFlux, TransDel, TransSize, GasNew, GasSetState, AppCount, AppLast, AppPop, AppClear,
        AppVersion, AppLogWriter, GasFromSpecies, GasFromParameters, GasNSpecies, GasSpeciesName, MechLoad,
        MechNSpecies, MechNReactions, MechSpeciesName, MechSpeciesIndex, MechThermo, MechReaction, MechDel,
        MechSize, GasReactorNew, GasReactorState, GasReactorFraction, GasReactorSensitivities, MixNew, MixSetState,
        MixSetPair, MixPhi, MixEquilibrate, MixProperty, MixArray, MixDel, GasFromMechanism, FlameNew, FlameSet,
        FlameRead, FlameSolve, FlameDel, OpCount
    };
    // Taken modulo OpCount, so every byte value names a valid operation.
    int op = in.byte() % OpCount;
    callCount++;
    if (trace) {
        std::fprintf(stderr, "capi_fuzz: op %d\n", op);
    }
    // Sizes are taken before the call. They are the next slot that handle() may pick and the
    // baseline for checkNew and for the shrink checks at the end.
    const int rxnSlots = rxn_cabinetSize(), reactorSlots = reactor_cabinetSize();
    const int netSlots = reactornet_cabinetSize(), transSlots = trans_cabinetSize();
    const int mechSlots = mech_cabinetSize(), mixSlots = gas_cabinetSize();
    const int flameSlots = flame_cabinetSize();
    // From here on, any entry on the stack comes from the call under test.
    app_clearErrors();
    switch (op) {
    case RxnNew: {
        // rxn_new reads no input bytes.
        int h = checkStatus("rxn_new", rxn_new(), {-1, -999});
        checkNew("rxn_new", h, rxnSlots, rxn_cabinetSize());
        if (h >= 0) {
            s.reactions.push_back(h);
        }
        break;
    }
    case RxnEquation:
    case RxnType:
    case RxnId: {
        int h = in.handle(s.reactions, rxnSlots);
        int buflen = in.length(4096);
        auto b = buffer(buflen);
        // The three getters share one string-output shape, so one path decodes the handle and
        // length and checks both.
        const char* name = op == RxnEquation ? "rxn_equation" : op == RxnType ? "rxn_type" : "rxn_id";
        int r = op == RxnEquation ? rxn_equation(h, buflen, dataOrNull(b))
                : op == RxnType   ? rxn_type(h, buflen, dataOrNull(b))
                                  : rxn_id(h, buflen, dataOrNull(b));
        checkString(name, checkStatus(name, r, {-1, -999}), buflen, dataOrNull(b));
        bool wasParsed = std::find(s.parsed.begin(), s.parsed.end(), h) != s.parsed.end();
        // The text is read back only when all of it fit (r <= buflen) and the reaction came from
        // an equation.
        if (op == RxnEquation && r > 0 && r <= buflen && wasParsed) {
            checkReadsBack(b.data(), s);
        }
        break;
    }
    case RxnSetId: {
        int h = in.handle(s.reactions, rxnSlots);
        std::string id = in.text();
        // Passing a null id takes two true flags.
        bool null = in.flag() && in.flag();
        // Only -999 is a failure value here, so a -1 would be reported as an unexplained negative
        // result.
        checkStatus("rxn_setId", rxn_setId(h, null ? nullptr : id.c_str()), {-999});
        break;
    }
    case RxnUsesThirdBody:
    case RxnValid:
    case RxnAllow: {
        int h = in.handle(s.reactions, rxnSlots);
        const char* name = op == RxnUsesThirdBody ? "rxn_usesThirdBody" : op == RxnValid ? "rxn_valid"
                                                                                          : "rxn_allowNonreactantOrders";
        int r = op == RxnUsesThirdBody ? rxn_usesThirdBody(h) : op == RxnValid ? rxn_valid(h)
                                                                                : rxn_allowNonreactantOrders(h);
        r = checkStatus(name, r, {-1, -999});
        // checkStatus has already judged negative results; anything above 1 is not a truth value.
        if (r > 1) {
            finding("truth value other than 0 or 1", name, r);
        }
        break;
    }
    case RxnSetAllow: {
        int h = in.handle(s.reactions, rxnSlots);
        // Any int is passed as the flag, including raw values escaped by 0x7f.
        checkStatus("rxn_setAllowNonreactantOrders", rxn_setAllowNonreactantOrders(h, in.smallInt()), {-999});
        break;
    }
    case RxnDel:
        // Deleted handles stay in s.reactions, so later calls can hit them and must then fail with
        // one error.
        checkStatus("rxn_del", rxn_del(in.handle(s.reactions, rxnSlots)), {-1, -999});
        break;
    case RxnSize:
        checkStatus("rxn_cabinetSize", rxn_cabinetSize(), {-1, -999});
        break;
    case MechNew: {
        std::string eq = in.text();
        double kf = in.number(), kr = in.number();
        bool null = in.flag() && in.flag();
        // Both rates come from number(), which includes NaN and the infinities.
        int h = checkStatus("mech_newReaction", mech_newReaction(null ? nullptr : eq.c_str(), kf, kr), {-1, -999});
        checkNew("mech_newReaction", h, rxnSlots, rxn_cabinetSize());
        if (h >= 0) {
            s.reactions.push_back(h);
            // Also marked as parsed, which enables the read-back check in RxnEquation.
            s.parsed.push_back(h);
        }
        break;
    }
    case ReactorNew: {
        int n = in.smallInt();
        bool null = in.flag() && in.flag();
        // Handles are read only for counts from 1 to 64. Other counts read none, so the bytes that
        // follow start the next call.
        std::vector<int> list(n > 0 && n <= 64 ? n : 0);
        for (int& h : list) {
            h = in.handle(s.reactions, rxnSlots);
        }
        // Example: n = 100 reads no handles and passes 64 zeros, so handle 0 sixty-four times. A
        // count of zero or less is passed as it stands, with an empty list.
        if (n > 64) { // the array must hold the count: keep both small
            n = 64;
            list.resize(64, 0);
        }
        int h = checkStatus("reactor_new", reactor_new(n, null ? nullptr : list.data()), {-1, -999});
        checkNew("reactor_new", h, reactorSlots, reactor_cabinetSize());
        if (h >= 0) {
            s.reactors.push_back(h);
            // A reactor that was created must report at least one species.
            if (reactor_nSpecies(h) < 1) {
                finding("a reactor without species", "reactor_new", reactor_nSpecies(h));
            }
        }
        break;
    }
    case ReactorNSpecies:
        checkStatus("reactor_nSpecies", reactor_nSpecies(in.handle(s.reactors, reactorSlots)), {-1, -999});
        break;
    case ReactorSpeciesName: {
        int h = in.handle(s.reactors, reactorSlots);
        int k = in.smallInt(), buflen = in.length(4096);
        auto b = buffer(buflen);
        int r = checkStatus("reactor_speciesName", reactor_speciesName(h, k, buflen, dataOrNull(b)), {-1, -999});
        checkString("reactor_speciesName", r, buflen, dataOrNull(b));
        break;
    }
    case ReactorSetConc: {
        int h = in.handle(s.reactors, reactorSlots);
        std::string name = in.text();
        double v = in.number();
        checkStatus("reactor_setConcentration", reactor_setConcentration(h, name.c_str(), v), {-1, -999});
        break;
    }
    case ReactorConc: {
        int h = in.handle(s.reactors, reactorSlots);
        std::string name = in.text();
        checkDouble("reactor_concentration", reactor_concentration(h, name.c_str()));
        break;
    }
    case ReactorDel:
        checkStatus("reactor_del", reactor_del(in.handle(s.reactors, reactorSlots)), {-1, -999});
        break;
    case ReactorSize:
        checkStatus("reactor_cabinetSize", reactor_cabinetSize(), {-1, -999});
        break;
    case NetNew: {
        int n = in.smallInt();
        bool null = in.flag() && in.flag();
        // Same encoding as ReactorNew, with reactor handles instead of reactions.
        std::vector<int> list(n > 0 && n <= 64 ? n : 0);
        for (int& h : list) {
            h = in.handle(s.reactors, reactorSlots);
        }
        if (n > 64) {
            n = 64;
            list.resize(64, 0);
        }
        // The failure values here are -2 and -999, so a -1 would be reported as an unexplained
        // negative result.
        int h = checkStatus("reactornet_new", reactornet_new(n, null ? nullptr : list.data()), {-2, -999});
        checkNew("reactornet_new", h, netSlots, reactornet_cabinetSize());
        if (h >= 0) {
            s.networks.push_back(h);
            // A new network is taken to start at time 0.
            s.lastTime[h] = 0.0;
        }
        break;
    }
    case NetInitialTime: {
        int h = in.handle(s.networks, netSlots);
        double t = in.number();
        // Only on success is the recorded time moved to t, which may lie earlier.
        if (checkStatus("reactornet_setInitialTime", reactornet_setInitialTime(h, t), {-1, -999}) == 0) {
            s.lastTime[h] = t; // the one call that may move time back
        }
        break;
    }
    case NetMaxStep: {
        int h = in.handle(s.networks, netSlots);
        checkStatus("reactornet_setMaxTimeStep", reactornet_setMaxTimeStep(h, in.number()), {-1, -999});
        break;
    }
    case NetTolerances:
    case NetSensTolerances: {
        int h = in.handle(s.networks, netSlots);
        double a = in.number(), b = in.number();
        if (op == NetTolerances) {
            checkStatus("reactornet_setTolerances", reactornet_setTolerances(h, a, b), {-1, -999});
        } else {
            checkStatus("reactornet_setSensitivityTolerances", reactornet_setSensitivityTolerances(h, a, b), {-1, -999});
        }
        break;
    }
    case NetAdvance:
    case NetStep:
    case NetTime: {
        int h = in.handle(s.networks, netSlots);
        const char* name = op == NetAdvance ? "reactornet_advance" : op == NetStep ? "reactornet_step" : "reactornet_time";
        // Handles without a recorded time are compared against 0.
        double before = s.lastTime.count(h) ? s.lastTime[h] : 0.0;
        if (op == NetAdvance) {
            double t = in.number();
            // A successful advance must land exactly on t; the comparison uses != and no
            // tolerance.
            if (checkStatus(name, reactornet_advance(h, t), {-1, -999}) == 0) {
                // Cleared because the following time read is not passed through checkStatus.
                app_clearErrors();
                double now = reactornet_time(h);
                if (now != t) {
                    finding("advance did not land on its target", name, now);
                }
            }
        } else if (op == NetStep) {
            // A successful step must return a time strictly greater than the last one seen; an
            // equal time is reported.
            double t = reactornet_step(h);
            if (checkDouble(name, t) && !(t > before)) {
                finding("step did not move time forward", name, t);
            }
        } else {
            checkDouble(name, reactornet_time(h));
        }
        // Whatever the call did, the time is read again. -999.999 means no live network answered,
        // so nothing is compared or recorded.
        app_clearErrors();
        double now = reactornet_time(h);
        if (now != -999.999) {
            if (now < before) {
                finding("time moved backwards", name, now);
            }
            s.lastTime[h] = now;
        }
        break;
    }
    case NetRtol:
        checkDouble("reactornet_rtol", reactornet_rtol(in.handle(s.networks, netSlots)));
        break;
    case NetAtol:
        checkDouble("reactornet_atol", reactornet_atol(in.handle(s.networks, netSlots)));
        break;
    case NetSensitivity: {
        int h = in.handle(s.networks, netSlots);
        std::string name = in.text();
        int p = in.smallInt(), r = in.smallInt();
        // The name and both indices are arbitrary, negative ones included.
        checkDouble("reactornet_sensitivity", reactornet_sensitivity(h, name.c_str(), p, r));
        break;
    }
    case NetDel:
        checkStatus("reactornet_del", reactornet_del(in.handle(s.networks, netSlots)), {-1, -999});
        break;
    case NetSize:
        checkStatus("reactornet_cabinetSize", reactornet_cabinetSize(), {-1, -999});
        break;
    case TransModel: {
        int h = in.handle(s.evaluators, transSlots);
        int buflen = in.length(4096);
        auto b = buffer(buflen);
        int r = checkStatus("trans_transportModel", trans_transportModel(h, buflen, dataOrNull(b)), {-1, -999});
        checkString("trans_transportModel", r, buflen, dataOrNull(b));
        break;
    }
    case TransVisc:
        checkDouble("trans_viscosity", trans_viscosity(in.handle(s.evaluators, transSlots)));
        break;
    case TransCond:
        checkDouble("trans_thermalConductivity", trans_thermalConductivity(in.handle(s.evaluators, transSlots)));
        break;
    case TransElec:
        checkDouble("trans_electricalConductivity", trans_electricalConductivity(in.handle(s.evaluators, transSlots)));
        break;
    case TransThermalDiff:
    case TransMixDiff:
    case TransBinaryDiff:
    case TransMultiDiff: {
        int h = in.handle(s.evaluators, transSlots);
        // Output size is the species count of a known evaluator, or 1 for other handles, times the
        // leading dimension for the matrix getters. Example: 4 species with ld 4 give 16 doubles;
        // ld ≤ 0 still allocates n.
        size_t n = s.species.count(h) ? s.species[h] : 1;
        int ld = (op == TransBinaryDiff || op == TransMultiDiff) ? in.length(256) : 1;
        bool null = in.flag() && in.flag();
        std::vector<double> out(n * static_cast<size_t>(ld > 0 ? ld : 1), 0.0);
        double* p = null ? nullptr : out.data();
        // The stated length is read separately from the buffer's size, so the two may disagree.
        int len = in.smallInt();
        const char* name = op == TransThermalDiff ? "trans_getThermalDiffCoeffs"
                           : op == TransMixDiff   ? "trans_getMixDiffCoeffs"
                           : op == TransBinaryDiff ? "trans_getBinaryDiffCoeffs"
                                                   : "trans_getMultiDiffCoeffs";
        int r = op == TransThermalDiff ? trans_getThermalDiffCoeffs(h, len, p)
                : op == TransMixDiff   ? trans_getMixDiffCoeffs(h, len, p)
                : op == TransBinaryDiff ? trans_getBinaryDiffCoeffs(h, ld, len, p)
                                        : trans_getMultiDiffCoeffs(h, ld, len, p);
        // Values are checked only after success; the zero fill keeps unwritten entries finite.
        if (checkStatus(name, r, {-1, -999}) == 0) {
            checkFinite(name, out);
        }
        break;
    }
    case TransMolarFlux:
    case TransMassFlux: {
        int h = in.handle(s.evaluators, transSlots);
        size_t n = s.species.count(h) ? s.species[h] : 1;
        // Two composition vectors of n fuzzed numbers each, then a distance. All three lengths
        // passed are the same value, len.
        std::vector<double> x1(n), x2(n), out(n, 0.0);
        for (size_t k = 0; k < n; k++) {
            x1[k] = in.number();
            x2[k] = in.number();
        }
        double delta = in.number();
        bool null = in.flag() && in.flag();
        const char* name = op == TransMolarFlux ? "trans_getMolarFluxes" : "trans_getMassFluxes";
        int len = in.smallInt();
        double* p = null ? nullptr : out.data();
        int r = op == TransMolarFlux ? trans_getMolarFluxes(h, len, x1.data(), len, x2.data(), delta, len, p)
                                     : trans_getMassFluxes(h, len, x1.data(), len, x2.data(), delta, len, p);
        if (checkStatus(name, r, {-1, -999}) == 0) {
            checkFinite(name, out);
        }
        break;
    }
    case TransDel:
        checkStatus("trans_del", trans_del(in.handle(s.evaluators, transSlots)), {-1, -999});
        break;
    case TransSize:
        checkStatus("trans_cabinetSize", trans_cabinetSize(), {-1, -999});
        break;
    case GasNew: {
        int n = in.smallInt();
        // Counts above 16 are cut to 16, so at most 48 numbers follow. Counts of zero or less read
        // none and pass n unchanged.
        size_t count = n > 0 && n <= 16 ? static_cast<size_t>(n) : 0;
        if (n > 16) {
            n = 16;
            count = 16;
        }
        std::vector<double> M(count), d(count), cp(count);
        for (size_t k = 0; k < count; k++) {
            M[k] = in.number();
            d[k] = in.number();
            cp[k] = in.number();
        }
        // cp becomes NULL on one true flag, M only on two; d is never NULL.
        bool nullCp = in.flag();
        bool nullM = in.flag() && in.flag();
        int h = gastrans_new(n, nullM ? nullptr : M.data(), d.data(), nullCp ? nullptr : cp.data());
        h = checkStatus("gastrans_new", h, {-1, -999});
        checkNew("gastrans_new", h, transSlots, trans_cabinetSize());
        if (h >= 0) {
            s.evaluators.push_back(h);
            // The recorded count is `count`, which is 0 when n ≤ 0.
            s.species[h] = count;
        }
        break;
    }
    case GasSetState: {
        int h = in.handle(s.evaluators, transSlots);
        // The composition holds one entry per recorded species (one for unknown handles), and its
        // length is passed as the count.
        size_t n = s.species.count(h) ? s.species[h] : 1;
        double T = in.number(), P = in.number();
        std::vector<double> X(n);
        for (double& x : X) {
            x = in.number();
        }
        checkStatus("gastrans_setState", gastrans_setState(h, T, P, static_cast<int>(n), X.data()), {-1, -999});
        break;
    }
    case GasFromSpecies:
    case GasFromParameters: {
        int n = in.smallInt();
        size_t count = n > 0 && n <= 16 ? static_cast<size_t>(n) : 0;
        if (n > 16) {
            n = 16;
            count = 16;
        }
        // `names` owns the strings and `pointers` holds their c_str(). The pointers stay valid
        // because `names` is not resized afterwards.
        std::vector<std::string> names(count);
        std::vector<const char*> pointers(count);
        for (size_t k = 0; k < count; k++) {
            names[k] = in.name();
            pointers[k] = names[k].c_str();
        }
        // Read before the optional NULL flags, which are decoded inside the call's argument list.
        std::string model = in.name();
        const char* name = op == GasFromSpecies ? "gastrans_newFromSpecies" : "gastrans_newFromParameters";
        int h;
        if (op == GasFromSpecies) {
            h = gastrans_newFromSpecies(n, in.flag() && in.flag() ? nullptr : pointers.data(), model.c_str());
        } else {
            std::vector<double> M(count), eps(count), sigma(count), mu(count), alpha(count), z(count), cp(count);
            std::vector<int> geometry(count);
            for (size_t k = 0; k < count; k++) {
                M[k] = in.number();
                geometry[k] = in.smallInt();
                eps[k] = in.number();
                sigma[k] = in.number();
                mu[k] = in.number();
                alpha[k] = in.number();
                z[k] = in.number();
                cp[k] = in.number();
            }
            // Bit 1 nulls mu, bit 2 alpha, bit 4 z and bit 8 cp; the higher bits are ignored.
            uint8_t nulls = in.byte(); // which optional arrays are NULL
            h = gastrans_newFromParameters(n, pointers.data(), M.data(), geometry.data(), eps.data(), sigma.data(),
                                           nulls & 1 ? nullptr : mu.data(), nulls & 2 ? nullptr : alpha.data(),
                                           nulls & 4 ? nullptr : z.data(), nulls & 8 ? nullptr : cp.data(),
                                           model.c_str());
        }
        h = checkStatus(name, h, {-1, -999});
        checkNew(name, h, transSlots, trans_cabinetSize());
        if (h >= 0) {
            s.evaluators.push_back(h);
            s.species[h] = count;
        }
        break;
    }
    case GasFromMechanism: {
        // Transport data of the toy species, as they are or fuzzed, from a
        // file or from none (the toy mechanism has no TRANS section, but a
        // fuzzed one may).
        int h = in.handle(s.mechanisms, mechSlots);
        // One line of identical fixed parameters for each toy species, framed by TRANS ALL and
        // END.
        std::string text = "TRANS ALL\n";
        for (const Velkora::testing::ToySpecies& sp : Velkora::testing::toySpecies()) {
            text += std::string(sp.name) + " 1 100.0 3.5 0.0 1.5 4.0\n";
        }
        text += "END\n";
        const int mode = in.byte() % 4;
        // A raw smallInt is reinterpreted as unsigned, scaled, and taken modulo size + 1. The
        // position therefore lies in [0, size], so replace, resize and insert never throw.
        const size_t pos = static_cast<size_t>(static_cast<unsigned>(in.smallInt())) * 13 % (text.size() + 1);
        if (mode == 1) {
            // Replaces as many characters as the next byte says; std::string::replace shortens the
            // span where the text ends.
            text.replace(pos, in.byte(), in.text());
        } else if (mode == 2) {
            text.resize(pos);
        } else if (mode == 3) {
            text.insert(pos, in.text());
        }
        // Without the flag the text is discarded and NULL is passed instead of a path.
        const bool fromFile = in.flag();
        if (fromFile) {
            writeFile(transportPath(), text);
        }
        // A first true flag picks mixture-averaged. Otherwise a second flag picks multicomponent,
        // or else a fuzzed text is used.
        const std::string model = in.flag() ? "mixture-averaged" : in.flag() ? "multicomponent" : in.text();
        int t = checkStatus("gastrans_newFromMechanism",
                            gastrans_newFromMechanism(h, fromFile ? transportPath().c_str() : nullptr, model.c_str()),
                            {-1, -999});
        checkNew("gastrans_newFromMechanism", t, transSlots, trans_cabinetSize());
        if (t >= 0) {
            s.evaluators.push_back(t);
            // Prefers the species count from loading. For a mechanism handle with no record, it
            // asks the new evaluator.
            s.species[t] = static_cast<size_t>(s.mechSpecies.count(h) ? s.mechSpecies[h] : gastrans_nSpecies(t));
        }
        break;
    }
    case GasNSpecies: {
        int h = in.handle(s.evaluators, transSlots);
        int r = checkStatus("gastrans_nSpecies", gastrans_nSpecies(h), {-1, -999});
        // For evaluators created here, the count must match the recorded one.
        if (r >= 0 && s.species.count(h) && static_cast<size_t>(r) != s.species[h]) {
            finding("species count differs from the one created", "gastrans_nSpecies", r);
        }
        break;
    }
    case GasSpeciesName: {
        int h = in.handle(s.evaluators, transSlots);
        int k = in.smallInt(), buflen = in.length(4096);
        auto b = buffer(buflen);
        int r = checkStatus("gastrans_speciesName", gastrans_speciesName(h, k, buflen, dataOrNull(b)), {-1, -999});
        checkString("gastrans_speciesName", r, buflen, dataOrNull(b));
        break;
    }
    case AppCount:
        // run cleared the stack just before, so any count other than zero is a finding.
        if (app_errorCount() != 0) {
            finding("error count after a clear", "app_errorCount", app_errorCount());
        }
        break;
    case AppLast:
    case AppVersion: {
        int buflen = in.length(4096);
        auto b = buffer(buflen);
        const char* name = op == AppLast ? "app_lastError" : "app_version";
        int r = op == AppLast ? app_lastError(buflen, dataOrNull(b)) : app_version(buflen, dataOrNull(b));
        checkString(name, checkStatus(name, r, {-1, -999}), buflen, dataOrNull(b));
        break;
    }
    case AppPop:
        // Popping the stack that run just cleared must return 0.
        if (app_popError() != 0) {
            finding("entries left on a cleared stack", "app_popError", 0);
        }
        break;
    case AppClear:
        app_clearErrors();
        break;
    case AppLogWriter:
        // Either installs the counting writer with the session's counter as context, or removes
        // any writer.
        checkStatus("app_setLogWriter",
                    in.flag() ? app_setLogWriter(discardLog, &s.logPieces) : app_setLogWriter(nullptr, nullptr),
                    {-1, -999});
        break;
    case MechLoad: {
        // The toy mechanism as it is, or with a span replaced by, or
        // truncated at, or given fuzzed text: the reader must refuse
        // cleanly whatever it gets.
        std::string text = Velkora::testing::toyMechanism();
        // Mode 0 keeps the text, 1 replaces `span` characters at pos, 2 truncates at pos, and 3
        // inserts there.
        const int mode = in.byte() % 4;
        // As in GasFromMechanism, the position stays within [0, size]; here the scale is 37.
        const size_t pos = static_cast<size_t>(static_cast<unsigned>(in.smallInt())) * 37 % (text.size() + 1);
        const size_t span = in.byte();
        if (mode == 1) {
            text.replace(pos, span, in.text());
        } else if (mode == 2) {
            text.resize(pos);
        } else if (mode == 3) {
            text.insert(pos, in.text());
        }
        // Rewritten for every load, so each load reads only this call's text.
        writeFile(mechanismPath(), text);
        // The thermo file was written once at initialization; without the flag NULL is passed.
        const bool withThermo = in.flag();
        int h = checkStatus("mech_load", mech_load(mechanismPath().c_str(), withThermo ? thermoPath().c_str() : nullptr),
                            {-1, -999});
        checkNew("mech_load", h, mechSlots, mech_cabinetSize());
        if (h >= 0) {
            s.mechanisms.push_back(h);
            // Counts are fixed at load time, and later queries must repeat them.
            s.mechSpecies[h] = mech_nSpecies(h);
            s.mechReactions[h] = mech_nReactions(h);
            if (s.mechSpecies[h] < 1 || s.mechReactions[h] < 0) {
                finding("a loaded mechanism without species", "mech_load", h);
            }
        }
        break;
    }
    case MechNSpecies:
    case MechNReactions: {
        int h = in.handle(s.mechanisms, mechSlots);
        const char* name = op == MechNSpecies ? "mech_nSpecies" : "mech_nReactions";
        int r = checkStatus(name, op == MechNSpecies ? mech_nSpecies(h) : mech_nReactions(h), {-1, -999});
        auto& known = op == MechNSpecies ? s.mechSpecies : s.mechReactions;
        // Only counts recorded at loading are compared; other handles just need a consistent
        // status.
        if (r >= 0 && known.count(h) && r != known[h]) {
            finding("a count differs from the one at loading", name, r);
        }
        break;
    }
    case MechSpeciesName: {
        int h = in.handle(s.mechanisms, mechSlots);
        int k = in.smallInt(), buflen = in.length(4096);
        auto b = buffer(buflen);
        int r = checkStatus("mech_speciesName", mech_speciesName(h, k, buflen, dataOrNull(b)), {-1, -999});
        checkString("mech_speciesName", r, buflen, dataOrNull(b));
        break;
    }
    case MechSpeciesIndex: {
        int h = in.handle(s.mechanisms, mechSlots);
        // Names include table entries such as "N2 " with a trailing space and "AR", besides fuzzed
        // text.
        std::string name = in.name();
        int r = checkStatus("mech_speciesIndex", mech_speciesIndex(h, name.c_str()), {-1, -999});
        if (r >= 0) {
            // The index names the species asked for.
            char back[64];
            app_clearErrors();
            // The name is read back into 64 bytes and compared as a string. The index must
            // therefore name exactly the string asked for: "N2 " must not map to N2's index.
            if (mech_speciesName(h, r, sizeof(back), back) < 1 || name != back) {
                finding("a species index that names another species", "mech_speciesIndex", r);
            }
        }
        break;
    }
    case MechThermo: {
        int h = in.handle(s.mechanisms, mechSlots);
        int k = in.smallInt();
        double T = in.number();
        // Chooses one of three thermo functions, which all take the same arguments.
        int which = in.byte() % 3;
        const char* name = which == 0 ? "mech_speciesCp" : which == 1 ? "mech_speciesEnthalpy" : "mech_speciesEntropy";
        double v = which == 0 ? mech_speciesCp(h, k, T) : which == 1 ? mech_speciesEnthalpy(h, k, T)
                                                                       : mech_speciesEntropy(h, k, T);
        checkDouble(name, v);
        break;
    }
    case MechReaction: {
        int h = in.handle(s.mechanisms, mechSlots);
        int i = in.smallInt();
        int r = checkStatus("mech_reaction", mech_reaction(h, i), {-1, -999});
        // A reaction taken out of a mechanism is a new entry in the reaction registry, so it is
        // judged against rxnSlots.
        checkNew("mech_reaction", r, rxnSlots, rxn_cabinetSize());
        if (r >= 0) {
            s.reactions.push_back(r);
        }
        break;
    }
    case MechDel:
        checkStatus("mech_del", mech_del(in.handle(s.mechanisms, mechSlots)), {-1, -999});
        break;
    case MechSize:
        // Asking for the size must not change it: the second query must equal the first.
        if (checkStatus("mech_cabinetSize", mech_cabinetSize(), {-1, -999}) != mechSlots) {
            finding("registry size changed by asking it", "mech_cabinetSize", mechSlots);
        }
        break;
    case GasReactorNew: {
        int mech = in.handle(s.mechanisms, mechSlots);
        static const char* const types[] = {"constant-pressure", "constant-volume", "constant-temperature", "isobaric"};
        const char* type = types[in.byte() % 4];
        double T = in.number(), P = in.number();
        // A true flag picks a fixed hydrogen-air composition; otherwise a fuzzed text is used.
        std::string composition = in.flag() ? "H2:1, O2:1, N2:3.76" : in.text();
        int h = checkStatus("reactor_newIdealGas", reactor_newIdealGas(mech, type, T, P, composition.c_str()), {-1, -999});
        checkNew("reactor_newIdealGas", h, reactorSlots, reactor_cabinetSize());
        if (h >= 0) {
            s.reactors.push_back(h);
        }
        break;
    }
    case GasReactorState: {
        int h = in.handle(s.reactors, reactorSlots);
        int which = in.byte() % 3;
        const char* name = which == 0 ? "reactor_temperature" : which == 1 ? "reactor_pressure" : "reactor_density";
        double v = which == 0 ? reactor_temperature(h) : which == 1 ? reactor_pressure(h) : reactor_density(h);
        // A successful state value must be strictly positive; checkDouble has already caught
        // non-finite ones.
        if (checkDouble(name, v) && !(v > 0.0)) {
            finding("a state that is not positive", name, v);
        }
        break;
    }
    case GasReactorFraction: {
        int h = in.handle(s.reactors, reactorSlots);
        std::string name = in.name();
        bool mole = in.flag();
        double v = mole ? reactor_moleFraction(h, name.c_str()) : reactor_massFraction(h, name.c_str());
        // A fraction must lie in [0, 1] whether asked by mole or by mass.
        if (checkDouble(mole ? "reactor_moleFraction" : "reactor_massFraction", v) && !(v >= 0.0 && v <= 1.0)) {
            finding("a fraction outside [0, 1]", mole ? "reactor_moleFraction" : "reactor_massFraction", v);
        }
        break;
    }
    case GasReactorSensitivities:
        checkStatus("reactor_setSensitivities", reactor_setSensitivities(in.handle(s.reactors, reactorSlots), in.flag()),
                    {-1, -999});
        break;
    case MixNew: {
        int mech = in.handle(s.mechanisms, mechSlots);
        int h = checkStatus("gas_new", gas_new(mech), {-1, -999});
        checkNew("gas_new", h, mixSlots, gas_cabinetSize());
        if (h >= 0) {
            s.mixtures.push_back(h);
            // Counts stored here size the later arrays for this mixture.
            s.mixSpecies[h] = gas_nSpecies(h);
            s.mixReactions[h] = gas_nReactions(h);
        }
        break;
    }
    case MixSetState: {
        int h = in.handle(s.mixtures, mixSlots);
        double T = in.number(), P = in.number();
        if (in.flag()) {
            std::string composition = in.flag() ? "H2:2, O2:1, N2:3.76" : in.text();
            bool mass = in.flag();
            checkStatus(mass ? "gas_setState_TPY" : "gas_setState_TPX",
                        mass ? gas_setState_TPY(h, T, P, composition.c_str()) : gas_setState_TPX(h, T, P, composition.c_str()),
                        {-1, -999});
        } else {
            // The array length is the recorded species count, or 1 for unknown handles, and is
            // passed as the count.
            int n = s.mixSpecies.count(h) ? s.mixSpecies[h] : 1;
            std::vector<double> X(static_cast<size_t>(n));
            for (double& x : X) {
                x = in.number();
            }
            checkStatus("gas_setState_TPXArray", gas_setState_TPXArray(h, T, P, n, X.data()), {-1, -999});
        }
        break;
    }
    case MixSetPair: {
        int h = in.handle(s.mixtures, mixSlots);
        double a = in.number(), b = in.number();
        static const char* const names[] = {"gas_setState_HP", "gas_setState_SP", "gas_setState_UV", "gas_setState_SV",
                                            "gas_setState_TV"};
        int which = in.byte() % 5;
        // The setters are parallel to `names` and indexed by the same `which`.
        int (*const setters[])(int, double, double) = {gas_setState_HP, gas_setState_SP, gas_setState_UV,
                                                       gas_setState_SV, gas_setState_TV};
        checkStatus(names[which], setters[which](h, a, b), {-1, -999});
        break;
    }
    case MixPhi: {
        int h = in.handle(s.mixtures, mixSlots);
        double phi = in.number();
        std::string fuel = in.flag() ? "H2:1" : in.text(), oxidizer = in.flag() ? "O2:1, N2:3.76" : in.text();
        checkStatus("gas_setEquivalenceRatio", gas_setEquivalenceRatio(h, phi, fuel.c_str(), oxidizer.c_str()),
                    {-1, -999});
        break;
    }
    case MixEquilibrate: {
        int h = in.handle(s.mixtures, mixSlots);
        static const char* const pairs[] = {"TP", "HP", "SP", "TV", "UV", "SV"};
        std::string pair = in.flag() ? pairs[in.byte() % 6] : in.text();
        if (checkStatus("gas_equilibrate", gas_equilibrate(h, pair.c_str()), {-1, -999}) == 0) {
            // A successful equilibrium's element residual must be at most 1e-10. The negated test
            // also catches NaN.
            double residual = gas_equilibriumResidual(h);
            if (!(residual <= 1e-10)) {
                finding("an equilibrium that does not conserve the elements", "gas_equilibrate", residual);
            }
        }
        break;
    }
    case MixProperty: {
        int h = in.handle(s.mixtures, mixSlots);
        static const struct
        {
            const char* name;
            double (*get)(int);
        } getters[] = {{"gas_temperature", gas_temperature}, {"gas_pressure", gas_pressure},
                       {"gas_density", gas_density}, {"gas_meanMolarMass", gas_meanMolarMass},
                       {"gas_cp_mass", gas_cp_mass}, {"gas_cv_mole", gas_cv_mole},
                       {"gas_enthalpy_mass", gas_enthalpy_mass}, {"gas_intEnergy_mole", gas_intEnergy_mole},
                       {"gas_entropy_mass", gas_entropy_mass}, {"gas_gibbs_mole", gas_gibbs_mole},
                       {"gas_equilibriumTolerance", gas_equilibriumTolerance}};
        const auto& g = getters[in.byte() % (sizeof(getters) / sizeof(getters[0]))];
        checkDouble(g.name, g.get(h));
        if (in.flag()) {
            std::string name = in.name();
            // Cleared so that the mole-fraction call is judged on its own errors.
            app_clearErrors();
            double x = gas_moleFraction(h, name.c_str());
            if (checkDouble("gas_moleFraction", x) && !(x >= 0.0 && x <= 1.0)) {
                finding("a fraction outside [0, 1]", "gas_moleFraction", x);
            }
        }
        break;
    }
    case MixArray: {
        int h = in.handle(s.mixtures, mixSlots);
        static const struct
        {
            const char* name;
            int (*get)(int, int, double*);
            bool perReaction;
        } arrays[] = {{"gas_getMoleFractions", gas_getMoleFractions, false},
                      {"gas_getMassFractions", gas_getMassFractions, false},
                      {"gas_getConcentrations", gas_getConcentrations, false},
                      {"gas_getChemPotentials", gas_getChemPotentials, false},
                      {"gas_getNetProductionRates", gas_getNetProductionRates, false},
                      {"gas_getFwdRatesOfProgress", gas_getFwdRatesOfProgress, true},
                      {"gas_getRevRatesOfProgress", gas_getRevRatesOfProgress, true},
                      {"gas_getNetRatesOfProgress", gas_getNetRatesOfProgress, true},
                      {"gas_getFwdRateConstants", gas_getFwdRateConstants, true},
                      {"gas_getRevRateConstants", gas_getRevRateConstants, true},
                      {"gas_getEquilibriumConstants", gas_getEquilibriumConstants, true}};
        const size_t which = in.byte() % (sizeof(arrays) / sizeof(arrays[0]));
        const auto& a = arrays[which];
        const auto& counts = a.perReaction ? s.mixReactions : s.mixSpecies;
        int n = counts.count(h) ? counts.at(h) : 0;
        // The stated length, or a wrong one: the array always holds what is stated.
        int stated = in.flag() ? n : std::max(0, in.smallInt());
        std::vector<double> out(static_cast<size_t>(stated));
        if (checkStatus(a.name, a.get(h, stated, stated > 0 ? out.data() : nullptr), {-1, -999}) == 0) {
            // Only the first n entries are judged. If stated was larger, the rest is dropped; if
            // smaller, zero padding keeps the added entries finite.
            out.resize(static_cast<size_t>(n));
            // Chemical potentials are minus infinity for an absent species,
            // as documented; no other value may be anything but finite, and
            // rates may overflow only to infinity, never to NaN.
            for (double v : out) {
                // Index 3, chemical potentials, may hold -infinity but not NaN or +infinity.
                // Per-reaction arrays and index 4, net production rates, need only avoid NaN.
                // Fractions and concentrations must be finite: a mole fraction of +infinity is
                // reported.
                const bool allowed = which == 3 ? !std::isnan(v) && v != HUGE_VAL
                                     : a.perReaction || which == 4 ? !std::isnan(v)
                                                                   : std::isfinite(v);
                if (!allowed) {
                    finding("a value that is not allowed written as a success", a.name, v);
                }
            }
        }
        break;
    }
    case MixDel:
        checkStatus("gas_del", gas_del(in.handle(s.mixtures, mixSlots)), {-1, -999});
        break;
    case FlameNew: {
        int mech = in.handle(s.mechanisms, mechSlots);
        int trans = in.handle(s.evaluators, transSlots);
        // Width and mass flux are arbitrary doubles; mdot is passed only to the burner
        // constructor.
        double T = in.number(), P = in.number(), width = in.number(), mdot = in.number();
        std::string composition = in.flag() ? "H2:2, O2:1, N2:3.76" : in.text();
        bool burner = in.flag();
        const char* name = burner ? "flame_newBurner" : "flame_newFree";
        int h = burner ? flame_newBurner(mech, trans, T, P, composition.c_str(), width, mdot)
                       : flame_newFree(mech, trans, T, P, composition.c_str(), width);
        h = checkStatus(name, h, {-1, -999});
        checkNew(name, h, flameSlots, flame_cabinetSize());
        if (h >= 0) {
            s.flames.push_back(h);
        }
        break;
    }
    case FlameSet: {
        int h = in.handle(s.flames, flameSlots);
        double a = in.number(), b = in.number(), c = in.number(), d = in.number();
        // Picks one of nine setters by the byte modulo 9.
        switch (in.byte() % 9) {
        case 0:
            checkStatus("flame_setRefineCriteria", flame_setRefineCriteria(h, a, b, c, d), {-1, -999});
            break;
        case 1:
            checkStatus("flame_setMaxPoints", flame_setMaxPoints(h, in.smallInt()), {-1, -999});
            break;
        case 2:
            checkStatus("flame_setFixedTemperature", flame_setFixedTemperature(h, a), {-1, -999});
            break;
        case 3:
            checkStatus("flame_setInlet", flame_setInlet(h, a, b, in.flag() ? "H2:1, O2:1" : in.text().c_str()),
                        {-1, -999});
            break;
        case 4:
            checkStatus("flame_setTolerances", flame_setTolerances(h, a, b), {-1, -999});
            break;
        case 5:
            checkStatus("flame_setTransportOptions", flame_setTransportOptions(h, in.smallInt(), in.smallInt()),
                        {-1, -999});
            break;
        case 6:
            checkStatus("flame_setMassFlux", flame_setMassFlux(h, a), {-1, -999});
            break;
        case 7:
            checkStatus("flame_setEnergy", flame_setEnergy(h, in.smallInt()), {-1, -999});
            break;
        default: {
            // Three-point temperature profile starting at z 0 and 300 K, with fuzzed positions and
            // temperatures.
            const double z[3] = {0.0, a, b}, T[3] = {300.0, c, d};
            checkStatus("flame_setTemperatureProfile", flame_setTemperatureProfile(h, 3, z, T), {-1, -999});
            break;
        }
        }
        break;
    }
    case FlameRead: {
        int h = in.handle(s.flames, flameSlots);
        int n = in.length(4096);
        // Negative lengths give an empty vector and a NULL pointer.
        std::vector<double> out(static_cast<size_t>(std::max(n, 0)));
        const int which = in.byte() % 5;
        const char* names[] = {"flame_grid", "flame_temperature", "flame_velocity", "flame_massFractions",
                               "flame_statistics"};
        double* data = n > 0 ? out.data() : nullptr;
        int r = which == 0 ? flame_grid(h, n, data)
                : which == 1 ? flame_temperature(h, n, data)
                : which == 2 ? flame_velocity(h, n, data)
                : which == 3 ? flame_massFractions(h, n, data)
                             : flame_statistics(h, n, data);
        if (checkStatus(names[which], r, {-1, -999}) == 0) {
            int points = flame_nPoints(h);
            // Entries that must have been written: one per point for grid, temperature and
            // velocity, points times species for mass fractions, and 7 for statistics. Only the
            // part within the stated length, min(count, n), is checked: 13 points with n = 10
            // checks 10 values.
            int count = which == 3 ? points * flame_nSpecies(h) : which == 4 ? 7 : points;
            out.resize(static_cast<size_t>(std::max(0, std::min(count, n))));
            checkFinite(names[which], out);
        }
        // Cleared because the flame_nPoints and flame_nSpecies queries may push errors on a bad
        // handle. The burning velocity must then be a failure or a finite number.
        app_clearErrors();
        checkDouble("flame_burningVelocity", flame_burningVelocity(h));
        break;
    }
    case FlameSolve: {
        // A few points at most: a fuzzed flame may not burn or resolve, and
        // the limit ends its refinement with a message.
        int h = in.handle(s.flames, flameSlots);
        // Only flames of at most 20 points are solved, after their limit is set to 20. A larger
        // flame or a refused limit skips the solve.
        if (flame_nPoints(h) <= 20 && flame_setMaxPoints(h, 20) == 0) {
            checkStatus("flame_solve", flame_solve(h, 0), {-1, -999});
        }
        // Clears errors left by the unchecked flame_nPoints and flame_setMaxPoints calls.
        app_clearErrors();
        break;
    }
    case FlameDel:
        checkStatus("flame_del", flame_del(in.handle(s.flames, flameSlots)), {-1, -999});
        break;
    default:
        break;
    }
    // After every call, the compared registries must be no smaller than before it.
    if (gas_cabinetSize() < mixSlots) {
        finding("a registry shrank", "any call", op);
    }
    if (rxn_cabinetSize() < rxnSlots || reactor_cabinetSize() < reactorSlots ||
        reactornet_cabinetSize() < netSlots || trans_cabinetSize() < transSlots || mech_cabinetSize() < mechSlots) {
        finding("a registry shrank", "any call", op);
    }
}

// Deletes each recorded handle in turn; handles already deleted simply fail.
void cleanUp(Session& s)
{
    // Networks first, then what they hold; failures (already deleted) are fine.
    for (int h : s.networks) {
        reactornet_del(h);
    }
    for (int h : s.reactors) {
        reactor_del(h);
    }
    for (int h : s.reactions) {
        rxn_del(h);
    }
    for (int h : s.evaluators) {
        trans_del(h);
    }
    for (int h : s.mixtures) {
        gas_del(h);
    }
    for (int h : s.mechanisms) {
        mech_del(h);
    }
    // The counting writer points at this session's logPieces, which ends with the input, so the
    // writer is removed here.
    app_setLogWriter(nullptr, nullptr);
    // Leaves an empty stack for the next input.
    app_clearErrors();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Any value of the variable enables tracing.
    trace = std::getenv("CAPI_FUZZ_TRACE") != nullptr;
    // All loads share the toy thermo data, so it is written once per process.
    writeFile(thermoPath(), Velkora::testing::toyThermo());
    // At exit, removes the mechanism and thermo files and prints the number of calls made.
    std::atexit([] {
        std::remove(mechanismPath().c_str());
        std::remove(thermoPath().c_str());
        std::fprintf(stderr, "capi_fuzz: %lld calls of the C interface\n", callCount);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Each input gets its own reader and session; registry sizes carry over between inputs.
    FuzzInput in(data, size);
    Session session;
    // At most 256 calls per input, fewer when the bytes run out first.
    for (int calls = 0; calls < 256 && !in.done(); calls++) {
        run(in, session);
    }
    // Deletes what this input created before the next one begins; handles remain unused
    // afterwards, since they are never reused.
    cleanUp(session);
    return 0;
}
