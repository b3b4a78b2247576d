// Identifiers of the program's resources, shared by the code and the .rc.
#pragma once

#define kAppIconId 1
#define kCloseIconId 2
#define kSearchIconId 3
