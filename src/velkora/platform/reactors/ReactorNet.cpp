/*
 * Integrates a network of reactors with CVODES by placing each reactor's components side by side
 * in one state vector at m_speciesOffset, and each reactor's rate multipliers in one parameter
 * vector at m_paramOffset. A CvodesIntegrator owns one complete CVODES set-up. prepare() discards
 * it and builds a new one from the reactors' current states whenever a setter has raised
 * m_needsSetup or a reactor's stateVersion() has moved. With analytic Jacobians, the network
 * Jacobian is block-diagonal and sparse, and KluNewtonSolver factors it together with each
 * reactor's rank-one part; otherwise CVODES uses dense difference quotients. advance() and step()
 * move the time and write the state back to the reactors; the ignition and component sensitivities
 * run a separate integrator forward with checkpoints, then backward along the adjoint.
 */
#include "velkora/platform/reactors/ReactorNet.h"
#include "velkora/platform/reactors/IdealGasReactor.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <map>
#include <set>

#include <chrono>

#include <cvodes/cvodes.h>
#include <nvector/nvector_serial.h>
#include <sundials/sundials_context.h>
#include <sunlinsol/sunlinsol_dense.h>
#include <sunmatrix/sunmatrix_dense.h>
#include <sunmatrix/sunmatrix_sparse.h>

#include "velkora/interface/VelkoraError.h"
#include "velkora/platform/numerics/SerialVectorOps.h"
#include "velkora/platform/reactors/NewtonLinearSolvers.h"

namespace Velkora
{

namespace
{
// Generous, since a stiff mechanism may need many steps to reach a far target.
constexpr long maxStepsPerCall = 100000;

// The steps of the adjoint's forward pass kept in memory on a first try; a
// pass that takes more runs again with room for all of them. CVODES
// re-integrates from its checkpoints on the way back, where the forward
// steps of the Newton solver's reused factorizations need not repeat
// themselves exactly, and overruns its storage of an interval when they do
// not: every step is kept instead, 2 n doubles each.
constexpr int adjointStepsFirstTry = 2000;
// When a forward pass takes at least this many steps, the adjoint gives up instead of running
// again.
constexpr long adjointStepsLimit = 100000;
// Networks of more components than this keep their Newton matrix longer.
constexpr size_t largeNetwork = 200;
constexpr long largeNetworkSetupFrequency = 100;

// An index as the caller gave it: a C caller's negative int arrives as a
// huge size_t, and "-1" says what went wrong where 18446744073709551615
// does not.
long long asGiven(size_t index)
{
    // The conversion wraps back, so a size_t that came from -1 prints as -1.
    return static_cast<long long>(index);
}

std::string flagName(int flag)
{
    // CVODES allocates the returned name; it is copied into a std::string and then freed here.
    char* name = CVodeGetReturnFlagName(flag);
    std::string text = name ? name : "unknown flag";
    std::free(name);
    return text;
}
} // namespace

//! One set-up of CVODES for a network: everything it allocates, freed together.
class CvodesIntegrator
{
public:
    //! Set up for `procedure` ("ReactorNet::advance" or "ReactorNet::step"),
    //! which its errors name.
    CvodesIntegrator(ReactorNet& net, double t0, const char* procedure, bool sensitivities = true)
        : m_net(net), m_procedure(procedure)
    {
        // create() may throw after allocating only some handles. The destructor does not run for a
        // constructor that throws, so release() frees whatever exists; every handle starts as
        // null.
        try {
            create(t0, sensitivities);
        } catch (...) {
            release();
            throw;
        }
    }

    ~CvodesIntegrator() { release(); }

    CvodesIntegrator(const CvodesIntegrator&) = delete;
    CvodesIntegrator& operator=(const CvodesIntegrator&) = delete;

    //! Runs CVODES towards `tout` in `mode` from the network's time `from`;
    //! returns the time reached.
    double integrate(double tout, int mode, const char* procedure, double from)
    {
        double tret = 0.0;
        // Cleared so that an error report carries only the messages from this call.
        m_message.clear();
        auto start = std::chrono::steady_clock::now();
        // CVode advances the state stored in m_y in place and writes the time it reached into
        // tret.
        int flag = CVode(m_mem, tout, m_y, &tret, mode);
        m_stats.integrationSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // Only negative flags are failures; a positive flag, such as a return at the stop time,
        // counts as success.
        if (flag < 0) {
            long steps = 0;
            CVodeGetNumSteps(m_mem, &steps);
            // If CVodeGetCurrentTime cannot answer, `reached` keeps `from`; the std::max keeps the
            // reported time from falling before the start.
            double reached = from;
            CVodeGetCurrentTime(m_mem, &reached);
            throw VelkoraError(procedure, "CVODES failed with {} at t = {} after {} steps: {}",
                               flagName(flag), std::max(reached, from), steps,
                               m_message.empty() ? std::string("no further detail") : m_message);
        }
        // The sensitivities now belong to an older time, so sensitivity() must fetch them again.
        m_sensCurrent = false;
        return tret;
    }

