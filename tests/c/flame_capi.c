/* A C99 caller that computes a hydrogen-air flame through the flame
 * functions: burning velocity, profiles, a burner flame, save and restore,
 * and the messages of bad calls. */
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "check.h"
#include "velkora/velkora.h"

static char message[1024];

static const char* lastError(void)
{
    app_lastError(sizeof(message), message);
    return message;
}

#define MAXPOINTS 1000

int main(void)
{
    const char* data = getenv("VELKORA_DATA_DIR");
    const char* air = "H2:2, O2:1, N2:3.76";
    static double z[MAXPOINTS], T[MAXPOINTS], u[MAXPOINTS], Y[MAXPOINTS * 13], X[MAXPOINTS * 13], stats[7], criteria[4];
    char mechanism[1024], saved[64], expected[128];
    int mech, trans, flame, burner, copy, n, j, K, h2o, n2;
    double SL, ratio;
    if (data == NULL) {
        fprintf(stderr, "VELKORA_DATA_DIR is not set\n");
        return 1;
    }
    snprintf(mechanism, sizeof mechanism, "%s/burke2011-h2.inp", data);
    snprintf(saved, sizeof saved, "flame_capi_saved.txt");
    mech = mech_load(mechanism, NULL);
    trans = gastrans_newFromMechanism(mech, NULL, "mixture-averaged");
    CHECK(mech >= 0 && trans >= 0);

    flame = flame_newFree(mech, trans, 298.0, 101325.0, air, 0.01);
    CHECK(flame >= 0);
    CHECK(flame_nPoints(flame) == 0);
    CHECK(flame_refineCriteria(flame, 4, criteria) == 0);
    CHECK(criteria[0] == 3.0 && criteria[1] == 0.1 && criteria[2] == 0.2 && criteria[3] == 0.0);
    CHECK(flame_solve(flame, 0) == 0);
    /* Stoichiometric hydrogen-air at 298 K: 2.0-2.4 m/s measured. */
    SL = flame_burningVelocity(flame);
    CHECK(SL > 2.0 && SL < 2.4);
    n = flame_nPoints(flame);
    K = flame_nSpecies(flame);
    CHECK(n > 20 && n <= MAXPOINTS && K == 13);
    CHECK(flame_grid(flame, MAXPOINTS, z) == 0);
    CHECK(flame_temperature(flame, MAXPOINTS, T) == 0);
    CHECK(flame_velocity(flame, MAXPOINTS, u) == 0);
    CHECK(flame_massFractions(flame, MAXPOINTS * 13, Y) == 0);
    CHECK(z[0] == 0.0 && T[0] == 298.0);
    CHECK(fabs(u[0] / SL - 1.0) < 1e-3); /* the inlet point is nearly the unburned gas */
    for (j = 1; j < n; j++) {
        CHECK(z[j] > z[j - 1]);
    }
    h2o = mech_speciesIndex(mech, "H2O");
    CHECK(T[n - 1] > 2300.0 && Y[(n - 1) * K + h2o] > 0.2);
    /* The mass flux rho u is the same everywhere: u_b / u_u = (W_u T_b) / (W_b
     * T_u), the ratio of mean molar masses from N2's X / Y = W / W_N2. */
    CHECK(flame_moleFractions(flame, MAXPOINTS * 13, X) == 0);
    n2 = mech_speciesIndex(mech, "N2");
    ratio = (X[n2] / Y[n2]) / (X[(n - 1) * K + n2] / Y[(n - 1) * K + n2]) * T[n - 1] / T[0];
    CHECK(fabs(u[n - 1] / u[0] / ratio - 1.0) < 1e-6);
    CHECK(flame_statistics(flame, 7, stats) == 0);
    CHECK(stats[0] > 0 && stats[1] > 0 && stats[3] > 1);

    /* Save and restore into another flame. */
    CHECK(flame_save(flame, saved) == 0);
    copy = flame_newFree(mech, trans, 300.0, 101325.0, "H2:1, O2:1, N2:3.76", 0.02);
    CHECK(flame_restore(copy, saved) == 0);
    CHECK(flame_nPoints(copy) == n);
    CHECK(flame_burningVelocity(copy) == SL);

    /* A burner flame at a third of the free flame's mass flux. */
    burner = flame_newBurner(mech, trans, 298.0, 101325.0, air, 0.01, flame_massFlux(flame) / 3.0);
    CHECK(burner >= 0);
    CHECK(flame_solve(burner, 0) == 0);
    n = flame_nPoints(burner);
    CHECK(flame_temperature(burner, MAXPOINTS, T) == 0);
    CHECK(T[n - 1] < 2300.0 && T[n - 1] > 1000.0);

    /* Bad calls: the message, and the flame as it was. */
    CHECK(flame_newFree(mech, trans, 298.0, 101325.0, "H2:2, O2:1, XE:3.76", 0.01) == -1);
    CHECK(strcmp(lastError(), "flame_newFree: The composition 'H2:2, O2:1, XE:3.76' names the unknown species 'XE'.") == 0);
    CHECK(flame_newFree(mech, trans, 298.0, 101325.0, air, -1.0) == -1);
    CHECK(strcmp(lastError(), "LaminarFlame::LaminarFlame: The width must be positive and finite, not -1.") == 0);
    CHECK(flame_newFree(mech, 9999, 298.0, 101325.0, air, 0.01) == -1);
    CHECK(flame_setMassFlux(flame, 1.0) == -1);
    CHECK(strcmp(lastError(), "LaminarFlame::setMassFlux: A freely propagating flame finds its mass flux; only a "
                              "burner flame takes one.") == 0);
    CHECK(flame_setFixedTemperature(flame, 250.0) == -1);
    CHECK(strncmp(lastError(), "LaminarFlame::setFixedTemperature: The fixed temperature 250 K lies outside the "
                               "profile",
                  80) == 0);
    CHECK(flame_setMaxPoints(flame, 3) == -1);
    CHECK(flame_maxPoints(flame) == 1000);
    CHECK(flame_grid(flame, 3, z) == -1);
    snprintf(expected, sizeof expected, "flame_grid: The output array holds 3 values; it needs %d.",
             flame_nPoints(flame));
    CHECK(strcmp(lastError(), expected) == 0);
    CHECK(flame_restore(burner, saved) == -1);
    CHECK(flame_burningVelocity(flame) == SL);
    CHECK(flame_del(copy) == 0);
    CHECK(flame_del(copy) == -1);
    CHECK(flame_nPoints(copy) == -1);
    CHECK(flame_burningVelocity(copy) == -999.999);
    remove(saved);
    CHECK(flame_del(flame) == 0 && flame_del(burner) == 0);
    if (failures) {
        fprintf(stderr, "%d checks failed\n", failures);
    }
    return failures ? 1 : 0;
}
