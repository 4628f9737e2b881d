// The action sets that give the commands of the radio directory windows to the key bindings. They do nothing while
// their window is closed. UI thread only.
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