    //! The adjoint of one component at the time it first reaches a value.
    //! From the set-up state at t0, forward with checkpoints (CVODES's
    //! adjoint module) until component `c` first reaches `target`, before
    //! `tEnd`; then backward to t0, lambda' = -J^T lambda from lambda(tau) =
    //! e_c, with the quadratures q_i = int lambda^T df/dp_i dt = d y_c(tau) /
    //! d p_i (tau held). Returns tau; `grad` gets the q_i of every parameter
    //! of the network, `slope` dy_c/dt at tau. Needs the analytic Jacobian
    //! (a sparse network) and parameter derivatives.
    //! Keeps `steps` forward steps in memory; where the forward pass takes
    //! more it returns NaN (stats.forwardSteps says how many) before going
    //! back, and the caller runs it again with room for them.
    double adjointCrossing(size_t c, double target, double t0, double tEnd, int steps, std::vector<double>& grad,
                           double& slope, ReactorNet::AdjointStatistics& stats)
    {
        ReactorNet& net = m_net;
        const size_t n = net.m_neq, np = net.m_nparams;
        m_message.clear();
        // Must come before CVodeF. `steps` is the number of steps kept between checkpoints, and
        // Hermite interpolation rebuilds the forward state on the way back.
        check(CVodeAdjInit(m_mem, steps, CV_HERMITE), "CVodeAdjInit");
        // The stop time keeps CVodeF from stepping past tEnd, so the forward pass ends there at
        // the latest.
        check(CVodeSetStopTime(m_mem, tEnd), "CVodeSetStopTime");
        // Forward, a step at a time, to the step that crosses (to tEnd
        // itself where the target is NaN: the adjoint at a fixed time).
        const bool fixedTime = std::isnan(target);
        // `previous` is where the last step began, so the crossing lies between `previous` and
        // `t`.
        double t = t0, previous = t0;
        int checkpoints = 0;
        // `y` points into m_y, which CVodeF updates in place, so the loop condition always sees
        // the latest state.
        const double* y = N_VGetArrayPointer(m_y);
        // In fixed-time mode the loop runs until tEnd. Otherwise it runs until component c reaches
        // the target; if c already stands at the target, the loop does not run and tau becomes t0.
        while (fixedTime ? t < tEnd : y[c] < target) {
            // This is reachable only when looking for a crossing: the stop time holds t at tEnd,
            // so being there means the target was never met.
            if (t >= tEnd) {
                throw VelkoraError(m_procedure, "Component {} does not reach {} before the end time {} s (it is at {} "
                                                "at t = {} s).",
                                   c, target, tEnd, y[c], t);
            }
            previous = t;
            // CV_ONE_STEP takes a single internal step. `checkpoints` counts the checkpoints
            // stored so far.
            const int flag = CVodeF(m_mem, tEnd, m_y, &t, CV_ONE_STEP, &checkpoints);
            if (flag < 0) {
                throw VelkoraError(m_procedure, "CVODES failed with {} at t = {} on the way forward: {}",
                                   flagName(flag), t,
                                   m_message.empty() ? std::string("no further detail") : m_message);
            }
        }
        // The caller sizes its next try from this step count.
        CVodeGetNumSteps(m_mem, &stats.forwardSteps);
        stats.checkpoints = checkpoints;
        // In fixed-time mode this is the component's value at tEnd, which componentSensitivities()
        // returns.
        m_forwardEnd = y[c];
        // A stored checkpoint means the forward steps did not fit in the first interval of
        // `steps`. NaN tells the caller to run again with room for all of them.
        if (checkpoints > 0) {
            return std::numeric_limits<double>::quiet_NaN();
        }
        // The crossing inside the last step, by bisection on the
        // interpolating polynomial.
        N_Vector w = N_VClone(m_y);
        auto valueAt = [&](double s) {
            check(CVodeGetDky(m_mem, s, 0, w), "CVodeGetDky");
            return N_VGetArrayPointer(w)[c];
        };
        double lo = previous, hi = t;
        // At most 200 halvings, stopping once the bracket is narrower than 1e-15 of hi. For
        // example, a step from 1.0e-3 s to 1.2e-3 s narrows below 1.2e-18 s after 48 halvings. In
        // fixed-time mode the loop is skipped and tau stays at tEnd.
        for (int i = 0; i < 200 && !fixedTime && hi - lo > 1e-15 * std::fabs(hi); i++) {
            const double mid = 0.5 * (lo + hi);
            (valueAt(mid) < target ? lo : hi) = mid;
        }
        // tau is the earliest sampled time at which the interpolant has reached the target.
        const double tau = hi;
        // dy_c/dt at tau: the rates at the interpolated state.
        check(CVodeGetDky(m_mem, tau, 0, w), "CVodeGetDky");
        std::vector<double> f(n);
        // The rates use the network's working multipliers at the interpolated state, as the
        // forward pass did.
        net.evalRhs(N_VGetArrayPointer(w), f.data());
        slope = f[c];
        N_VDestroy(w);

        // Backward.
        int which = 0;
        // Creates the backward problem; CVODES returns its index in `which`.
        check(CVodeCreateB(m_mem, CV_BDF, &which), "CVodeCreateB");
        // There is one quadrature for each network parameter, including reactors whose forward
        // sensitivities are off.
        N_Vector yB = N_VNew_Serial(static_cast<sunindextype>(n), m_ctx);
        N_Vector qB = N_VNew_Serial(static_cast<sunindextype>(np), m_ctx);
        // The Newton matrix of the adjoint, I + gamma J^T: J's pattern
        // transposed, factored by KLU as the forward one, J's rank-one parts
        // a b^T as b a^T.
        const std::vector<int>& colptr = m_klu->columnPointers();
        const std::vector<int>& rows = m_klu->rowIndexes();
        std::vector<int> colptrT(n + 1, 0), rowsT(rows.size());
        m_transposeOf.resize(rows.size());
        // Counts the entries in each row of J, which become the columns of J^T.
        for (int row : rows) {
            colptrT[static_cast<size_t>(row) + 1]++;
        }
        // A running sum turns the counts into column pointers. For example, entries (0,0), (1,0)
        // and (1,1) give counts 1 and 2, so colptrT becomes {0, 1, 3}.
        for (size_t i = 0; i < n; i++) {
            colptrT[i + 1] += colptrT[i];
        }
        // next[r] is the next free slot in column r of J^T.
        std::vector<int> next(colptrT.begin(), colptrT.end() - 1);
        // This `c` is a column of J and exists only inside the loop; after the loop, `c` is the
        // component index again.
        for (size_t c = 0; c < n; c++) {
            for (int p = colptr[c]; p < colptr[c + 1]; p++) {
                const int q = next[static_cast<size_t>(rows[p])]++;
                rowsT[static_cast<size_t>(q)] = static_cast<int>(c);
                // adjointLinearSystem() uses this map to scatter J's values into J^T without
                // searching.
                m_transposeOf[static_cast<size_t>(p)] = static_cast<size_t>(q);
            }
        }
        // The same diagonal blocks as the forward solver, one for each reactor's component range.
        std::vector<KluNewtonSolver::Block> blocks;
        for (size_t r = 0; r < net.m_reactors.size(); r++) {
            blocks.push_back({net.m_speciesOffset[r], net.m_speciesOffset[r] + net.m_reactors[r]->nComponents()});
        }
        // The matrix and the solver live as long as CVODES's memory, which
        // keeps them (release()).
        m_matrixB = SUNSparseMatrix(static_cast<sunindextype>(n), static_cast<sunindextype>(n),
                                    static_cast<sunindextype>(rowsT.size()), CSC_MAT, m_ctx);
        SUNMatrix AB = m_matrixB;
        // Frees only the two vectors. The matrix and the solver stay in members until release(),
        // because CVODES's backward memory holds on to them.
        auto cleanup = [&] {
            if (qB) N_VDestroy(qB);
            if (yB) N_VDestroy(yB);
        };
        try {
            if (!yB || !qB || !AB) {
                throw VelkoraError(m_procedure, "Could not allocate the adjoint problem.");
            }
            useCompiledSerialOps(yB); // before CVODES clones them
            useCompiledSerialOps(qB);
            // Only the transposed pattern is copied here; adjointLinearSystem() fills in the
            // values.
            std::copy(colptrT.begin(), colptrT.end(), SUNSparseMatrix_IndexPointers(AB));
            std::copy(rowsT.begin(), rowsT.end(), SUNSparseMatrix_IndexValues(AB));
            m_kluB = std::make_unique<KluNewtonSolver>(m_ctx, colptrT, rowsT, blocks, m_procedure);
            // lambda(tau) is the unit vector of component c, so the quadratures give d y_c(tau) /
            // d p.
            N_VConst(0.0, yB);
            N_VGetArrayPointer(yB)[c] = 1.0;
            N_VConst(0.0, qB);
            // The backward problem starts at tau, not at tEnd, and runs down to t0.
            check(CVodeInitB(m_mem, which, &CvodesIntegrator::adjointRhs, tau, yB), "CVodeInitB");
            // The static callbacks reach this integrator through the backward problem's user data.
            check(CVodeSetUserDataB(m_mem, which, this), "CVodeSetUserDataB");
            // The backward problem and its quadratures both use the sensitivity tolerances.
            check(CVodeSStolerancesB(m_mem, which, net.m_sensRtol, net.m_sensAtol), "CVodeSStolerancesB");
            check(CVodeSetLinearSolverB(m_mem, which, m_kluB->sundials(), AB), "CVodeSetLinearSolverB");
            check(CVodeSetLinSysFnB(m_mem, which, &CvodesIntegrator::adjointLinearSystem), "CVodeSetLinSysFnB");
            check(CVodeSetMaxNumStepsB(m_mem, which, maxStepsPerCall), "CVodeSetMaxNumStepsB");
            check(CVodeQuadInitB(m_mem, which, &CvodesIntegrator::adjointQuadrature, qB), "CVodeQuadInitB");
            check(CVodeQuadSStolerancesB(m_mem, which, net.m_sensRtol, net.m_sensAtol), "CVodeQuadSStolerancesB");
            // Includes the quadratures in the error test, so that they are held to the same
            // tolerances as lambda.
            check(CVodeSetQuadErrConB(m_mem, which, SUNTRUE), "CVodeSetQuadErrConB");
            // Runs back to t0 from the stored checkpoints, integrating the forward state again
            // within each interval.
            const int flag = CVodeB(m_mem, t0, CV_NORMAL);
            if (flag < 0) {
                throw VelkoraError(m_procedure, "CVODES failed with {} on the way back: {}", flagName(flag),
                                   m_message.empty() ? std::string("no further detail") : m_message);
            }
            double tret = 0.0;
            // Fetches the quadratures at t0: one gradient entry for each network parameter.
            check(CVodeGetQuadB(m_mem, which, &tret, qB), "CVodeGetQuadB");
            grad.assign(N_VGetArrayPointer(qB), N_VGetArrayPointer(qB) + np);
            // The backward steps are counted by the backward problem's own memory, not by m_mem.
            void* memB = CVodeGetAdjCVodeBmem(m_mem, which);
            long stepsB = 0;
            CVodeGetNumSteps(memB, &stepsB);
            stats.backwardSteps = stepsB;
        } catch (...) {
            cleanup();
            throw;
        }
        cleanup();
        return tau;
    }

    //! The operation that runs the integrator now, for the errors it raises.
    void setProcedure(const char* procedure) { m_procedure = procedure; }

