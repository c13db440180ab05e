/* A C99 caller that makes a kinetic-theory evaluator of a mechanism's species
 * from the transport data in its file, and from a data base file. */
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

int main(void)
{
    const char* data = getenv("VELKORA_DATA_DIR");
    char mechanism[1024], database[1024], expected[1200];
    double X[13], D[169], mix[13];
    int mech, trans, more, n2, o2, k, size;
    if (data == NULL) {
        fprintf(stderr, "VELKORA_DATA_DIR is not set\n");
        return 1;
    }
    snprintf(mechanism, sizeof mechanism, "%s/burke2011-h2.inp", data);
    snprintf(database, sizeof database, "%s/gri30-tran.dat", data);

    mech = mech_load(mechanism, NULL);
    CHECK(mech >= 0);
    trans = gastrans_newFromMechanism(mech, NULL, "mixture-averaged");
    CHECK(trans >= 0);
    CHECK(gastrans_nSpecies(trans) == 13);
    n2 = mech_speciesIndex(mech, "N2");
    o2 = mech_speciesIndex(mech, "O2");
    for (k = 0; k < 13; k++) {
        X[k] = 0.0;
    }
    X[n2] = 0.79;
    X[o2] = 0.21;
    CHECK(gastrans_setState(trans, 300.0, 101325.0, 13, X) == 0);
    /* Air at 300 K: 18.5 micro Pa s, 26.2 mW/m/K, D(N2, O2) 0.21 cm^2/s. */
    CHECK(fabs(trans_viscosity(trans) / 18.5e-6 - 1.0) < 0.03);
    CHECK(fabs(trans_thermalConductivity(trans) / 26.2e-3 - 1.0) < 0.03);
    CHECK(trans_getBinaryDiffCoeffs(trans, 13, 169, D) == 0);
    CHECK(fabs(D[n2 * 13 + o2] / 0.21e-4 - 1.0) < 0.03);
    CHECK(trans_getMixDiffCoeffs(trans, 13, mix) == 0);
    size = trans_transportModel(trans, 0, NULL);
    CHECK(size == (int)sizeof("mixture-averaged"));

    /* A data base that lacks HE and names the file; without its TRANS
     * section the species carry nothing. The same data base serves the
     * species it has. */
    CHECK(gastrans_newFromMechanism(mech, database, "mixture-averaged") == -1);
    snprintf(expected, sizeof expected, "ChemkinReader::read: %s: no transport data for 1 of the 13 species: HE.",
             database);
    CHECK(strcmp(lastError(), expected) == 0);
    CHECK(gastrans_newFromMechanism(mech, NULL, NULL) == -1);
    CHECK(strcmp(lastError(), "gastrans_newFromMechanism: The model is a null pointer.") == 0);
    CHECK(gastrans_newFromMechanism(mech, NULL, "lumped") == -1);
    CHECK(strcmp(lastError(), "GasTransport::GasTransport: Unknown transport model 'lumped': use "
                              "'mixture-averaged' or 'multicomponent'.") == 0);
    CHECK(gastrans_newFromMechanism(-5, NULL, "mixture-averaged") == -1);
    CHECK(strcmp(lastError(), "Cabinet::at: Index -5 out of range.") == 0);
    more = gastrans_newFromMechanism(mech, NULL, "multicomponent");
    CHECK(more == trans + 1); /* the failures registered nothing */
    CHECK(trans_getMultiDiffCoeffs(more, 13, 169, D) == 0);

    CHECK(trans_del(more) == 0);
    CHECK(trans_del(trans) == 0);
    CHECK(mech_del(mech) == 0);
    if (failures == 0) {
        printf("mechanism_transport_capi: all checks passed\n");
    }
    return failures == 0 ? 0 : 1;
}
