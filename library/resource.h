#pragma once

// Dialogs 103 and on belong to the library's windows.
#define IDD_LIBRARY_PAGE 101
#define IDD_LIBRARY_UPDATE 102

#define IDC_FOLDER_LIST 1000
#define IDC_ADD_FOLDER 1002
#define IDC_DELETE_FOLDER 1003
#define IDC_UPDATE 1006
#define IDC_UPDATE_TEXT 1021
#define IDC_NOTE 1038
#define IDC_NOTE_FRAME 1063
#define IDC_RANKING_SITE_LABEL 1064
#define IDC_RANKING_SITE 1065
#define IDC_UPDATE_RESULT 1066
