// Resource and control identifiers of the About dialog, shared by about.rc and the code.
#pragma once

#define IDD_ABOUT 7012
#define IDC_ABOUT_PRODUCT 7013
#define IDC_ABOUT_BUILD 7014
#define IDC_ABOUT_LINK 7015
#define IDC_ABOUT_UPDATES 7016
#define IDC_ABOUT_RULE 7017
#define IDC_ABOUT_TITLE 7019
#define IDC_HAND_CURSOR 7021
