/* A C99 caller of the gas functions: the adiabatic flame temperature of
 * methane-air, detailed balance at the equilibrium, mass conservation of the
 * production rates, and refused input with its messages. Needs the GRI-Mech
 * 3.0 files of the reference cases (scripts/fetch-chemistry.sh); exits 77
 * (skipped) without them. */
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "check.h"
#include "velkora/velkora.h"

/* lastError overwrites this one buffer on each call, so each text is compared before the next
   error is read. */
static char message[1024];

/* The newest error text. */
static const char* lastError(void)
{
    app_lastError(sizeof(message), message);
    return message;
}

int main(void)
{
    const char* data = getenv("VELKORA_CHEMISTRY_DATA");
    char mechanism[1024], thermo[1024];
    if (data == NULL) {
        printf("gas_capi: VELKORA_CHEMISTRY_DATA is not set: skipped\n");
        return 77;
    }
    snprintf(mechanism, sizeof(mechanism), "%s/gri/chemkin/chem.inp", data);
    snprintf(thermo, sizeof(thermo), "%s/gri/chemkin/therm.dat", data);
    FILE* probe = fopen(mechanism, "r");
    if (probe == NULL) {
        printf("gas_capi: no GRI-Mech 3.0 files under %s: skipped\n", data);
        /* Missing files skip the test, unless VELKORA_REQUIRE_CHEMISTRY_DATA is set to any value;
           then it fails. */
        return getenv("VELKORA_REQUIRE_CHEMISTRY_DATA") ? 1 : 77;
    }
    fclose(probe);

    int mech = mech_load(mechanism, thermo);
    CHECK(mech >= 0);
    char expected[128];
    /* Built before the call, since the text names the requested handle, mech + 1000. */
    snprintf(expected, sizeof(expected), "Cabinet::at: Index %d out of range.", mech + 1000);
    CHECK(gas_new(mech + 1000) == -1);
    CHECK(strcmp(lastError(), expected) == 0);
    int gas = gas_new(mech);
    /* The new gas takes the last slot of the cabinet. */
    CHECK(gas >= 0 && gas_cabinetSize() == gas + 1);
    const int K = gas_nSpecies(gas), R = gas_nReactions(gas);
    CHECK(K == 53 && R == 325);

    /* Stoichiometric methane-air at 298.15 K and 1 atm burns at 2226 K (the
     * value of NASA's equilibrium program, Gordon and McBride). */
    CHECK(gas_setState_TPX(gas, 298.15, 101325.0, "N2:1") == 0);
    /* One CH4 to two (O2 + 3.76 N2) gives 1 + 2 + 7.52 = 10.52 moles, so X_CH4 = 1/10.52. The N2
       state before it only supplies T and P. */
    CHECK(gas_setEquivalenceRatio(gas, 1.0, "CH4:1", "O2:1, N2:3.76") == 0);
    CHECK(fabs(gas_moleFraction(gas, "CH4") - 1.0 / 10.52) < 1e-14);
    const double h0 = gas_enthalpy_mass(gas);
    CHECK(gas_equilibrate(gas, "HP") == 0);
    CHECK(fabs(gas_temperature(gas) - 2226.0) < 2.0);
    /* HP equilibrium keeps the specific enthalpy; the bound of 1e-6 cp amounts to 1e-6 K of
       temperature. */
    CHECK(fabs(gas_enthalpy_mass(gas) - h0) < 1e-6 * gas_cp_mass(gas));
    CHECK(gas_equilibriumIterations(gas) > 0 && gas_equilibriumIterations(gas) <= 100);
    CHECK(gas_equilibriumResidual(gas) <= 1e-12);

    /* At equilibrium every reversible reaction runs as fast both ways. */
    double* qf = malloc(sizeof(double) * (size_t)R);
    double* qr = malloc(sizeof(double) * (size_t)R);
    double* wdot = malloc(sizeof(double) * (size_t)K);
    CHECK(gas_getFwdRatesOfProgress(gas, R, qf) == 0 && gas_getRevRatesOfProgress(gas, R, qr) == 0);
    int balanced = 0;
    for (int i = 0; i < R; i++) {
        /* Reactions with no reverse rate are skipped; at least 250 of the 325 must be compared. */
        if (qr[i] > 0.0) {
            CHECK(fabs(qf[i] - qr[i]) <= 1e-6 * qf[i]);
            balanced++;
        }
    }
    CHECK(balanced > 250);

    /* Away from it, the production rates conserve mass: sum_k wdot_k M_k = 0,
     * with each M_k the mean molar mass of the pure species. */
    double* M = malloc(sizeof(double) * (size_t)K);
    for (int k = 0; k < K; k++) {
        char name[32], pure[40];
        mech_speciesName(mech, k, sizeof(name), name);
        snprintf(pure, sizeof(pure), "%s:1", name);
        /* Each species' molar mass is read off the gas set to the pure species, which overwrites
           the gas state; the next state is set after the loop. */
        CHECK(gas_setState_TPX(gas, 300.0, 101325.0, pure) == 0);
        M[k] = gas_meanMolarMass(gas);
    }
    CHECK(gas_setState_TPX(gas, 1500.0, 101325.0, "CH4:1, O2:2, N2:7.52, OH:0.01") == 0);
    CHECK(gas_getNetProductionRates(gas, K, wdot) == 0);
    double massRate = 0.0, scale = 0.0;
    double* X = malloc(sizeof(double) * (size_t)K);
    for (int k = 0; k < K; k++) {
        massRate += wdot[k] * M[k];
        scale += fabs(wdot[k] * M[k]);
    }
    /* The sum is measured against the sum of the magnitudes, so large opposing rates must cancel
       to 1e-12 of their size. */
    CHECK(scale > 0.0 && fabs(massRate) <= 1e-12 * scale);

    /* Refused input: the status, the text, the gas as it was. */
    const double T = gas_temperature(gas), P = gas_pressure(gas);
    CHECK(gas_equilibrate(gas, "XY") == -1);
    CHECK(strcmp(lastError(), "gas_equilibrate: Unknown property pair 'XY': give one of TP, HP, SP, TV, UV, SV.") == 0);
    CHECK(gas_setState_TPX(gas, NAN, 101325.0, "CH4:1") == -1);
    CHECK(strcmp(lastError(), "IdealGasMixture::setState_TPX: The temperature must be positive and finite, not nan.") ==
          0);
    CHECK(gas_setState_TPX(gas, 300.0, -1.0, "CH4:1") == -1);
    CHECK(gas_setState_TPX(gas, 300.0, 101325.0, "XX:1") == -1);
    CHECK(strcmp(lastError(), "gas_setState_TPX: The composition 'XX:1' names the unknown species 'XX'.") == 0);
    for (int k = 0; k < K; k++) {
        X[k] = 0.0;
    }
    CHECK(gas_setState_TPXArray(gas, 300.0, 101325.0, K, X) == -1);
    CHECK(strcmp(lastError(), "IdealGasMixture::setState_TPX: The fractions sum to 0; they must sum to a positive "
                              "number.") == 0);
    CHECK(gas_setState_TPXArray(gas, 300.0, 101325.0, K - 1, X) == -1);
    CHECK(strcmp(lastError(), "gas_setState_TPXArray: Got 52 values for 53 species.") == 0);
    CHECK(gas_getMoleFractions(gas, 2, X) == -1);
    CHECK(strcmp(lastError(), "gas_getMoleFractions: The output array holds 2 values; it needs 53.") == 0);
    CHECK(gas_setState_HP(gas, 1e12, 101325.0) == -1);
    /* The enthalpy is printed in full: 1e12 appears as 1000000000000. */
    CHECK(strcmp(lastError(), "IdealGasMixture::setState_HP: No temperature from 200 to 5000 K gives the mixture the "
                              "specific enthalpy 1000000000000.") == 0);
    /* Functions that return a double fail with -999.999, not -1. */
    CHECK(gas_moleFraction(gas, "XX") == -999.999);
    CHECK(strcmp(lastError(), "gas_moleFraction: No species 'XX' in the gas.") == 0);
    CHECK(gas_setEquivalenceRatio(gas, 1.0, "N2:1", "O2:1") == -1);
    CHECK(strcmp(lastError(), "Gas::setEquivalenceRatio: The fuel 'N2:1' needs no oxygen to burn (its oxygen demand "
                              "is 0).") == 0);
    CHECK(gas_setEquilibriumTolerance(gas, 0.0) == -1);
    /* The refused tolerance leaves the defaults: 1e-13 and 200 iterations. */
    CHECK(gas_equilibriumTolerance(gas) == 1e-13 && gas_equilibriumMaxIterations(gas) == 200);
    CHECK(gas_temperature(gas) == T && gas_pressure(gas) == P);
    /* This is still the last accepted state: 1 + 2 + 7.52 + 0.01 = 10.53 moles, so X_CH4 =
       1/10.53. */
    CHECK(fabs(gas_moleFraction(gas, "CH4") - 1.0 / 10.53) < 1e-14);

    CHECK(gas_del(gas) == 0);
    /* After deletion the handle is refused: getters return -999.999 and a second gas_del returns
       -1. */
    CHECK(gas_temperature(gas) == -999.999);
    CHECK(gas_del(gas) == -1);
    CHECK(mech_del(mech) == 0);
    free(qf);
    free(qr);
    free(wdot);
    free(X);
    free(M);
    if (failures == 0) {
        printf("gas_capi: all checks passed\n");
    }
    return failures == 0 ? 0 : 1;
}
