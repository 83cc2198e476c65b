// Named resource ids, shared by the resource script and the C++ code: commands (IDM_), dialog
// templates (IDD_), controls (IDC_), bitmaps and icons (IDB_, IDI_), menus and accelerators
// (IDR_) and string-table entries (IDS_). A command's prompt and tip are the string-table entry
// with the command's own id. Plain #defines, so that the resource compiler reads them too.
#pragma once

// Menu, accelerator table and icon of the main window.
#define IDR_MAINMENU 128
#define IDR_ACCELERATORS 128
#define IDI_BRUSHMOTE 128

// Commands (menu, accelerators and tool bar).
#define IDM_OPTION 33010
#define IDM_SAVE_SESSION 33030
#define IDM_EXIT 33020
#define IDM_TOOL_PAINT 33100
#define IDM_TOOL_ERASE 33101
#define IDM_TOOL_BLUR 33102
#define IDM_UNDO 33150
#define IDM_REDO 33151
#define IDM_CLEAR 33152
#define IDM_PAUSE 33200
#define IDM_ERASE_PARTICLES 33201
#define IDM_ZOOM_25 33300
#define IDM_ZOOM_50 33301
#define IDM_ZOOM_75 33302
#define IDM_ZOOM_100 33303
#define IDM_ZOOM_150 33304
#define IDM_ZOOM_200 33305
#define IDM_ZOOM_300 33306
#define IDM_ZOOM_400 33307
#define IDM_ZOOM_OUT 33308
#define IDM_ZOOM_IN 33309
#define IDM_MAT_CHECK 33310
#define IDM_MAT_WHITE 33311
#define IDM_MAT_BLACK 33312
#define IDM_TOOLBAR 33330
#define IDM_STATUSBAR 33331
#define IDM_PANEL_GENERAL 33332
#define IDM_PANEL_SPRAY 33333
#define IDM_PANEL_COLOR 33334
#define IDM_PANEL_CATALOG 33335
#define IDM_HELP 33400
#define IDM_ABOUT 33401

// Child windows of the main frame.
#define IDC_TOOLBAR 1000
#define IDC_STATUSBAR 1001
#define IDC_VIEW 1003

// The name of the registered message that asks the main window whether the painting is at rest.
#define QUIET_QUERY_MESSAGE_NAME "BrushmoteQuietQuery"

// The Apply button of the dialogs that have one.
#define IDC_APPLY 1000

// Dialog templates.
#define IDD_OPTIONS 800
#define IDD_ABOUT 801
#define IDD_GENERAL_PANEL 803
#define IDD_SPRAY_PANEL 804
#define IDD_COLOR_PANEL 805
#define IDD_CATALOG_PANEL 806
#define IDD_NAME 807
#define IDD_COLOR_DETAIL 808
#define IDD_LIMIT 809
#define IDD_VELOCITY_DETAIL 810
#define IDD_GRAVITY_DETAIL 811
#define IDD_REPULSION_DETAIL 812
#define IDD_VISCOSITY_DETAIL 813
#define IDD_SPIN 814
#define IDD_SPLIT 815
#define IDD_PEN 816

// Controls of the options and information dialogs (templates 800 and 801).
#define IDC_TURN_INTERVAL 1100
#define IDC_DISPLAYING_INTERVAL 1101
#define IDC_HISTORY_MAX 1102

// Controls of the general panel (template 803).
#define IDC_GRAVITY_ANGLE 1300
#define IDC_GRAVITY 1301
#define IDC_LIVELY 1302
#define IDC_GRAVITY_PARALLEL 1303
#define IDC_GRAVITY_RADIAL 1304
#define IDC_GRAVITY_DETAILS 1305

