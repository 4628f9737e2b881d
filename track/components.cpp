#include "contracts/module.h"
#include "track/aac_extractor.h"
#include "track/ac3_extractor.h"
#include "track/mpeg_extractor.h"
#include "track/ogg_extractor.h"

namespace {

factory_component_registrar<aac_extractor> aac_record;
factory_component_registrar<ac3_extractor> ac3_record;
factory_component_registrar<mpeg_extractor> mpeg_record;
factory_component_registrar<ogg_extractor> ogg_record;

} // namespace
