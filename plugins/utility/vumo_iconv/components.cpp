/*
 * Defines two static registrars, one for the charset menu, one for the plugin's description.
 */
#include "contracts/component_info.h"
#include "contracts/module.h"
#include "plugins/utility/vumo_iconv/charset_command.h"

namespace {

static_component_registrar<iconv_convert_command> convert_menu;
component_info_registrar info(L"Iconv Converter", L"1.0", L"Iconv Converter");

} // namespace
