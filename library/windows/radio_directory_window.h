// The internet-radio directory windows: Icecast, SHOUTcast and the Korean ranking site. Each lists its directory's
// stations, fetched on a worker thread, and plays them, adds them to the playlist or keeps them as favourites. Their
// action sets give their commands to the key bindings. UI thread only.
#pragma once

#include "common/services/table_action_set.h"

class icecast_directory_actions : public table_action_set {
public:
    icecast_directory_actions();
};

class shoutcast_directory_actions : public table_action_set {
public:
    shoutcast_directory_actions();
};

class ranking_directory_actions : public table_action_set {
public:
    ranking_directory_actions();
};
