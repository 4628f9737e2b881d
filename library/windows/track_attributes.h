// The fifteen attributes in which the library's data files keep a track beside its path.
#pragma once

#include "contracts/list_info.h"

class xml_element;
class xml_writer;

// In their fixed order: the texts, the numbers, the length and ReplayGain values with six decimals, the sub-item flag.
void write_track_attributes(xml_writer& out, const list_info& track);

// Names match in any letter case. A name that is none of the fourteen others is taken for the sub-item flag.
void read_track_attributes(const xml_element& element, list_info& track);