    // CVODES stops exactly at `t` rather than stepping past it and interpolating.
    void setStopTime(double t) { check(CVodeSetStopTime(m_mem, t), "CVodeSetStopTime"); }

    // Valid until release() destroys m_y; it reflects the last call to integrate().
    const double* state() const { return N_VGetArrayPointer(m_y); }

    //! The adjoint's component where its forward pass ended.
    double forwardEnd() const { return m_forwardEnd; }

    //! dy_component/dp at the last time reached, for the `index`-th
    //! integrated parameter.
    double sensitivity(size_t component, size_t index)
    {
        // CVodeGetSens fills every sensitivity vector at once, so it is called at most once per
        // time reached.
        if (!m_sensCurrent) {
            double t = 0.0;
            check(CVodeGetSens(m_mem, &t, m_sens), "CVodeGetSens");
            m_sensCurrent = true;
        }
        // `index` counts only the integrated parameters (m_sensitivityIndex), not the network's
        // parameter numbers.
        return N_VGetArrayPointer(m_sens[index])[component];
    }

    ReactorNet::Statistics statistics() const
    {
        ReactorNet::Statistics s = m_stats;
        CVodeGetNumSteps(m_mem, &s.steps);
        CVodeGetNumRhsEvals(m_mem, &s.rateEvaluations);
        long lsRhs = 0;
        CVodeGetNumLinRhsEvals(m_mem, &lsRhs);
        // Adds the rate evaluations made for the linear solver's difference quotients.
        s.rateEvaluations += lsRhs;
        // With KLU, CVODES calls no Jacobian function of its own because linearSystem() forms the
        // matrix, so this integrator's own count is used.
        if (m_klu) {
            s.jacobianEvaluations = m_jacobianEvaluations;
        } else {
            CVodeGetNumJacEvals(m_mem, &s.jacobianEvaluations);
        }
        const LinearSolverStatistics& ls = m_klu ? m_klu->statistics() : m_dense->statistics();
        s.setupSeconds = ls.setupSeconds;
        s.solveSeconds = ls.solveSeconds;
        s.factorizations = ls.factorizations;
        s.refactorizations = ls.refactorizations;
        CVodeGetNumLinSolvSetups(m_mem, &s.linearSetups);
        CVodeGetNumNonlinSolvIters(m_mem, &s.nonlinearIterations);
        CVodeGetNumErrTestFails(m_mem, &s.errorTestFailures);
        return s;
    }

    long steps() const
    {
        long n = 0;
        CVodeGetNumSteps(m_mem, &n);
        return n;
    }

private:
    void create(double t0, bool sensitivities)
    {
        ReactorNet& net = m_net;
        auto n = static_cast<sunindextype>(net.m_neq);
        // The context comes first: every vector, matrix and solver below belongs to it, and
        // release() frees it last.
        check(SUNContext_Create(nullptr, &m_ctx), "SUNContext_Create");
        m_y = N_VNew_Serial(n, m_ctx);
        m_mem = CVodeCreate(CV_BDF, m_ctx);
        if (!m_y || !m_mem) {
            throw VelkoraError(m_procedure, "Could not allocate the CVODES integrator.");
        }
        useCompiledSerialOps(m_y); // before CVODES clones it

        // Sparse only when the network's method is Analytic, which every reactor having a Jacobian
        // allows.
        const bool sparse = net.m_method == ReactorNet::JacobianMethod::Analytic;
        SUNLinearSolver solver = nullptr;
        if (sparse) {
            std::vector<int> colptr, rows;
            std::vector<KluNewtonSolver::Block> blocks;
            // Also fills m_blockOffset, which linearSystem() and jacobianAt() use to place each
            // reactor's values.
            buildPattern(colptr, rows, blocks);
            m_matrix = SUNSparseMatrix(n, n, static_cast<sunindextype>(rows.size()), CSC_MAT, m_ctx);
            if (!m_matrix) {
                throw VelkoraError(m_procedure, "Could not allocate the sparse Jacobian.");
            }
            std::copy(colptr.begin(), colptr.end(), SUNSparseMatrix_IndexPointers(m_matrix));
            std::copy(rows.begin(), rows.end(), SUNSparseMatrix_IndexValues(m_matrix));
            m_stats.jacobianNonzeros = static_cast<long>(rows.size());
            m_klu = std::make_unique<KluNewtonSolver>(m_ctx, std::move(colptr), std::move(rows), std::move(blocks),
                                                      m_procedure);
            solver = m_klu->sundials();
        } else {
            m_matrix = SUNDenseMatrix(n, n, m_ctx);
            if (!m_matrix) {
                throw VelkoraError(m_procedure, "Could not allocate the CVODES integrator.");
            }
            SUNLinearSolver dense = SUNLinSol_Dense(m_y, m_matrix, m_ctx);
            if (!dense) {
                throw VelkoraError(m_procedure, "Could not create the linear solver.");
            }
            // The dense solver is wrapped so that its set-up and solve times appear in
            // statistics().
            m_dense = std::make_unique<TimedLinearSolver>(m_ctx, dense, m_procedure);
            solver = m_dense->sundials();
            // Computed as long, so that a large n does not overflow int.
            m_stats.jacobianNonzeros = static_cast<long>(n) * static_cast<long>(n);
        }
        // The initial state is taken from the reactors, so each new set-up continues from their
        // current state.
        net.readStateFromReactors(N_VGetArrayPointer(m_y));
        // Installed before CVodeInit so that messages from the initialisation are captured in
        // m_message.
        check(CVodeSetErrHandlerFn(m_mem, &CvodesIntegrator::onError, this), "CVodeSetErrHandlerFn");
        check(CVodeInit(m_mem, &CvodesIntegrator::rhs, t0, m_y), "CVodeInit");
        check(CVodeSetUserData(m_mem, this), "CVodeSetUserData");
        check(CVodeSStolerances(m_mem, net.m_rtol, net.m_atol), "CVodeSStolerances");
        // CVODES accepts a linear solver only after CVodeInit.
        check(CVodeSetLinearSolver(m_mem, solver, m_matrix), "CVodeSetLinearSolver");
        if (sparse) {
            // The Newton matrix is formed here, from the reactors' Jacobians.
            check(CVodeSetLinSysFn(m_mem, &CvodesIntegrator::linearSystem), "CVodeSetLinSysFn");
        }
        if (sparse && net.m_neq > largeNetwork) {
            // A factorization costs tens of rate evaluations here: the
            // Newton matrix is kept for up to 100 steps, not CVODES's 20,
            // unless the step size or a convergence failure asks for a new
            // one (measured on 874 species: a third fewer setups, no more
            // steps; on 53 species, 17 % more steps and no fewer setups).
            check(CVodeSetLSetupFrequency(m_mem, largeNetworkSetupFrequency), "CVodeSetLSetupFrequency");
        }
        check(CVodeSetMaxNumSteps(m_mem, maxStepsPerCall), "CVodeSetMaxNumSteps");
        // CVODES treats a largest step of 0 as no limit, which setMaxTimeStep() allows.
        check(CVodeSetMaxStep(m_mem, net.m_maxStep), "CVodeSetMaxStep");
        // An integrator built with `sensitivities` false, as the adjoint ones are, integrates no
        // forward sensitivities.
        for (size_t p = 0; p < net.m_nparams && sensitivities; p++) {
            // prepare() leaves -1 for parameters of reactors whose sensitivities are off, so they
            // are not integrated.
            if (net.m_sensitivityIndex[p] >= 0) {
                m_plist.push_back(static_cast<int>(p));
            }
        }
        m_ns = static_cast<int>(m_plist.size());
        if (m_ns > 0) {
            m_sens = N_VCloneVectorArray(m_ns, m_y);
            if (!m_sens) {
                throw VelkoraError(m_procedure, "Could not allocate the sensitivity vectors.");
            }
            for (int j = 0; j < m_ns; j++) {
                // Every sensitivity starts at zero, since the initial state does not depend on the
                // multipliers.
                N_VConst(0.0, m_sens[j]);
            }
            // Exact right-hand sides where every reactor has its Jacobian and
            // parameter derivatives; CVODES's difference quotients otherwise.
            bool exact = m_klu != nullptr;
            for (const auto& reactor : net.m_reactors) {
                exact = exact && (!reactor->sensitivitiesEnabled() || reactor->hasParameterDerivatives());
            }
            if (exact) {
                // With CV_STAGGERED, the sensitivities are corrected after the state's Newton
                // iteration has converged at each step.
                check(CVodeSensInit(m_mem, m_ns, CV_STAGGERED, &CvodesIntegrator::sensitivityRhs, m_sens),
                      "CVodeSensInit");
            } else {
                // A null right-hand side makes CVODES build the sensitivity equations from
                // difference quotients of rhs().
                check(CVodeSensInit1(m_mem, m_ns, CV_STAGGERED, nullptr, m_sens), "CVodeSensInit1");
            }
            // The scales are CVODES's nominal parameter values, 1 for multipliers that are
            // nominally 1.
            m_scales.assign(m_ns, 1.0);
            // CVODES perturbs entries of this array in place for its difference quotients. It
            // therefore points at the working copy m_multipliers, which prepare() and the adjoint
            // calls reset from the set values.
            check(CVodeSetSensParams(m_mem, net.m_multipliers.data(), m_scales.data(), m_plist.data()),
                  "CVodeSetSensParams");
            // One absolute tolerance for each integrated sensitivity, all the same.
            std::vector<double> atolS(m_ns, net.m_sensAtol);
            check(CVodeSensSStolerances(m_mem, net.m_sensRtol, atolS.data()), "CVodeSensSStolerances");
            check(CVodeSetSensErrCon(m_mem, SUNTRUE), "CVodeSetSensErrCon");
        }
    }

