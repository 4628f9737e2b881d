// The host_interface that the loader hands to every library.
#pragma once

#include "contracts/host_interface.h"

host_interface& host_services();
