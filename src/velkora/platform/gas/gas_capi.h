/**
 * @file gas_capi.h
 * C functions for gas mixtures of a loaded mechanism: their state, their
 * thermodynamic properties, their reaction rates and their chemical
 * equilibrium.
 *
 * A gas handle comes from gas_new(): 0, 1, 2, ... in order of creation,
 * never reused. A gas is an ideal-gas mixture of the mechanism's species
 * and starts at 300 K, 1 atm, pure first species. SI units: K, Pa, kg, mol,
 * m^3, J; "_mass" properties per kg, "_mole" ones per mol; the standard
 * state is the pure gas at 1 atm.
 *
 * Every function returns a status value on failure (-1 for the library's
 * own errors, -999 for anything else, -999.999 from functions that return a
 * double) and leaves the reason on the calling thread's error stack
 * (app_lastError). A function that fails leaves the gas as it was. Array
 * arguments come with their length: arrays the caller fills hold exactly
 * one value per species, arrays the library fills hold at least one value
 * per species (or reaction) and receive that many.
 */
#ifndef VELKORA_PLATFORM_GAS_GAS_CAPI_H
#define VELKORA_PLATFORM_GAS_GAS_CAPI_H

#include "velkora/export.h"

#ifdef __cplusplus
extern "C" {
#endif

/** Creates a gas of a mechanism's species and reactions. The gas keeps the
 *  mechanism's data alive after mech_del().
 *  @param mech  a mechanism handle (mech_load())
 *  @return the gas handle; -1 for a bad handle, -999 for any other failure */
VELKORA_EXPORT int gas_new(int mech);

/** Deletes a gas handle.
 *  @param gas         a gas handle (gas_new())
 *  @return 0; -1 for a handle that does not exist or was deleted before,
 *          -999 for any other failure */
VELKORA_EXPORT int gas_del(int gas);

/** Number of gas handles ever given out, deleted ones included.
 *  @return the count; -999 if the registry cannot be created */
VELKORA_EXPORT int gas_cabinetSize(void);

/** Number of species of a gas.
 *  @param gas         a gas handle (gas_new())
 *  @return the value; -1 for a bad handle, -999 for any other failure */
VELKORA_EXPORT int gas_nSpecies(int gas);

/** Number of reactions of a gas.
 *  @param gas         a gas handle (gas_new())
 *  @return the value; -1 for a bad handle, -999 for any other failure */
VELKORA_EXPORT int gas_nReactions(int gas);

/** Sets temperature, pressure and mole fractions.
 *  @param gas         a gas handle (gas_new())
 *  @param T            temperature, K, positive and finite
 *  @param P            pressure, Pa, positive and finite
 *  @param composition  "NAME:VALUE" pairs separated by commas ("CH4:1,
 *                      O2:2, N2:7.52"), not negative, normalised here; the
 *                      species left out are 0; not NULL
 *  @return 0; -1 for a bad handle, value or composition (the message names
 *          the fault), -999 for any other failure */
VELKORA_EXPORT int gas_setState_TPX(int gas, double T, double P, const char* composition);

/** The same with mass fractions.
 *  @param gas         a gas handle (gas_new())
 *  @param T           temperature, K, positive and finite
 *  @param P           pressure, Pa, positive and finite
 *  @param composition "NAME:VALUE" pairs of mass fractions separated by commas, not negative,
 *                     normalised here; the species left out are 0; not NULL
 *  @return 0; -1 for a bad handle or argument (the message names it), -999
 *          for any other failure */
VELKORA_EXPORT int gas_setState_TPY(int gas, double T, double P, const char* composition);

/** Sets temperature, pressure and mole fractions from an array.
 *  @param gas         a gas handle (gas_new())
 *  @param T           temperature, K, positive and finite
 *  @param P           pressure, Pa, positive and finite
 *  @param n  number of values in `X`: the gas's species count
 *  @param X  `n` mole fractions, finite, not negative, not all zero;
 *            normalised here
 *  @return 0; -1 for a bad handle, value or `n`, -999 for any other
 *          failure */
VELKORA_EXPORT int gas_setState_TPXArray(int gas, double T, double P, int n, const double* X);

/** The same with mass fractions.
 *  @param gas         a gas handle (gas_new())
 *  @param T           temperature, K, positive and finite
 *  @param P           pressure, Pa, positive and finite
 *  @param n           number of values in the array: the gas's species count
 *  @param Y           `n` mass fractions, finite, not negative, not all zero; normalised here
 *  @return 0; -1 for a bad handle or argument (the message names it), -999
 *          for any other failure */
VELKORA_EXPORT int gas_setState_TPYArray(int gas, double T, double P, int n, const double* Y);

/** Sets specific enthalpy (J/kg) and pressure (Pa), the composition kept;
 *  the temperature is solved for to 1e-12 relative.
 *  @param gas         a gas handle (gas_new())
 *  @param h           specific enthalpy, J/kg, finite
 *  @param P           pressure, Pa, positive and finite
 *  @return 0; -1 for a bad handle or value, or where no temperature from
 *          the lowest to the highest data temperature of the species
 *          present gives `h`; -999 for any other failure */
VELKORA_EXPORT int gas_setState_HP(int gas, double h, double P);

/** Sets specific entropy (J/kg/K) and pressure, as gas_setState_HP().
 *  @param gas         a gas handle (gas_new())
 *  @param s           specific entropy, J/kg/K, finite
 *  @param P           pressure, Pa, positive and finite
 *  @return 0; -1 for a bad handle or argument (the message names it), -999
 *          for any other failure */
VELKORA_EXPORT int gas_setState_SP(int gas, double s, double P);

/** Sets specific internal energy (J/kg) and specific volume (m^3/kg), as
 *  gas_setState_HP().
 *  @param gas         a gas handle (gas_new())
 *  @param u           specific internal energy, J/kg, finite
 *  @param v           specific volume, m^3/kg, positive and finite
 *  @return 0; -1 for a bad handle or argument (the message names it), -999
 *          for any other failure */
VELKORA_EXPORT int gas_setState_UV(int gas, double u, double v);

/** Sets specific entropy (J/kg/K) and specific volume (m^3/kg), as
 *  gas_setState_HP().
 *  @param gas         a gas handle (gas_new())
 *  @param s           specific entropy, J/kg/K, finite
 *  @param v           specific volume, m^3/kg, positive and finite
 *  @return 0; -1 for a bad handle or argument (the message names it), -999
 *          for any other failure */
VELKORA_EXPORT int gas_setState_SV(int gas, double s, double v);

/** Sets temperature (K) and specific volume (m^3/kg), the composition kept.
 *  @param gas         a gas handle (gas_new())
 *  @param T           temperature, K, positive and finite
 *  @param v           specific volume, m^3/kg, positive and finite
 *  @return 0; -1 for a bad handle or value, -999 for any other failure */
VELKORA_EXPORT int gas_setState_TV(int gas, double T, double v);

/** Keeps temperature and pressure and sets the mole fractions of fuel and
 *  oxidizer mixed at equivalence ratio `phi`: the fuel-to-oxidizer ratio
 *  over its value for complete combustion to CO2, H2O and SO2, from the
 *  elements C, H, O and S (other elements are inert).
 *  @param gas         a gas handle (gas_new())
 *  @param phi       equivalence ratio, finite, not negative
 *  @param fuel      the fuel's composition, e.g. "CH4:1"; not NULL
 *  @param oxidizer  the oxidizer's composition, e.g. "O2:1, N2:3.76"; not
 *                   NULL
 *  @return 0; -1 for a bad handle, phi or composition, a fuel that needs no
 *          oxygen, an oxidizer that gives none; -999 for any other
 *          failure */
VELKORA_EXPORT int gas_setEquivalenceRatio(int gas, double phi, const char* fuel, const char* oxidizer);

/** Brings the gas to chemical equilibrium holding two properties at their
 *  current values: "TP", "HP", "SP" (pressure fixed), "TV", "UV", "SV"
 *  (specific volume fixed); H, S, U are the mixture's specific enthalpy,
 *  entropy and internal energy. Species with an element the gas lacks stay
 *  at zero.
 *  @param gas         a gas handle (gas_new())
 *  @param pair  the pair, upper case; not NULL
 *  @return 0; -1 for a bad handle, an unknown pair (the message lists the
 *          six), no temperature in the data range that fits, or no
 *          convergence; -999 for any other failure */
VELKORA_EXPORT int gas_equilibrate(int gas, const char* pair);

/** gas_equilibrate() with a log: `loglevel` 1 writes a summary and the
 *  composition, major species (mole fraction 1e-8 and above) and minor
 *  species apart; 2 and more a line per iteration; 0 or less nothing.
 *  @param gas         a gas handle (gas_new())
 *  @param pair        "TP", "HP", "SP", "TV", "UV" or "SV"; not NULL
 *  @param loglevel    0 or less: no log; 1: summary and composition; 2 and more: every iteration
 *  @return 0; -1 for a bad handle or argument (the message names it), -999
 *          for any other failure */
VELKORA_EXPORT int gas_equilibrateLog(int gas, const char* pair, int loglevel);

/** Newton iterations of the last equilibrium, all temperatures together;
 *  -1 for a bad handle, -999 otherwise.
 *  @param gas         a gas handle (gas_new())
 *  @return the value; -1 for a bad handle, -999 for any other failure */
VELKORA_EXPORT int gas_equilibriumIterations(int gas);

/** Temperatures tried by the last equilibrium (1 for TP and TV).
 *  @param gas         a gas handle (gas_new())
 *  @return the value; -1 for a bad handle, -999 for any other failure */
VELKORA_EXPORT int gas_equilibriumTemperatureIterations(int gas);

/** The largest relative element residual |sum_j a_ij n_j - b_i| / b_i of
 *  the last equilibrium; -999.999 for a bad handle.
 *  @param gas         a gas handle (gas_new())
 *  @return the value; -999.999 for every failure (a bad handle among them) */
VELKORA_EXPORT double gas_equilibriumResidual(int gas);

/** Newton iterations allowed per composition solve; default 200, at least
 *  @param gas         a gas handle (gas_new())
 *  @param n           the limit, at least 1
 *  1. @return 0; -1 for a bad handle or value */
VELKORA_EXPORT int gas_setEquilibriumMaxIterations(int gas, int n);
/** The iteration limit; -1 for a bad handle.
 *  @param gas         a gas handle (gas_new())
 *  @return the value; -1 for a bad handle, -999 for any other failure */
VELKORA_EXPORT int gas_equilibriumMaxIterations(int gas);
/** Relative element residual at which an equilibrium composition is
 *  converged; default 1e-13, from 1e-15 to 1e-3.
 *  @param gas         a gas handle (gas_new())
 *  @param tol         the tolerance, from 1e-15 to 1e-3
 *  @return 0; -1 for a bad handle or value */
VELKORA_EXPORT int gas_setEquilibriumTolerance(int gas, double tol);
/** The tolerance; -999.999 for a bad handle.
 *  @param gas         a gas handle (gas_new())
 *  @return the value; -999.999 for every failure (a bad handle among them) */
VELKORA_EXPORT double gas_equilibriumTolerance(int gas);

/** Temperature, K; -999.999 for every failure (so are all the double
 *  functions below).
 *  @param gas         a gas handle (gas_new())
 *  @return the value; -999.999 for every failure (a bad handle among them) */
VELKORA_EXPORT double gas_temperature(int gas);
/** Pressure, Pa.
 *  @param gas         a gas handle (gas_new())
 *  @return the value; -999.999 for every failure (a bad handle among them) */
VELKORA_EXPORT double gas_pressure(int gas);
/** Density, kg/m^3.
 *  @param gas         a gas handle (gas_new())
 *  @return the value; -999.999 for every failure (a bad handle among them) */
VELKORA_EXPORT double gas_density(int gas);
/** Mean molar mass, kg/mol.
 *  @param gas         a gas handle (gas_new())
 *  @return the value; -999.999 for every failure (a bad handle among them) */
VELKORA_EXPORT double gas_meanMolarMass(int gas);
/** Mole fraction of a species, by name (matched exactly); -999.999 for an
 *  unknown species or a NULL name.
 *  @param gas         a gas handle (gas_new())
 *  @param species     a species name, matched exactly; not NULL
 *  @return the value; -999.999 for every failure (a bad handle among them) */
VELKORA_EXPORT double gas_moleFraction(int gas, const char* species);
/** Mass fraction of a species, by name.
 *  @param gas         a gas handle (gas_new())
 *  @param species     a species name, matched exactly; not NULL
 *  @return the value; -999.999 for every failure (a bad handle among them) */
VELKORA_EXPORT double gas_massFraction(int gas, const char* species);

/** Mole fractions into `X`, `n` at least the species count.
 *  @param gas         a gas handle (gas_new())
 *  @param n           number of values the array holds, at least the species count
 *  @param X           receives one value per species; not NULL
 *  @return 0; -1 for a bad handle, a NULL `X` or a short `n`, -999 for any
 *          other failure (so are all the array functions below) */
VELKORA_EXPORT int gas_getMoleFractions(int gas, int n, double* X);
/** Mass fractions.
 *  @param gas         a gas handle (gas_new())
 *  @param n           number of values the array holds, at least the species count
 *  @param Y           receives one value per species; not NULL
 *  @return 0; -1 for a bad handle or argument (the message names it), -999
 *          for any other failure */
VELKORA_EXPORT int gas_getMassFractions(int gas, int n, double* Y);
/** Molar concentrations, mol/m^3.
 *  @param gas         a gas handle (gas_new())
 *  @param n           number of values the array holds, at least the species count
 *  @param C           receives one value per species; not NULL
 *  @return 0; -1 for a bad handle or argument (the message names it), -999
 *          for any other failure */
VELKORA_EXPORT int gas_getConcentrations(int gas, int n, double* C);
/** Chemical potentials mu_k = RT (g_k/RT + ln(x_k P / 1 atm)), J/mol;
 *  minus infinity for an absent species.
 *  @param gas         a gas handle (gas_new())
 *  @param n           number of values the array holds, at least the species count
 *  @param mu          receives one value per species; not NULL
 *  @return 0; -1 for a bad handle or argument (the message names it), -999
 *          for any other failure */
VELKORA_EXPORT int gas_getChemPotentials(int gas, int n, double* mu);

/** Mixture heat capacity at constant pressure, J/kg/K.
 *  @param gas         a gas handle (gas_new())
 *  @return the value; -999.999 for every failure (a bad handle among them) */
VELKORA_EXPORT double gas_cp_mass(int gas);
/** At constant pressure, J/mol/K.
 *  @param gas         a gas handle (gas_new())
 *  @return the value; -999.999 for every failure (a bad handle among them) */
VELKORA_EXPORT double gas_cp_mole(int gas);
/** At constant volume, J/kg/K.
 *  @param gas         a gas handle (gas_new())
 *  @return the value; -999.999 for every failure (a bad handle among them) */
VELKORA_EXPORT double gas_cv_mass(int gas);
/** At constant volume, J/mol/K.
 *  @param gas         a gas handle (gas_new())
 *  @return the value; -999.999 for every failure (a bad handle among them) */
VELKORA_EXPORT double gas_cv_mole(int gas);
/** Enthalpy, J/kg (enthalpies of formation included).
 *  @param gas         a gas handle (gas_new())
 *  @return the value; -999.999 for every failure (a bad handle among them) */
VELKORA_EXPORT double gas_enthalpy_mass(int gas);
/** Enthalpy, J/mol.
 *  @param gas         a gas handle (gas_new())
 *  @return the value; -999.999 for every failure (a bad handle among them) */
VELKORA_EXPORT double gas_enthalpy_mole(int gas);
/** Internal energy, J/kg.
 *  @param gas         a gas handle (gas_new())
 *  @return the value; -999.999 for every failure (a bad handle among them) */
VELKORA_EXPORT double gas_intEnergy_mass(int gas);
/** Internal energy, J/mol.
 *  @param gas         a gas handle (gas_new())
 *  @return the value; -999.999 for every failure (a bad handle among them) */
VELKORA_EXPORT double gas_intEnergy_mole(int gas);
/** Entropy, J/kg/K, of mixing and of the pressure included.
 *  @param gas         a gas handle (gas_new())
 *  @return the value; -999.999 for every failure (a bad handle among them) */
VELKORA_EXPORT double gas_entropy_mass(int gas);
/** Entropy, J/mol/K.
 *  @param gas         a gas handle (gas_new())
 *  @return the value; -999.999 for every failure (a bad handle among them) */
VELKORA_EXPORT double gas_entropy_mole(int gas);
/** Gibbs function h - T s, J/kg.
 *  @param gas         a gas handle (gas_new())
 *  @return the value; -999.999 for every failure (a bad handle among them) */
VELKORA_EXPORT double gas_gibbs_mass(int gas);
/** Gibbs function, J/mol.
 *  @param gas         a gas handle (gas_new())
 *  @return the value; -999.999 for every failure (a bad handle among them) */
VELKORA_EXPORT double gas_gibbs_mole(int gas);

/** Net production rates at the gas's state, mol/m^3/s, `n` at least the
 *  species count.
 *  @param gas         a gas handle (gas_new())
 *  @param n           number of values the array holds, at least the species count
 *  @param wdot        receives one value per species; not NULL
 *  @return 0; -1 for a bad handle or argument (the message names it), -999
 *          for any other failure */
VELKORA_EXPORT int gas_getNetProductionRates(int gas, int n, double* wdot);
/** Forward rates of progress, mol/m^3/s, `n` at least the reaction count.
 *  @param gas         a gas handle (gas_new())
 *  @param n           number of values the array holds, at least the reaction count
 *  @param q           receives one value per reaction; not NULL
 *  @return 0; -1 for a bad handle or argument (the message names it), -999
 *          for any other failure */
VELKORA_EXPORT int gas_getFwdRatesOfProgress(int gas, int n, double* q);
/** Reverse rates of progress (0 for irreversible reactions).
 *  @param gas         a gas handle (gas_new())
 *  @param n           number of values the array holds, at least the reaction count
 *  @param q           receives one value per reaction; not NULL
 *  @return 0; -1 for a bad handle or argument (the message names it), -999
 *          for any other failure */
VELKORA_EXPORT int gas_getRevRatesOfProgress(int gas, int n, double* q);
/** Net rates of progress.
 *  @param gas         a gas handle (gas_new())
 *  @param n           number of values the array holds, at least the reaction count
 *  @param q           receives one value per reaction; not NULL
 *  @return 0; -1 for a bad handle or argument (the message names it), -999
 *          for any other failure */
VELKORA_EXPORT int gas_getNetRatesOfProgress(int gas, int n, double* q);
/** Forward rate constants, SI units, third-body concentration and falloff
 *  blending included.
 *  @param gas         a gas handle (gas_new())
 *  @param n           number of values the array holds, at least the reaction count
 *  @param k           receives one value per reaction; not NULL
 *  @return 0; -1 for a bad handle or argument (the message names it), -999
 *          for any other failure */
VELKORA_EXPORT int gas_getFwdRateConstants(int gas, int n, double* k);
/** Reverse rate constants (0 for irreversible reactions).
 *  @param gas         a gas handle (gas_new())
 *  @param n           number of values the array holds, at least the reaction count
 *  @param k           receives one value per reaction; not NULL
 *  @return 0; -1 for a bad handle or argument (the message names it), -999
 *          for any other failure */
VELKORA_EXPORT int gas_getRevRateConstants(int gas, int n, double* k);
/** Equilibrium constants of the reactions in concentration units,
 *  (mol/m^3)^(sum of the net coefficients), at the gas's temperature.
 *  @param gas         a gas handle (gas_new())
 *  @param n           number of values the array holds, at least the reaction count
 *  @param Kc          receives one value per reaction; not NULL
 *  @return 0; -1 for a bad handle or argument (the message names it), -999
 *          for any other failure */
VELKORA_EXPORT int gas_getEquilibriumConstants(int gas, int n, double* Kc);

#ifdef __cplusplus
}
#endif

#endif
