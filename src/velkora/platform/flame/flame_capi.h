/**
 * @file flame_capi.h
 * C functions for one-dimensional premixed laminar flames: freely
 * propagating (the burning velocity is the result) and burner-stabilised
 * (the mass flux is given), solved on adaptive grids.
 *
 * A flame handle comes from flame_newFree() or flame_newBurner(): 0, 1,
 * 2, ... in order of creation, never reused. A flame keeps its own copies
 * of the mechanism's data and of the transport evaluator: deleting either
 * handle afterwards does not affect it. SI units: K, Pa, m, kg, s.
 *
 * Every function returns a status value on failure (-1 for the library's
 * own errors, -999 for anything else, -999.999 from functions that return a
 * double) and leaves the reason on the calling thread's error stack
 * (app_lastError). A function that fails leaves the flame as it was; a
 * solve that fails keeps the grid and solution the flame had before it.
 * Arrays the library fills hold at least the stated number of values.
 *
 * Settings and their defaults: the refinement criteria (ratio 3, slope 0.1,
 * curve 0.2, prune 0: off), at most 1000 points, tolerances of the steady
 * solution (relative 1e-5, absolute 1e-9), upwind convection,
 * mixture-averaged diffusion without thermal diffusion, the energy equation
 * on; the first grid of 12 points over the width, with a ramp from the
 * inlet state to its adiabatic equilibrium over a tenth of it; free flames:
 * the fixed temperature T_in + 0.25 (T_ad - T_in).
 */
#ifndef VELKORA_PLATFORM_FLAME_FLAME_CAPI_H
#define VELKORA_PLATFORM_FLAME_FLAME_CAPI_H

#include "velkora/export.h"

