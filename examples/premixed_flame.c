/* A freely propagating methane-air flame through the C interface: GRI-Mech
 * 3.0 with its transport data, stoichiometric, 300 K, 1 atm. Prints the
 * progress of the grid refinement, the burning velocity next to the
 * measured one, and the temperature and a few species along the flame.
 *
 *   premixed_flame CASES DATA    CASES: the chemFoam folder
 *                                (scripts/fetch-chemistry.sh); DATA: the
 *                                repository's data folder
 */
#include <stdio.h>
#include <stdlib.h>

#include "velkora/velkora.h"

static void fail(const char* what)
{
    char text[512];
    app_lastError(sizeof(text), text);
    fprintf(stderr, "%s failed: %s\n", what, text);
    exit(1);
}

int main(int argc, char** argv)
{
    char chem[1024], therm[1024], tran[1024];
    double *z, *T, *X, stats[7];
    int mech, transport, flame, n, K, j, step, ch4, co, oh, no;
    if (argc < 3) {
        fprintf(stderr, "usage: premixed_flame CASES DATA\n");
        return 2;
    }
    snprintf(chem, sizeof chem, "%s/gri/chemkin/chem.inp", argv[1]);
    snprintf(therm, sizeof therm, "%s/gri/chemkin/therm.dat", argv[1]);
    snprintf(tran, sizeof tran, "%s/gri30-tran.dat", argv[2]);
    if ((mech = mech_load(chem, therm)) < 0) {
        fail("mech_load");
    }
    if ((transport = gastrans_newFromMechanism(mech, tran, "mixture-averaged")) < 0) {
        fail("gastrans_newFromMechanism");
    }
    /* CH4 + 2 (O2 + 3.76 N2): the stoichiometric mixture; a 3 cm domain. */
    flame = flame_newFree(mech, transport, 300.0, 101325.0, "CH4:1, O2:2, N2:7.52", 0.03);
    if (flame < 0) {
        fail("flame_newFree");
    }
    if (flame_solve(flame, 1) != 0) {
        fail("flame_solve");
    }
    n = flame_nPoints(flame);
    K = flame_nSpecies(flame);
    z = malloc(n * sizeof(double));
    T = malloc(n * sizeof(double));
    X = malloc((size_t)n * K * sizeof(double));
    if (!z || !T || !X || flame_grid(flame, n, z) || flame_temperature(flame, n, T) ||
        flame_moleFractions(flame, n * K, X) || flame_statistics(flame, 7, stats)) {
        fail("reading the solution");
    }
    printf("burning velocity %.2f cm/s (measured 37.5 cm/s: Vagelopoulos, Egolfopoulos and Law, 1994)\n",
           100.0 * flame_burningVelocity(flame));
    printf("%d points, %.0f Newton iterations, %.0f Jacobians, %.0f time steps, %.0f grids\n", n, stats[0],
           stats[1], stats[2], stats[3]);
    ch4 = mech_speciesIndex(mech, "CH4");
    co = mech_speciesIndex(mech, "CO");
    oh = mech_speciesIndex(mech, "OH");
    no = mech_speciesIndex(mech, "NO");
    printf("%10s %8s %10s %10s %10s %10s\n", "z (mm)", "T (K)", "X_CH4", "X_CO", "X_OH", "X_NO");
    step = n / 20 > 0 ? n / 20 : 1;
    for (j = 0; j < n; j += step) {
        printf("%10.4f %8.1f %10.3e %10.3e %10.3e %10.3e\n", 1000.0 * z[j], T[j], X[j * K + ch4], X[j * K + co],
               X[j * K + oh], X[j * K + no]);
    }
    free(z);
    free(T);
    free(X);
    flame_del(flame);
    trans_del(transport);
    mech_del(mech);
    return 0;
}
