#include "hosts/host_probe.h"

#include "app/installer_state.h"

int FindHostInstallations()
{
    // The registry probe is not written yet: no installation is known, every count stays 0.
    return 1;
}
