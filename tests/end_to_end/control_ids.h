// The ids of the controls that the end-to-end tests work, under the name of the window that has them. The windows'
// resource headers give different controls the same names, so each header is read in turn, its ids are taken, and the
// names that the next header gives again are forgotten before it is read. A test uses the names here, not the headers'.
#pragma once

#include "ui/options/resource.h"

namespace options_dialog_ids {
constexpr int tree = IDC_OPTIONS_TREE, save = IDC_OPTIONS_SAVE;
}

#include "library/resource.h"

namespace library_page_ids {
constexpr int note = IDC_NOTE_FRAME, folder_list = IDC_FOLDER_LIST, add_folder = IDC_ADD_FOLDER, update = IDC_UPDATE;
}

#include "library/windows/resource.h"

namespace search_window_ids {
constexpr int results = IDC_SEARCH_RESULTS, in_library = IDC_SEARCH_IN_LIBRARY, condition = IDC_SEARCH_CONDITION,
              keyword = IDC_SEARCH_KEYWORD, sort = IDC_SEARCH_SORT, find = IDC_SEARCH_FIND;
}

namespace radio_directory_ids {
constexpr int status = IDC_RADIO_STATUS;
}

#include "session/resource.h"

namespace cast_page_ids {
constexpr int port = IDC_CAST_PORT, address = IDC_CAST_ADDRESS, mount = IDC_CAST_MOUNT, name = IDC_CAST_NAME;
}

#include "tools/replaygain/resource.h"

namespace replaygain_scanner_ids {
constexpr int album_gain = IDC_ALBUM_GAIN, scan = IDC_SCAN;
}

#include "plugins/utility/vumo_manager_tag/resource.h"

namespace tag_manager_ids {
constexpr int fields_mode = IDC_MODE_FIELDS, pattern_mode = IDC_MODE_PATTERN, removal_mode = IDC_MODE_REMOVAL,
              rename_mode = IDC_MODE_RENAME, artist = IDC_ARTIST, rename_format = IDC_RENAME_FORMAT, run = IDC_RUN;
}

#undef IDC_ALBUM_PATTERN
#undef IDC_RUN
#undef IDC_SHOW_HELP
#include "tools/convert/resource.h"

namespace converter_ids {
constexpr int encoder = IDC_ENCODER, folder = IDC_FOLDER, name_format = IDC_NAME_FORMAT, run = IDC_RUN;
}

#undef IDC_FOLDER
#undef IDC_OPTIONS
#undef IDC_SHOW_HELP
#include "plugins/utility/vumo_ripper/resource.h"

namespace ripper_ids {
constexpr int url = IDC_URL, folder = IDC_FOLDER, file_name = IDC_FILE_NAME, retry = IDC_RETRY, start = IDC_START,
              status = IDC_STATUS, stop = IDC_STOP;
}

#undef IDC_PROGRESS_TEXT
#undef IDC_FOLDER_LABEL
#undef IDC_NAME_LABEL
#undef IDC_NAME_FORMAT
#undef IDC_CHOOSE_FOLDER
#undef IDC_COPY_TAGS
#undef IDC_SILENCE_CANCEL
#undef IDC_SHOW_HELP
#undef IDC_STOP
#undef IDC_FOLDER
#undef IDC_START_LABEL
#include "track/resource.h"

namespace splitter_ids {
constexpr int folder = IDC_FOLDER, name_format = IDC_NAME_FORMAT, extract = IDC_EXTRACT;
}

namespace track_editor_ids {
constexpr int save_sheet = IDC_SAVE_SHEET;
}

#undef IDC_ALBUM
#undef IDC_ALBUM_LABEL
#undef IDC_ARTIST
#undef IDC_ARTIST_LABEL
#undef IDC_GENRE
#undef IDC_GENRE_LABEL
#undef IDC_PROGRESS_CANCEL
#undef IDC_TITLE
#undef IDC_TITLE_LABEL
#undef IDC_TRACK
#undef IDC_TRACK_LABEL
#undef IDC_YEAR
#undef IDC_YEAR_LABEL
#include "ui/dialogs/resource.h"

namespace file_info_ids {
constexpr int title = IDC_TITLE, save = IDC_INFO_SAVE, cancel = IDC_INFO_CANCEL;
}
