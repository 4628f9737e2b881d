// The options page "Record Device", of which the library has one.
#pragma once

#include "contracts/config_page.h"

config_page& record_device_options_page();