    // The sensitivities' right-hand sides, ds_i/dt = J s_i + df/dp_i: J from
    // the reactors' analytic Jacobians (with their rank-one parts), df/dp_i
    // from their parameter derivatives. Exact where the difference quotients
    // of CVODES carry noise that tight tolerances cannot pass.
    static int sensitivityRhs(int ns, sunrealtype, N_Vector y, N_Vector, N_Vector* yS, N_Vector* ySdot, void* data,
                              N_Vector, N_Vector)
    {
        // Exceptions must not pass through the C library. A return of -1 is unrecoverable, and the
        // message explains the failure.
        auto* self = static_cast<CvodesIntegrator*>(data);
        try {
            self->sensitivityRates(ns, N_VGetArrayPointer(y), yS, ySdot);
            return 0;
        } catch (const std::exception& err) {
            self->m_message = std::string("sensitivity evaluation failed: ") + err.what();
        } catch (...) {
            self->m_message = "sensitivity evaluation failed";
        }
        return -1;
    }

    void sensitivityRates(int ns, const double* y, N_Vector* yS, N_Vector* ySdot)
    {
        ReactorNet& net = m_net;
        const size_t n = net.m_neq, R = net.m_reactors.size();
        const std::vector<int>& colptr = m_klu->columnPointers();
        const std::vector<int>& rows = m_klu->rowIndexes();
        // Takes the Jacobian from the cache when the state matches the previous request.
        jacobianAt(y);
        // df/dp_i, reactor by reactor, for the parameters it owns.
        for (int i = 0; i < ns; i++) {
            // Zeroed because each reactor writes only its own slice; the slices of the other
            // reactors must be 0.
            N_VConst(0.0, ySdot[i]);
        }
        std::vector<size_t> local;
        std::vector<double*> out;
        for (size_t r = 0; r < R; r++) {
            // The reactor owns parameters first to first + count - 1 of the network.
            const size_t first = net.m_paramOffset[r], count = net.m_reactors[r]->nReactions();
            local.clear();
            out.clear();
            for (int i = 0; i < ns; i++) {
                const auto p = static_cast<size_t>(m_plist[i]);
                // Selects the integrated parameters that this reactor owns and renumbers them from
                // its first one. For example, with first = 5 and count = 3, network parameter 6
                // becomes local 1, written into the reactor's slice of ySdot.
                if (p >= first && p < first + count) {
                    local.push_back(p - first);
                    out.push_back(N_VGetArrayPointer(ySdot[i]) + net.m_speciesOffset[r]);
                }
            }
            if (!local.empty()) {
                net.m_reactors[r]->evalParameterDerivatives(y + net.m_speciesOffset[r],
                                                            net.m_multipliers.data() + first, local.data(),
                                                            local.size(), out.data());
            }
        }
        // + J s_i.
        for (int i = 0; i < ns; i++) {
            const double* s = N_VGetArrayPointer(yS[i]);
            double* d = N_VGetArrayPointer(ySdot[i]);
            // A column-by-column sparse product that adds J[:, c] times s[c]; columns where s[c]
            // is 0 are skipped, as every column is at set-up.
            for (size_t c = 0; c < n; c++) {
                const double sc = s[c];
                if (sc != 0.0) {
                    for (int p = colptr[c]; p < colptr[c + 1]; p++) {
                        d[rows[p]] += m_sensJ[p] * sc;
                    }
                }
            }
            // Adds each reactor's rank-one part, a (b^T s), over its own component range.
            for (size_t r = 0; r < R; r++) {
                if (!m_sensRankOne[r]) {
                    continue;
                }
                const size_t begin = net.m_speciesOffset[r], end = begin + net.m_reactors[r]->nComponents();
                double dot = 0.0;
                for (size_t k = begin; k < end; k++) {
                    dot += m_sensB[k] * s[k];
                }
                for (size_t k = begin; k < end; k++) {
                    d[k] += m_sensA[k] * dot;
                }
            }
        }
    }

    // The network's Jacobian at y into the sensitivities' cache (by the
    // state: the Newton iterations ask again at the same one).
    void jacobianAt(const double* y)
    {
        ReactorNet& net = m_net;
        const size_t n = net.m_neq, R = net.m_reactors.size();
        // A cache hit requires the state to be exactly equal; the Newton iterations and the
        // adjoint callbacks repeat the same state.
        if (m_sensState.size() == n && std::equal(y, y + n, m_sensState.begin())) {
            return;
        }
        m_sensState.assign(y, y + n);
        // Sized to the network pattern; each reactor writes its block starting at
        // m_blockOffset[r].
        m_sensJ.resize(m_klu->rowIndexes().size());
        // Reset for every reactor. Where a reactor returns false, its a and b are not used,
        // because m_sensRankOne stays false.
        m_sensA.assign(n, 0.0);
        m_sensB.assign(n, 0.0);
        m_sensRankOne.assign(R, false);
        for (size_t r = 0; r < R; r++) {
            const size_t offset = net.m_speciesOffset[r];
            m_sensRankOne[r] = net.m_reactors[r]->evalJacobian(
                y + offset, net.m_multipliers.data() + net.m_paramOffset[r], m_sensJ.data() + m_blockOffset[r],
                m_sensA.data() + offset, m_sensB.data() + offset);
        }
    }

    // lambda' = -J^T lambda, with J's rank-one parts a b^T (J^T: b a^T).
    static int adjointRhs(sunrealtype, N_Vector y, N_Vector yB, N_Vector yBdot, void* data)
    {
        auto* self = static_cast<CvodesIntegrator*>(data);
        try {
            ReactorNet& net = self->m_net;
            self->jacobianAt(N_VGetArrayPointer(y));
            const std::vector<int>& colptr = self->m_klu->columnPointers();
            const std::vector<int>& rows = self->m_klu->rowIndexes();
            const double* l = N_VGetArrayPointer(yB);
            double* d = N_VGetArrayPointer(yBdot);
            const size_t n = net.m_neq;
            // (J^T l)_c is column c of J dotted with l, so walking J's columns gives J^T's rows
            // without a transpose.
            for (size_t c = 0; c < n; c++) {
                double sum = 0.0;
                for (int p = colptr[c]; p < colptr[c + 1]; p++) {
                    sum += self->m_sensJ[p] * l[rows[p]];
                }
                d[c] = -sum;
            }
            // The rank-one part of J^T is b a^T, so b (a . l) is subtracted.
            for (size_t r = 0; r < net.m_reactors.size(); r++) {
                if (!self->m_sensRankOne[r]) {
                    continue;
                }
                const size_t begin = net.m_speciesOffset[r], end = begin + net.m_reactors[r]->nComponents();
                double dot = 0.0;
                for (size_t k = begin; k < end; k++) {
                    dot += self->m_sensA[k] * l[k];
                }
                for (size_t k = begin; k < end; k++) {
                    d[k] -= self->m_sensB[k] * dot;
                }
            }
            return 0;
        } catch (const std::exception& err) {
            self->m_message = std::string("adjoint evaluation failed: ") + err.what();
        } catch (...) {
            self->m_message = "adjoint evaluation failed";
        }
        return -1;
    }

