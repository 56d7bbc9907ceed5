// Numbers of the program's resources and controls, shared by the resource
// script and the windows.
#pragma once

#define IDD_ABOUTBOX 100
#define IDS_ABOUTBOX 101
#define IDD_VERSARO_DIALOG 102
#define IDR_MAINFRAME 128
#define IDD_OVERWRITE 129
#define IDD_FOLDER_PICK 131
#define IDB_DRIVES 133
#define IDD_OPTIONS 134
#define IDS_OPTIONS 135

#define IDC_LYRICS_LIST 1000
#define IDC_CUR_FILE 1001
#define IDC_EXTRACT 1002
#define IDC_FILES_EXAMINED 1003
#define IDC_LYRICS_FOUND 1004
#define IDC_FOLDER 1005
#define IDC_ANSWER_YES 1006
#define IDC_ANSWER_YES_ALL 1007
#define IDC_ANSWER_NO 1008
#define IDC_ANSWER_NO_ALL 1009
#define IDC_MESSAGE 1010
#define IDC_SUBFOLDERS 1011
#define IDC_HELP_BUTTON 1012
#define IDC_TREE 1013
#define IDC_BROWSE 1014
#define IDC_OPTION_UTF8 1015
#define IDC_OPTION_CODE 1016
#define IDC_OPTION_TIMED 1017
#define IDC_OPTION_SUBTITLES 1018
#define IDC_OPTION_OFFSET 1019

// The entries of the About box and of the options on the main window's system menu.
#define IDM_ABOUTBOX 0x0010
#define IDM_OPTIONS 0x0020

#ifndef IDC_STATIC
#define IDC_STATIC (-1)
#endif