#ifdef __cplusplus
extern "C" {
#endif

/** Creates a freely propagating flame.
 *  @param mech         a mechanism handle (mech_load())
 *  @param transport    a kinetic-theory transport evaluator of the mechanism's
 *                      species, in the mechanism's order (gastrans_newFromMechanism())
 *  @param T            inlet temperature, K, positive and finite
 *  @param P            pressure, Pa, positive and finite
 *  @param composition  inlet mole fractions, "NAME:VALUE" pairs separated by
 *                      commas, normalised here; not NULL
 *  @param width        width of the domain, m, positive and finite
 *  @return the flame handle; -1 for a bad handle or argument (the message
 *          names it), -999 for any other failure */
VELKORA_EXPORT int flame_newFree(int mech, int transport, double T, double P, const char* composition,
                                 double width);

/** Creates a burner-stabilised flame.
 *  @param mech         a mechanism handle (mech_load())
 *  @param transport    a kinetic-theory transport evaluator of the mechanism's
 *                      species, in the mechanism's order
 *  @param T            inlet (burner) temperature, K, positive and finite
 *  @param P            pressure, Pa, positive and finite
 *  @param composition  inlet mole fractions, "NAME:VALUE" pairs separated by
 *                      commas, normalised here; not NULL
 *  @param width        width of the domain, m, positive and finite
 *  @param massFlux     mass flux through the burner, kg/m^2/s, positive and finite
 *  @return the flame handle; -1 for a bad handle or argument, -999 for any
 *          other failure */
VELKORA_EXPORT int flame_newBurner(int mech, int transport, double T, double P, const char* composition,
                                   double width, double massFlux);

/** Deletes a flame handle.
 *  @param flame  a flame handle
 *  @return 0; -1 for a handle that does not exist or was deleted before,
 *          -999 for any other failure */
VELKORA_EXPORT int flame_del(int flame);

/** Number of flame handles ever given out, deleted ones included.
 *  @return the count; -999 if the registry cannot be created */
VELKORA_EXPORT int flame_cabinetSize(void);

/** Solves the flame: the first time from the starting ramp, first with the
 *  temperature held at it, then with the energy equation; later from the
 *  current solution (continuation). The grid is refined, and widened where
 *  the solution is not flat at an end, until the criteria hold.
 *  @param flame     a flame handle
 *  @param loglevel  0 silent; 1 a line per grid; 2 and more adds the
 *                   steady solver's log
 *  @return 0; -1 when the solve fails (the message says why: the steady
 *          solver gave up, the point limit was reached) or for a bad
 *          handle, -999 for any other failure */
VELKORA_EXPORT int flame_solve(int flame, int loglevel);

/** The burning velocity: the mass flux over the inlet density, m/s. For a
 *  burner flame the given flux over the inlet density.
 *  @param flame  a flame handle
 *  @return the value; -999.999 on failure */
VELKORA_EXPORT double flame_burningVelocity(int flame);

/** The mass flux, kg/m^2/s (0 for a free flame before its first solve).
 *  @param flame  a flame handle
 *  @return the value; -999.999 on failure */
VELKORA_EXPORT double flame_massFlux(int flame);

/** Number of grid points.
 *  @param flame  a flame handle
 *  @return the count (0 before the first solve); -1 for a bad handle */
VELKORA_EXPORT int flame_nPoints(int flame);

/** Number of species: the mechanism's.
 *  @param flame  a flame handle
 *  @return the count; -1 for a bad handle */
VELKORA_EXPORT int flame_nSpecies(int flame);

/** Sets a new inlet state for the next solve (continuation: the current
 *  solution is its start).
 *  @param flame        a flame handle
 *  @param T            inlet temperature, K; below the fixed temperature of a free flame
 *  @param P            pressure, Pa
 *  @param composition  inlet mole fractions as for flame_newFree(); not NULL
 *  @return 0; -1 for a bad handle or argument, -999 for any other failure */
VELKORA_EXPORT int flame_setInlet(int flame, double T, double P, const char* composition);

/** Sets the mass flux of a burner flame.
 *  @param flame     a burner flame's handle
 *  @param massFlux  kg/m^2/s, positive and finite
 *  @return 0; -1 for a free flame, a bad handle or value, -999 for any other failure */
VELKORA_EXPORT int flame_setMassFlux(int flame, double massFlux);

/** Sets the temperature of the fixed point of a free flame: strictly between
 *  the inlet temperature and the highest temperature of the current profile
 *  (before the first solve: of the adiabatic flame).
 *  @param flame  a free flame's handle
 *  @param T      K
 *  @return 0; -1 for a burner flame, a temperature outside the profile or a
 *          bad handle, -999 for any other failure */
VELKORA_EXPORT int flame_setFixedTemperature(int flame, double T);

/** The temperature of the fixed point of a free flame, K (0 until chosen).
 *  @param flame  a flame handle
 *  @return the value; -999.999 on failure */
VELKORA_EXPORT double flame_fixedTemperature(int flame);

/** Sets the refinement criteria.
 *  @param flame  a flame handle
 *  @param ratio  largest length ratio of neighbouring intervals, above 1 [3]
 *  @param slope  largest change of a component over an interval, as a
 *                fraction of its range, in (0, 1] [0.1]
 *  @param curve  largest change of its slope between neighbouring intervals,
 *                as a fraction of the range of its slopes, in (0, 1] [0.2]
 *  @param prune  0: no pruning; otherwise in (0, 1): points whose intervals
 *                pass both tests at this fraction of the criteria are removed [0]
 *  @return 0; -1 for a bad handle or value, -999 for any other failure */
VELKORA_EXPORT int flame_setRefineCriteria(int flame, double ratio, double slope, double curve, double prune);

/** The refinement criteria: ratio, slope, curve and prune, in that order.
 *  @param flame  a flame handle
 *  @param n      size of `out`, at least 4
 *  @param out    receives the four values
 *  @return 0; -1 for a bad handle or array, -999 for any other failure */
VELKORA_EXPORT int flame_refineCriteria(int flame, int n, double* out);

/** Sets the largest number of grid points; refinement that would exceed it
 *  fails the solve with a message.
 *  @param flame  a flame handle
 *  @param n      at least the current number of points (before the first
 *                solve: the starting grid's, 12, and 13 for a free flame) [1000]
 *  @return 0; -1 for a bad handle or value, -999 for any other failure */
VELKORA_EXPORT int flame_setMaxPoints(int flame, int n);

/** The largest number of grid points.
 *  @param flame  a flame handle
 *  @return the limit; -1 for a bad handle */
VELKORA_EXPORT int flame_maxPoints(int flame);

/** Sets the tolerances of the steady solution: a Newton step converges when
 *  its root-mean-square size in units of rtol |x| + atol is below 1.
 *  @param flame  a flame handle
 *  @param rtol   in (0, 1) [1e-5]
 *  @param atol   positive [1e-9]
 *  @return 0; -1 for a bad handle or value, -999 for any other failure */
VELKORA_EXPORT int flame_setTolerances(int flame, double rtol, double atol);

/** Sets the transport options.
 *  @param flame             a flame handle
 *  @param thermalDiffusion  1: thermal diffusion of the light species, 0: none [0]
 *  @param multicomponent    1: multicomponent diffusion (needs an evaluator
 *                           of model "multicomponent"), 0: mixture-averaged [0]
 *  @return 0; -1 for a bad handle or option, -999 for any other failure */
VELKORA_EXPORT int flame_setTransportOptions(int flame, int thermalDiffusion, int multicomponent);

/** Sets the convection scheme. Central differences are second order but not
 *  dissipative: solve with upwind differences first and switch then (from
 *  the starting ramp they do not converge).
 *  @param flame   a flame handle
 *  @param upwind  1: upwind differences [1]; 0: central
 *  @return 0; -1 for a bad handle, -999 for any other failure */
VELKORA_EXPORT int flame_setUpwind(int flame, int upwind);

/** Turns the energy equation of a burner flame on or off; off, the flame
 *  holds the temperature profile given by flame_setTemperatureProfile().
 *  @param flame   a burner flame's handle
 *  @param energy  1: on [1], 0: off
 *  @return 0; -1 for a free flame turned off, no profile given, a bad
 *          handle, -999 for any other failure */
VELKORA_EXPORT int flame_setEnergy(int flame, int energy);

/** Whether the energy equation is on.
 *  @param flame  a flame handle
 *  @return 1 or 0; -1 for a bad handle */
VELKORA_EXPORT int flame_energy(int flame);

/** Sets the temperature profile of a burner flame without energy equation:
 *  linear between the points, constant beyond.
 *  @param flame  a burner flame's handle
 *  @param n      number of points, at least 2
 *  @param z      `n` positions, m, increasing
 *  @param T      `n` temperatures, K, positive
 *  @return 0; -1 for a bad handle or argument, -999 for any other failure */
VELKORA_EXPORT int flame_setTemperatureProfile(int flame, int n, const double* z, const double* T);

/** The grid, m.
 *  @param flame  a flame handle
 *  @param n      size of `z`, at least flame_nPoints()
 *  @param z      receives the positions
 *  @return 0; -1 for a bad handle or array, -999 for any other failure */
VELKORA_EXPORT int flame_grid(int flame, int n, double* z);

/** The temperature at every point, K.
 *  @param flame  a flame handle
 *  @param n      size of the array, at least flame_nPoints()
 *  @param out    receives the values
 *  @return 0; -1 for a bad handle or array, -999 for any other failure */
VELKORA_EXPORT int flame_temperature(int flame, int n, double* out);

/** The flow velocity at every point, m/s.
 *  @param flame  a flame handle
 *  @param n      size of the array, at least flame_nPoints()
 *  @param out    receives the values
 *  @return 0; -1 for a bad handle or array, -999 for any other failure */
VELKORA_EXPORT int flame_velocity(int flame, int n, double* out);

/** The mass fractions, point by point: the species of point j at
 *  j * flame_nSpecies().
 *  @param flame  a flame handle
 *  @param n      size of `Y`, at least flame_nPoints() * flame_nSpecies()
 *  @param Y      receives the values
 *  @return 0; -1 for a bad handle or array, -999 for any other failure */
VELKORA_EXPORT int flame_massFractions(int flame, int n, double* Y);

/** The mole fractions, laid out as flame_massFractions().
 *  @param flame  a flame handle
 *  @param n      size of `X`, at least flame_nPoints() * flame_nSpecies()
 *  @param X      receives the values
 *  @return 0; -1 for a bad handle or array, -999 for any other failure */
VELKORA_EXPORT int flame_moleFractions(int flame, int n, double* X);

/** Statistics since the flame was made: Newton iterations, Jacobian
 *  evaluations, pseudo-time steps, grids solved, and the seconds spent in
 *  Jacobians, in factorizations and in residuals, in that order.
 *  @param flame  a flame handle
 *  @param n      size of `out`, at least 7
 *  @param out    receives the seven values
 *  @return 0; -1 for a bad handle or array, -999 for any other failure */
VELKORA_EXPORT int flame_statistics(int flame, int n, double* out);

/** Saves grid, settings, species names and solution to a text file.
 *  @param flame  a flame handle with a solution (or a started one)
 *  @param path   the file, overwritten; not NULL
 *  @return 0; -1 for no solution yet, a file that cannot be written or a
 *          bad handle, -999 for any other failure */
VELKORA_EXPORT int flame_save(int flame, const char* path);

/** Restores what flame_save() wrote, as the start of the next solve.
 *  Refused, the flame unchanged, for a file that is not a saved flame, one
 *  of the other kind (free or burner), other species or settings out of
 *  range.
 *  @param flame  a flame handle
 *  @param path   the file; not NULL
 *  @return 0; -1 with the reason, -999 for any other failure */
VELKORA_EXPORT int flame_restore(int flame, const char* path);

#ifdef __cplusplus
}
#endif

#endif