    // The adjoint's Newton matrix I - gamma (-J^T), from the Jacobian at y.
    static int adjointLinearSystem(sunrealtype, N_Vector y, N_Vector, N_Vector, SUNMatrix A, sunbooleantype jok,
                                   sunbooleantype* jcur, sunrealtype gamma, void* data, N_Vector, N_Vector, N_Vector)
    {
        auto* self = static_cast<CvodesIntegrator*>(data);
        KluNewtonSolver& solver = *self->m_kluB;
        *jcur = SUNFALSE;
        // When CVODES judges the stored values good enough, only the Newton matrix is formed
        // again, with the new gamma.
        if (!jok) {
            try {
                ReactorNet& net = self->m_net;
                self->jacobianAt(N_VGetArrayPointer(y));
                double* values = solver.jacobian();
                // Stores -J^T at the transposed positions, because the adjoint's right-hand side
                // is -J^T lambda.
                for (size_t p = 0; p < self->m_sensJ.size(); p++) {
                    values[self->m_transposeOf[p]] = -self->m_sensJ[p];
                }
                for (size_t r = 0; r < net.m_reactors.size(); r++) {
                    const size_t begin = net.m_speciesOffset[r], end = begin + net.m_reactors[r]->nComponents();
                    for (size_t k = begin; k < end; k++) {
                        // The rank-one part of -J^T is -(b a^T), so its a is -b and its b is a.
                        solver.rankA()[k] = -self->m_sensB[k];
                        solver.rankB()[k] = self->m_sensA[k];
                    }
                    solver.setRankOne(r, self->m_sensRankOne[r]);
                }
            } catch (...) {
                self->m_message = "adjoint Jacobian failed";
                // Any failure here is treated as unrecoverable.
                return -1;
            }
            *jcur = SUNTRUE;
        }
        solver.formNewtonMatrix(gamma, SUNSparseMatrix_Data(A));
        return 0;
    }

    // q_i' = -lambda^T df/dp_i: integrated backward, q_i(t0) = int lambda^T
    // df/dp_i dt.
    static int adjointQuadrature(sunrealtype, N_Vector y, N_Vector yB, N_Vector qBdot, void* data)
    {
        auto* self = static_cast<CvodesIntegrator*>(data);
        try {
            ReactorNet& net = self->m_net;
            const double* state = N_VGetArrayPointer(y);
            const double* l = N_VGetArrayPointer(yB);
            double* q = N_VGetArrayPointer(qBdot);
            for (size_t r = 0; r < net.m_reactors.size(); r++) {
                const ReactorBase& reactor = *net.m_reactors[r];
                const size_t offset = net.m_speciesOffset[r], first = net.m_paramOffset[r];
                // Writes lambda^T df/dp for this reactor's parameters into its slice of qBdot.
                reactor.evalParameterGradient(state + offset, net.m_multipliers.data() + first, l + offset,
                                              q + first);
                // Negated so that integrating backward from tau to t0 accumulates +int lambda^T
                // df/dp dt.
                for (size_t j = 0; j < reactor.nReactions(); j++) {
                    q[first + j] = -q[first + j];
                }
            }
            return 0;
        } catch (...) {
            self->m_message = "adjoint quadrature failed";
        }
        return -1;
    }

    //! The network's Jacobian pattern: the reactors' blocks on the diagonal.
    void buildPattern(std::vector<int>& colptrOut, std::vector<int>& rowsOut,
                      std::vector<KluNewtonSolver::Block>& blocks)
    {
        ReactorNet& net = m_net;
        // The combined column pointers start at 0, and each reactor adds its own pointers after
        // the first one.
        colptrOut.assign(1, 0);
        rowsOut.clear();
        m_blockOffset.clear();
        for (size_t r = 0; r < net.m_reactors.size(); r++) {
            std::vector<int> colptr, rows;
            net.m_reactors[r]->jacobianPattern(colptr, rows);
            const int rowOffset = static_cast<int>(net.m_speciesOffset[r]);
            // Remembers where this reactor's values start in the network's value array.
            m_blockOffset.push_back(rowsOut.size());
            const int base = static_cast<int>(rowsOut.size());
            for (size_t j = 1; j < colptr.size(); j++) {
                // Shifts the reactor's pointers by the entries already present. For example,
                // blocks with colptr {0,2,5} and {0,1,3} combine to {0,2,5,6,8}.
                colptrOut.push_back(base + colptr[j]);
            }
            for (int row : rows) {
                // Rows shift by the reactor's component offset, which places each block on the
                // diagonal.
                rowsOut.push_back(row + rowOffset);
            }
            blocks.push_back({net.m_speciesOffset[r], net.m_speciesOffset[r] + net.m_reactors[r]->nComponents()});
        }
    }

    // The Newton matrix I - gamma J: a new J from the reactors unless CVODES
    // finds the stored one good enough (jok), then the matrix from it.
    static int linearSystem(sunrealtype, N_Vector y, N_Vector, SUNMatrix A, sunbooleantype jok,
                            sunbooleantype* jcur, sunrealtype gamma, void* data, N_Vector, N_Vector, N_Vector)
    {
        auto* self = static_cast<CvodesIntegrator*>(data);
        KluNewtonSolver& solver = *self->m_klu;
        int status = 0;
        *jcur = SUNFALSE;
        if (!jok) {
            auto start = std::chrono::steady_clock::now();
            try {
                ReactorNet& net = self->m_net;
                const double* state = N_VGetArrayPointer(y);
                double* values = solver.jacobian();
                for (size_t r = 0; r < net.m_reactors.size(); r++) {
                    const size_t offset = net.m_speciesOffset[r];
                    // Each reactor writes its values at its block offset and its rank-one vectors
                    // at its component offset, and reports whether it has a rank-one part.
                    solver.setRankOne(r, net.m_reactors[r]->evalJacobian(
                                             state + offset, net.m_multipliers.data() + net.m_paramOffset[r],
                                             values + self->m_blockOffset[r], solver.rankA() + offset,
                                             solver.rankB() + offset));
                }
                // One entry that is not finite is enough: status 1 asks CVODES to retry with a
                // smaller step.
                for (size_t p = 0; p < solver.nonzeros(); p++) {
                    if (!std::isfinite(values[p])) {
                        self->m_message = "a Jacobian entry is not a finite number";
                        status = 1; // recoverable: CVODES retries with a smaller step
                        break;
                    }
                }
            } catch (const std::exception& err) {
                self->m_message = std::string("Jacobian evaluation failed: ") + err.what();
                status = -1;
            } catch (...) {
                self->m_message = "Jacobian evaluation failed";
                status = -1;
            }
            // Counted and timed even when the evaluation failed.
            self->m_jacobianEvaluations++;
            self->m_stats.jacobianSeconds +=
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            if (status != 0) {
                return status;
            }
            *jcur = SUNTRUE;
        }
        // Pivot afresh after the Newton iteration failed to converge: the
        // old pivot order may be what failed it.
        long failures = 0;
        // CVODES keeps a running count of convergence failures; a change since the last call means
        // a failure occurred in between.
        CVodeGetNumNonlinSolvConvFails(self->m_mem, &failures);
        if (failures != self->m_convergenceFailures) {
            self->m_convergenceFailures = failures;
            solver.requestPivoting();
        }
        // Runs after a fresh Jacobian and also after a reused one, since gamma changes with the
        // step size.
        solver.formNewtonMatrix(gamma, SUNSparseMatrix_Data(A));
        return 0;
    }

