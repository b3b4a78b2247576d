// The identifiers of the window's controls: the window gives them, and a
// program that looks at the window from outside (its test driver) finds the
// controls by them.
#pragma once

namespace quorbel::win {

enum ControlId {
    kTitleId = 101,
    kCloseId,
    kFileLabelId,
    kPathId,
    kSearchId,
    kNothingFoundId,
    kProgressTextId,
    kProgressBarId,
    kListId,
};

// The commands of the list's context menu.
enum CommandId {
    kCopyCommand = 201,
    kSaveListCommand,
    kSefazRulesCommand,
    kCheckFolderCommand,
};

}  // namespace quorbel::win
