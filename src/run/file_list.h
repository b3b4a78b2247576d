// Which files a run checks, in the order their results are printed.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace quorbel::run {

struct InputFile {
    InputFile(std::string path_, std::string folderProblem_ = {})
        : path(std::move(path_)), folderProblem(std::move(folderProblem_)) {}

    // As printed: the path given, or the folder given joined with the path below it.
    std::string path;
    // Set when a folder could not be listed or held no *.xml file: the entry
    // then stands for that folder, and this says what is wrong with it.
    std::string folderProblem;
    // "-": the file is standard input, whose bytes the run reads once, before
    // any file is checked, into `contents`.
    bool standardInput = false;
    std::shared_ptr<const std::string> contents;
};

// Every path given, in order: a file as it is (whatever its extension, even
// when missing, so that its load reports why), a folder as the *.xml entries
// below it that are not folders (any letter case, recursively, sorted by
// path; links to folders are not followed; a broken link, a FIFO or a device
// is listed too, and its load says what it is). A folder with nothing to check, and any folder that
// cannot be listed, stays as an entry with its problem, so that a run never
// passes without having read what it was given. "-" stands for standard
// input, in its place among the others.
std::vector<InputFile> collectInputFiles(const std::vector<std::string>& paths);

// True for a name ending in ".xml" in any letter case.
bool hasXmlExtension(const std::string& name);

}  // namespace quorbel::run