// Controls of the spray panel (template 804).
#define IDC_SPRAY_REPULSION 1400
#define IDC_SPRAY_GRAVITY 1401
#define IDC_SPRAY_BRAKE 1402
#define IDC_SPRAY_VISCOSITY 1403
#define IDC_SPRAY_VELOCITY 1404
#define IDC_SPRAY_VELOCITY_ANGLE 1405
#define IDC_SPRAY_LIMITED_SPEED 1406
#define IDC_SPRAY_COUNT 1407
#define IDC_SPRAY_LIFE 1408
#define IDC_SPRAY_SIZE 1409
#define IDC_SPRAY_THROWING 1410
#define IDC_SPRAY_USE_LIMITED_SPEED 1411
#define IDC_SPRAY_SPIN 1412
#define IDC_SPRAY_SPLIT 1413
// The spray panel's preview strip (made by the panel, below its template's controls).
#define IDC_SPRAY_PREVIEW 2400
// The pen button of the spray panel and the "Pen" dialog.
#define IDC_SPRAY_PEN 2500
#define IDC_PEN_USE_COUNT 2501
#define IDC_PEN_COUNT_FLOOR 2502
#define IDC_PEN_USE_SIZE 2503
#define IDC_PEN_SIZE_FLOOR 2504
#define IDC_PEN_USE_OPACITY 2505
#define IDC_PEN_OPACITY_FLOOR 2506
#define IDC_PEN_PRESSURE 2507
#define IDC_REPULSION_DETAILS 1421
#define IDC_SPRAY_GRAVITY_DETAILS 1422
#define IDC_VISCOSITY_DETAILS 1423
#define IDC_BRAKE_DETAILS 1424 // not on the panel
#define IDC_VELOCITY_DETAILS 1425
#define IDC_LIMITED_SPEED_DETAILS 1426
#define IDC_COUNT_DETAILS 1427
#define IDC_LIFE_DETAILS 1428
#define IDC_SIZE_DETAILS 1429
#define IDC_THROWING_DETAILS 1430

// Controls of the color panel and its detail dialog (templates 805 and 808).
#define IDC_COLOR_TABLE 1500
#define IDC_COLOR_LEVEL 1501
#define IDC_CURRENT_COLOR 1502
#define IDC_FORE_OPACITY 1503
#define IDC_BACK_OPACITY 1504
#define IDC_COLORING_SINGLE 1505
#define IDC_COLORING_GRADATION 1506
#define IDC_COLORING_CYCLE 1507
#define IDC_COLORING_RANDOM 1508
#define IDC_COLOR_DETAILS 1509
#define IDC_CYCLE_LENGTH 1800

// Controls of the catalog panel and the name dialog (templates 806 and 807).
#define IDC_CATALOG_ADD 1600
#define IDC_CATALOG_REPLACE 1601
#define IDC_CATALOG_REMOVE 1602
#define IDC_CATALOG_OPEN 1603
#define IDC_CATALOG_LIST 1610
#define IDC_NAME 1700

// Controls of the limit, force, velocity, spin and split dialogs (templates 809 to 815).
#define IDC_LIMIT 1900
#define IDC_VELOCITY_WIGGLE 2000
#define IDC_VELOCITY_WIDTH 2001
#define IDC_VELOCITY_LEFT_SPIN 2002
#define IDC_VELOCITY_RIGHT_SPIN 2003
#define IDC_VELOCITY_WIPER 2004
#define IDC_VELOCITY_RANDOM 2005
#define IDC_VELOCITY_ROTATION_SPEED 2006
#define IDC_GRAVITY_AREA 2100
#define IDC_REPULSION_AREA 2120
#define IDC_VISCOSITY_AREA 2140
#define IDC_USE_SPIN 2150
#define IDC_SPIN_STEP 2151
#define IDC_SPIN_ANGLE 2153
#define IDC_SPIN_ANGLE_WIGGLE 2154
#define IDC_USE_SPLIT 2160
#define IDC_SPLIT_ONE_BRANCH 2161
#define IDC_SPLIT_FORK 2162
#define IDC_SPLIT_BOTH_SIDES 2163
#define IDC_SPLIT_STEP1 2164
#define IDC_SPLIT_STEP2 2165
#define IDC_SPLIT_ANGLE1 2166
#define IDC_SPLIT_ANGLE2 2167
#define IDC_SPLIT_ANGLE_WIGGLE 2168
#define IDC_SPLIT_LAG 2169
#define IDC_SPLIT_GENERATIONS 2170
#define IDC_SPLIT_RATE 2171

