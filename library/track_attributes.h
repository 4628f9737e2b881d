// The fifteen attributes in which the library's files keep a track beside its path: the store's, the favourite
// albums' and the saved search's.
#pragma once

#include "contracts/list_info.h"

class xml_element;
class xml_writer;

// In their fixed order: the texts, the numbers, the length and ReplayGain values with six decimals, the sub-item flag.
void write_track_attributes(xml_writer& out, const list_info& track);

// Names match in any letter case. A name that is none of the fourteen others is taken for the sub-item flag.
void read_track_attributes(const xml_element& element, list_info& track);
