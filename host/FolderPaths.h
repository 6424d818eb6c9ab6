#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace platform::forms {
class Form;
}

namespace host {

class AddInLibrary;

/// The names of a folder path "Store/Folder/Subfolder": "/" separates the names, "\/" is a
/// slash and "\\" a backslash inside a name. Throws std::invalid_argument for an empty path,
/// an empty name, or a backslash before anything else.
std::vector<std::string> SplitFolderPath(const std::string& sPath);

/// Answers the folder picker's window as a person would: finds each path in its tree, store
/// by store row and folder by folder row (expanding folders on the way), ticks the last row of
/// each and confirms with OK. When a path is not in the tree it throws std::runtime_error
/// naming the path and the folders there are, and leaves the picker open as it was (no tick
/// changed), so that the person may give another path.
void AnswerFolderPicker(platform::forms::Form& oWindow, const std::vector<std::string>& vPaths);

/// The folders of the paths (see SplitFolderPath) in the stores of the profile oProfile, as
/// the folder picker's tree names them (a store, then its folders by name): each folder's
/// entry id and its store's entry id. Throws std::runtime_error naming a path that is not there
/// and the paths there are on the level where it went astray.
std::vector<std::pair<std::string, std::string>>
FolderIdsOfPaths(const std::filesystem::path& oProfile, const std::vector<std::string>& vPaths);

/// Lends the folders of the paths in oProfile to the report window's template sTemplate for the
/// rest of the run, through the add-in's own way for it (not the folder picker: a pick is the
/// person's and is saved). The template reads them, and the window shows them while it shows
/// that template; no save writes them. Throws std::runtime_error when the window is not open,
/// holds no such template, or a path is not found.
void LendFolders(const AddInLibrary& oLibrary, const std::string& sTemplate,
                 const std::vector<std::string>& vPaths, const std::filesystem::path& oProfile);

/// The folders that the template sName keeps in the report definitions file oFile, as the
/// XML of its Folders element; nothing when the file or the template has none.
std::optional<std::string> TemplateFolders(const std::filesystem::path& oFile,
                                           const std::string& sName);
/// The folders the templates in the report definitions file oFile save their reports into
/// (their save action's path), each once; none when the file cannot be read.
std::vector<std::string> TemplateSaveFolders(const std::filesystem::path& oFile);
/// Whether two Folders elements (as XML) name the same folders, each by its entry and store
/// id, in whatever order. A text that is no Folders element names no folders.
bool SameFolders(const std::string& sFirstXml, const std::string& sSecondXml);
/// What RestoreTemplateFolders did.
enum class FoldersRestored
{
    Written,    ///< the template has the folders again; the file was written
    Unchanged,  ///< the template had them already
    NoTemplate, ///< the file or the template is not there
    NotOver,    ///< the template holds folders other than those it may replace: left as it is
};
/// Gives the template sName in oFile the folders of sFoldersXml (from TemplateFolders) again,
/// writing the file through a temporary file when they differ; everything else in the file
/// stays. With sOnlyOverXml, only a template that holds exactly those folders (SameFolders)
/// gets them: folders someone gave it since are never replaced.
FoldersRestored RestoreTemplateFolders(const std::filesystem::path& oFile, const std::string& sName,
                                       const std::string& sFoldersXml,
                                       const std::optional<std::string>& sOnlyOverXml = {});

} // namespace host