    void release()
    {
        // The sensitivity vectors and CVODES's memory go first, then the solvers and matrices that
        // the memory held, then the vector, and finally the context they all belong to.
        if (m_sens) {
            N_VDestroyVectorArray(m_sens, m_ns);
            m_sens = nullptr;
        }
        if (m_mem) {
            CVodeFree(&m_mem);
        }
        m_klu.reset();
        m_kluB.reset();
        if (m_matrixB) {
            SUNMatDestroy(m_matrixB);
            m_matrixB = nullptr;
        }
        m_dense.reset();
        if (m_matrix) {
            SUNMatDestroy(m_matrix);
            m_matrix = nullptr;
        }
        if (m_y) {
            N_VDestroy(m_y);
            m_y = nullptr;
        }
        if (m_ctx) {
            SUNContext_Free(&m_ctx);
        }
    }

    void check(int flag, const char* call)
    {
        // Only negative flags are errors; the first message from the error handler is appended
        // when there is one.
        if (flag < 0) {
            throw VelkoraError(m_procedure, "{} failed with flag {}{}", call, flag,
                               m_message.empty() ? std::string() : ": " + m_message);
        }
    }

    static int rhs(sunrealtype, N_Vector y, N_Vector ydot, void* data)
    {
        auto* self = static_cast<CvodesIntegrator*>(data);
        // The destructor adds the elapsed time on every path out of rhs(), including the
        // exceptions caught below.
        struct Timer
        {
            CvodesIntegrator* self;
            std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
            ~Timer()
            {
                self->m_stats.rateSeconds +=
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            }
        } timer{self};
        try {
            self->m_net.evalRhs(N_VGetArrayPointer(y), N_VGetArrayPointer(ydot));
            // A rate that is not a number may come from a trial state far off:
            // a recoverable failure makes CVODES retry with a smaller step.
            const double* f = N_VGetArrayPointer(ydot);
            for (size_t i = 0; i < self->m_net.m_neq; i++) {
                if (!std::isfinite(f[i])) {
                    self->m_message = "a rate is not a finite number";
                    // Returning 1 is recoverable: CVODES retries with a smaller step.
                    return 1;
                }
            }
            return 0;
        } catch (const std::exception& err) {
            self->m_message = std::string("rate evaluation failed: ") + err.what();
        } catch (...) {
            self->m_message = "rate evaluation failed";
        }
        // Returning -1 after an exception is unrecoverable: CVODES stops, and integrate() reports
        // m_message.
        return -1;
    }

    static void onError(int, const char*, const char*, char* msg, void* data)
    {
        // Keep the first message of a failure: later ones only repeat it.
        auto* self = static_cast<CvodesIntegrator*>(data);
        if (self->m_message.empty()) {
            self->m_message = msg;
        }
    }

