#include "contracts/component_info.h"
#include "library/library_page.h"
#include "library/library_service.h"
#include "library/library_store.h"

namespace {

library_store store;

component_info_registrar info(L"Library Manager", L"1.3", L"VuMo Library Manager");
pointer_component_registrar<library_store> store_record(&store);
static_component_registrar<library_service> service(store);
static_component_registrar<library_page> page(store);

} // namespace
