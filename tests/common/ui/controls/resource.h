/*
 * Ids for the dialogs, image and controls that the sample page and the tests share; controls
 * within one dialog need distinct ids.
 */
#pragma once

#define IDD_GALLERY 200
#define IDD_BLANK 201
#define IDD_SAMPLE_PAGE 202

// Also the id of vumo_common's button image.
#define IDB_RED 102

#define IDC_BUTTON 1000
#define IDC_OTHER_BUTTON 1001
#define IDC_CHECK 1002
#define IDC_RADIO 1003
#define IDC_LABEL 1004
#define IDC_SLIDER 1005
#define IDC_PROGRESS 1006
#define IDC_LIST 1007
#define IDC_V_SCROLL 1008
#define IDC_H_SCROLL 1009
#define IDC_TREE 1010
#define IDC_COMBO 1011
#define IDC_EDIT 1012
#define IDC_SPARE 1013