    ReactorNet& m_net;
    // The number of integrated sensitivities, equal to m_plist.size().
    int m_ns = 0;
    // The procedure names are string literals, so the pointer stays valid.
    const char* m_procedure;
    std::vector<int> m_plist;          //!< the integrated parameters
    std::vector<size_t> m_blockOffset; //!< each reactor's first entry in the sparse pattern
    ReactorNet::Statistics m_stats;
    long m_jacobianEvaluations = 0;    //!< by linearSystem()
    long m_convergenceFailures = 0;    //!< of the Newton iteration, at the last linearSystem()
    SUNContext m_ctx = nullptr;
    N_Vector m_y = nullptr;
    N_Vector* m_sens = nullptr;
    SUNMatrix m_matrix = nullptr;
    std::unique_ptr<KluNewtonSolver> m_klu;     //!< the analytic Jacobian's solver
    std::unique_ptr<KluNewtonSolver> m_kluB;    //!< the adjoint's, on the transposed pattern
    SUNMatrix m_matrixB = nullptr;              //!< its matrix
    std::vector<size_t> m_transposeOf;          //!< where J's entry p stands in J^T
    double m_forwardEnd = 0.0;
    std::unique_ptr<TimedLinearSolver> m_dense; //!< or the dense difference quotients'
    void* m_mem = nullptr;
    // CVODES's nominal parameter values, one per integrated sensitivity.
    std::vector<double> m_scales;
    //! The state of the sensitivities' last Jacobian, and that Jacobian.
    std::vector<double> m_sensState, m_sensJ, m_sensA, m_sensB;
    // For each reactor, whether its last evalJacobian() returned a rank-one part.
    std::vector<bool> m_sensRankOne;
    // The first message of the current failure; reset at the start of each integration call.
    std::string m_message;
    bool m_sensCurrent = true; // all zero at set-up
};

ReactorNet::ReactorNet(const std::vector<std::shared_ptr<ReactorBase>>& reactors)
    : m_reactors(reactors)
{
    if (reactors.empty()) {
        throw VelkoraError("ReactorNet::ReactorNet", "A reactor network needs at least one reactor.");
    }
    // Compared by raw pointer, so the same reactor cannot be listed twice.
    std::set<const ReactorBase*> seen;
    for (size_t i = 0; i < reactors.size(); i++) {
        if (!reactors[i]) {
            throw VelkoraError("ReactorNet::ReactorNet", "Reactor {} of the list is null.", i);
        }
        if (!seen.insert(reactors[i].get()).second) {
            throw VelkoraError("ReactorNet::ReactorNet", "Reactor {} of the list appears twice.", i);
        }
        // Offsets are assigned in list order. For example, reactors with 3 and 5 components and 2
        // and 4 reactions give component offsets {0, 3}, parameter offsets {0, 2}, 8 equations and
        // 6 parameters.
        m_speciesOffset.push_back(m_neq);
        m_paramOffset.push_back(m_nparams);
        m_neq += reactors[i]->nComponents();
        m_nparams += reactors[i]->nReactions();
    }
    // Reached when every reactor reports zero components.
    if (m_neq == 0) {
        throw VelkoraError("ReactorNet::ReactorNet", "The reactors of the network have no species.");
    }
    // Recorded versions start at 0; prepare() compares them with each reactor's stateVersion().
    m_knownVersions.assign(reactors.size(), 0);
    // Every multiplier starts at its nominal value of 1.
    m_setMultipliers.assign(m_nparams, 1.0);
    m_multipliers = m_setMultipliers;
    // Analytic when every reactor has a Jacobian, dense difference quotients otherwise.
    m_method = allAnalytic() ? JacobianMethod::Analytic : JacobianMethod::DenseDifferences;
}

bool ReactorNet::allAnalytic() const
{
    for (const auto& r : m_reactors) {
        if (!r->hasJacobian()) {
            return false;
        }
    }
    return true;
}

void ReactorNet::setJacobianMethod(JacobianMethod method)
{
    if (method == JacobianMethod::Analytic && !allAnalytic()) {
        throw VelkoraError("ReactorNet::setJacobianMethod",
                           "An analytic Jacobian needs every reactor to have one; a {} has none.",
                           [&] {
                               for (const auto& r : m_reactors) {
                                   if (!r->hasJacobian()) {
                                       return r->type();
                                   }
                               }
                               return std::string();
                           }());
    }
    m_method = method;
    // The new method takes effect at the next set-up.
    m_needsSetup = true;
}

ReactorNet::Statistics ReactorNet::statistics() const
{
    // All counts are zero before the first integration.
    return m_integrator ? m_integrator->statistics() : Statistics();
}

ReactorNet::~ReactorNet() = default;

void ReactorNet::setInitialTime(double t)
{
    if (!std::isfinite(t)) {
        throw VelkoraError("ReactorNet::setInitialTime", "The initial time must be finite, not {}.", t);
    }
    m_time = t;
    m_needsSetup = true;
}

void ReactorNet::setMaxTimeStep(double maxStep)
{
    // A largest step of 0 is allowed; CVODES treats it as no limit.
    if (!std::isfinite(maxStep) || maxStep < 0.0) {
        throw VelkoraError("ReactorNet::setMaxTimeStep",
                           "The largest step must be finite and not negative, not {}.", maxStep);
    }
    m_maxStep = maxStep;
    m_needsSetup = true;
}

namespace
{
// CVODES weighs each error by 1/(rtol |y| + atol) and sums the squares of the
// weighted values: with an absolute tolerance much below this floor a
// component near 0 overflows that sum, and the integrator then loops on
// infinities instead of failing.
constexpr double minAbsoluteTolerance = 1e-100;

void checkTolerances(const char* procedure, double rtol, double atol)
{
    // A NaN fails std::isfinite and is refused here.
    if (!std::isfinite(rtol) || rtol < 0.0 || !std::isfinite(atol) || atol < 0.0) {
        throw VelkoraError(procedure, "Tolerances must be finite and not negative, not rtol = {}, atol = {}.",
                           rtol, atol);
    }
    const double epsilon = std::numeric_limits<double>::epsilon();
    // An rtol of 0, meaning absolute tolerance alone, is allowed; a positive value below machine
    // epsilon is not.
    if (rtol != 0.0 && rtol < epsilon) {
        throw VelkoraError(procedure,
                           "The relative tolerance {} lies below machine precision: give 0 or at least {}.", rtol,
                           epsilon);
    }
    // An atol of 0 is refused too, since it lies below the floor, as does 1e-120.
    if (atol < minAbsoluteTolerance) {
        throw VelkoraError(procedure, "The absolute tolerance {} lies below {}, which the integrator cannot honour.",
                           atol, minAbsoluteTolerance);
    }
}
} // namespace

void ReactorNet::setTolerances(double rtol, double atol)
{
    checkTolerances("ReactorNet::setTolerances", rtol, atol);
    m_rtol = rtol;
    m_atol = atol;
    // Like every tolerance change, this applies only at the next set-up.
    m_needsSetup = true;
}

void ReactorNet::setSensitivityTolerances(double rtol, double atol)
{
    checkTolerances("ReactorNet::setSensitivityTolerances", rtol, atol);
    m_sensRtol = rtol;
    m_sensAtol = atol;
    m_needsSetup = true;
}

void ReactorNet::prepare(const char* procedure)
{
    // A reactor changed outside the network, for example by setConcentration(), forces a new
    // set-up from its new state.
    for (size_t i = 0; i < m_reactors.size(); i++) {
        if (m_reactors[i]->stateVersion() != m_knownVersions[i]) {
            m_needsSetup = true;
        }
    }
    if (!m_needsSetup) {
        // The integrator is kept; only the procedure named in its errors changes.
        m_integrator->setProcedure(procedure);
        return;
    }
    // Frees the old CVODES set-up first. The new one continues from the reactors' states at
    // m_time, not from CVODES's history.
    m_integrator.reset();
    // Undoes any perturbation CVODES made to the working copy while taking difference quotients.
    m_multipliers = m_setMultipliers;
    m_sensitivityIndex.assign(m_nparams, -1);
    int integrated = 0;
    for (size_t r = 0; r < m_reactors.size(); r++) {
        if (m_reactors[r]->sensitivitiesEnabled()) {
            for (size_t j = 0; j < m_reactors[r]->nReactions(); j++) {
                // Numbers the integrated parameters consecutively. For example, reactors with 2
                // and 3 reactions, with only the second enabled, give {-1, -1, 0, 1, 2}.
                m_sensitivityIndex[m_paramOffset[r] + j] = integrated++;
            }
        }
    }
    m_integrator = std::make_unique<CvodesIntegrator>(*this, m_time, procedure);
    for (size_t i = 0; i < m_reactors.size(); i++) {
        // Recorded after construction, so that the next prepare() sees only changes made since.
        m_knownVersions[i] = m_reactors[i]->stateVersion();
    }
    m_needsSetup = false;
}

void ReactorNet::advance(double t)
{
    if (!std::isfinite(t)) {
        throw VelkoraError("ReactorNet::advance", "The target time must be finite, not {}.", t);
    }
    if (t < m_time) {
        throw VelkoraError("ReactorNet::advance", "The target time {} lies before the current time {}.", t,
                           m_time);
    }
    // Reaching the same time needs no integration and does not trigger a set-up.
    if (t == m_time) {
        return;
    }
    prepare("ReactorNet::advance");
    double reached = integrateTo(t, CV_NORMAL, "ReactorNet::advance");
    // With the stop time at t, CVODES returns exactly t on success; any other time means it
    // stopped short.
    if (reached != t) {
        m_needsSetup = true;
        throw VelkoraError("ReactorNet::advance", "The integrator stopped at t = {} instead of {}, from t = {}.",
                           reached, t, m_time);
    }
    m_time = t;
    // Writing the state back also records the reactors' versions, so the network's own writes do
    // not trigger a new set-up.
    writeStateToReactors(m_integrator->state());
}

double ReactorNet::step()
{
    prepare("ReactorNet::step");
    // No stop time: a previous advance() may have left one at the current time.
    double reached = integrateTo(std::numeric_limits<double>::max(), CV_ONE_STEP, "ReactorNet::step");
    // Written as a negated comparison so that a NaN `reached` also fails.
    if (!(reached > m_time) || !std::isfinite(reached)) {
        m_needsSetup = true;
        throw VelkoraError("ReactorNet::step", "The integrator made no progress at t = {} (it returned t = {}).",
                           m_time, reached);
    }
    m_time = reached;
    writeStateToReactors(m_integrator->state());
    return m_time;
}

double ReactorNet::integrateTo(double stopTime, int mode, const char* procedure)
{
    try {
        m_integrator->setStopTime(stopTime);
        // In one-step mode, CVODES reads tout only for the direction of integration, so any time
        // after m_time will do.
        return m_integrator->integrate(mode == CV_NORMAL ? stopTime : m_time + 1.0, mode, procedure, m_time);
    } catch (...) {
        // After a failure CVODES may hold a state it cannot continue from:
        // start afresh from the last state reached.
        m_needsSetup = true;
        throw;
    }
}

size_t ReactorNet::globalComponentIndex(const std::string& name, size_t reactor) const
{
    if (reactor >= m_reactors.size()) {
        throw VelkoraError("ReactorNet::globalComponentIndex",
                           "Reactor index {} out of range (the network has {} reactors).", asGiven(reactor),
                           m_reactors.size());
    }
    size_t k = m_reactors[reactor]->componentIndex(name);
    if (k == ReactorBase::npos) {
        throw VelkoraError("ReactorNet::globalComponentIndex", "No species '{}' in reactor {}.", name,
                           reactor);
    }
    // For example, component 2 of a reactor at offset 3 is network component 5.
    return m_speciesOffset[reactor] + k;
}

void ReactorNet::setRateMultiplier(size_t parameter, double value)
{
    if (parameter >= m_nparams) {
        throw VelkoraError("ReactorNet::setRateMultiplier", "Parameter {} out of range (the network has {}).",
                           asGiven(parameter), m_nparams);
    }
    // A NaN fails the first test, because every comparison with NaN is false.
    if (!(value >= 0.0) || !std::isfinite(value)) {
        throw VelkoraError("ReactorNet::setRateMultiplier", "A rate multiplier must be finite and not negative, not {}.",
                           value);
    }
    m_setMultipliers[parameter] = value;
    // The next integration starts a new set-up from the current state with this multiplier.
    m_needsSetup = true;
}

double ReactorNet::rateMultiplier(size_t parameter) const
{
    if (parameter >= m_nparams) {
        throw VelkoraError("ReactorNet::rateMultiplier", "Parameter {} out of range (the network has {}).",
                           asGiven(parameter), m_nparams);
    }
    return m_setMultipliers[parameter];
}

void ReactorNet::setEndTime(double t)
{
    if (!std::isfinite(t)) {
        throw VelkoraError("ReactorNet::setEndTime", "The end time must be finite, not {}.", t);
    }
    m_endTime = t;
    m_haveEndTime = true;
}

double ReactorNet::endTime() const
{
    // Without a set end time, the adjoint searches up to 10 s beyond the current time.
    return m_haveEndTime ? m_endTime : m_time + 10.0;
}

double ReactorNet::ignitionSensitivities(size_t reactor, double rise, double* out, size_t n)
{
    const char* procedure = "ReactorNet::ignitionSensitivities";
    // Only a network of exactly one ideal-gas reactor is accepted, so only reactor index 0 passes
    // the check below.
    if (m_reactors.size() != 1 || dynamic_cast<const IdealGasReactor*>(m_reactors[0].get()) == nullptr) {
        throw VelkoraError(procedure, "Ignition sensitivities need a network of a single ideal-gas reactor; this "
                                      "one has {} reactors, the first a {}.",
                           m_reactors.size(), m_reactors[0]->type());
    }
    if (reactor >= m_reactors.size()) {
        throw VelkoraError(procedure, "Reactor index {} out of range (the network has {} reactors).",
                           asGiven(reactor), m_reactors.size());
    }
    if (!(rise > 0.0) || !std::isfinite(rise)) {
        throw VelkoraError(procedure, "The temperature rise must be positive and finite, not {}.", rise);
    }
    if (out == nullptr || n < m_nparams) {
        throw VelkoraError(procedure, "The buffer holds {} values; the network has {} reactions.",
                           out == nullptr ? 0 : n, m_nparams);
    }
    if (m_method != JacobianMethod::Analytic) {
        throw VelkoraError(procedure, "Ignition sensitivities need the analytic Jacobian.");
    }
    // The ideal-gas reactor names its temperature component "temperature".
    const size_t c = globalComponentIndex("temperature", reactor);
    std::vector<double> y(m_neq);
    // The target is measured from the temperature now: the current T plus `rise`.
    readStateFromReactors(y.data());
    const double t0 = m_time, end = endTime();
    if (!(end > t0)) {
        throw VelkoraError(procedure, "The end time {} s is not after the current time {} s.", end, t0);
    }
    m_multipliers = m_setMultipliers; // the rates the caller set, whatever a set-up left
    std::vector<double> grad;
    double slope = 0.0;
    double crossing = 0.0;
    // Each try builds a fresh integrator from t0 and the reactors' unchanged states, so a repeated
    // pass follows the same forward path. The network's time and its own integrator stay as they
    // were.
    for (int steps = adjointStepsFirstTry;;) {
        // `false` sets up no forward sensitivities; the adjoint computes the gradient instead.
        CvodesIntegrator adjoint(*this, t0, procedure, false);
        crossing = adjoint.adjointCrossing(c, y[c] + rise, t0, end, steps, grad, slope, m_adjointStats);
        if (!std::isnan(crossing)) {
            break;
        }
        if (m_adjointStats.forwardSteps >= adjointStepsLimit) {
            throw VelkoraError(procedure, "The forward pass takes more than {} steps; the adjoint keeps them all.",
                               adjointStepsLimit);
        }
        // Room for every step of the next pass, which follows the same path.
        steps = static_cast<int>(2 * m_adjointStats.forwardSteps + 16);
    }
    // The ignition delay is measured from t0.
    const double tau = crossing - t0;
    for (size_t i = 0; i < m_nparams; i++) {
        // At the crossing, d tau / d p = -(d T / d p) / (dT/dt), scaled by p / tau into d ln tau /
        // d ln p. For example, a gradient of 2 K, a slope of 1e6 K/s, a multiplier of 1 and tau =
        // 1e-3 s give -2e-3.
        out[i] = -grad[i] / slope * m_multipliers[i] / tau;
    }
    return tau;
}

double ReactorNet::componentSensitivities(size_t component, double time, double* out, size_t n)
{
    const char* procedure = "ReactorNet::componentSensitivities";
    if (component >= m_neq) {
        throw VelkoraError(procedure, "Component {} out of range (the network has {}).", asGiven(component), m_neq);
    }
    if (!(time > m_time) || !std::isfinite(time)) {
        throw VelkoraError(procedure, "The time {} s must be finite and after the current time {} s.", time, m_time);
    }
    if (out == nullptr || n < m_nparams) {
        throw VelkoraError(procedure, "The buffer holds {} values; the network has {} reactions.",
                           out == nullptr ? 0 : n, m_nparams);
    }
    if (m_method != JacobianMethod::Analytic) {
        throw VelkoraError(procedure, "Adjoint sensitivities need the analytic Jacobian.");
    }
    // Checked here because the adjoint's quadratures need each reactor's parameter gradient, and
    // the default gradient calls evalParameterDerivatives(), which throws without an override.
    for (const auto& r : m_reactors) {
        if (!r->hasParameterDerivatives()) {
            throw VelkoraError(procedure, "The reactor '{}' has no parameter derivatives.", r->type());
        }
    }
    m_multipliers = m_setMultipliers;
    std::vector<double> grad;
    double slope = 0.0, value = 0.0;
    for (int steps = adjointStepsFirstTry;;) {
        CvodesIntegrator adjoint(*this, m_time, procedure, false);
        // A NaN target puts adjointCrossing() in fixed-time mode: forward to `time`, then back
        // from there.
        const double t = adjoint.adjointCrossing(component, std::numeric_limits<double>::quiet_NaN(), m_time, time,
                                                 steps, grad, slope, m_adjointStats);
        if (!std::isnan(t)) {
            // The component's value at `time`, which the normalisation below uses and the call
            // returns.
            value = adjoint.forwardEnd();
            break;
        }
        if (m_adjointStats.forwardSteps >= adjointStepsLimit) {
            throw VelkoraError(procedure, "The forward pass takes more than {} steps; the adjoint keeps them all.",
                               adjointStepsLimit);
        }
        steps = static_cast<int>(2 * m_adjointStats.forwardSteps + 16);
    }
    // d ln y / d ln k, as sensitivity() normalizes (0 where |y| is at the
    // absolute tolerance).
    for (size_t i = 0; i < m_nparams; i++) {
        // For example, a gradient of 0.5, a multiplier of 1 and a value of 0.25 give 2.
        out[i] = std::fabs(value) <= m_atol ? 0.0 : grad[i] * m_multipliers[i] / value;
    }
    return value;
}

double ReactorNet::sensitivity(size_t component, size_t parameter)
{
    if (component >= m_neq) {
        throw VelkoraError("ReactorNet::sensitivity",
                           "Component index {} out of range (the network has {} components).", asGiven(component),
                           m_neq);
    }
    if (parameter >= m_nparams) {
        throw VelkoraError("ReactorNet::sensitivity",
                           "Parameter index {} out of range (the network has {} parameters).", asGiven(parameter),
                           m_nparams);
    }
    // Finds the reactor that owns the parameter from the parameter offsets. For example, offsets
    // {0, 2} give parameter 3 to reactor 1.
    size_t r = 0;
    while (r + 1 < m_reactors.size() && m_paramOffset[r + 1] <= parameter) {
        r++;
    }
    if (!m_reactors[r]->sensitivitiesEnabled()) {
        throw VelkoraError("ReactorNet::sensitivity",
                           "Parameter {} belongs to reactor {}, whose sensitivities are not integrated; enable them "
                           "before integrating.",
                           parameter, r);
    }
    if (!m_integrator) {
        return 0.0; // nothing integrated yet: every sensitivity is still 0
    }
    double c = m_integrator->state()[component];
    // Values within the absolute tolerance return 0 instead of being divided by a number near
    // zero.
    if (std::abs(c) <= m_atol) {
        return 0.0;
    }
    // Returns dy/dp divided by y, that is d ln y / d p, read at the time last reached.
    return m_integrator->sensitivity(component, static_cast<size_t>(m_sensitivityIndex[parameter])) / c;
}

long ReactorNet::steps() const
{
    return m_integrator ? m_integrator->steps() : 0;
}

void ReactorNet::evalRhs(const double* y, double* ydot) const
{
    // Each reactor sees only its own slices of the state, the rates and the multipliers.
    for (size_t i = 0; i < m_reactors.size(); i++) {
        m_reactors[i]->evalRates(y + m_speciesOffset[i], m_multipliers.data() + m_paramOffset[i],
                                 ydot + m_speciesOffset[i]);
    }
}

void ReactorNet::readStateFromReactors(double* y)
{
    for (size_t i = 0; i < m_reactors.size(); i++) {
        // Each reactor fills nComponents() values starting at its offset.
        m_reactors[i]->getState(y + m_speciesOffset[i]);
    }
}

void ReactorNet::writeStateToReactors(const double* y)
{
    for (size_t i = 0; i < m_reactors.size(); i++) {
        m_reactors[i]->setState(y + m_speciesOffset[i]);
        // Recorded so that prepare() does not treat this write-back as a change made outside the
        // network.
        m_knownVersions[i] = m_reactors[i]->stateVersion();
    }
}

std::shared_ptr<ReactorNet> newReactorNet(std::vector<std::shared_ptr<ReactorBase>>& reactors)
{
    // Passes the list to the constructor, which checks it and throws for an empty list, a null
    // reactor or a repeated reactor.
    return std::make_shared<ReactorNet>(reactors);
}

} // namespace Velkora