// Button bitmaps, 16 by 16 pixels.
#define IDB_SAVE_SESSION 903
#define IDB_UNDO 905
#define IDB_REDO 906
#define IDB_PAUSE 910
#define IDB_ZOOM_IN 911
#define IDB_ZOOM_OUT 912
#define IDB_TOOL_PAINT 920
#define IDB_TOOL_ERASE 921
#define IDB_TOOL_BLUR 922
#define IDB_PANEL_SPRAY 930
#define IDB_PANEL_COLOR 931
#define IDB_PANEL_GENERAL 932
#define IDB_PANEL_CATALOG 933
#define IDB_DETAILS 900
#define IDB_GRAVITY_PARALLEL 940
#define IDB_GRAVITY_RADIAL 941
#define IDB_COLORING_SINGLE 945
#define IDB_COLORING_GRADATION 946
#define IDB_COLORING_CYCLE 947
#define IDB_COLORING_RANDOM 948
#define IDB_CATALOG_ADD 950
#define IDB_CATALOG_REMOVE 951
#define IDB_CATALOG_REPLACE 952
#define IDB_CATALOG_OPEN 953
#define IDB_VELOCITY_RIGHT_SPIN 955
#define IDB_VELOCITY_LEFT_SPIN 956
#define IDB_VELOCITY_WIPER 957
#define IDB_VELOCITY_RANDOM 958
#define IDB_SPIN 960
#define IDB_SPLIT 975
#define IDB_SPLIT_ONE_BRANCH 976
#define IDB_SPLIT_FORK 977
#define IDB_SPLIT_BOTH_SIDES 978

// String-table entries.
#define IDS_PRODUCT_NAME 60000
#define IDS_TITLE_FORMAT 60001
#define IDS_IDLE_PROMPT 60002 // no text: the idle status bar is empty
#define IDS_HELP_FILE 60003
#define IDS_ERROR_OUT_OF_MEMORY 60100
#define IDS_ERROR_PICTURE_SIZE 60101
#define IDS_ERROR_CREATE_WINDOW 60102
#define IDS_ERROR_ANY 60104
#define IDS_ERROR_INVALID_FILE 60109
#define IDS_ERROR_NEWER_FILE 60110
#define IDS_ERROR_ADD_ITEM 60111
#define IDS_ERROR_IMAGE_SIZE 60113
#define IDS_ERROR_HELP_FILE 60114
#define IDS_LIMIT_TOO_LOW 60115
#define IDS_TURN_INTERVAL_TOO_LOW 60116
#define IDS_DISPLAYING_INTERVAL_TOO_LOW 60117
#define IDS_HISTORY_MAX_TOO_LOW 60118
#define IDS_CYCLE_LENGTH_TOO_LOW 60119
#define IDS_NAME_MISSING 60120
#define IDS_WIDTH_RANGE 60121
#define IDS_ROTATION_SPEED_RANGE 60122
#define IDS_SPIN_STEP_RANGE 60123
#define IDS_SPLIT_STEP_RANGE 60124
#define IDS_SPLIT_LAG_RANGE 60125
#define IDS_GENERATIONS_TOO_LOW 60126
#define IDS_LIMIT_TOO_HIGH 60127
#define IDS_PEN_FLOOR 60500
#define IDS_PEN_PRESSURE 60501
#define IDS_PEN_NOT_HEARD 60502
#define IDS_FORMAT_PLAIN 60200
#define IDS_FORMAT_PERCENT 60201
#define IDS_FORMAT_TURNS 60202
#define IDS_FORMAT_SHORT_PIXELS 60203
#define IDS_FORMAT_PIXELS 60204
#define IDS_FORMAT_FRACTION_PIXELS 60205
#define IDS_FORMAT_ANGLE 60206
#define IDS_FORMAT_WHOLE 60207
#define IDS_FORMAT_DEGREES 60208
#define IDS_UNTITLED 60300
#define IDS_CATALOG_FILE_TITLE 60301
#define IDS_CATALOG_FILE_FILTER 60302
#define IDS_QUESTION_SAVE_CATALOG 60303
#define IDS_SESSION_FILE_TITLE 60450
#define IDS_SESSION_FILE_FILTER 60451

// Keys painters know from other programs (tool keys, brush size, panels, zoom): the commands of
// the keys that no menu command served before.
#define IDM_SWAP_COLORS 33550
#define IDM_SIZE_LARGER 33551
#define IDM_SIZE_SMALLER 33552
#define IDM_PANELS_AWAY 33553
#define IDM_ZOOM_FIT 33554
